// The words the sample's menu images carry (AddCaptions): the main menu's row captions and
// banners, the story menus' category panels, board entries and name plates.
#pragma once
#include "tools/kit/caption_image.h"

namespace kit {

Captions MainMenuCaptions();
Captions StorySelectCaptions();

}  // namespace kit
