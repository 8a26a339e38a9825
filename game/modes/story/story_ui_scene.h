// The story menus' scene: over the menu backdrop it shows the category select or one of
// the story menus (the scenario board, the save slots, the teaching scenarios), runs the
// beginner badge and the exit fade, and when a menu decides turns the choice into a
// running story through the story entry scene; backing out of the category select leads
// to the main menu. The menus share the scene-wide record of StoryUIShared with it.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"
#include "game/framework/scene_base.h"

class CMenuItemManager;

struct StoryUIShared {
  static constexpr int32_t kFadeFrames = 20;
  enum : int32_t { kBackToMainMenu = -1, kMainMenuDecided = 0, kLoadMenuDecided = 1, kTipsDecided = 2,
                   kEditionTipsDecided = 3 };

  uint32_t storyUIStarted = 0;  // 0: the automatic-save check is still due
  int32_t exitFadeFrames = 0;   // 20 down to 1 while the scene fades out
  int32_t exitChoice = kBackToMainMenu;
};

StoryUIShared* GetStoryUIShared();
// Stores the started word; the main menu sets it when it enters the story menus, so no
// save check follows that entry.
void SetStoryUIStarted(uint32_t value);
// The exit fade towards the choice; a deciding menu takes no input during it.
void RequestStoryUIExit(int32_t choice, CMenuItemManager* decidingMenu);
// The scenario of a board item: 0 the previous title's story, 1 the opening, 2-19 the
// fighters' stories, 20 and 21 the extras, 22 the ending; 0 above 22.
int32_t StoryMainMenuItemToScenario(uint32_t item);
// The played-mark byte of the story flags for a scenario; -1 for one without a mark.
int32_t StoryPlayedMarkByte(int32_t scenario);

// The story scenarios are numbered 0 to this; a slot naming another number starts none.
constexpr int32_t kLastStoryScenario = 42;

class SCENE_CStoryUI : public SCENE_CBase {
 public:
  SCENE_CStoryUI();
  ~SCENE_CStoryUI() override;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;

  int32_t request = 0;  // the music pack's file request

 private:
  void DrawBeginnerBadge();
  void DrawExitFade();
  // A pad script's "sync menu" line waits for each screen of the story menus.
  void SyncPadScriptOnInput();

  bool inputReady_ = false;
  uint32_t shownFrames_ = 0;  // frames drawn, for KS_SCREEN_SHOTS
};

using SCENE_CStoryUIFactory = VX_TaskNodeFactoryOf<SCENE_CStoryUI>;
