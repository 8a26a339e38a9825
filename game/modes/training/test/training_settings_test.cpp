// The settings table against its written layout: pages, names, ranges, defaults, the words
// the values live in, and the name lookup's answers for missing and shared names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/training/test/training_test_fixture.h"
#include "game/modes/training/training_info.h"

namespace {

using training_test::Save;
using training_test::Training;

// Starts and ends each test with the defaults in the live save block, so a value one test stores
// cannot reach the next. Unlike the shared fixture, it leaves pads and game mode alone.
class TrainingSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Training();  // constructed at program start in the game: it numbers the rows
    GAME_CTrainingModeInfo::ApplyDefaults();
  }
  void TearDown() override { GAME_CTrainingModeInfo::ApplyDefaults(); }
};

TEST_F(TrainingSettingsTest, TheTableHoldsNinePagesOfTenRowsAsWritten) {
  ASSERT_EQ(GAME_CTrainingModeInfo::GetSettingCount(), 90);
  const TrainingSettingRow* rows = GetTrainingSettingTable();
  for (int32_t page = 0; page < 9; ++page) {
    const TrainingSettingRow& top = rows[10 * page];
    EXPECT_EQ(top.kind, TrainingSettingRow::kPageTop);
    EXPECT_STREQ(top.name, "TRI_PageTop");
    const TrainingSettingRow& close = rows[10 * page + 9];
    EXPECT_EQ(close.kind, TrainingSettingRow::kSetting);
    EXPECT_EQ(close.flags, TrainingSettingRow::kAction);
    EXPECT_STREQ(close.name, "TRI_Close");
  }
  for (int32_t r = 0; r < 90; ++r) {
    EXPECT_EQ(rows[r].rowIndex, r);
    if (rows[r].kind == TrainingSettingRow::kEmpty) {
      EXPECT_STREQ(rows[r].name, "") << r;
      // The OR is zero only when all four fields are zero, so one check covers them.
      EXPECT_EQ(rows[r].maximum | rows[r].minimum | rows[r].defaultValue | int32_t(rows[r].flags), 0) << r;
    }
  }
  // Row, name, flags, minimum, maximum, default: written from the page list.
  struct Case {
    int32_t row;
    const char* name;
    uint32_t flags;
    int32_t minimum, maximum, def;
  };
  for (const Case& c : {Case{1, "TRI_CommandList", 1, 0, 0, 0}, Case{6, "BTPM_ReturnToMainMenu", 1, 0, 0, 0},
                        Case{12, "TRI_HitPointMax1P", 2, 1, 100, 100}, Case{16, "TRI_BarrierMax", 2, 0, 100, 100},
                        Case{22, "TRI_GuardPrimerMax", 2, 1, 10, 10}, Case{25, "TRI_Negative", 0, 0, 2, 0},
                        Case{31, "TRI_Enemy", 0, 0, 3, 0}, Case{32, "TRI_CPULevel", 2, 0, 100, 50},
                        Case{36, "TRI_GuardType", 0, 0, 4, 0}, Case{43, "TRI_GetUp", 0, 0, 5, 0},
                        Case{51, "TRI_ActiveSlot", 0, 0, 3, 0}, Case{57, "TRI_DeleteSlot", 1, 0, 0, 0},
                        Case{66, "TRI_QuorrithsCurse", 2, 0, 10, 0}, Case{72, "TRI_TessiksNailMax", 2, 0, 20, 12},
                        Case{78, "TRI_MirekosPowerUp", 0, 0, 5, 0}, Case{81, "TRI_GrausholtsWolf", 4, 0, 1, 0},
                        Case{84, "TRI_TWItemB", 32, 0, 6, 0}, Case{85, "TRI_OndrechtDoll", 0, 0, 1, 0}}) {
    const TrainingSettingRow& row = rows[c.row];
    EXPECT_STREQ(row.name, c.name);
    EXPECT_EQ(row.flags, c.flags) << c.name;
    EXPECT_EQ(row.minimum, c.minimum) << c.name;
    EXPECT_EQ(row.maximum, c.maximum) << c.name;
    EXPECT_EQ(row.defaultValue, c.def) << c.name;
    // Comparing addresses shows that the lookup answers the table's own row; ChangeSettingValue
    // relies on that identity.
    EXPECT_EQ(Training()->FindSetting(c.name), &row) << c.name;
  }
  int empties = 0;
  for (int32_t r = 0; r < 90; ++r) empties += rows[r].kind == TrainingSettingRow::kEmpty;
  EXPECT_EQ(empties, 14);  // as the page list has them
}

TEST_F(TrainingSettingsTest, DefaultsReadBackAndEveryOtherRowReadsZero) {
  // The fill makes every word non-zero first, so a row that ApplyDefaults skipped would read back
  // as 0xABABABAB instead of passing as 0. 360 bytes are 90 rows of 4.
  Save().Fill(kSaveTrainingSettings, 0xAB, 360);
  Save().Fill(kSaveTrainingKeptApart, 0xAB, 16);
  GAME_CTrainingModeInfo::ApplyDefaults();
  const TrainingSettingRow* rows = GetTrainingSettingTable();
  for (int32_t r = 0; r < 90; ++r) {
    const std::string name = rows[r].name;
    // Page tops, closes and empty rows have words too, and ApplyDefaults writes a default for each
    // of them.
    int32_t expected = 0;
    if (name == "TRI_HitPointMax1P" || name == "TRI_HitPointMax2P" || name == "TRI_BarrierMax") expected = 100;
    if (name == "TRI_CPULevel") expected = 50;
    if (name == "TRI_GuardPrimerMax") expected = 10;
    if (name == "TRI_TessiksNailMax") expected = 12;
    EXPECT_EQ(Training()->GetSettingValue(&rows[r]), expected) << r << " " << name;
  }
  // ClearRecordings stores 0xFFFFFFFF, which reads back as -1 through the signed getters.
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(GAME_CTrainingModeInfo::SlotFighter(k), -1);
    EXPECT_EQ(GAME_CTrainingModeInfo::SlotLength(k), -1);
  }
}

TEST_F(TrainingSettingsTest, UnknownNamesReadZeroAndSetNothing) {
  // A copy of the whole block shows a stray write at any offset, not only among the settings
  // words.
  const CSaveDataBlock before = Save();
  // TRI_PageTop does stand in the table, but its rows are not of kind kSetting, so
  // SetSettingByName passes over them.
  for (const char* name : {"TRI_FreezeRecover", "TRI_RinpaImpact", "TRI_ReadHelp", "TRI_PageTop", ""}) {
    Training()->SetSettingByName(name, 7);
    EXPECT_EQ(std::memcmp(before.bytes, Save().bytes, kSaveBlockSize), 0) << name;
  }
  EXPECT_EQ(GetTrainingSettingByName("TRI_FreezeRecover"), 0);
  EXPECT_EQ(GetTrainingSettingByName("TRI_RinpaImpact"), 0);
  EXPECT_EQ(GetTrainingSettingByName(nullptr), 0);
  // A name is matched whole: a longer key finds nothing.
  EXPECT_EQ(Training()->FindSetting("TRI_CPULevelX"), nullptr);
}

TEST_F(TrainingSettingsTest, CloseWritesTheFirstCloseRowsWord) {
  Training()->SetSettingByName("TRI_Close", 7);
  // Nine rows share this name. SetSettingByName stops at the first in table order, row 9, so rows
  // 19, 29 and on to 89 keep their default 0.
  EXPECT_EQ(Save().GetI32(kSaveTrainingSettings + 4 * 9), 7);
  for (int32_t page = 1; page < 9; ++page) EXPECT_EQ(Save().GetI32(kSaveTrainingSettings + 4 * (10 * page + 9)), 0);
}

TEST_F(TrainingSettingsTest, FourRowsKeepTheirValuesInWordsOfTheirOwn) {
  const char* names[4] = {"TRI_GrausholtsWolf", "TRI_TWItemRecover", "TRI_TWItemA", "TRI_TWItemB"};
  // Marks the words that rows 81 to 84 would use if their offset simply followed the row number,
  // starting at 928152 for row 81. The marks must outlast the writes below.
  for (int32_t k = 0; k < 4; ++k) Save().SetU32(927828 + 4 * (81 + k), 0x5A5A5A5A);
  // Each row gets a different value, 3 to 6, so two rows sharing or swapping a word would show.
  // The first is above that row's maximum of 1, which the setter does not check.
  for (int32_t k = 0; k < 4; ++k) Training()->SetSettingByName(names[k], 3 + k);
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(Save().GetI32(930096 + 4 * k), 3 + k) << names[k];
    EXPECT_EQ(Save().GetU32(927828 + 4 * (81 + k)), 0x5A5A5A5Au) << names[k];
    EXPECT_EQ(GetTrainingSettingByName(names[k]), 3 + k);
  }
}

TEST_F(TrainingSettingsTest, SetSettingValueStoresValuesOutsideTheRange) {
  TrainingSettingRow* level = Training()->FindSetting("TRI_CPULevel");
  // The row's range is 0 to 100. The negative value also shows that the sign survives the trip
  // through the unsigned word in the save block.
  for (int32_t v : {-5, 101, 1 << 30}) {
    Training()->SetSettingValue(level, v);
    EXPECT_EQ(GetTrainingSettingByName("TRI_CPULevel"), v);
  }
}

}  // namespace
