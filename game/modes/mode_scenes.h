// The top scenes of story, tutorial and legion modes as the mode controller creates them,
// the gallery the main menu leads to, and the story and network-result screens a battle
// leads to (the abyss scene is abyss_ui_scene.h). Stand-ins until those modes exist: each
// shows its caption and returns to the title; the story, tutorial and legion menus stand on the menu backdrop, and the
// story menus show the system notices with the easy-mode question.
#pragma once
#include <cstdint>

#include "game/modes/abyss_ui_scene.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/ui/backdrop_stand_in_screen.h"
#include "game/ui/stand_in_screen.h"

class SCENE_CStoryUI : public SCENE_CBackdropStandInScreen {
 public:
  // Top mode of the main menu, where cancel leads as the story menus' cancel does.
  static constexpr uint32_t kCancelMode = 2;

  SCENE_CStoryUI()
      : SCENE_CBackdropStandInScreen("STORY", 1, "gr_background",
                                     StoryBackdropVariant(GAME_CAdvModeInfo::GetInstance()->scenario), 1, kCancelMode) {}
  // Confirm starts the sample story (the story state's scenario) through the story entry
  // scene once the backdrop has faded out; cancel goes back to the main menu.
  void LeaveAfterFade() override;
};

class SCENE_CTutorialUI : public SCENE_CBackdropStandInScreen {
 public:
  SCENE_CTutorialUI() : SCENE_CBackdropStandInScreen("TUTORIAL", 1, "gr_tutorial_bg", 5) {}
};

class SCENE_CGallery : public SCENE_CStandInScreen {
 public:
  SCENE_CGallery() : SCENE_CStandInScreen("GALLERY", 1) {}
};

class SCENE_CLegion : public SCENE_CBackdropStandInScreen {
 public:
  SCENE_CLegion() : SCENE_CBackdropStandInScreen("LEGION", 1, "gr_legion_bg", 6) {}
};

class SCENE_CMatchResult : public SCENE_CStandInScreen {
 public:
  SCENE_CMatchResult() : SCENE_CStandInScreen("MATCH RESULT", 1) {}
};

using SCENE_CMatchResultFactory = VX_TaskNodeFactoryOf<SCENE_CMatchResult>;
using SCENE_CStoryUIFactory = VX_TaskNodeFactoryOf<SCENE_CStoryUI>;
using SCENE_CTutorialUIFactory = VX_TaskNodeFactoryOf<SCENE_CTutorialUI>;
using SCENE_CLegionFactory = VX_TaskNodeFactoryOf<SCENE_CLegion>;
using SCENE_CGalleryFactory = VX_TaskNodeFactoryOf<SCENE_CGallery>;

// The story menus' started word: the main menu sets it when it enters them.
void SetStoryUIStarted(int32_t started);
int32_t IsStoryUIStarted();
