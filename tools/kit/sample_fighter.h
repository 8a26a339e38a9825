// The sample data set's two fighters ("vs" and "pk"): small real fighters with pictures of
// their own (fighter_art.h: a figure per fighter, a pose per kind of action, a colour
// scheme per colour), every common action with its hurt box, constants of their own, three normal
// attacks that chain, a special move on a quarter circle, a throw and its execution, a
// heat move, named common voices, computer-player data with key steps, and easy-mode
// lists. The computer player fights with them as it finds them.
#pragma once
#include <string>

#include "tools/kit/fighter_packs.h"

namespace kit {

// The action a landed throw starts (the moves are "NmlAtk5A", "NmlAtk5B", "NmlAtk5C",
// "Special", "Throw" and "HeatMove", their actions named alike).
inline constexpr const char* kSampleThrowExe = "ThrowExe";

// The packs of sample fighter `code` ("vs" or "pk"; another code moves as "vs" in a look
// of its own).
BattlePacks WriteSampleFighterPacks(const std::string& code);

}  // namespace kit
