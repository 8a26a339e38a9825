// The top scene of tutorial mode as the mode controller creates it and the network-result
// screen a battle leads to (the abyss scene is abyss_ui_scene.h, legion's legion_scene.h,
// the gallery's gallery_scene.h, story mode's menus story/story_ui_scene.h).
// Stand-ins until those modes exist: each shows its caption and returns to the title (the
// tutorial's starts a lesson, game/ui/tutorial_stand_in.cpp); the tutorial menus stand on
// the menu backdrop.
#pragma once
#include <cstdint>

#include "game/modes/abyss_ui_scene.h"
#include "game/modes/gallery_scene.h"
#include "game/modes/legion_scene.h"
#include "game/modes/story/story_ui_scene.h"
#include "game/ui/backdrop_stand_in_screen.h"
#include "game/ui/stand_in_screen.h"

// Until the tutorial menus exist, the confirm key starts class A's first lesson: its
// fighters against the coach (roster index 8) on stage 31, through the VS screen.
class SCENE_CTutorialUI : public SCENE_CBackdropStandInScreen {
 public:
  SCENE_CTutorialUI() : SCENE_CBackdropStandInScreen("TUTORIAL", 1, "gr_tutorial_bg", 5) {}

 protected:
  void GoNext() override;
};

class SCENE_CMatchResult : public SCENE_CStandInScreen {
 public:
  SCENE_CMatchResult() : SCENE_CStandInScreen("MATCH RESULT", 1) {}
};

using SCENE_CMatchResultFactory = VX_TaskNodeFactoryOf<SCENE_CMatchResult>;
using SCENE_CTutorialUIFactory = VX_TaskNodeFactoryOf<SCENE_CTutorialUI>;
