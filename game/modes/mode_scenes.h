// The top scenes of the modes as the mode controller creates them: the network-result
// screen a battle leads to is game/online/match_result_scene.h, the tutorial's menus
// tutorial_ui_scene.h, the gallery gallery_scene.h, the abyss scene abyss_ui_scene.h,
// legion's legion_scene.h, story mode's menus story/story_ui_scene.h.
#pragma once
#include <cstdint>

#include "game/modes/abyss_ui_scene.h"
#include "game/modes/gallery_scene.h"
#include "game/modes/legion_scene.h"
#include "game/modes/story/story_ui_scene.h"
#include "game/modes/tutorial_ui_scene.h"
#include "game/online/match_result_scene.h"
