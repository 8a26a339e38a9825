// The tutorial's menu scene (top mode 7): over the menu backdrop it runs the class select
// and its lesson list and lesson options (tutorial_menus.h), shows the total clear figure
// and each class's clear notice once, and fades out into the VS screen of the chosen lesson
// (game mode 11) or, after a cancel, into the main menu. The tutorial progress carries the
// menus' choice and the scene's counters.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"
#include "game/framework/scene_base.h"

// The class-clear notice of the first class wholly cleared (its lessons read in order from
// the save) whose notice has not been shown, when a system message may open: the notice
// opens and its save flag is set. At most one a call; true when one opened.
bool ShowTutorialClassClearNotice();
// Once a scene, on the first frame a system message may open: the automatic-save check,
// except on the first entry since start-up. True when it asked.
bool RunTutorialAutoSaveCheck();
// The battle of the started lesson: slot 0 the lesson's fighter, slot 1 the coach (roster
// index 8, its other colour against itself), a drawn intro variant each, stage 31, the
// chosen music, game mode 11.
void SetUpTutorialLessonBattle();

class SCENE_CTutorialUI : public SCENE_CBase {
 public:
  static constexpr uint32_t kFadeFrames = 20;

  SCENE_CTutorialUI();
  ~SCENE_CTutorialUI() override;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;

  int32_t request = 0;  // the music pack's file request

 private:
  // A pad script's "sync menu" line waits for each tutorial menu to take input.
  void SyncPadScriptOnInput();

  bool inputReady_ = false;
  uint32_t shownFrames_ = 0;  // frames drawn, for KS_SCREEN_SHOTS
};

using SCENE_CTutorialUIFactory = VX_TaskNodeFactoryOf<SCENE_CTutorialUI>;
