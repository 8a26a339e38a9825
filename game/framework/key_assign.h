// The players' key assignments kept in the save block, and how they become the rows of
// the battle key controllers of players 0 and 1. Keyboard table: 20 key codes per player
// (entries 0-3 up, down, left, right; 4-14 the keys of key-configuration entries 0-10).
// Pad table: 20 logical key ids per player (entries 0-10 the buttons of entries 0-10).
// Players above 1 are ignored.
#pragma once
#include <cstdint>

constexpr uint32_t kNoKey = 0xFFFFFFFFu;

// A key already used by the other player changes nothing (answers 0); one of the player's
// own keys swaps with the entry being set. Answers 1 when the key was stored.
int GAME_SetKeyAssign(int player, uint32_t entry, uint32_t key);
void GAME_DefaultKeyAssign(int player);
// A logical key id already used by another entry swaps with the entry being set.
void GAME_SetPadAssign(int player, uint32_t entry, uint32_t keyId);
// Restores the player's key configuration and pad table, then applies the pad table.
void GAME_ResetKeyAssign(int player);
// The pad button id of a logical key id; kNoKey for ids without one.
uint32_t GAME_PadButtonOfKeyId(uint32_t keyId);
void GAME_ApplyKeyboardAssign(int player);
void GAME_ApplyPadAssign(int player);

// The keyboard's start and back keys of a player (Enter and Backspace for player 0, Tab and
// Escape for player 1): the battle rows carry them, and so do the menu rows of every
// context that gives start or back no key of its own.
uint32_t GAME_AssignedStartKey(int player);
uint32_t GAME_AssignedBackKey(int player);

// The saved keyboard key and pad key id of an entry (kNoKey outside the tables).
uint32_t GAME_GetKeyAssign(int player, uint32_t entry);
uint32_t GAME_GetPadAssign(int player, uint32_t entry);
