/*
 * Pins down the pure parts of the leaderboards, with no hub or platform started: UTC calendar
 * arithmetic, the board table, the board data file and the upload clamp. The calendar turns a time
 * into month and week parities, and NameFor turns those into the name of a periodic board. The
 * data file keeps running totals between matches; a test takes it through the order an upload
 * needs, StartPeriods, then MergeInto, then Store. The board table is static and shared, so the
 * tests that use it call SetDefinitions first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/online/ranking_board_file.h"
#include "game/online/ranking_boards.h"
#include "game/online/ranking_calendar.h"
#include "game/online/ranking_platform.h"

namespace {

namespace cal = ranking_calendar;

// 2010-03-21 00:00 UTC, a Sunday: where the weeks start.
constexpr int64_t kEpoch = 1269129600;

// Months count from 0, so month 2 is March. An even month index gives parity 1 and an odd one 2:
// January (0) is 1, December (11) is 2. Weeks run the other way round, with even weeks 2 and odd
// weeks 1, and 0 is kept for times before the week epoch.
TEST(RankingCalendar, MonthsAndWeeksComeFromUtcArithmetic) {
  EXPECT_EQ(cal::WeekEpoch(), kEpoch);
  // Month 2 is March, so this is 28 March, exactly one week after the epoch of 21 March.
  EXPECT_EQ(cal::UtcSeconds(2010, 2, 28) - kEpoch, 7 * 86400);
  struct Case {
    int64_t time;
    int32_t year, month, monthParity, weekParity;
  } cases[] = {
      {0, 1970, 0, 1, 0},                          // before the week epoch
      {kEpoch - 1, 2010, 2, 1, 0},                 // 2010-03-20 23:59:59
      {kEpoch, 2010, 2, 1, 2},                     // week 0
      {kEpoch + 7 * 86400 - 1, 2010, 2, 1, 2},     // still week 0
      {kEpoch + 7 * 86400, 2010, 2, 1, 1},         // week 1
      {951782400, 2000, 1, 2, 0},                  // 2000-02-29 (a leap day)
      {1767225599, 2025, 11, 2, 1},                // 2025-12-31 23:59:59, week 823
      {1767225600, 2026, 0, 1, 1},                 // 2026-01-01, week 823
      {4102444800, 2100, 0, 1, 2},                 // 2100-01-01 (past 32-bit signed time), week 4684
  };
  for (const Case& c : cases) {
    int32_t year = 0, month = 0;
    cal::UtcYearMonth(c.time, &year, &month);
    EXPECT_EQ(year, c.year) << c.time;
    EXPECT_EQ(month, c.month) << c.time;
    EXPECT_EQ(cal::MonthParity(c.time), c.monthParity) << c.time;
    EXPECT_EQ(cal::WeekParity(c.time), c.weekParity) << c.time;
  }
}

TEST(RankingCalendar, NewMonthsAndWeeks) {
  const int64_t jan31 = cal::UtcSeconds(2026, 0, 31), feb1 = cal::UtcSeconds(2026, 1, 1);
  EXPECT_TRUE(cal::IsNewMonth(jan31, feb1));
  // 1 February plus 27 days is 28 February, the last day of that month in 2026.
  EXPECT_FALSE(cal::IsNewMonth(feb1, feb1 + 27 * 86400));
  // Month index and parity are equal here, so the year has to take part in the comparison.
  EXPECT_TRUE(cal::IsNewMonth(cal::UtcSeconds(2025, 1, 10), cal::UtcSeconds(2026, 1, 10))) << "same month, a year on";
  // Week 100 starts here, an even week of parity 2; one second earlier is week 99, of parity 1.
  const int64_t sunday = kEpoch + 100 * 7 * 86400;
  EXPECT_TRUE(cal::IsNewWeek(sunday - 1, sunday)) << "parities differ";
  EXPECT_FALSE(cal::IsNewWeek(sunday, sunday + 6 * 86400));
  // Weeks 100 and 102 share parity 2, so comparing parities alone would miss the change and keep
  // totals from two weeks ago.
  EXPECT_TRUE(cal::IsNewWeek(sunday, sunday + 14 * 86400)) << "same parity, two weeks apart";
  EXPECT_TRUE(cal::IsNewWeek(0, sunday)) << "a fresh file's stamp";
}

// A board's number is its index in the table and is not its id: the ids run one ahead after the
// monthly board (22 has id 23), two ahead after the weekly one (23 has id 25) and three ahead by
// board 64 (id 67).
TEST(RankingBoards, DefinitionsNameEveryBoardAndPickPeriodNames) {
  GAME_CRankingBoard::SetDefinitions();
  struct Case {
    int32_t number, id;
    const char* name;
    uint32_t kind;
  } cases[] = {{0, 0, "none", 0},       {1, 1, "WINALL", 0},        {21, 21, "MONTH0ALL", 1},
               {22, 23, "WEEK0ALL", 2}, {23, 25, "SCOREALL", 4},    {43, 45, "POINT", 4},
               {44, 46, "PSRALL", 4},   {64, 67, "ZARNALL", 4},     {83, 86, nullptr, 4}};
  for (const Case& c : cases) {
    const GAME_CRankingBoard* b = GAME_CRankingBoard::Get(c.number);
    ASSERT_NE(b, nullptr) << c.number;
    EXPECT_EQ(b->id, c.id) << c.number;
    if (c.name) {
      EXPECT_STREQ(b->name, c.name);
    }
    EXPECT_EQ(b->kind, c.kind) << c.number;
  }
  // Valid numbers run from 0 to 83; one past either end gives null, not a neighbouring board.
  EXPECT_EQ(GAME_CRankingBoard::Get(84), nullptr);
  EXPECT_EQ(GAME_CRankingBoard::Get(-1), nullptr);
  EXPECT_EQ(std::strncmp(GAME_CRankingBoard::Get(2)->name, "WIN", 3), 0);
  EXPECT_EQ(std::strlen(GAME_CRankingBoard::Get(2)->name), 5u);
  const GAME_CRankingBoard* month = GAME_CRankingBoard::Get(21);
  const GAME_CRankingBoard* week = GAME_CRankingBoard::Get(22);
  // NameFor takes the month parity first and the week parity second. Parity 1 picks the name with
  // 0 and parity 2 the name with 1, and a board ignores the parity that is not its own.
  EXPECT_STREQ(month->NameFor(1, 2), "MONTH0ALL");
  EXPECT_STREQ(month->NameFor(2, 1), "MONTH1ALL");
  EXPECT_STREQ(week->NameFor(1, 1), "WEEK0ALL");
  EXPECT_STREQ(week->NameFor(1, 2), "WEEK1ALL");
  EXPECT_EQ(week->NameFor(1, 0), nullptr) << "a time before the weeks began";
  EXPECT_STREQ(GAME_CRankingBoard::Get(43)->NameFor(1, 0), "POINT") << "other boards keep one name";
}

TEST(RankingBoardFile, ParsesOnlyWholeFilesAndRoundTrips) {
  GAME_CRankingBoard::SetDefinitions();
  std::vector<uint8_t> bytes(RankingBoardFile::kSize, 0);
  // Hand-made: weekly stamp 0x01020304, monthly 5, board 21's score 9 and detail 2 = 7.
  bytes[0] = 4, bytes[1] = 3, bytes[2] = 2, bytes[3] = 1, bytes[4] = 5;
  // Two 4-byte stamps come first, then records of 72 bytes: an 8-byte score followed by 8-byte
  // details. Board 21 starts at 8 + 21 x 72 = 1520, and its detail 2 at 1520 + 8 + 16 = 1544.
  // Numbers are stored low byte first.
  bytes[8 + 21 * 72] = 9;
  bytes[8 + 21 * 72 + 8 + 2 * 8] = 7;
  RankingBoardFile file;
  ASSERT_EQ(RankingBoardFile::Parse(bytes.data(), bytes.size(), &file), nullptr);
  EXPECT_EQ(file.weeklyStamp, 0x01020304u);
  EXPECT_EQ(file.monthlyStamp, 5u);
  EXPECT_EQ(file.records[21].score, 9u);
  EXPECT_EQ(file.records[21].details[2], 7u);
  std::vector<uint8_t> back(RankingBoardFile::kSize);
  file.Serialize(back.data());
  EXPECT_EQ(back, bytes);
  // Parse answers null on success and non-null on refusal. A size that is off by even one byte is
  // refused, and the output must keep its old contents, which the 77 shows.
  for (size_t size : {size_t(0), size_t(8), size_t(RankingBoardFile::kSize - 1), size_t(RankingBoardFile::kSize + 1)}) {
    RankingBoardFile untouched;
    untouched.monthlyStamp = 77;
    EXPECT_NE(RankingBoardFile::Parse(bytes.data(), size, &untouched), nullptr) << size;
    EXPECT_EQ(untouched.monthlyStamp, 77u);
  }
}

TEST(RankingBoardFile, ANewPeriodClearsItsBoardsBeforeTheUploadAddsUp) {
  GAME_CRankingBoard::SetDefinitions();
  const uint32_t now = uint32_t(cal::UtcSeconds(2026, 1, 3));  // a Tuesday in February
  struct Case {
    uint32_t monthly, weekly;
    uint64_t month, week;  // the boards' scores after a won match
  } cases[] = {
      {now, now, 5 + 1, 3 + 1},                              // same month and week
      {uint32_t(cal::UtcSeconds(2026, 0, 20)), now, 1, 3 + 1},  // last month
      {now, now - 8 * 86400, 5 + 1, 1},                      // a week ago and more
      {0, 0, 1, 1},                                           // a fresh file
  };
  for (const Case& c : cases) {
    RankingBoardFile file;
    file.monthlyStamp = c.monthly;
    file.weeklyStamp = c.weekly;
    file.records[21].score = 5;
    file.records[22].score = 3;
    file.records[1].score = 40;
    file.records[1].details[0] = 2;
    // The periods come first: merging before the clearing would add the old month's 5 wins to the
    // new month's first one.
    file.StartPeriods(now);
    RankingUploadRequest request{};
    request.boardCount = 4;
    const int32_t numbers[] = {1, 21, 22, 43};
    for (int i = 0; i < 4; ++i) {
      // Block i belongs to the board in slot i, so blocks 0 to 3 are boards 1, 21, 22 and 43.
      request.boards[i].number = numbers[i];
      request.blocks[i].score = 1;
      request.blocks[i].add[0] = 1;
    }
    request.blocks[1].details[2] = 9, request.blocks[1].replace[2] = 1;
    request.blocks[3].score = 1234;  // "POINT" replaces
    // MergeInto rewrites the request so that it carries totals, and Store then keeps those totals
    // in the file. Board 1 goes from 1 to 40 + 1 = 41 in the request before it is stored.
    file.MergeInto(&request);
    file.Store(request);
    EXPECT_EQ(request.blocks[0].score, 41);
    EXPECT_EQ(request.blocks[0].details[0], 2) << "add flag with nothing added";
    EXPECT_EQ(request.blocks[1].score, int64_t(c.month)) << c.monthly;
    EXPECT_EQ(request.blocks[1].details[2], 9) << "replace flag";
    EXPECT_EQ(request.blocks[2].score, int64_t(c.week)) << c.weekly;
    EXPECT_EQ(request.blocks[3].score, 1234) << "an absolute board is not added up";
    EXPECT_EQ(file.records[43].score, 0u) << "nor kept";
    EXPECT_EQ(file.records[21].score, c.month);
    EXPECT_EQ(file.monthlyStamp, now);
    EXPECT_EQ(file.weeklyStamp, now);
  }
}

TEST(RankingUpload, ScoresPastTheSignedRangeUploadAsTheLargest) {
  EXPECT_EQ(ranking::UploadScore(123), 123);
  EXPECT_EQ(ranking::UploadScore(2147483647), 2147483647);
  // The first value past the range. For the top total, the low 32 bits of 7812997300 are
  // 3518030004, which read as a signed number would be -776937292.
  EXPECT_EQ(ranking::UploadScore(2147483648LL), 2147483647);
  EXPECT_EQ(ranking::UploadScore(7812997300LL), 2147483647) << "the top point total would wrap to a small number";
}

}  // namespace
