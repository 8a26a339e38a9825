/*
 * Checks how a finished match is turned into points, money, levels, ratings and achievement
 * statistics, with no session, screen or hub involved. The small rules come first, the winner's
 * base points and the bonus table, then whole matches through GAME_ComputeMatchResults, and last
 * the statistics booked from a profile. A whole match is set up in ResultMatch: a test fills in
 * the input and the battle's counts, then calls Compute, which writes both records and changes
 * both profiles in place. Values from before the match must therefore be read or copied before
 * that call.
 */
#include "game/online/match_result.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/framework/save_data_manager.h"
#include "game/online/player_levels.h"
#include "game/online/player_profile.h"
#include "game/online/rating_record.h"

namespace {

// A fixed time, so that stamps and ratings come out the same on every run.
constexpr int64_t kResultNow = 1700000000;

GAME_CPlayerProfile ProfileAtLevel(int level) {
  GAME_CPlayerProfile p;
  // Made a day earlier than the match, so a stamp equal to kResultNow can only come from the
  // booking.
  p.MakeFresh(kResultNow - 86400);
  p.SetPoints(GetPointsForLevel(level));
  // Must come last: SetPoints changes bytes that the checksum covers.
  p.UpdateChecksum();
  return p;
}

TEST(MatchResultTest, WinnerBasePointsUseSinglePrecisionFactors) {
  struct Case {
    int winner, loser;
    // Fractions are dropped, not rounded: 129.2 gives 129 and 198.6 gives 198. The last case is
    // 1,248 in exact arithmetic, so 1,247 shows that the factor is held in single precision.
    uint64_t points;
  };
  // 646 x 0.2; 646 x 4.16; 993 x 0.2; 300 x 4.16 lands below 1,248.
  for (Case c : {Case{1, 1, 129}, Case{100, 100, 2687}, Case{1, 100, 198}, Case{100, 1, 1247}})
    EXPECT_EQ(GAME_GetWinnerBasePoints(c.winner, c.loser), c.points) << c.winner << " against " << c.loser;
}

TEST(MatchResultTest, BonusTablePaysEntriesElevenToFifteenOnly) {
  struct Case {
    int entry;
    uint32_t money, points;
  };
  // Entries 10 and 16 lie just outside the paying range and catch a bound that is off by one.
  for (Case c : {Case{10, 0, 0}, Case{11, 50, 5}, Case{12, 100, 10}, Case{13, 100, 10}, Case{14, 50, 5},
                 Case{15, 100, 10}, Case{16, 0, 0}}) {
    const GAME_CResultBonus b = GAME_GetResultBonus(c.entry);
    EXPECT_EQ(b.money, c.money) << c.entry;
    EXPECT_EQ(b.points, c.points) << c.entry;
  }
}

// One match with everything the computation reads and writes. The two sides use different
// fighters, 4 and 11, so a counter booked under the wrong one shows. The result is left for each
// test to set.
struct ResultMatch {
  GAME_CPlayerProfile profile[2];
  GAME_CNetworkModeWork battle;
  GAME_CMatchResultInput input;
  GAME_CMatchResultRecord records[2];

  ResultMatch(int level0, int level1) : profile{ProfileAtLevel(level0), ProfileAtLevel(level1)} {
    input.fighter[0] = 4, input.fighter[1] = 11;
    input.name[0] = "alpha", input.name[1] = "beta";
    input.localSide = 0;
    input.now = kResultNow;
  }
  void Compute() {
    GAME_CPlayerProfile* p[2] = {&profile[0], &profile[1]};
    GAME_ComputeMatchResults(input, battle, p, records);
  }
};

TEST(MatchResultTest, RankedWinnerGetsLevelAwardAndEveryBonus) {
  ResultMatch m(1, 100);
  m.input.result = GAME_kMatchSide0Won;
  m.input.disconnectCount = 3;
  m.battle.sideResults[0].roundRecord.rounds = 2, m.battle.sideResults[0].roundRecord.perfects = 1, m.battle.sideResults[0].roundRecord.astralMark = 1;
  m.battle.sideResults[0].roundRecord.doubleKnockOuts = 1;
  m.battle.sideResults[1].roundRecord.rounds = 1, m.battle.sideResults[1].roundRecord.doubleKnockOuts = 1;
  m.battle.sideResults[0].firstHits = 3, m.battle.sideResults[0].longCombos = 1;
  // Read now, because Compute overwrites the rating records.
  const float rating0 = GetRatingValue(m.profile[0].RatingRecord(4));
  const float rating1 = GetRatingValue(m.profile[1].RatingRecord(11));
  m.Compute();

  const GAME_CMatchResultRecord& w = m.records[0];
  EXPECT_EQ(w.won, 1u);
  EXPECT_EQ(w.ahFinish, 1u);
  EXPECT_EQ(w.levelBefore, 1u);
  EXPECT_EQ(w.basePoints, 198u);
  // 2 round wins 10, finish 10, perfect 10, 3 first attacks 15, combo over 10; the double down nothing.
  EXPECT_EQ(w.pointsGained, 198u + 55u);
  // The same bonuses in money: two rounds at 50, finish 100, perfect 100, three first attacks at
  // 50 and the combo 100, together 550.
  EXPECT_EQ(w.moneyGained, 100u + 100u + 100u + 150u + 100u);
  // Level 1 begins at 0 points, so the total equals the 253 just gained.
  EXPECT_EQ(w.totalAfter, 253u);
  EXPECT_EQ(w.levelAfter, 2u);
  // Level 3 begins at 600 points, which leaves 347 to go.
  EXPECT_EQ(w.pointsToNext, 600u - 253u);
  EXPECT_STREQ(w.playerName, "alpha");
  EXPECT_EQ(w.doubleDowns, 1u);

  const GAME_CMatchResultRecord& l = m.records[1];
  EXPECT_EQ(l.won, 0u);
  EXPECT_EQ(l.basePoints, 10u);
  EXPECT_EQ(l.pointsGained, 15u) << "one round win, a double down adds nothing";
  EXPECT_EQ(l.moneyGained, 50u);
  EXPECT_EQ(l.levelAfter, 100u);
  // Level 100 is the top, so there is no next level to count towards.
  EXPECT_EQ(l.pointsToNext, 0u);

  EXPECT_EQ(m.profile[0].GetPoints(), 253u);
  EXPECT_EQ(m.profile[0].GetRankedPlayed(4), 1);
  EXPECT_EQ(m.profile[0].GetRankedWins(4), 1);
  EXPECT_EQ(m.profile[1].GetRankedPlayed(11), 1);
  EXPECT_EQ(m.profile[1].GetRankedWins(11), 0);
  EXPECT_EQ(m.profile[0].GetPlayerMatchPlayed(4), 0);
  EXPECT_EQ(m.profile[0].GetBitSet(), 1u << 11) << "the opponent's fighter is met";
  EXPECT_EQ(m.profile[1].GetBitSet(), 1u << 4);
  EXPECT_EQ(m.profile[0].GetIncompleteGames(), 3) << "the local side books the disconnect count";
  EXPECT_EQ(m.profile[1].GetIncompleteGames(), 0);
  EXPECT_GT(GetRatingValue(m.profile[0].RatingRecord(4)), rating0);
  EXPECT_LT(GetRatingValue(m.profile[1].RatingRecord(11)), rating1);
  // Holds only if the checksum is renewed after the last change to the profile.
  EXPECT_TRUE(m.profile[0].Verify());
  EXPECT_TRUE(m.profile[1].Verify());
  int64_t stamp = 0;
  std::memcpy(&stamp, m.profile[0].bytes + GAME_CPlayerProfile::kStampOffset, sizeof stamp);
  EXPECT_EQ(stamp, kResultNow);
  int best = -1;
  EXPECT_EQ(w.bestPsr, uint32_t(m.profile[0].GetBestCharacterPSR(&best)));
  // The record's best rating and fighter are those after this match, so they are compared with the
  // profile as booked.
  EXPECT_EQ(w.bestFighter, uint32_t(best));
  EXPECT_EQ(w.psrAfter, uint32_t(m.profile[0].GetCharacterPSR(4)));
}

TEST(MatchResultTest, PlayerRoomAwardsTenAndLeavesRatingsAlone) {
  ResultMatch m(1, 1);
  m.input.playerRoom = true;
  m.input.result = GAME_kMatchSide1Won;
  m.input.disconnectCount = 2;
  // A copy, since the profile itself is changed by Compute and the rating record is compared byte
  // for byte below.
  const GAME_CPlayerProfile before = m.profile[1];
  m.Compute();
  for (int s = 0; s < 2; ++s) {
    // The winner too gets 10 here, where a ranked win between two level-1 profiles pays 129.
    EXPECT_EQ(m.records[s].basePoints, 10u) << s;
    EXPECT_EQ(m.records[s].teamRoom, 1u) << s;
    EXPECT_EQ(m.profile[s].GetRankedPlayed(int(m.input.fighter[s])), 0) << s;
    EXPECT_EQ(m.profile[s].GetPlayerMatchPlayed(int(m.input.fighter[s])), 1) << s;
  }
  EXPECT_EQ(m.records[1].won, 1u);
  EXPECT_EQ(m.profile[1].GetRankedWins(11), 0);
  EXPECT_EQ(std::memcmp(m.profile[1].RatingRecord(11), before.RatingRecord(11), GAME_kRatingRecordSize), 0);
  EXPECT_EQ(m.profile[0].GetIncompleteGames(), 0) << "player rooms book no disconnects";
}

TEST(MatchResultTest, DrawAwardsTenToBothAndCountsNoWin) {
  ResultMatch m(50, 50);
  m.input.result = GAME_kMatchDraw;
  // The ranked test books a count of 3 for the local side; 6 is refused as a whole, not cut down
  // to a smaller number.
  m.input.disconnectCount = 6;
  m.Compute();
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(m.records[s].won, 0u);
    EXPECT_EQ(m.records[s].basePoints, 10u);
    EXPECT_EQ(m.profile[s].GetRankedWins(int(m.input.fighter[s])), 0);
  }
  EXPECT_EQ(m.profile[0].GetIncompleteGames(), 0) << "a count of 6 is not booked";
}

TEST(MatchResultTest, SideWithoutProfileStartsAtLevelZero) {
  GAME_CNetworkModeWork battle;
  GAME_CMatchResultInput input;
  input.result = GAME_kMatchSide0Won;
  GAME_CPlayerProfile other = ProfileAtLevel(1);
  // ResultMatch cannot express this case, since it passes a profile for both sides.
  GAME_CPlayerProfile* p[2] = {nullptr, &other};
  GAME_CMatchResultRecord records[2];
  GAME_ComputeMatchResults(input, battle, p, records);
  EXPECT_EQ(records[0].levelBefore, 0u);
  EXPECT_EQ(records[0].totalBefore, 0u);
  // n = 1 - 0 + 99: 650 x 0.16.
  EXPECT_EQ(records[0].basePoints, 104u);
  EXPECT_EQ(other.GetRankedPlayed(0), 1) << "the other side's profile is still booked";
}

TEST(MatchResultTest, AchievementStatisticsFollowTheProfile) {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  // The save manager is shared by the whole program, so values left by an earlier test must be
  // cleared first.
  for (uint32_t id : {23u, 24u, 25u, 26u}) save->SetAchievementStat(id, 0);
  GAME_CPlayerProfile p = ProfileAtLevel(30);
  p.SetCounters(2, 40, 10, 0);
  p.SetCounters(7, 35, 10, 0);
  p.SetRating(2, 2400.0f, kResultNow);
  p.UpdateChecksum();
  GAME_BookResultAchievements(p, false, true);
  EXPECT_EQ(save->GetAchievementStat(25), 1u);
  // The sum over both fighters, 40 + 35.
  EXPECT_EQ(save->GetAchievementStat(26), 75u);
  EXPECT_EQ(save->GetAchievementStat(24), 20u) << "level 30 reaches the goal 20";
  ASSERT_GE(p.GetBestCharacterPSR(nullptr), 200) << "the fixture's top rating must reach 200";
  EXPECT_EQ(save->GetAchievementStat(23), 1u);

  for (uint32_t id : {23u, 24u, 25u, 26u}) save->SetAchievementStat(id, 0);
  GAME_CPlayerProfile low = ProfileAtLevel(3);
  ASSERT_LT(low.GetBestCharacterPSR(nullptr), 200) << "no matches played: no rating shown";
  // The first flag marks a player room, the second a win. Statistic 25 must stay 0 although the
  // match was won.
  GAME_BookResultAchievements(low, true, true);
  EXPECT_EQ(save->GetAchievementStat(25), 0u) << "player rooms count no win";
  EXPECT_EQ(save->GetAchievementStat(26), 0u);
  // Below the goal of 20 the level itself is stored.
  EXPECT_EQ(save->GetAchievementStat(24), 3u);
  EXPECT_EQ(save->GetAchievementStat(23), 0u);
}

}  // namespace
