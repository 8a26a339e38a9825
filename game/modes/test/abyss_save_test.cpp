/*
 * Checks how an abyss run goes into the save block and comes back, addressing save words by
 * absolute offset so that the layout itself is pinned. The fixture empties the block, starts a run
 * and loads the lasting part. A test then either writes a hand-made run into the save and loads
 * it, or sets fields of the run and suspends it. The run state and the save are shared between
 * tests, so the fixture resets both before and after. The last test spoils chosen words and
 * expects the block check to drop the suspended run or clamp the value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_mode.h"

namespace {

CSaveDataBlock& Save() { return *CSaveDataManager::GetSaveData(); }
uint8_t* Block() { return Save().At(kSaveAbyssBlock, kSaveAbyssBlockSize); }

// A suspended run written by hand, word by word, at the save offsets of the block's layout.
struct Word {
  uint32_t saveOffset, value;
};
// Offsets count from the start of the save, not of the block. The block begins at 930284, so the
// depth word 930884 is block offset 600 and the run's first word 930876 is block offset 592. Words
// missing from this table keep what the save held, so skill slot 1 loads empty only because the
// fixture cleared the block.
const Word kHandRun[] = {
    {930876, 3},           // colour
    {930880, 1},           // next selection word
    {930884, 250},         // depth
    {930888, 4321},        // money
    {930892, 0x5},         // used opponents 0 and 2
    {930896, 2},           // course
    {930900 + 4 * 0, 2},   // the four starter items
    {930900 + 4 * 9, 2},
    {930900 + 4 * 18, 2},
    {930900 + 4 * 27, 2},
    {930900 + 4 * 1, 6},   // slot 1 found in the run
    {930900 + 4 * 5, 2},   // slot 5 available
    {931404, 700},         // expense
    {931408, 0x00070001},  // new record 1, seven wins
    {931412, 3600},        // play time
    {931416, 4},           // fighter
    {931420, 80},          // HP percentage
    {931424 + 4, 21},      // skill slot 0: burst plus LV1
    {931440 + 4, 45},      // skill slot 2: depth boost LV3
    {931448, 1},           // ATK, DEF, HET, SPD counts
    {931452, 2},
    {931456, 3},
    {931460, 4},
};

class AbyssSaveTest : public ::testing::Test {
 protected:
  // The clear comes before LoadPersistent, which would otherwise pick up item states and a purse
  // left by an earlier test.
  void SetUp() override {
    ClearAbyssSaveData();
    run = GetAbyssState();
    run->StartRun(0);
    run->LoadPersistent();
    GAME_GetGameWork().PlayerRecord[0].Colour = 0;
  }
  void TearDown() override {
    ClearAbyssSaveData();
    run->StartRun(0);
  }
  void WriteHandRun() {
    for (const Word& w : kHandRun) Save().SetU32(w.saveOffset, w.value);
  }
  AbyssState* run = nullptr;
};

TEST_F(AbyssSaveTest, TheStarterItemsAreTheFirstOfEachStat) {
  for (uint32_t slot = 0; slot < 126; ++slot) {
    // The || chain is evaluated before ?:, so four slots nine apart expect 2 and the other 122
    // expect 0.
    const uint32_t want = slot == 0 || slot == 9 || slot == 18 || slot == 27 ? 2 : 0;
    EXPECT_EQ(Save().GetU32(930368 + 4 * slot), want) << slot;
  }
  // A slot number is not a record number: slot 9 leads to record 30 of the item table.
  EXPECT_EQ(AbyssSlotRecord(9), 30);
  EXPECT_EQ(std::strcmp(GetAbyssItemTable()[30].key, "ABY_ITEM_DEF_01"), 0);
}

TEST_F(AbyssSaveTest, AHandWrittenRunLoadsAndWritesBackTheSameBytes) {
  WriteHandRun();
  // Set before the load so that slot 5 is already known. The run's word for it says 2, and the
  // load must leave the 1 in place.
  run->itemSlotStates[5] = 1;
  run->LoadSuspendedRun();
  EXPECT_EQ(run->depth, 250u);
  EXPECT_EQ(run->money, 4321u);
  EXPECT_EQ(run->usedOpponents, 5u);
  EXPECT_EQ(run->course, 2u);
  EXPECT_EQ(run->itemSlotStates[1], 6u) << "found in the run, still unknown here";
  EXPECT_EQ(run->itemSlotStates[5], 1u) << "only unknown slots take the run's finds";
  EXPECT_EQ(run->expense, 700u);
  EXPECT_EQ(run->newRecord, 1);
  EXPECT_EQ(run->wins, 7);
  EXPECT_EQ(run->playTime, 3600u);
  EXPECT_EQ(run->sides[0].fighter, 4u);
  EXPECT_EQ(run->sides[0].hpPercent, 80);
  EXPECT_EQ(run->sides[0].skills[0].id, 21u);
  EXPECT_STREQ(run->sides[0].skills[0].key, "ABY_ITEM_BURST_PLUS_LV1");
  EXPECT_EQ(run->sides[0].skills[1].key, nullptr);
  EXPECT_STREQ(run->sides[0].skills[2].key, "ABY_ITEM_EXP_BOOST_LV3");
  EXPECT_EQ(run->itemCounts[0][3], 4);

  // Keeps a copy of the run's part of the block, then zeroes it, so a match afterwards can only
  // come from words that were written again.
  std::vector<uint8_t> written(Block() + 592, Block() + kSaveAbyssBlockSize);
  std::memset(Block() + 592, 0, kSaveAbyssBlockSize - 592);
  // The hand-made run holds 2 for slot 5 and begins with the words 3 and 1, so the state is
  // brought back to those values before writing.
  run->itemSlotStates[5] = 2;
  GAME_GetGameWork().PlayerRecord[0].Colour = 3;
  GAME_GetGameWork().PlayerRecord[0].OpponentColour = 1;
  run->WriteSuspendedRun();
  EXPECT_EQ(std::memcmp(written.data(), Block() + 592, written.size()), 0);
}

TEST_F(AbyssSaveTest, ASlotFoundInTheSuspendedRunIsFoundAgainThenKnown) {
  WriteHandRun();
  run->LoadSuspendedRun();
  EXPECT_EQ(run->itemSlotStates[1], 6u);
  run->SavePersistent();
  run->LoadPersistent();
  EXPECT_EQ(run->itemSlotStates[1], 1u) << "a find of an earlier run";
}

// The pending amounts are added during Suspend and the sums are capped: 999990 + 50 = 1000040 is
// stored as 999999, and 95 + 20 = 115 percent as 100.
TEST_F(AbyssSaveTest, MoneyAndHpAreCappedAsTheyAreSaved) {
  run->depth = 30;
  run->course = 1;
  run->money = 999990;
  run->pendingMoney = 50;
  run->sides[0].hpPercent = 95;
  run->pendingHeal = 20;
  run->Suspend();
  EXPECT_EQ(run->result, uint32_t(kAbyssSuspended));
  EXPECT_EQ(Save().GetU32(930888), 999999u);
  EXPECT_EQ(Save().GetU32(931420), 100u);
  EXPECT_EQ(CSaveDataManager::GetInstance()->HasAbyssRecord(), 1);
}

TEST_F(AbyssSaveTest, ThePurseLeavesTheSaveOnlyWhenThisRunCollectedIt) {
  for (int collected : {0, 1}) {
    Save().SetU32(930284, 300);
    Save().SetU32(930288, 5000);
    // Starts afresh in both passes, after the purse words are set, so that LoadPersistent reads
    // the new purse and no money carries over.
    run->StartRun(0);
    run->LoadPersistent();
    run->course = 2;
    if (collected) run->CollectDropReward();
    run->Suspend();
    EXPECT_EQ(Save().GetU32(930284), collected ? 0u : 300u);
    EXPECT_EQ(Save().GetU32(930288), collected ? 0u : 5000u);
    EXPECT_EQ(Save().GetU32(930888), collected ? 5000u : 0u) << "the collected purse travels in the run";
  }
}

// The depth word alone decides whether a run exists. The other words still describe a run on
// course 2, yet the load leaves depth 1 and course 0.
TEST_F(AbyssSaveTest, ADepthWordOfZeroMeansNoRun) {
  WriteHandRun();
  Save().SetU32(930884, 0);
  EXPECT_EQ(AbyssHasSuspendedRun(Block(), kSaveAbyssBlockSize), 0);
  run->LoadSuspendedRun();
  EXPECT_EQ(run->depth, 1u);
  EXPECT_EQ(run->course, 0u);
}

TEST_F(AbyssSaveTest, ADamagedRunIsDroppedAndOtherValuesClamped) {
  const struct {
    const char* what;
    uint32_t saveOffset, value;
  } damaged[] = {
      {"fighter 19", 931416, 19}, {"course 5", 930896, 5},          {"course 0", 930896, 0},
      {"HP 101", 931420, 101},    {"money", 930888, 1000000},        {"unknown skill", 931428, 999},
      {"slot state 4", 930904, 4}, {"depth past the fold", 930884, 102001},
  };
  // The whole run is written again for each case, because the check before it has zeroed
  // everything from block offset 592 on.
  for (const auto& d : damaged) {
    WriteHandRun();
    Save().SetU32(d.saveOffset, d.value);
    EXPECT_EQ(AbyssCheckSaveBlock(Block(), kSaveAbyssBlockSize), uint32_t(kAbyssSaveRunDropped)) << d.what;
    EXPECT_EQ(CSaveDataManager::GetInstance()->HasAbyssRecord(), 0) << d.what;
    for (uint32_t at = 592; at < kSaveAbyssBlockSize; ++at) ASSERT_EQ(Block()[at], 0) << d.what;
  }
  // Five values out of range that are mended without losing the run. Money shows the difference:
  // 1000000 in the run's own word drops the run, while 2000000 in the purse word is cut to 999999.
  WriteHandRun();
  Save().SetU32(931448, 70);      // a count above 50
  Save().SetU32(930292, 123456);  // a best depth above 99,999
  Save().SetU32(930288, 2000000);
  Save().SetU32(930368 + 8, 9);   // an unknown slot state
  Save().SetU32(930872, 7);
  EXPECT_EQ(AbyssCheckSaveBlock(Block(), kSaveAbyssBlockSize), uint32_t(kAbyssSaveClamped));
  EXPECT_EQ(Save().GetU32(931448), 50u);
  EXPECT_EQ(Save().GetU32(930292), 99999u);
  EXPECT_EQ(Save().GetU32(930288), 999999u);
  EXPECT_EQ(Save().GetU32(930368 + 8), 0u);
  EXPECT_EQ(Save().GetU32(930872), 4u);
  EXPECT_EQ(AbyssCheckSaveBlock(Block(), kSaveAbyssBlockSize), 0u) << "nothing left to mend";
  EXPECT_EQ(AbyssCheckSaveBlock(Block(), 12), 0u) << "a block of the wrong size is left alone";
}

}  // namespace
