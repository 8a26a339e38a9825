// The screens around a match: the profile, stage-information, winner, ending and extra
// screens, as the character select and the battle's next-scene decision create them
// through their factories (the profile, stage information, VS and the winner have their
// own). Stand-ins until those screens exist: each shows its caption and, on the confirm
// key, the ending and the extra screen return to the title.
#pragma once
#include "game/ui/stand_in_screen.h"
#include "game/ui/profile_scene.h"
#include "game/ui/stage_info_scene.h"
#include "game/ui/vs_info_scene.h"
#include "game/ui/winner_scene.h"

class SCENE_CEnding : public SCENE_CStandInScreen {
 public:
  SCENE_CEnding() : SCENE_CStandInScreen("ENDING", 1) {}
};

class SCENE_CExtra : public SCENE_CStandInScreen {
 public:
  SCENE_CExtra() : SCENE_CStandInScreen("EXTRA", 1) {}
};

using SCENE_CEndingFactory = VX_TaskNodeFactoryOf<SCENE_CEnding>;
