/*
 * Checks the score record of player 0 inside the game work: what each bonus pays, how the cap
 * clips it, and how settling moves earned bonuses into the total. Bonuses first gather in fields
 * of their own, and total changes when SettleBattle, SettleEnding or CountCredit is called. The
 * fixture makes side 0 the only human player, since with two humans the round and battle bonuses
 * stay at zero.
 */
#include <cstdint>

#include "game/framework/test/game_state_fixture.h"

class ScoreBonusTest : public GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    work.SetPlayerHuman(0);
    score.side = 0;
    score.Init();
  }
  CScoreBonus& score = work.PlayerRecord[0].Score;
};

TEST_F(ScoreBonusTest, FreshRecordAndTheCreditedBonuses) {
  EXPECT_EQ(score.GetTotal(), 0u);
  // A fresh record already has a bonus sum while its total is 0, so the two must not be taken for
  // the same figure.
  EXPECT_EQ(score.GetBonusSum(), 300000000000u);
  struct Case {
    void (CScoreBonus::*add)();
    uint64_t amount;
  } cases[] = {
      {&CScoreBonus::AddThrowoutBonus, 150000},        {&CScoreBonus::AddAstralHeatBonus, 10000000000},
      {&CScoreBonus::AddDistortionKOBonus, 2000000000}, {&CScoreBonus::AddGuardCrashBonus, 100000000},
      {&CScoreBonus::AddKezuriBonus, 100},              {&CScoreBonus::AddJustGuardBonus, 100},
  };
  for (const Case& c : cases) {
    // battleBonus accumulates, so it is emptied before each case to show one bonus alone.
    score.ClearLog();
    (score.*c.add)();
    EXPECT_EQ(score.battleBonus, c.amount);
  }
  score.AddRoundBonus();
  score.AddMatchBonus();
  // A time of 99 pays 99 x 100,000,000, and a health of 40 pays 40 x 1,000,000.
  score.AddTimeBonus(99);
  score.AddHealthBonus(40);
  EXPECT_EQ(score.roundBonus, 50000000000u);
  EXPECT_EQ(score.matchBonus, 100000000000u);
  EXPECT_EQ(score.timeBonus, 9900000000u);
  EXPECT_EQ(score.healthBonus, 40000000u);
}

TEST_F(ScoreBonusTest, HitBonusMultipliesAndDoubles) {
  score.AddHitBonus(0, 50, 3, 0);
  EXPECT_EQ(score.battleBonus, 3u * 50 * 100);
  score.ClearLog();
  score.SetBoost(1);
  score.AddHitBonus(2, 10, 1, 1 | 2 | 4 | 8);  // 1000 x4 doublings x2 x2 x3 x2 x10
  // The factors multiply instead of adding up, giving 960,000.
  EXPECT_EQ(score.battleBonus, 1000u * 4 * 2 * 2 * 3 * 2 * 10);
}

TEST_F(ScoreBonusTest, ComboThresholdsPayOnce) {
  for (uint32_t hits : {9u, 10u, 11u}) score.AddComboBonus(hits);
  EXPECT_EQ(score.battleBonus, 1000000000u);
  score.SettleEnding();
  score.AddComboBonus(10);
  EXPECT_EQ(score.battleBonus, 1000000000u);
}

// A run of hits pays what its counts one by one pay, also near the cap and for a run of
// two billion hits.
TEST_F(ScoreBonusTest, ComboRunPaysAsItsCountsOneByOne) {
  const struct {
    uint64_t total;
    int32_t from, to;
  } cases[] = {{0, 0, 0}, {0, 0, 9}, {0, 0, 10}, {0, 9, 10}, {0, 10, 99}, {0, -5, 120}, {0, 99, 100},
               {99999999999000u, 5, 60}, {0, 0, 300}};
  for (const auto& c : cases) {
    CScoreBonus one = score, run = score;
    one.total = run.total = c.total;
    // A run excludes its start and includes its end: from 9 to 10 covers the count 10 alone, and
    // from 10 to 99 leaves 10 out.
    for (int64_t count = c.from + 1; count <= c.to; ++count) one.AddComboBonus(static_cast<uint32_t>(count));
    run.AddComboBonuses(c.from, c.to);
    EXPECT_EQ(run.battleBonus, one.battleBonus) << c.from << ".." << c.to;
  }
  // Only copies were paid in the loop, so battleBonus still starts at 0 here.
  score.AddComboBonuses(0, INT32_MAX);
  EXPECT_EQ(score.battleBonus, 153000000000u);
}

TEST_F(ScoreBonusTest, CapsHoldAgainstTheTotal) {
  score.total = 99999999999000u;
  score.AddThrowoutBonus();
  // The bonus is 150,000, but just 999 fits under the cap, so it is clipped, not refused.
  EXPECT_EQ(score.battleBonus, 999u);
  EXPECT_EQ(score.GetTotal(), CScoreBonus::kScoreCap);
}

TEST_F(ScoreBonusTest, DamageAndSettlingRearmOnlyThePerBattleBonus) {
  score.DelNoDamageBonus();
  EXPECT_EQ(score.noDamageBattleBonus, 0u);
  EXPECT_EQ(score.noDamageRunBonus, 0u);
  score.AddRoundBonus();
  score.SettleBattle();
  EXPECT_EQ(score.total, 50000000000u);
  EXPECT_EQ(score.noDamageBattleBonus, CScoreBonus::kNoDamageBattle);
  EXPECT_EQ(score.noDamageRunBonus, 0u);
  score.SettleEnding();
  score.SettleEnding();
  // The second SettleEnding adds nothing: kClear is paid once, and the rearmed per-battle bonus is
  // not paid with it.
  EXPECT_EQ(score.total, 50000000000u + CScoreBonus::kClear);
  EXPECT_EQ(score.settled, 1u);
}

TEST_F(ScoreBonusTest, TwoPersonsEarnNothingButSettlingStillMoves) {
  work.SetPlayerHuman(1);
  score.AddRoundBonus();
  score.AddThrowoutBonus();
  score.DelNoDamageBonus();
  EXPECT_EQ(score.roundBonus, 0u);
  EXPECT_EQ(score.battleBonus, 0u);
  score.SettleBattle();
  // The total receives kNoDamageBattle even though DelNoDamageBonus was called, unlike in the test
  // with one human.
  EXPECT_EQ(score.total, CScoreBonus::kNoDamageBattle);
  score.CountCredit();
  EXPECT_EQ(score.total, CScoreBonus::kNoDamageBattle + 1);
  EXPECT_EQ(score.noDamageRunBonus, 0u);
}
