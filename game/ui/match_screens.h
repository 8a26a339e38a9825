// The screens a battle leads to: the winner, stage-information, VS, ending and extra
// screens, as the battle's next-scene decision creates them through their factories.
// Stand-ins until those screens exist (VS has its own): each shows its caption and returns
// to the title.
#pragma once
#include "game/ui/stand_in_screen.h"
#include "game/ui/vs_info_scene.h"

class SCENE_CWinner : public SCENE_CStandInScreen {
 public:
  SCENE_CWinner() : SCENE_CStandInScreen("WINNER", 1) {}
};

class SCENE_CStageInfo : public SCENE_CStandInScreen {
 public:
  SCENE_CStageInfo() : SCENE_CStandInScreen("STAGE INFORMATION", 1) {}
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
using SCENE_CEndingFactory = VX_TaskNodeFactoryOf<SCENE_CEnding>;
