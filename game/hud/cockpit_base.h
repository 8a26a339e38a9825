// The battle HUD's command set. Until the HUD's own commands (228 on) exist it runs the
// common commands alone.
#pragma once
#include "game/ui/etc_common_set.h"

class Cockpit_CBase : public GAME_CETCCommonSet {};
