// The global key queries screens use: by player (pad 0 to 3, or kCurrentSidePlayer for
// the pad of the game work's current side), logical key id and the caller's focus name.
// They read the menu key controllers and answer 0 while UI input is blocked, when the
// caller does not hold the focus (except GAME_IsKeyOnAny) or when the controller is missing.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

constexpr int kCurrentSidePlayer = -100;

uint32_t GAME_IsKeyTrigger(int player, uint32_t keyId, const VX_String32& name);
uint32_t GAME_IsKeyOn(int player, uint32_t keyId, const VX_String32& name);
// Pressed this frame, or held longer than 8 frames on a multiple of 4.
int GAME_IsKeyRepeat(int player, uint32_t keyId, const VX_String32& name);
uint32_t GAME_IsKeyOnAny(int player, uint32_t keyId);

// The pointer hooks of the current side's menu key controller.
int GAME_CallKeyOwner(int32_t x, int32_t y, int32_t w, int32_t h, const VX_String32& name);
int GAME_CallKeyOwner10(int32_t x, int32_t y, int32_t w, int32_t h, const VX_String32& name);
int GAME_CallKeyOwner11(int32_t value, const VX_String32& name);
void GAME_CallKeyOwner12(int32_t* a, int32_t* b, const VX_String32& name);
void GAME_CallKeyOwner13(int32_t* a, int32_t* b, const VX_String32& name);
int GAME_CallKeyOwner14(const VX_String32& name);
int GAME_CallKeyOwner15(int32_t* a, int32_t* b, const VX_String32& name);

// Small helpers of online play's own records.
bool StrNotEqual(const char* a, const char* b);
struct GAME_CInputState {
  // -1 when bit 4 of the state word is clear, else bit 0.
  static int GetFacing(uint16_t word) { return (word & 0x10) ? (word & 1) : -1; }
};
inline bool GAME_IsEntryKind2or3(uint8_t kind) { return kind == 2 || kind == 3; }
