/*
 * Pins the fixed item table and the look-ups built on it. Sample records are compared field by
 * field, then the lists that tie skills of one family together, and last the conversions between
 * record, item slot and skill id. Code that stores record numbers or skill ids depends on these
 * values staying put.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/modes/abyss_items.h"

namespace {

TEST(AbyssItemTable, RecordsAsListed) {
  const AbyssItemRecord* t = GetAbyssItemTable();
  // For category 5 the value is the skill id: record 57 holds 38, and FindSkillRecord(38) leads
  // back to 57 below.
  const struct {
    int record;
    const char* key;
    uint32_t category;
    int32_t value;
    uint32_t price;
    int16_t rank;
  } cases[] = {
      {0, "ABY_ITEM_DEPTH_01", 6, 10, 500, 3},
      {8, "ABY_ITEM_DEPTH_09", 6, 390, 5000, 20},
      {10, "ABY_ITEM_DEPTH_MINUS_02", 6, -190, 0, 13},
      {15, "ABY_ITEM_ALL_05", 4, 5, 0, 1000},
      {20, "ABY_ITEM_HP_MAX", 8, 82, 0, 1},
      {30, "ABY_ITEM_DEF_01", 1, 1, 250, 1},
      {56, "ABY_ITEM_SPD_09", 3, 9, 700, 17},
      {57, "ABY_ITEM_UNLIMITED", 5, 38, 15000, 19},
      {63, "ABY_ITEM_HP_HEAL_UP_VL3", 5, 9, 8000, 20},
      {65, "ABY_ITEM_HP_DRAIN_LV2", 5, 5, 8000, 666},
      {97, "ABY_ITEM_EXP_BOOST_LV3", 5, 45, 5000, 1000},
      {101, "ABY_ITEM_GOLD", 5, 42, 100, 10},
      {118, "ABY_ITEM_CPU_LVDOWN_LV3", 5, 48, 4000, 20},
      {119, "ABY_ITEM_PERSONAL_DV", 5, 63, 8000, 21},
      {137, "ABY_ITEM_PERSONAL_OD", 5, 81, 8000, 21},
      {142, "ABY_ITEM_REWARD_05", 7, 5000, 0, 13},
  };
  for (const auto& c : cases) {
    const AbyssItemRecord& r = t[c.record];
    EXPECT_STREQ(r.key, c.key) << c.record;
    EXPECT_EQ(r.category, c.category) << c.key;
    EXPECT_EQ(r.value, c.value) << c.key;
    EXPECT_EQ(r.price, c.price) << c.key;
    EXPECT_EQ(r.rank, c.rank) << c.key;
  }
  EXPECT_EQ(t[48].icon, 2) << "SPD draws cell 2, HET cell 3";
  EXPECT_EQ(t[39].icon, 3);
}

TEST(AbyssItemTable, FamiliesAndLowerLevels) {
  const AbyssItemRecord* t = GetAbyssItemTable();
  ASSERT_NE(t[60].family, nullptr);
  // The two lists differ in kind. A family holds skill ids and ends with 0; lowerLevels holds
  // record numbers and ends with -1, since 0 is a valid record. Record 60 itself, skill 3, is not
  // in its own family.
  EXPECT_EQ(t[60].family[0], 1u);
  EXPECT_EQ(t[60].family[1], 2u);
  EXPECT_EQ(t[60].family[2], 0u);
  ASSERT_NE(t[60].lowerLevels, nullptr);
  EXPECT_EQ(t[60].lowerLevels[0], 58);
  EXPECT_EQ(t[60].lowerLevels[1], 59);
  EXPECT_EQ(t[60].lowerLevels[2], -1);
  EXPECT_EQ(t[58].lowerLevels, nullptr);
  EXPECT_EQ(t[99].family[0], 39u) << "a colour lists the other three";
  EXPECT_EQ(t[99].family[2], 42u);
  EXPECT_EQ(t[99].lowerLevels, nullptr);
  for (int none : {57, 76, 77, 81, 94, 114, 115, 119, 20, 0})
    EXPECT_EQ(t[none].family, nullptr) << none;
}

TEST(AbyssItemTable, SlotsAndLookUps) {
  const struct {
    // Records from 21 on map to record - 21, so 137 gives 116. The depth warps follow: record 0
    // gives 117 and record 8 gives 125. Records without a slot give -1.
    int record, slot;
  } cases[] = {{21, 0}, {137, 116}, {0, 117}, {8, 125}, {9, -1}, {20, -1}, {138, -1}, {-1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(FindItemSlot(c.record), c.slot) << c.record;
    if (c.slot >= 0) {
      EXPECT_EQ(AbyssSlotRecord(c.slot), c.record);
    }
  }
  EXPECT_EQ(AbyssSlotRecord(126), -1);
  EXPECT_EQ(FindSkillRecord(38), 57);
  EXPECT_EQ(FindSkillRecord(0), -1);
  EXPECT_EQ(GetSkillTextKey(82), nullptr);
  EXPECT_STREQ(GetSkillTextKey(46), "ABY_ITEM_CPU_LVDOWN_LV1");
  // Personal records start at 119 in fighter order, so fighter 3 owns 119 + 3 = 122. Record 121
  // belongs to another fighter, and 118 is no personal item at all.
  EXPECT_EQ(IsOtherFightersPersonal(3, 122), 0);
  EXPECT_EQ(IsOtherFightersPersonal(3, 121), 1);
  EXPECT_EQ(IsOtherFightersPersonal(3, 118), 0);
}

}  // namespace
