// The main menu's sample data: the "gr_mainmenu" group (every image the menu draws, as
// small flat images in colours that tell them apart; the row captions and banners in the
// language archives), its music pack and sample-sound pack, and the menu's texts.
#pragma once
#include <string>

#include "tools/kit/front_end_packs.h"

namespace kit {

NamedHips SampleMainMenuImages();
NamedHips SampleMainMenuLanguageImages();
// The entries' descriptions, the help and control lines, the side notes and the option
// hub's rows, in English.
LocalizeEntries MainMenuTexts();
// gr/gr_mainmenu_cmn.pac, gr/gr_mainmenu_<code>.pac for the eight languages,
// sound/bgm/46_mainmenu.pac and sound/se/sesample.pac under dataRoot.
bool WriteSampleMainMenu(const std::string& dataRoot);

}  // namespace kit
