// Attacker fixtures of the test fighter: attack actions by hit level and reaction kind
// (standing hits of every level (a crouching dummy takes them crouching), a low hit, a launcher with two ground bounces, a wall
// bound that holds, a stagger, a freeze, a guard crush, an unblockable attack, and a throw
// with its execution). Each is a standing attack: it threatens from its set-up, shows the
// test fighter's attack cell for a few frames after a short start-up and ends in neutral.
// Tests add them to a fighter's script:
//
//   WriteTestFighterPacks(code, [&](ScriptBuilder& s) { WriteAttackerFixtures(s, code); })
#pragma once
#include <string>

#include "tools/kit/ksscript.h"

namespace kit {

// The fixtures' action names.
namespace attacker {
inline constexpr const char* kLevel[6] = {"KitHitLv0", "KitHitLv1", "KitHitLv2",
                                          "KitHitLv3", "KitHitLv4", "KitHitLv5"};
inline constexpr const char* kLow = "KitLowHit";
inline constexpr const char* kLauncher = "KitLauncher";
inline constexpr const char* kWallBound = "KitWallBound";
inline constexpr const char* kStagger = "KitStagger";
inline constexpr const char* kFreeze = "KitFreeze";
inline constexpr const char* kGuardCrush = "KitGuardCrush";
inline constexpr const char* kUnblockable = "KitUnblockable";
inline constexpr const char* kThrow = "KitThrow";
inline constexpr const char* kThrowExe = "KitThrowExe";
}  // namespace attacker

// Writes every fixture action into the script of the test fighter with file code `code`.
void WriteAttackerFixtures(ScriptBuilder& script, const std::string& code);

}  // namespace kit
