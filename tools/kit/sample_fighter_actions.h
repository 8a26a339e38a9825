// Action numbers of the sample fighter's attacks that the attacker fixtures also script,
// so that both name the same actions.
#pragma once
#include <cstdint>

namespace kit {

// A standing attack, a throw's grip and its execution, and the heat move (which pays 5000 heat).
inline constexpr uint32_t kStandingAttack = 17000, kHeatAttack = 17010, kLockGrip = 17011, kLockExe = 17012;

}  // namespace kit
