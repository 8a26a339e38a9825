// The story menus' sample data: the "gr_storyselect" group (every image the category
// select, the scenario board, the save slots and the teaching menus draw, as small flat
// images in colours that tell them apart), the menus' music pack and their texts.
#pragma once
#include <string>

#include "tools/kit/front_end_packs.h"

namespace kit {

NamedHips StorySelectImages();
// The board's entries, the slot and teaching rows with their help lines, the control
// lines and the delete question, in English.
LocalizeEntries StorySelectTexts();
// gr/gr_storyselect_cmn.pac, empty gr/gr_storyselect_<code>.pac for the eight languages
// and sound/bgm/31_bgm_iv.pac under dataRoot.
bool WriteSampleStorySelect(const std::string& dataRoot);

}  // namespace kit
