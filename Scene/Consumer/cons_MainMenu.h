// The main menu and the replay theater as the mode controller and the title create them.
// Stand-ins until the front end's main menu exists: the main menu is a short list (Arcade,
// Versus, Story, Tutorial, Replay, Ranking, Exit) whose decide starts that part of the
// game (the ranking pages and Exit through the title loop) and whose cancel returns to the
// title; the theater shows its caption on the menu backdrop and returns to the title on
// confirm.
#pragma once
#include <cstdint>

#include "game/ui/backdrop_stand_in_screen.h"
#include "game/ui/stand_in_screen.h"

class SCENE_CMainMenu : public SCENE_CStandInScreen {
 public:
  enum : int32_t { kArcade, kVersus, kStory, kTutorial, kReplay, kRanking, kExit, kItems };

  SCENE_CMainMenu() : SCENE_CStandInScreen("MAIN MENU", 3, 1) {}

  void Build() override;
  void Frame() override;
  void Leave() override;
};

class SCENE_CReplayTheater : public SCENE_CBackdropStandInScreen {
 public:
  SCENE_CReplayTheater() : SCENE_CBackdropStandInScreen("REPLAY THEATER", 1, "gr_replaytheater_bg", 1) {}
};

using SCENE_CMainMenuFactory = VX_TaskNodeFactoryOf<SCENE_CMainMenu>;
using SCENE_CReplayTheaterFactory = VX_TaskNodeFactoryOf<SCENE_CReplayTheater>;

// The main menu's entry flag: set when a start first reaches the menu, cleared otherwise.
void MainMenu_SetVisited(int32_t visited);
int32_t MainMenu_IsVisited();
