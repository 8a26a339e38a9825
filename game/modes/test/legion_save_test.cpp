/*
 * Pins the byte layout of the saved campaign and the limits put on its values. The tests write the
 * 920-byte block at fixed offsets instead of through WriteToSave, so a field that moved in both
 * the reader and the writer would still be noticed. One test loads the block and writes it back,
 * and the others put single bad values into it. The save data and the campaign object are global,
 * so the fixture clears both around a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/legion_info.h"
#include "game/modes/legion_save.h"

namespace {

class LegionSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clear();
    legion = GAME_CLegionInfo::GetInstance();
    legion->ResetCampaign();
  }
  void TearDown() override {
    Clear();
    legion->ResetCampaign();
  }
  static CSaveDataBlock& Save() { return *CSaveDataManager::GetSaveData(); }
  static void Clear() { Save().Fill(929140, 0, 920); }
  static void Put(uint32_t at, int32_t v) { Save().SetU32(at, uint32_t(v)); }
  // A campaign written byte by byte at the block's own offsets: map 3, node 5, turn 7,
  // nodes 0 and 5 conquered, node 5 at level 3, fighter 4 as an unlimited recruit in slot 1
  // with 4,200 of 10,000, seven losses of fighter 4, 123,456 frames played.
  static void WriteCampaign() {
    // The block holds 32-bit words: 24 levels from 929144, 24 conquered flags from 929240, 20
    // roster records of 20 bytes from 929336, four statistic rows of 19 fighters from 929736, then
    // single values up to 930056. Row 2 of the statistics is the losses, hence 2 * 19 + 4 for
    // fighter 4.
    Put(929140, 1);
    Put(929144 + 4 * 5, 3);
    Put(929240 + 4 * 0, 1);
    Put(929240 + 4 * 5, 1);
    Put(929336 + 20 * 0 + 0, 3);
    Put(929336 + 20 * 0 + 8, -1);
    Put(929336 + 20 * 0 + 12, -1);
    Put(929336 + 20 * 1 + 0, 5);
    Put(929336 + 20 * 1 + 8, 4200);
    Put(929336 + 20 * 1 + 12, 10000);
    Put(929336 + 20 * 1 + 16, 2);
    // Empty roster slots also carry -1 for health and maximum; left at 0, they would differ from
    // what WriteToSave produces and break the byte comparison.
    for (int e = 2; e < 20; ++e) Put(929336 + 20 * uint32_t(e) + 8, -1), Put(929336 + 20 * uint32_t(e) + 12, -1);
    Put(929736 + 4 * (2 * 19 + 4), 7);
    Put(930040, 123456);
    Put(930044, 5);
    Put(930048, 2);
    Put(930052, 7);
    Put(930056, 1);
  }
  GAME_CLegionInfo* legion = nullptr;
};

TEST_F(LegionSaveTest, ACampaignWrittenByHandContinuesAndIsWrittenBackTheSame) {
  WriteCampaign();
  std::vector<uint8_t> written(920);
  Save().CopyOut(929140, written.data(), 920);
  ASSERT_TRUE(LegionSaveHasCampaign());
  legion->LoadFromSave();
  EXPECT_EQ(legion->map, 2);
  EXPECT_EQ(legion->node, 5);
  EXPECT_EQ(legion->turn, 7);
  EXPECT_EQ(legion->levels[5], 3);
  EXPECT_EQ(legion->conquered[5], 1);
  EXPECT_EQ(legion->conquered[4], 0);
  EXPECT_EQ(legion->roster[1].fighter, 5);
  EXPECT_EQ(legion->roster[1].health, 4200);
  EXPECT_EQ(legion->roster[1].kind, kLegionKindUnlimited);
  EXPECT_EQ(legion->stats[kLegionLosses][4], 7);
  EXPECT_EQ(legion->playTime, 123456);
  EXPECT_EQ(GAME_GetGameWork().MenuSide, 1);
  // The block is emptied first, so that a field WriteToSave leaves out shows as a difference and
  // not as the old bytes.
  Clear();
  legion->WriteToSave();
  std::vector<uint8_t> rewritten(920);
  Save().CopyOut(929140, rewritten.data(), 920);
  EXPECT_EQ(rewritten, written);
  GAME_GetGameWork().MenuSide = 0;
}

TEST_F(LegionSaveTest, ASectionOutOfRangeIsClampedOrDropped) {
  const struct {
    const char* name;
    uint32_t at;
    int32_t value;
    uint32_t found;
    bool campaign;
  } cases[] = {
      {"in range", 930052, 9, 0, true},
      {"a node past 23", 930044, 24, kLegionSaveDropped, false},
      {"a map past 2", 930048, 3, kLegionSaveDropped, false},
      {"a roster fighter past the roster", 929336 + 20 * 4, 20, kLegionSaveDropped, false},
      {"a roster kind 3", 929336 + 20 * 1 + 16, 3, kLegionSaveDropped, false},
      {"a level 9", 929144 + 4 * 2, 9, kLegionSaveClamped, true},
      {"a conquered flag 7", 929240 + 4 * 3, 7, kLegionSaveClamped, true},
      {"a statistic of 150", 929736 + 4 * 10, 150, kLegionSaveClamped, true},
      {"a negative play time", 930040, -5, kLegionSaveClamped, true},
      {"a health above its maximum", 929336 + 20 * 1 + 8, 50000, kLegionSaveClamped, true},
      {"a health below full", 929336 + 20 * 1 + 8, -7, kLegionSaveClamped, true},
      {"a health with no known maximum", 929336 + 20 * 0 + 8, 300, kLegionSaveClamped, true},
      {"a maximum below -1", 929336 + 20 * 1 + 12, -9, kLegionSaveClamped, true},
  };
  for (const auto& c : cases) {
    Clear();
    WriteCampaign();
    Put(c.at, c.value);
    std::vector<uint8_t> section(920);
    // The check mends the buffer it is given, so it works on a copy. The save keeps the bad value,
    // and LegionSaveHasCampaign has to judge that for itself.
    Save().CopyOut(929140, section.data(), 920);
    EXPECT_EQ(CheckLegionSaveSection(section.data(), section.size()), c.found) << c.name;
    EXPECT_EQ(CheckLegionSaveSection(section.data(), section.size()), 0u) << c.name << ": a second check mends nothing";
    EXPECT_EQ(LegionSaveHasCampaign(), c.campaign) << c.name;
  }
  EXPECT_EQ(CheckLegionSaveSection(nullptr, 919), 0u);
}

// A carried health beyond the fighter's maximum would start the next battle above it and
// overflow the recovery after a conquest.
TEST_F(LegionSaveTest, ACarriedHealthIsLoadedWithinItsMaximum) {
  // Health above a known maximum is cut to the maximum, and below -1 it becomes -1, full. With no
  // known maximum (-1) there is nothing to measure against, so 0x7FFFFFFF becomes 0, while -1 and
  // 0 stay.
  const struct {
    int32_t health, max, loadedHealth, loadedMax;
  } cases[] = {
      {4200, 10000, 4200, 10000}, {0x7FFFFFFF, 10000, 10000, 10000}, {-40, 10000, -1, 10000},
      {0x7FFFFFFF, -1, 0, -1},    {-1, -1, -1, -1},                  {0, -5, 0, -1},
  };
  for (const auto& c : cases) {
    Clear();
    WriteCampaign();
    Put(929336 + 20 * 1 + 8, c.health);
    Put(929336 + 20 * 1 + 12, c.max);
    legion->LoadFromSave();
    EXPECT_EQ(legion->roster[1].health, c.loadedHealth) << c.health << " of " << c.max;
    EXPECT_EQ(legion->roster[1].maxHealth, c.loadedMax) << c.health << " of " << c.max;
  }
  GAME_GetGameWork().MenuSide = 0;
}

}  // namespace
