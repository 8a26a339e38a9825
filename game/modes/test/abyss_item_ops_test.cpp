/*
 * Checks what taking, buying and losing abyss items does to the run, the saved money, the item
 * slot states and the menu state. The fixture starts from empty save data and 20,000 money, and
 * places skills straight into the slots of side 0. One group of tests applies and removes item
 * records; the other collects and picks the rows of the get menu by tier, course and depth.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_get_rows.h"
#include "game/modes/abyss_item_ops.h"
#include "game/modes/abyss_mode.h"

namespace {

// Records of the item table used below, by the keys the rules name.
enum : int {
  kAll05 = 15,
  kHpMax = 20,
  kAtk01 = 21,
  kDef01 = 30,
  kAutoUpLv1 = 58,
  kAutoUpLv2 = 59,
  kAutoUpLv3 = 60,
  kDrainLv2 = 65,
  kRed = 98,
  kCpuDownLv1 = 116,
  kDepth01 = 0,
};

class AbyssItemOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run = GetAbyssState();
    run->StartRun(0);
    // The save data is cleared before the run loads from it, so nothing of an earlier test reaches
    // the run. The money is set last because it lives in the same save data.
    ClearAbyssSaveData();
    run->LoadPersistent();
    *GetAbyssUIState() = AbyssUIState();
    run->sides[0].fighter = 3;
    SetMoney(20000);
  }
  void TearDown() override { run->StartRun(0); }
  static void SetMoney(uint32_t money) { CSaveDataManager::GetSaveData()->SetU32(kSaveMoney, money); }
  static uint32_t Money() { return CSaveDataManager::GetInstance()->GetMoney(); }
  // Fills the slot directly: no money is taken and the item's slot state stays as it was, so a
  // test that needs the state sets it itself.
  void Hold(int slot, int record) {
    const AbyssItemRecord& r = GetAbyssItemTable()[record];
    run->sides[0].skills[slot] = AbyssSkillSlot{r.key, uint32_t(r.value)};
  }
  uint32_t State(int record) const { return run->itemSlotStates[FindItemSlot(record)]; }
  AbyssState* run = nullptr;
};

TEST_F(AbyssItemOpsTest, ABoughtLevelThreeTakesTheSlotOfLevelOneAndRefundsIt) {
  Hold(0, kCpuDownLv1);
  Hold(1, kAutoUpLv1);
  run->itemSlotStates[FindItemSlot(kAutoUpLv1)] = 3;
  // Returns the skill slot to reuse, here index 1, where level 1 sat. The refund happens in this
  // call, 20,000 + 1,000, before ApplyItemRecord takes the price, 21,000 - 7,000 = 14,000.
  const int slot = EquipConflictsRemove(kAutoUpLv3, 1);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(Money(), 21000u) << "LV1's 1,000 back";
  EXPECT_EQ(State(kAutoUpLv1), 2u);
  ApplyItemRecord(0, kAutoUpLv3, slot, 1);
  EXPECT_EQ(run->sides[0].skills[1].id, 3u);
  EXPECT_STREQ(run->sides[0].skills[1].key, "ABY_ITEM_HP_AUTO_UP_LV3");
  EXPECT_EQ(run->sides[0].skills[0].id, 46u) << "another family stays";
  EXPECT_EQ(Money(), 14000u) << "LV3 costs 7,000";
  EXPECT_EQ(State(kAutoUpLv3), 3u);
  // Skill slot index n flashes box 4 + n: index 1 gives box 5 here, and index 2 gives box 6 in the
  // next test.
  EXPECT_EQ(GetAbyssUIState()->flashTimers[5], 10) << "box of skill slot 2 flashes";
}

TEST_F(AbyssItemOpsTest, FreeSkillIntoAFullSetPushesOutTheOldestWithoutRefund) {
  Hold(0, kCpuDownLv1);
  Hold(1, kAutoUpLv1);
  Hold(2, kRed);
  // No held skill conflicts with the new one, so there is no slot to reuse. Passing that -1 on
  // makes ApplyItemRecord choose the slot itself.
  EXPECT_EQ(EquipConflictsRemove(kDrainLv2, 0), -1);
  ApplyItemRecord(0, kDrainLv2, -1, 0);
  // The ids 46, 1, 39 move down by one place and the new id 5 takes the last: 1, 39, 5.
  EXPECT_EQ(run->sides[0].skills[0].id, 1u);
  EXPECT_EQ(run->sides[0].skills[1].id, 39u);
  EXPECT_EQ(run->sides[0].skills[2].id, 5u);
  EXPECT_EQ(State(kCpuDownLv1), 2u) << "the displaced skill is back in stock";
  EXPECT_EQ(State(kDrainLv2), 6u) << "a free item is found in this run";
  EXPECT_EQ(Money(), 20000u);
  EXPECT_EQ(GetAbyssUIState()->flashTimers[6], 10);
}

TEST_F(AbyssItemOpsTest, StatItemsAndTheirExactReturn) {
  // 48 + 3 would be 51, so this start value makes the cap of 50 show.
  run->itemCounts[0][1] = 48;
  ApplyItemRecord(0, kDef01 + 2, -1, 1);  // DEF +3, capped at 50
  ApplyItemRecord(0, kAtk01 + 1, -1, 1);  // ATK +2
  EXPECT_EQ(run->itemCounts[0][1], 50);
  EXPECT_EQ(run->itemCounts[0][0], 2);
  EXPECT_EQ(Money(), 19500u);
  EXPECT_GT(run->statLevels[0][0], 0) << "levels follow the counts";
  // Removal takes the category and amount that were applied, so the ATK count goes from 2 back to
  // 0.
  run->RemoveItem(0, kAbyssItemAtk, 2, "ABY_ITEM_ATK_02");
  EXPECT_EQ(run->itemCounts[0][0], 0);
  EXPECT_EQ(GetAbyssUIState()->flashColours[0], 0x40c0c0u);
  Hold(1, kRed);
  run->RemoveItem(0, kAbyssItemSkill, 42, "ABY_ITEM_GOLD");
  EXPECT_EQ(run->sides[0].skills[1].id, 39u) << "a skill nobody holds changes nothing";
  run->RemoveItem(0, kAbyssItemSkill, 39, "ABY_ITEM_RED");
  EXPECT_EQ(run->sides[0].skills[1].id, 0u);
  // Course 4 has no goal that could limit the warp. The run starts at depth 1, so + 10 gives 11,
  // and removing the warp leads back to 1.
  run->course = 4;
  run->UpdateDepthBracket();
  ApplyItemRecord(0, kDepth01, -1, 1);
  EXPECT_EQ(run->depth, 11u);
  EXPECT_EQ(GetAbyssUIState()->shownDepth, 11u);
  run->RemoveItem(0, kAbyssItemWarp, 10, "ABY_ITEM_DEPTH_01");
  EXPECT_EQ(run->depth, 1u);
}

TEST_F(AbyssItemOpsTest, MoneyRewardAndHpRefill) {
  run->money = 999000;
  // 999,000 + 5,000 would be 1,004,000; the carried money stops at 999,999.
  run->ApplyItem(0, kAbyssItemMoney, 5000, "ABY_ITEM_REWARD_05", -1);
  EXPECT_EQ(run->money, 999999u);
  run->sides[0].hpPercent = 12;
  ApplyItemRecord(0, kHpMax, -1, 0);
  EXPECT_EQ(run->sides[0].hpPercent, 100);
}

TEST_F(AbyssItemOpsTest, GetRowsByTier) {
  run->course = 4;
  run->depth = 30;
  run->UpdateDepthBracket();
  int32_t out[kAbyssItemCount];
  // Tier 1000 offers the first record of that rank in the whole table.
  ASSERT_EQ(CollectGetCandidates(3, 1000, out), 1);
  EXPECT_EQ(out[0], kAll05);
  PickGetRow(3, 1000);
  EXPECT_STREQ(GetAbyssItemTable()[GetAbyssUIState()->getRows[3].record].key, "ABY_ITEM_ALL_05");
  // Nothing within the tier: the HP refill.
  PickGetRow(1, 0);
  EXPECT_EQ(GetAbyssUIState()->getRows[1].record, kHpMax);
  EXPECT_STREQ(GetAbyssItemTable()[kHpMax].key, "ABY_ITEM_HP_MAX");
  // The only skill of rank 666 is held: row 2 falls back to row 1's range, which has none.
  Hold(0, kDrainLv2);
  EXPECT_EQ(CollectGetCandidates(2, 666, out), 0);
  // A held level 3 covers levels 1 and 2; held ids are not offered.
  Hold(1, kAutoUpLv3);
  const int n = CollectGetCandidates(2, 2, out);
  // Without a candidate the loop below would pass without checking anything.
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; ++i) {
    EXPECT_NE(out[i], kAutoUpLv1);
    EXPECT_NE(out[i], kAutoUpLv2);
    EXPECT_NE(out[i], kAutoUpLv3);
    EXPECT_LE(GetAbyssItemTable()[out[i]].rank, 2);
  }
}

TEST_F(AbyssItemOpsTest, GetRowsTakeNoCategoryTwiceAndNoWarpAtTheGoal) {
  run->course = 1;
  run->depth = 100;
  run->UpdateDepthBracket();
  for (int round = 0; round < 40; ++round) {
    *GetAbyssUIState() = AbyssUIState();
    // Rows 0 and 1 draw from the same tier, so they could collide. The fresh menu state of the
    // round means that the only categories already taken are this round's own.
    PickGetRow(0, 9);
    PickGetRow(1, 9);
    PickGetRow(3, 20);
    const auto& rows = GetAbyssUIState()->getRows;
    EXPECT_NE(rows[0].category, rows[1].category);
    EXPECT_NE(rows[3].category, int32_t(kAbyssItemWarp)) << "no warp at the goal";
  }
  int32_t out[kAbyssItemCount];
  *GetAbyssUIState() = AbyssUIState();
  const int n = CollectGetCandidates(3, 20, out);
  std::set<uint32_t> categories;
  for (int i = 0; i < n; ++i) categories.insert(GetAbyssItemTable()[out[i]].category);
  // The whole set is compared: at the goal, which is depth 100 in course 1, row 3 has just the
  // all-stats and HP refill categories left, and warps are gone.
  EXPECT_EQ(categories, (std::set<uint32_t>{kAbyssItemAll, kAbyssItemHpRefill}));
  run->depth = 50;
  EXPECT_GT(CollectGetCandidates(3, 3, out), 1) << "below the goal a warp of rank 3 is offered";
  PickGetRow(3, 1);
  EXPECT_EQ(GetAbyssUIState()->getRows[3].isNew, 0) << "the HP refill has no slot";
}

}  // namespace
