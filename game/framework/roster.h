// The fighter roster: nineteen fighters, each known by a two-letter code in roster order
// (upper case here; file names use the same letters and are looked up ignoring case).
#pragma once

#include "game/framework/play_record.h"

extern const char* const kRosterCodes[kRosterSize];
