/*
 * Checks the copying of a course's boss records from an archive into the run. The tests build
 * small archives in memory, copy them through the fixture and read the shared run back. They cover
 * how many records a course takes, that a refused table leaves the run as it was, and how the
 * depth then selects a record.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/modes/abyss_boss_table.h"
#include "game/modes/abyss_state.h"
#include "tools/kit/abyss_packs.h"
#include "tools/kit/pac.h"

namespace {

// A record written by hand: first depth, boss candidates, stage; the rest numbered so that
// a word moved by one shows.
kit::AbyssBossWords Boss(int32_t first, int32_t candidate = 2, int32_t stage = 5) {
  kit::AbyssBossWords w(18);
  // Word i starts as 100 + i, so word 5 reads 105 and word 17 reads 117 after a correct copy.
  for (int i = 0; i < 18; ++i) w[size_t(i)] = 100 + i;
  w[0] = first;
  w[2] = w[3] = w[4] = candidate;
  w[11] = stage;
  return w;
}

kit::Bytes Archive(const char* name, const std::vector<kit::AbyssBossWords>& records) {
  // The unrelated entry comes first, so the table has to be found by its name and not by its
  // position.
  return kit::WritePac({{"Other.bin", kit::Bytes(8, 0xEE)}, {name, kit::WriteAbyssBossEntry(records)}});
}

class AbyssBossTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run = GetAbyssState();
    run->StartRun(0);
  }
  void TearDown() override { run->StartRun(0); }
  const char* Copy(uint32_t course, const kit::Bytes& pac) {
    run->course = course;
    // Raised before the copy, so that a test can tell success, which clears it, from a refusal,
    // which leaves it at 1.
    run->bossTableNeeded = 1;
    return CopyAbyssBossTable(run, pac.data(), pac.size());
  }
  AbyssState* run = nullptr;
};

TEST_F(AbyssBossTableTest, CourseOneCopiesExactlyFiveRecords) {
  std::vector<kit::AbyssBossWords> records;
  // First depths run 20, 40 and so on to 140. Course 1 takes five records, so the last one copied
  // starts at 20 * 5 = 100.
  for (int i = 0; i < 7; ++i) records.push_back(Boss(20 * (i + 1)));
  ASSERT_EQ(Copy(1, Archive("AbyssBossTable_LV01.bin", records)), nullptr);
  EXPECT_EQ(run->bossTableNeeded, 0);
  EXPECT_EQ(run->bossRecords[4].words[0], 100);
  EXPECT_EQ(run->bossRecords[4].words[17], 117) << "all 72 bytes";
  EXPECT_EQ(run->bossRecords[5].words[0], 0) << "records past the course's five stay empty";
  EXPECT_EQ(run->bossRecords[0].words[AbyssBossRecord::kCpuLevel], 105);
  EXPECT_EQ(run->NextStopDepth(), 20u) << "the depth's record is selected";
}

TEST_F(AbyssBossTableTest, ABrokenTableRefusesTheCourseAndKeepsTheRun) {
  std::vector<kit::AbyssBossWords> five(5, Boss(50));
  std::vector<kit::AbyssBossWords> badFighter = five, badStage = five;
  // The bad records sit fourth and fifth, so a check of the first record alone would not catch
  // them.
  badFighter[3] = Boss(50, 19);
  badStage[4] = Boss(50, 2, 41);
  const struct {
    const char* name;
    kit::Bytes pac;
  } cases[] = {
      {"no such entry", Archive("AbyssBossTable_LV02.bin", five)},
      {"short entry", Archive("AbyssBossTable_LV01.bin", std::vector<kit::AbyssBossWords>(4, Boss(50)))},
      {"candidate past the roster", Archive("AbyssBossTable_LV01.bin", badFighter)},
      {"stage past the table", Archive("AbyssBossTable_LV01.bin", badStage)},
      {"not an archive", kit::Bytes(64, 0x41)},
  };
  for (const auto& c : cases) {
    run->StartRun(0);
    // A marker that a partly written table would overwrite.
    run->bossRecords[0].words[0] = 77;
    EXPECT_NE(Copy(1, c.pac), nullptr) << c.name;
    EXPECT_EQ(run->bossTableNeeded, 1) << c.name;
    EXPECT_EQ(run->bossRecords[0].words[0], 77) << c.name;
  }
}

TEST_F(AbyssBossTableTest, TheSampleTablesServeEveryCourse) {
  const kit::Bytes pac = kit::WriteSampleAbyssBossPack();
  for (uint32_t course = 1; course <= 4; ++course) {
    run->StartRun(0);
    ASSERT_EQ(Copy(course, pac), nullptr) << course;
    for (uint32_t i = 1; i < run->GetBossRecordCount(); ++i)
      EXPECT_LE(run->bossRecords[i - 1].words[0], run->bossRecords[i].words[0]) << course << " " << i;
  }
  // A course-4 record at depth 1000 stops the descent at the next thousand.
  run->depth = 990;
  run->UpdateDepthBracket();
  EXPECT_EQ(run->bossRecords[run->bossIndex].words[0], 1000);
  EXPECT_EQ(run->NextStopDepth(), 1000u);
  run->depth = 2000;
  run->UpdateDepthBracket();
  EXPECT_EQ(run->bossIndex, 50u) << "past all records the second half repeats";
}

}  // namespace
