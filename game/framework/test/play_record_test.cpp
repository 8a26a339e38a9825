/*
 * Checks the rankings, matchup ratings, daily log and result counters of the game state the
 * fixture supplies as `work`. The tests call a method on `work`, then read the record's tables
 * directly, so they fix both the returned value and where the data lands. Expected numbers build
 * on a new record's defaults, such as ten table A entries scoring 100000.
 */
#include "game/framework/test/game_state_fixture.h"

using PlayRecordTest = GameStateTest;

TEST_F(PlayRecordTest, ATopScorePushesTheDefaultsDown) {
  GAME_CPlayRecord& r = work.PlayRecord;
  // The result joins a table tag in the high bits with the place in the low bits, so `| 0` means
  // first place.
  EXPECT_EQ(work.InsertRanking(0, 3, 100001, 1, "ABC"), kRankTableA | 0);
  EXPECT_EQ(r.TableA[0].score, 100001u);
  EXPECT_STREQ(r.TableA[0].initials, "ABC");
  for (int i = 1; i < 10; ++i) EXPECT_EQ(r.TableA[i].fighter, i - 1);  // old tenth entry dropped
  // Table E keeps three places per fighter, so fighter 3's block starts at index 9.
  EXPECT_EQ(r.TableE[3 * 3].score, 100001u);
  EXPECT_EQ(r.TableE[3 * 3 + 1].score, 100000u);
  EXPECT_EQ(r.TableE[3 * 3 + 2].score, 10000u);
}

TEST_F(PlayRecordTest, EqualResultsGoBelowAndFamiliesPickTheirTables) {
  GAME_CPlayRecord& r = work.PlayRecord;
  EXPECT_EQ(work.IsRankIn(0, 0, 100000, 5), 1);  // beats fighter 0's 10000 entry
  EXPECT_EQ(work.InsertRanking(0, 0, 100000, 5, "EQU"), kRankTableE | 1);
  EXPECT_EQ(r.TableA[9].fighter, 9);  // equal to the tenth: stays out of table A
  // The mask keeps the table tag and drops the place, which is not checked here.
  EXPECT_EQ(work.InsertRanking(1, 2, 200000, 0, "VZ0") & 0xF0000000u, kRankTableB);
  EXPECT_EQ(work.InsertRanking(1 | 0x01000000u, 2, 200000, 0, "VZ1") & 0xF0000000u, kRankTableD);
  EXPECT_EQ(r.TableH[2 * 3].score, 200000u);
  EXPECT_EQ(work.InsertRanking(0, 1, 0, 6, "VAL"), kRankTableC | 0);
  EXPECT_EQ(r.TableC[0].score & 0xFFFFFFFFu, 6u);
  EXPECT_EQ(r.TableG[1 * 3].score, 6u);
  EXPECT_EQ(work.IsRankIn(0, 5, 1000, 3), 0);
  EXPECT_EQ(work.InsertRanking(0, 25, 100001, 0, "OUT"), kRankTableA);  // unknown fighter: no per-fighter table
}

TEST_F(PlayRecordTest, MatchupRatingsMoveAfterStreaks) {
  GAME_CMatchupRow* m = work.PlayRecord.Matchup;
  work.UpdateMatchup(2, 5);
  EXPECT_EQ(m[2].streak[5], 1);
  EXPECT_EQ(m[5].streak[2], -1);
  // A second win in a row moves the pair's ratings from 50 to 51 and 49, and the streak starts
  // again at 0.
  work.UpdateMatchup(2, 5);
  EXPECT_EQ(m[2].rating[5], 51);
  EXPECT_EQ(m[5].rating[2], 49);
  EXPECT_EQ(m[2].streak[5], 0);
  // At 99 a win changes neither the rating nor the streak.
  m[7].rating[8] = 99;
  work.UpdateMatchup(7, 8);
  EXPECT_EQ(m[7].streak[8], 0);
  EXPECT_EQ(m[7].rating[8], 99);
  work.UpdateMatchup(-1, 40);  // fighters from outside data are checked
}

TEST_F(PlayRecordTest, DailyLogStartsANewDayAndForgetsTheFifteenth) {
  work.AddDailyCountA(3);
  EXPECT_EQ(work.PlayRecord.DailyLog[0].countA, 3u);
  EXPECT_EQ(work.PlayRecord.DailyLog[0].day, 7);
  work.PlayRecord.DailyLog[13].extra = 77;
  for (int day = 1; day <= 14; ++day) {
    TestClock().now += 86400;
    work.AddDailyCountB(1);
  }
  EXPECT_EQ(work.PlayRecord.DailyLog[0].countB, 1u);
  EXPECT_EQ(work.PlayRecord.DailyLog[13].day, 8);  // 7 July has rolled off
  // The 77 stays in slot 13 while days move past it, so `extra` does not travel with its day.
  EXPECT_EQ(work.PlayRecord.DailyLog[13].extra, 77u);
  TestClock().now -= 14 * 86400;
}

TEST_F(PlayRecordTest, GameStartCountsResultsAndACredit) {
  GAME_CPlayerRecord& p = work.PlayerRecord[1];
  p.RankingKind = 1;
  p.Variant = 1;
  p.Fighter = 6;
  p.Continued = 1;
  work.CountGameStart(1);
  EXPECT_EQ(work.PlayRecord.GamesStarted, 1u);
  EXPECT_EQ(work.PlayRecord.Continues, 1u);
  EXPECT_EQ(work.PlayRecord.ResultsKind1[1], 1u);
  EXPECT_EQ(work.PlayRecord.ResultsByFighter[6], 1u);
  EXPECT_EQ(p.Score.total, 1u);
  // A result of kind 15 leaves the fighter's count at 1.
  work.CountResult(15, 6);
  EXPECT_EQ(work.PlayRecord.ResultsByFighter[6], 1u);
}
