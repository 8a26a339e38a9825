// Fixture fighters of the summons, bat familiar, wind and doll routines: the test fighter's
// packs (fighter_packs.h) with an object script of the routine's objects in place of the
// plain one, a marker cell with a box of kind 13 and the fighter actions the routines look
// for. Tests place the script and cell packs in the side's slots before the world starts.
#pragma once
#include <cstdint>
#include <string>

#include "tools/kit/fighter_packs.h"

namespace kit {

// The fighter action whose cell carries one marker box (kind 13) at kTestMarkerBox
// (image pixels, y downward from the feet).
constexpr const char* kTestMarkerAction = "KitMarker";
constexpr uint32_t kTestMarkerBoxKind = 13;
constexpr float kTestMarkerBox[4] = {-60, -300, 20, 20};
// The fighter action that stands for the doll move ("Act_OV_" in its move's name), the move
// and the script function that defines it.
constexpr const char* kTestDollMove = "Act_OV_Kick";
constexpr const char* kTestDollMoveFunction = "AddDollMove";
// Work values the fixture objects write: the summon and wind functions count their calls
// in value 55 and note their number (1 to 8) in the user word.
constexpr int32_t kTestCallCount = 55;

// The object script holds the objects of every routine, whatever the code:
// "QRSummoner" (summon interrupt with its random bytes, base 0, range 4) and the four summon
// functions; "Pip" (bat familiar) with its "Pip..." actions and "BatDelete"; "IMWind" (wind
// interrupt) with "FuncWind1" to "FuncWind8"; "IMFlog", which runs the wind check every
// frame and notes the wind side at labels 134 and 135 in value 48; the doll's "OVAct_..."
// actions, each naming the routine of its phase, and "OVAct_Spawn", which sets the follow
// distance (value 55) and the drain (value 57) and starts following. Tests use the codes
// "qr", "im" and "od".
BattlePacks WriteCompanionFighterPacks(const std::string& code);

}  // namespace kit
