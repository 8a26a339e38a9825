// Which of the program's random generators the battle draws from. Replays reseed it, so
// a replayed battle draws the same numbers; include it wherever battle logic calls
// VX_Random::Next.
#pragma once
#include <cstdint>

inline constexpr uint32_t kBattleGenerator = 1;
