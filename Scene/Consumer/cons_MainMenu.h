// The main menu and the replay theater as the mode controller creates them. Stand-ins
// until the front end exists: each shows its caption; the main menu's confirm key opens
// the versus character select and its cancel key, as the theater's confirm key, returns
// to the title.
#pragma once
#include "game/ui/stand_in_screen.h"

class SCENE_CMainMenu : public SCENE_CStandInScreen {
 public:
  SCENE_CMainMenu() : SCENE_CStandInScreen("MAIN MENU", 3, 1) {}
};

class SCENE_CReplayTheater : public SCENE_CStandInScreen {
 public:
  SCENE_CReplayTheater() : SCENE_CStandInScreen("REPLAY THEATER", 1) {}
};

using SCENE_CMainMenuFactory = VX_TaskNodeFactoryOf<SCENE_CMainMenu>;
using SCENE_CReplayTheaterFactory = VX_TaskNodeFactoryOf<SCENE_CReplayTheater>;
