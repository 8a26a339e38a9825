// The computer player's strength: one level, 0 to 100 as a rule, chosen by game mode,
// difficulty, stage reached and the mode's own records, and its ratio 0.0 to 1.0 that the
// computer player's choices scale their chances with. Both read the game work's current
// side; the player argument only names the side in replay playback, whose computer plays
// at the level the record holds for it.
#pragma once
#include <cstdint>

int32_t GetCPULevel(int player);
// GetCPULevel clamped to 0..100, over 100.
float GetCPULevelRatio(int player);
