// Menu key contexts: each screen picks a context number (0 to 18) that selects which
// keyboard keys its menu key controllers read; the pad rows of menus are fixed. Setting or
// restoring rebuilds the rows of pads 0 and 1 (GAME_ResetMenuKeyLayout) at once, so no
// screen reads the rows of the context before it. While locked, set and restore do nothing.
#pragma once
#include <cstdint>

struct GAME_KeyDeviceMap;

void GAME_SetMenuKeyContext(uint32_t context);
uint32_t GAME_GetMenuKeyContext();
void GAME_RestoreMenuKeyContext();
void GAME_LockMenuKeyContext();
void GAME_UnlockMenuKeyContext();
// Back to the start's context, unlocked, without touching any controller: a program shut
// down leaves none, and the next start builds its rows afresh.
void GAME_ForgetMenuKeyContext();

// Writes the keyboard rows of the current context for the player (player 1's keys for
// player 0, player 2's otherwise), the player's start and back keys where the context gives
// those rows none, and the fixed menu pad rows.
void GAME_BuildMenuKeyRows(GAME_KeyDeviceMap& map, int player);
