// The screens around a match: the profile, stage-information, winner, ending and extra
// screens, as the character select and the battle's next-scene decision create them
// through their factories (the profile, stage information, VS, winner and extra screens
// live in files of their own). A stand-in until the ending exists: it shows its caption and, on the
// confirm key, returns to the title.
#pragma once
#include "game/ui/extra_scene.h"
#include "game/ui/stand_in_screen.h"
#include "game/ui/profile_scene.h"
#include "game/ui/stage_info_scene.h"
#include "game/ui/vs_info_scene.h"
#include "game/ui/winner_scene.h"

class SCENE_CEnding : public SCENE_CStandInScreen {
 public:
  SCENE_CEnding() : SCENE_CStandInScreen("ENDING", 1) {}
};

using SCENE_CEndingFactory = VX_TaskNodeFactoryOf<SCENE_CEnding>;
