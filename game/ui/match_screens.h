// The screens around a match: the profile, stage-information, winner, ending and extra
// screens, as the character select and the battle's next-scene decision create them
// through their factories; each lives in a file of its own.
#pragma once
#include "game/ui/ending_scene.h"
#include "game/ui/extra_scene.h"
#include "game/ui/profile_scene.h"
#include "game/ui/stage_info_scene.h"
#include "game/ui/vs_info_scene.h"
#include "game/ui/winner_scene.h"
