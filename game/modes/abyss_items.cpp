/*
 * Expands a compact list of record families into the fixed item table and answers look-ups on it.
 * The table is filled in one pass: the families, then one personal skill for each fighter, then
 * the money rewards. A record's place therefore depends on the order and counts in kFamilies, and
 * the slot mapping and personal look-ups further down use those places as plain numbers.
 */
#include "game/modes/abyss_items.h"

#include <cstdio>

#include "game/framework/roster.h"

namespace {

// A run of records written the same way: a key stem with a numbered suffix, or one key.
struct Family {
  const char* stem;  // with a %d for the level or number, or a whole key
  uint32_t category;
  uint32_t count;
  // Only the first `count` entries of the three arrays are used, so count may not exceed 9. An
  // entry's position, not its value, gives the key's number: ABY_ITEM_DEPTH_04 has value 70.
  int32_t values[9];
  uint32_t prices[9];
  int16_t ranks[9];
  bool linked;  // a skill family whose members list each other
};

// Indexed by category. HET and SPD swap icons 2 and 3, because the icons follow the parameter
// boxes' order.
constexpr uint16_t kIconOf[9] = {0, 1, 3, 2, 4, 5, 6, 7, 8};

// Records 0..118 in table order; the personal skills follow.
constexpr Family kFamilies[] = {
    {"ABY_ITEM_DEPTH_%02d", 6, 9, {10, 30, 50, 70, 90, 110, 190, 290, 390},
     {500, 500, 1000, 1000, 1500, 1500, 3000, 5000, 5000}, {3, 5, 7, 9, 11, 13, 15, 17, 20}, false},
    {"ABY_ITEM_DEPTH_MINUS_%02d", 6, 2, {-90, -190}, {0, 0}, {11, 13}, false},
    {"ABY_ITEM_ALL_%02d", 4, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {4, 9, 15, 20, 1000, 1000, 1000, 1000, 1000}, false},
    {"ABY_ITEM_HP_MAX", 8, 1, {82}, {0}, {1}, false},
    {"ABY_ITEM_ATK_%02d", 0, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {250, 250, 250, 500, 500, 500, 1000, 1000, 1000},
     {1, 2, 4, 6, 8, 11, 13, 15, 17}, false},
    {"ABY_ITEM_DEF_%02d", 1, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {250, 250, 250, 500, 500, 500, 1000, 1000, 1000},
     {1, 3, 5, 7, 9, 11, 13, 15, 17}, false},
    {"ABY_ITEM_HET_%02d", 2, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {250, 250, 250, 500, 500, 500, 1000, 1000, 1000},
     {1, 2, 4, 6, 8, 11, 13, 15, 17}, false},
    {"ABY_ITEM_SPD_%02d", 3, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {200, 200, 200, 400, 400, 400, 700, 700, 700},
     {1, 2, 4, 6, 8, 11, 13, 15, 17}, false},
    {"ABY_ITEM_UNLIMITED", 5, 1, {38}, {15000}, {19}, false},
    {"ABY_ITEM_HP_AUTO_UP_LV%d", 5, 3, {1, 2, 3}, {1000, 4000, 7000}, {2, 11, 20}, true},
    {"ABY_ITEM_HP_HEAL_UP_VL%d", 5, 3, {7, 8, 9}, {1500, 4500, 8000}, {3, 13, 20}, true},
    {"ABY_ITEM_HP_DRAIN_LV%d", 5, 3, {4, 5, 6}, {4000, 8000, 10000}, {8, 666, 20}, true},
    {"ABY_ITEM_HEAT_AUTO_UP_LV%d", 5, 3, {10, 11, 12}, {1000, 4000, 7000}, {2, 11, 20}, true},
    {"ABY_ITEM_HEAT_RC_DEC_LV%d", 5, 3, {13, 14, 15}, {1500, 3500, 6000}, {4, 13, 20}, true},
    {"ABY_ITEM_HEAT_ALL_DEC_LV%d", 5, 3, {16, 17, 18}, {3500, 7000, 9000}, {9, 18, 20}, true},
    {"ABY_ITEM_PRIMER_INF", 5, 1, {20}, {2000}, {3}, false},
    {"ABY_ITEM_BARRIER_MAX", 5, 1, {19}, {2500}, {4}, false},
    {"ABY_ITEM_BURST_PLUS_LV%d", 5, 3, {21, 22, 23}, {3000, 6500, 10000}, {5, 12, 20}, true},
    {"ABY_ITEM_BURST_POWERUP", 5, 1, {24}, {4000}, {12}, false},
    {"ABY_ITEM_ATK_CUTTING_LV%d", 5, 3, {28, 29, 30}, {1500, 3500, 6000}, {5, 12, 20}, true},
    {"ABY_ITEM_ATK_CRITICAL_LV%d", 5, 3, {25, 26, 27}, {3000, 5500, 8000}, {6, 16, 20}, true},
    {"ABY_ITEM_ATK_REVERSAL_LV%d", 5, 3, {31, 32, 33}, {3000, 5500, 8000}, {7, 17, 20}, true},
    {"ABY_ITEM_ATK_BERSERKER_LV%d", 5, 3, {34, 35, 36}, {3000, 5500, 8000}, {7, 17, 20}, true},
    {"ABY_ITEM_CH_FATALITY", 5, 1, {37}, {2000}, {14}, false},
    {"ABY_ITEM_EXP_BOOST_LV%d", 5, 3, {43, 44, 45}, {3000, 4000, 5000}, {1000, 1000, 1000}, true},
    {"", 5, 4, {39, 40, 41, 42}, {100, 100, 100, 100}, {10, 10, 10, 10}, true},  // the colours
    {"ABY_ITEM_ENEMY_ATK_DOWN_LV%d", 5, 3, {49, 50, 51}, {1000, 2000, 3000}, {7, 12, 16}, true},
    {"ABY_ITEM_ENEMY_DEF_DOWN_LV%d", 5, 3, {52, 53, 54}, {1000, 2000, 3000}, {7, 12, 16}, true},
    {"ABY_ITEM_ENEMY_HET_DOWN_LV%d", 5, 3, {55, 56, 57}, {1000, 2000, 3000}, {7, 12, 16}, true},
    {"ABY_ITEM_ENEMY_SPD_DOWN_LV%d", 5, 3, {58, 59, 60}, {1000, 2000, 3000}, {7, 12, 16}, true},
    {"ABY_ITEM_ENEMY_DISABLE_DD", 5, 1, {61}, {10000}, {20}, false},
    {"ABY_ITEM_ENEMY_DISABLE_AH", 5, 1, {62}, {5000}, {18}, false},
    {"ABY_ITEM_CPU_LVDOWN_LV%d", 5, 3, {46, 47, 48}, {1500, 2500, 4000}, {10, 15, 20}, true},
};
constexpr const char* kColourKeys[4] = {"ABY_ITEM_RED", "ABY_ITEM_BLACK", "ABY_ITEM_SILVER", "ABY_ITEM_GOLD"};
constexpr uint32_t kRewards[5] = {500, 1000, 2000, 3000, 5000};
constexpr int16_t kRewardRanks[5] = {1, 3, 7, 9, 13};

struct Table {
  AbyssItemRecord records[kAbyssItemCount] = {};
  // Each row holds at most three relatives, so a zero-initialised entry is left to end the list;
  // the colours, a family of four, use all three.
  uint32_t families[kAbyssItemCount][4] = {};
  int32_t lowers[kAbyssItemCount][3] = {};

  Table() {
    int n = 0;
    for (const Family& f : kFamilies) {
      const int first = n;
      for (uint32_t i = 0; i < f.count; ++i, ++n) {
        AbyssItemRecord& r = records[n];
        if (f.stem[0] == 0)
          std::snprintf(r.key, sizeof r.key, "%s", kColourKeys[i]);
        else if (f.count == 1)
          std::snprintf(r.key, sizeof r.key, "%s", f.stem);
        else
          std::snprintf(r.key, sizeof r.key, f.stem, int(i + 1));
        Fill(r, f.category, f.values[i], f.prices[i], f.ranks[i]);
        if (!f.linked) continue;
        // For ABY_ITEM_HP_AUTO_UP_LV3 (record 60, first = 58, i = 2) family becomes skill ids 1,
        // 2, 0 and lowerLevels becomes records 58, 59, -1. One list holds ids and the other record
        // indices, so they cannot be compared with each other.
        uint32_t k = 0;
        for (uint32_t j = 0; j < f.count; ++j)
          if (j != i) families[n][k++] = uint32_t(f.values[j]);
        r.family = families[n];
        // Only families of three are levels. The four colours replace one another but none
        // contains another, and a first level has nothing below it.
        if (f.count == 3 && i > 0) {
          for (uint32_t j = 0; j < i; ++j) lowers[n][j] = first + int32_t(j);
          lowers[n][i] = -1;
          r.lowerLevels = lowers[n];
        }
      }
    }
    // Starts at record 119. The arrays hold 143, so with 5 rewards to follow the roster has to be
    // 19 fighters: 119 + 19 + 5.
    for (int fighter = 0; fighter < kRosterSize; ++fighter, ++n) {
      std::snprintf(records[n].key, sizeof records[n].key, "ABY_ITEM_PERSONAL_%s", kRosterCodes[fighter]);
      // Skill ids go on from 62, the highest id in kFamilies, so fighter 0 has id 63 and each id
      // belongs to one record.
      Fill(records[n], kAbyssItemSkill, 63 + fighter, 8000, 21);
    }
    for (int i = 0; i < 5; ++i, ++n) {
      std::snprintf(records[n].key, sizeof records[n].key, "ABY_ITEM_REWARD_%02d", i + 1);
      Fill(records[n], kAbyssItemMoney, int32_t(kRewards[i]), 0, kRewardRanks[i]);
    }
  }

  static void Fill(AbyssItemRecord& r, uint32_t category, int32_t value, uint32_t price, int16_t rank) {
    r.category = category;
    r.value = value;
    r.price = price;
    r.rank = rank;
    r.icon = kIconOf[category];
  }
};

}  // namespace

const AbyssItemRecord* GetAbyssItemTable() {
  // The records point into the arrays of this same object, so the one static instance must stay in
  // place; a copy's pointers would still lead to the original.
  static const Table table;
  return table.records;
}

int AbyssSlotRecord(int slot) {
  if (slot < 0 || slot >= kAbyssSlotCount) return -1;
  return slot < 117 ? slot + 21 : slot - 117;
}

int FindItemSlot(int record) {
  if (record >= 21 && record <= 137) return record - 21;
  if (record >= 0 && record <= 8) return record + 117;
  // Records 9 to 20 (the minus depths, the all-stat items, the HP refill) and 138 to 142 (the
  // rewards) have no slot.
  return -1;
}

int PersonalItemRecord(int fighter) { return fighter + kAbyssFirstPersonalRecord; }

int FindSkillRecord(uint32_t id) {
  // Stat and money records may carry the same number as a skill id, so the category has to match
  // too. No skill has id 0, so an empty slot's id answers -1.
  const AbyssItemRecord* table = GetAbyssItemTable();
  for (int i = 0; i < kAbyssItemCount; ++i)
    if (table[i].category == kAbyssItemSkill && uint32_t(table[i].value) == id) return i;
  return -1;
}

const char* GetSkillTextKey(uint32_t id) {
  const int record = FindSkillRecord(id);
  return record < 0 ? nullptr : GetAbyssItemTable()[record].key;
}

int IsOtherFightersPersonal(int fighter, int record) {
  return record >= kAbyssFirstPersonalRecord && record <= 137 && record != PersonalItemRecord(fighter);
}
