// The abyss item table: 143 fixed records (stat items, skills, depth warps, money rewards,
// the HP refill) and the 126 ownable slots that map onto them. Pure data and look-ups; the
// run state keeps the slot states and the skills held.
#pragma once
#include <cstdint>

enum AbyssItemCategory : uint32_t {
  kAbyssItemAtk = 0,
  kAbyssItemDef = 1,
  kAbyssItemHet = 2,
  kAbyssItemSpd = 3,
  kAbyssItemAll = 4,
  kAbyssItemSkill = 5,
  kAbyssItemWarp = 6,
  kAbyssItemMoney = 7,
  kAbyssItemHpRefill = 8,
};

struct AbyssItemRecord {
  char key[32];
  uint32_t price;
  uint32_t category;
  int32_t value;
  int16_t rank;
  uint16_t icon;
  uint16_t spare[2];
  const uint32_t* family;      // other skill ids of the family, 0-terminated; null when none
  const int32_t* lowerLevels;  // records this level already contains, ended by -1; null when none
};

constexpr int kAbyssItemCount = 143;
constexpr int kAbyssSlotCount = 126;
constexpr int kAbyssFirstPersonalRecord = 119;
constexpr int kAbyssHpMaxRecord = 20;

// The table, built once on first use.
const AbyssItemRecord* GetAbyssItemTable();
// Item record of each slot: slots 0..116 are records 21..137, slots 117..125 records 0..8.
int AbyssSlotRecord(int slot);

// Slot of a record, or -1 when the record has none.
int FindItemSlot(int record);
int PersonalItemRecord(int fighter);
// The skill record whose value is the id, or -1.
int FindSkillRecord(uint32_t id);
// That record's key, or null.
const char* GetSkillTextKey(uint32_t id);
int IsOtherFightersPersonal(int fighter, int record);
