/*
 * Edits the keyboard and pad tables in the save block and rebuilds the battle controller's rows
 * from them. A setter deals with duplicates, stores the value, then calls the matching apply
 * function, which clears that device's rows and refills them. Rows are numbered by mask bit:
 * EntryBits finds the bits through the player's saved key-configuration record, and PlaceEntry
 * spreads shortcuts over the attack rows. The save is written even when there is no battle
 * controller to take the rows.
 */
#include "game/framework/key_assign.h"

#include "game/framework/key_config.h"
#include "game/framework/pc_key_controlers.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "host/input/key_codes.h"

namespace {

// Also fixes the 80-byte stride in the offsets below: 20 entries of 4 bytes per player.
constexpr uint32_t kTableEntries = 20;
// Four directions plus the 11 configuration entries. Entries 15 to 19 can be set, but are not
// searched for duplicates.
constexpr uint32_t kSearchedKeyEntries = 15;
constexpr uint32_t kSearchedPadEntries = 13;
constexpr uint32_t kConfigEntries = 11;
constexpr uint32_t kRowStart = 24;
constexpr uint32_t kRowBack = 25;

uint32_t KeyOffset(int player, uint32_t entry) { return kSaveKeyboardKeys + 80 * player + 4 * entry; }
uint32_t PadOffset(int player, uint32_t entry) { return kSavePadKeys + 80 * player + 4 * entry; }
CSaveDataBlock& Save() { return *CSaveDataManager::GetSaveData(); }

bool ValidPlayer(int player) { return player == 0 || player == 1; }

// The cast gives null for a controller of another type as well as for none, and the apply
// functions then return without doing anything.
GAMESTEAM_BattleKeyControler* BattleControler(int player) {
  return dynamic_cast<GAMESTEAM_BattleKeyControler*>(VX_GetSystemManager()->GetBattleKeyControler(player));
}

// The mask bit of each key-configuration entry of the player's saved record; -1 for none.
void EntryBits(int player, int32_t bits[kTableEntries]) {
  const uint8_t* record = Save().At(kSaveKeyBytes + kKeyConfigSize * player, kKeyConfigSize);
  for (uint32_t k = 0; k < kTableEntries; ++k) {
    // Read as signed, so that a negative id means no button and leaves the entry at -1.
    const int8_t id = static_cast<int8_t>(record[k]);
    const uint32_t mask = id >= 0 ? GAME_GetButtonMask(static_cast<uint32_t>(id), player) : 0;
    bits[k] = -1;
    // Takes the lowest set bit, since an entry can name only one row here.
    for (int b = 0; b < 32 && mask; ++b)
      if (mask & (1u << b)) {
        bits[k] = b;
        break;
      }
  }
}

// Places the value of entry k into the rows of the entries it presses: shortcuts 5 to 8
// add it to several attack rows at fixed places, any other entry takes place 1 of its row.
template <typename SetFn>
void PlaceEntry(const int32_t bits[kTableEntries], uint32_t k, uint32_t value, SetFn set) {
  struct Shortcut {
    uint32_t place;
    uint32_t entries[4];
    uint32_t count;
  };
  // Each shortcut has its own place, so several can share an attack row without overwriting one
  // another. If entries 0 and 1 have bits 15 and 12, shortcut 5 goes to place 3 of rows 15 and 12.
  // The entry lists must match the shortcuts GAME_GetAttackMask collects.
  static constexpr Shortcut kShortcuts[4] = {{3, {0, 1}, 2}, {4, {1, 2}, 2}, {5, {0, 1, 2}, 3}, {6, {0, 1, 2, 3}, 4}};
  if (k >= 5 && k <= 8) {
    const Shortcut& s = kShortcuts[k - 5];
    for (uint32_t i = 0; i < s.count; ++i)
      if (bits[s.entries[i]] >= 0) set(static_cast<uint32_t>(bits[s.entries[i]]), s.place, value);
    return;
  }
  set(static_cast<uint32_t>(bits[k]), 1, value);
}

}  // namespace

uint32_t GAME_GetKeyAssign(int player, uint32_t entry) {
  return ValidPlayer(player) && entry < kTableEntries ? Save().GetU32(KeyOffset(player, entry)) : kNoKey;
}

uint32_t GAME_GetPadAssign(int player, uint32_t entry) {
  return ValidPlayer(player) && entry < kTableEntries ? Save().GetU32(PadOffset(player, entry)) : kNoKey;
}

// The results line up with the mask bits of the same ids: 21 to 24 have bits 8, 10, 11 and 9, and
// give 36, 38, 39 and 37.
uint32_t GAME_PadButtonOfKeyId(uint32_t keyId) {
  switch (keyId) {
    case 5: return 8;
    case 6: return 9;
    case 11: return 3;
    case 12: return 0;
    case 13: return 1;
    case 14: return 2;
    case 15: return 4;
    case 16: return 5;
    case 17: return 6;
    case 18: return 7;
    case 19: return 10;
    case 20: return 11;
    case 21: return 36;
    case 22: return 38;
    case 23: return 39;
    case 24: return 37;
    default: return kNoKey;
  }
}

void GAME_ApplyKeyboardAssign(int player) {
  GAMESTEAM_BattleKeyControler* c = ValidPlayer(player) ? BattleControler(player) : nullptr;
  if (!c) return;
  int32_t bits[kTableEntries];
  EntryBits(player, bits);
  GAME_KeyDeviceMap& map = c->map;
  map.ClearKeyRows();
  // The table runs up, down, left, right, but the rows follow the mask bits up, right, down, left,
  // so entries 1, 2 and 3 go to rows 2, 3 and 1.
  map.SetKey(0, 1, GAME_GetKeyAssign(player, 0));
  map.SetKey(2, 1, GAME_GetKeyAssign(player, 1));
  map.SetKey(3, 1, GAME_GetKeyAssign(player, 2));
  map.SetKey(1, 1, GAME_GetKeyAssign(player, 3));
  for (uint32_t k = 0; k < kConfigEntries; ++k) {
    // Without this, a plain entry that has no mask bit would turn -1 into a huge row number.
    if (bits[k] < 0) continue;
    // The four directions come first in the keyboard table, so configuration entry k is at 4 + k;
    // the pad table has no such shift.
    PlaceEntry(bits, k, GAME_GetKeyAssign(player, 4 + k),
               [&](uint32_t row, uint32_t place, uint32_t key) { map.SetKey(row, place, key); });
  }
  // Written after the loop, so these keys take place 1 even if a configuration entry names id 5 or
  // 6, whose bits are 24 and 25.
  map.SetKey(kRowStart, 1, GAME_AssignedStartKey(player));
  map.SetKey(kRowBack, 1, GAME_AssignedBackKey(player));
}

uint32_t GAME_AssignedStartKey(int player) { return player == 0 ? host::kKeyEnter : host::kKeyTab; }
uint32_t GAME_AssignedBackKey(int player) { return player == 0 ? host::kKeyBackspace : host::kKeyEscape; }

void GAME_ApplyPadAssign(int player) {
  GAMESTEAM_BattleKeyControler* c = ValidPlayer(player) ? BattleControler(player) : nullptr;
  if (!c) return;
  int32_t bits[kTableEntries];
  EntryBits(player, bits);
  GAME_KeyDeviceMap& map = c->map;
  map.ClearPadRows();
  // Directions on the pad are fixed: rows 0 to 3 take ids 32 to 35 and nothing in the pad table
  // changes them.
  for (uint32_t row = 0; row < 4; ++row) map.SetPad(row, 1, 32 + row);
  for (uint32_t k = 0; k < kConfigEntries; ++k) {
    if (bits[k] < 0) continue;
    PlaceEntry(bits, k, GAME_PadButtonOfKeyId(GAME_GetPadAssign(player, k)),
               [&](uint32_t row, uint32_t place, uint32_t id) { map.SetPad(row, place, id); });
  }
  map.SetPad(kRowStart, 1, 8);
  map.SetPad(kRowBack, 1, 9);
}

int GAME_SetKeyAssign(int player, uint32_t entry, uint32_t key) {
  if (!ValidPlayer(player) || entry >= kTableEntries) return 0;
  // 0 and kNoKey may be held by any number of entries, so they skip the duplicate search.
  if (key != 0 && key != kNoKey) {
    bool done = false;
    for (int q = 0; q < 2 && !done; ++q)
      for (uint32_t e = 0; e < kSearchedKeyEntries && !done; ++e) {
        if (Save().GetU32(KeyOffset(q, e)) != key) continue;
        // Returns before anything is written, so a refusal leaves both players' tables as they
        // were.
        if (q != player) return 0;
        if (e != entry) Save().SetU32(KeyOffset(q, e), Save().GetU32(KeyOffset(player, entry)));
        done = true;
      }
  }
  Save().SetU32(KeyOffset(player, entry), key);
  GAME_ApplyKeyboardAssign(player);
  return 1;
}

// Goes through GAME_SetKeyAssign, so the swap and refusal rules hold here too: a default key that
// the other player holds is refused, and that call leaves the entry unchanged.
void GAME_DefaultKeyAssign(int player) {
  using namespace host;
  // Columns follow the keyboard table: four directions, five buttons, the four shortcuts without a
  // key, then configuration entries 9 and 10.
  static constexpr uint32_t kDefaults[2][15] = {
      {kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyPad7, kKeyPad8, kKeyPad9, kKeyPad4, kKeyPad1, kNoKey, kNoKey,
       kNoKey, kNoKey, kKeyPad5, kKeyPad6},
      {kKeyW, kKeyS, kKeyA, kKeyD, kKeyU, kKeyI, kKeyO, kKeyJ, kKeyM, kNoKey, kNoKey, kNoKey, kNoKey, kKeyK, kKeyL},
  };
  static constexpr uint32_t kOrder[15] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  if (!ValidPlayer(player)) return;
  for (uint32_t entry : kOrder) GAME_SetKeyAssign(player, entry, kDefaults[player][entry]);
}

void GAME_SetPadAssign(int player, uint32_t entry, uint32_t keyId) {
  if (!ValidPlayer(player) || entry >= kTableEntries) return;
  if (keyId != 0) {
    // Every searched entry that holds keyId receives this old id. The loop may also hit the entry
    // being set, which does no harm because the store below comes last. Only this player's table
    // is searched, so both players may use the same pad id.
    const uint32_t old = Save().GetU32(PadOffset(player, entry));
    for (uint32_t e = 0; e < kSearchedPadEntries; ++e)
      if (Save().GetU32(PadOffset(player, e)) == keyId) Save().SetU32(PadOffset(player, e), old);
  }
  Save().SetU32(PadOffset(player, entry), keyId);
  GAME_ApplyPadAssign(player);
}

void GAME_ResetKeyAssign(int player) {
  if (!ValidPlayer(player)) return;
  CSaveDataManager::GetInstance()->ResetKeyConfig(player);
  // The pad rows depend on both the record and the pad table, so they are rebuilt after the reset.
  GAME_ApplyPadAssign(player);
}
