// The screens around a match: the profile, stage-information, winner, ending and extra
// screens, as the character select and the battle's next-scene decision create them
// through their factories (VS has its own). Stand-ins until the match screens exist: each
// shows its caption and, on the confirm key, leads on: the profile to the stage
// information, the stage information to VS, the winner to the character select after a
// versus match and to the main menu otherwise; the ending and the extra screen return to
// the title.
#pragma once
#include "game/ui/stand_in_screen.h"
#include "game/ui/vs_info_scene.h"

class SCENE_CWinner : public SCENE_CStandInScreen {
 public:
  SCENE_CWinner() : SCENE_CStandInScreen("WINNER", 1) {}
  void Leave() override;
};

class SCENE_CStageInfo : public SCENE_CStandInScreen {
 public:
  SCENE_CStageInfo() : SCENE_CStandInScreen("STAGE INFORMATION", 1) {}
  void Leave() override;
};

class SCENE_CProfile : public SCENE_CStandInScreen {
 public:
  SCENE_CProfile() : SCENE_CStandInScreen("PROFILE", 1) {}
  void Leave() override;
};

class SCENE_CEnding : public SCENE_CStandInScreen {
 public:
  SCENE_CEnding() : SCENE_CStandInScreen("ENDING", 1) {}
};

class SCENE_CExtra : public SCENE_CStandInScreen {
 public:
  SCENE_CExtra() : SCENE_CStandInScreen("EXTRA", 1) {}
};

using SCENE_CWinnerFactory = VX_TaskNodeFactoryOf<SCENE_CWinner>;
using SCENE_CStageInfoFactory = VX_TaskNodeFactoryOf<SCENE_CStageInfo>;
using SCENE_CProfileFactory = VX_TaskNodeFactoryOf<SCENE_CProfile>;
using SCENE_CEndingFactory = VX_TaskNodeFactoryOf<SCENE_CEnding>;
