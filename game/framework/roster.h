// The fighter roster: nineteen fighters, each known by a two-letter code in roster order
// (upper case here; file names use the same letters and are looked up ignoring case).
#pragma once

#include "game/framework/play_record.h"

extern const char* const kRosterCodes[kRosterSize];
// Each fighter's display name where no player's name stands for it (a replay's side without
// a profile). The content names no fighter yet, so a name is its roster code.
extern const char* const GAME_FighterNameTable[kRosterSize];
