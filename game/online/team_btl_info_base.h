// The team-battle information screen's command set and state block. Until the screen
// exists the set runs the common commands alone and the block is empty.
#pragma once
#include "game/ui/etc_common_set.h"

class TeamBtlInfo_CBase : public GAME_CETCCommonSet {};

struct TeamBtlInfoState {};
