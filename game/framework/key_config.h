// Logical key ids (0 to 36) and the masks they test, and the per-pad key-configuration
// record: 20 signed bytes of logical key ids (entries 0-3 attack A-D, 4 a fifth button,
// 5-8 shortcuts pressing several attacks at once, 9 and 10 two more buttons).
#pragma once
#include <cstdint>

constexpr uint32_t kKeyIdCount = 37;
constexpr uint32_t kKeyConfigSize = 20;
constexpr uint32_t kKeyConfirm = 0x4000;
constexpr uint32_t kKeyCancel = 0x2000;
// Where the keyboard key codes of players 0 and 1 are kept in the save block (20 u32 each).
constexpr uint32_t kSaveKeyboardKeys = 952808;

extern const int8_t GAME_KeyConfigDefault[kKeyConfigSize];

// The mask of a logical key id; ids 32 and 33 give the masks of the pad's entries 9 and
// 10. Unknown ids give 0.
uint32_t GAME_GetButtonMask(uint32_t keyId, int pad);
// The key-configuration record that applies to the pad in the current mode.
const int8_t* GAME_GetKeyConfig(int pad);
// The mask of a key-configuration entry's id.
uint32_t GAME_GetButtonMaskCfg(int pad, uint32_t entry);
inline uint32_t GAME_GetButtonMaskCfg0(int pad) { return GAME_GetButtonMaskCfg(pad, 0); }
inline uint32_t GAME_GetButtonMaskCfg1(int pad) { return GAME_GetButtonMaskCfg(pad, 1); }
inline uint32_t GAME_GetButtonMaskCfg2(int pad) { return GAME_GetButtonMaskCfg(pad, 2); }
inline uint32_t GAME_GetButtonMaskCfg3(int pad) { return GAME_GetButtonMaskCfg(pad, 3); }
inline uint32_t GAME_GetButtonMaskCfg4(int pad) { return GAME_GetButtonMaskCfg(pad, 4); }
inline uint32_t GAME_GetButtonMaskCfg9(int pad) { return GAME_GetButtonMaskCfg(pad, 9); }
inline uint32_t GAME_GetButtonMaskCfg10(int pad) { return GAME_GetButtonMaskCfg(pad, 10); }
// Every mask that presses attack A to D: its own entry and the shortcuts that include it.
uint32_t GAME_GetAttackMask(int pad, uint32_t attack);
inline uint32_t GAME_GetAttackMask0(int pad) { return GAME_GetAttackMask(pad, 0); }
inline uint32_t GAME_GetAttackMask1(int pad) { return GAME_GetAttackMask(pad, 1); }
inline uint32_t GAME_GetAttackMask2(int pad) { return GAME_GetAttackMask(pad, 2); }
inline uint32_t GAME_GetAttackMask3(int pad) { return GAME_GetAttackMask(pad, 3); }
