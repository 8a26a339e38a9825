// The top scenes of the modes as the mode controller creates them: the network-result
// screen a battle leads to, a stand-in until it exists that shows its caption and returns to
// the title; the tutorial's menus are tutorial_ui_scene.h, the gallery gallery_scene.h, the
// abyss scene abyss_ui_scene.h, legion's legion_scene.h, story mode's menus
// story/story_ui_scene.h.
#pragma once
#include <cstdint>

#include "game/modes/abyss_ui_scene.h"
#include "game/modes/gallery_scene.h"
#include "game/modes/legion_scene.h"
#include "game/modes/story/story_ui_scene.h"
#include "game/modes/tutorial_ui_scene.h"
#include "game/ui/stand_in_screen.h"

class SCENE_CMatchResult : public SCENE_CStandInScreen {
 public:
  SCENE_CMatchResult() : SCENE_CStandInScreen("MATCH RESULT", 1) {}
};

using SCENE_CMatchResultFactory = VX_TaskNodeFactoryOf<SCENE_CMatchResult>;
