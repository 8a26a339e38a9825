/*
 * Checks how opponents, intros, stages, music, time limits and boss flags are chosen for the
 * arcade, endless, abyss, demo and score battles. Each test fills the fixture's player records or
 * battle slots, runs one of the setup functions and reads the result back from the same records.
 * Where the choice is random, tests either repeat it over several seeds and check rules that hold
 * for whatever is drawn, or narrow the candidates until one is left. Ladders have to be built
 * before a stage is advanced.
 */
#include <set>

#include "game/framework/match_setup.h"
#include "game/framework/test/game_state_fixture.h"
#include "game/modes/abyss_mode.h"

using MatchSetupTest = GameStateTest;

TEST_F(MatchSetupTest, RivalIntroAndMirrorIntrosWhateverTheDraw) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    ResetGameState(seed);
    work.BattleSlot[0].Fighter = 13;
    work.BattleSlot[1].Fighter = 0;
    SetupOpponentSlot(1);
    EXPECT_EQ(work.BattleSlot[0].IntroVariant, 2);
    // Equal to its own lowest bit means 0 or 1: the ordinary intros, while fighter 13 gets variant
    // 2 against 0.
    EXPECT_EQ(work.BattleSlot[1].IntroVariant, work.BattleSlot[1].IntroVariant & 1);
    work.BattleSlot[0].Fighter = work.BattleSlot[1].Fighter = 5;
    SetupOpponentSlot(0);
    // In a mirror match the two variants differ in the lowest bit alone, so both sides never get
    // the same intro.
    EXPECT_EQ(work.BattleSlot[0].IntroVariant ^ work.BattleSlot[1].IntroVariant, 1);
    EXPECT_EQ(work.MusicId, 31);
  }
}

TEST_F(MatchSetupTest, PairStagesAndMusic) {
  EXPECT_EQ(GAME_GetStageForCharacter(3, 0), 6);
  EXPECT_EQ(GAME_GetStageForCharacter(1, 9), 14);
  EXPECT_EQ(GAME_GetPairMusicId(13, 0), 53);
  EXPECT_EQ(GAME_GetPairMusicId(18, 9), 81);
  EXPECT_EQ(GAME_GetPairMusicId(4, 18), 79);
  EXPECT_EQ(GAME_GetPairMusicId(4, 77), 0);  // an unknown fighter has no theme
}

TEST_F(MatchSetupTest, ArcadeLadderKeepsRivalsAndDrawsAllowedOpponents) {
  for (int f = 0; f < kRosterSize; ++f) {
    ResetGameState(100 + f);
    GAME_CPlayerRecord& p = work.PlayerRecord[0];
    p.Fighter = f;
    work.BuildArcadeLadder(0);
    std::set<int> seen;
    for (int u = 1; u <= 11; ++u) {
      int o = p.Opponent[u];
      // A negative column marks a stage without a fixed rival. The rival's number is in the low 24
      // bits of the table entry, so the top byte is masked off before comparing.
      int column = GAME_ArcadeColumn(u);
      uint32_t rival = column >= 0 ? GAME_GetArcadeRival(f, column) & 0xFFFFFF : kNoRival;
      if (rival != kNoRival) {
        EXPECT_EQ(o, static_cast<int>(rival));
        // Fixed rivals skip the checks below: they may be 13 or 14, and they are not entered in
        // the set of drawn opponents.
        continue;
      }
      EXPECT_NE(o, f);
      EXPECT_NE(o, 13);
      EXPECT_NE(o, 14);
      EXPECT_TRUE(seen.insert(o).second) << "fighter " << f << " repeats " << o;
    }
    EXPECT_EQ(p.RunFlag, 1u);
  }
}

TEST_F(MatchSetupTest, ArcadeLadderWithNoCandidateStillFillsEveryStage) {
  // With every fighter disabled the draw has no candidate. The ladder must still hold a valid
  // number other than the player's own; repeats are not ruled out here.
  for (uint32_t& enabled : work.FighterEnabled) enabled = 0;
  work.PlayerRecord[0].Fighter = 4;
  work.BuildArcadeLadder(0);
  for (int u = 1; u <= 11; ++u) {
    EXPECT_GE(work.PlayerRecord[0].Opponent[u], 0);
    EXPECT_NE(work.PlayerRecord[0].Opponent[u], 4);
  }
}

TEST_F(MatchSetupTest, ArcadeStagesCarryEventsAndOverrides) {
  GAME_CPlayerRecord& p = work.PlayerRecord[0];
  p.Fighter = 0;
  work.BuildArcadeLadder(0);
  // Stage is put at 9 by hand so that one advance reaches the boss event without playing the
  // ladder; a second advance straight after returns 0.
  p.Stage = 9;
  EXPECT_EQ(work.AdvanceArcadeStage(0), 1);
  EXPECT_EQ(p.StageEvent, 3);
  EXPECT_EQ(p.BossFlag, 1u);
  EXPECT_EQ(work.AdvanceArcadeStage(0), 0);
  // The slots are filled by hand, so the result does not depend on the ladder drawn above. Music
  // 57 is not the 53 that the pair table gives for 13 and 0.
  work.BattleSlot[0].Fighter = 0;
  work.BattleSlot[1].Fighter = 13;
  work.SetupArcadeOpponent(0);
  EXPECT_EQ(work.StageId, 17);
  EXPECT_EQ(work.MusicId, 57);
  EXPECT_EQ(work.BattleSlot[1].IntroVariant, 2);
}

TEST_F(MatchSetupTest, EndlessBossesTimeLimitsAndPicks) {
  GAME_CPlayerRecord& p = work.PlayerRecord[0];
  work.BattleSlot[0].Fighter = 3;
  // Stages 10, 200 and 500 are bosses with a set fighter, but 190 is not, so being a multiple of
  // ten is not enough. The limit grows from 20 to 100 over these stages.
  struct Case {
    int stage;
    uint32_t boss;
    int fighter;  // -1: any
    int limit;
  } cases[] = {{1, 0, -1, 20}, {10, 1, 9, 20}, {190, 0, -1, 40}, {200, 1, 14, 45}, {500, 1, 18, 100}};
  for (const Case& c : cases) {
    p.Stage = c.stage;
    // Cleared for each case, so that none starts with the fighter picked for the one before.
    p.PickedFighter = -1;
    SetupRandomOpponent(0);
    EXPECT_EQ(p.BossFlag, c.boss) << c.stage;
    EXPECT_EQ(p.TimeLimit, c.limit) << c.stage;
    if (c.fighter >= 0) {
      EXPECT_EQ(work.BattleSlot[1].Fighter, c.fighter) << c.stage;
    }
    EXPECT_LT(work.BattleSlot[1].Colour, 12);
  }
}

TEST_F(MatchSetupTest, PickFighterDrawsEveryFighterOnceBeforeRepeating) {
  GAME_CPlayerRecord& p = work.PlayerRecord[0];
  std::set<int> drawn;
  for (int i = 0; i < kRosterSize; ++i) {
    p.PickedFighter = -1;
    drawn.insert(work.PickFighter(0));
  }
  // As many distinct fighters as draws means no repeat within a round. The last draw also clears
  // the Picked flags, which opens the next round to the full roster.
  EXPECT_EQ(drawn.size(), static_cast<size_t>(kRosterSize));
  for (uint32_t picked : p.Picked) EXPECT_EQ(picked, 0u);
}

TEST_F(MatchSetupTest, APickDrawsOneRandomNumber) {
  VX_Random::GetTable()[0].Seed(7);
  const uint32_t first = VX_Random(), second = VX_Random();
  VX_Random::GetTable()[0].Seed(7);
  work.PlayerRecord[0].PickedFighter = -1;
  EXPECT_EQ(work.PickFighter(0), static_cast<int>(first % kRosterSize));
  // The generator must stand exactly one number further after the pick. A second draw inside
  // PickFighter would shift every random result that follows.
  EXPECT_EQ(VX_Random(), second);
}

TEST_F(MatchSetupTest, AbyssOpponentsComeFromTheDepthOrTheBossRecord) {
  AbyssState* abyss = GetAbyssState();
  abyss->StartRun(0);
  // Course and depth are set once, before the loop; each pass relies on ResetGameState leaving
  // them alone.
  abyss->course = 2;
  abyss->depth = 300;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    ResetGameState(seed);
    // Bits 0 to 18 are set except bit 13, so the draw gives 13 whatever the seed. The player is 13
    // as well, which forces a mirror match and makes the colours have to differ.
    abyss->usedOpponents = ((1u << 19) - 1) & ~(1u << 13);  // only fighter 13 is left
    work.BattleSlot[0].Fighter = 13;
    work.BattleSlot[0].Colour = 4;
    SetupAbyssOpponent(0);
    const GAME_CBattleSlot& other = work.BattleSlot[1];
    EXPECT_EQ(other.Fighter, 13);
    EXPECT_EQ(abyss->usedOpponents, 0u) << "all 19 used: the next battle draws from all again";
    EXPECT_NE(other.Colour, 4);
    EXPECT_EQ(other.BossFlag, 0u);
    EXPECT_EQ(work.StageId, 14);  // depth 300: entry 15 of the stage table
    EXPECT_EQ(work.MusicId, 31);  // an ordinary pairing takes the pair's music
    // Course 2 below depth 501: ten of each item; curve A's first ten steps give 30.
    EXPECT_EQ(abyss->itemCounts[1][0], 10);
    EXPECT_EQ(abyss->statLevels[1][0], 30);
  }

  abyss->bossBattle = 1;
  AbyssBossRecord& boss = abyss->bossRecords[0];
  // Words 2 to 4 all get the same fighter, so the outcome does not depend on which of them is
  // used.
  for (int w = 2; w <= 4; ++w) boss.words[w] = 11;
  boss.words[AbyssBossRecord::kAltForm] = 1;
  boss.words[AbyssBossRecord::kCounts] = -5;
  boss.words[AbyssBossRecord::kStage] = 27;
  work.BattleSlot[0].Fighter = 3;
  SetupAbyssOpponent(0);
  EXPECT_EQ(work.BattleSlot[1].Fighter, 11);
  EXPECT_EQ(work.BattleSlot[1].Colour, 0);
  EXPECT_EQ(work.BattleSlot[1].BossFlag, 1u);
  EXPECT_EQ(work.BattleSlot[1].IntroVariant, 2);  // 11 in its boss form
  EXPECT_EQ(work.StageId, 27);
  EXPECT_EQ(abyss->statLevels[1][0], -5) << "a negative count is the level itself";
  EXPECT_EQ(work.MusicId, GAME_GetThemeMusic(11));
  // Only the fighter words change; alternate form, counts and stage stay as set above, and the
  // music becomes 30 instead of a theme of 11.
  for (int w = 2; w <= 4; ++w) boss.words[w] = 0;
  SetupAbyssOpponent(0);
  EXPECT_EQ(work.MusicId, 30);
  abyss->StartRun(0);
}

TEST_F(MatchSetupTest, DemoBattleTakesTwoEarlyFighters) {
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    ResetGameState(seed);
    SetupDemoBattle();
    EXPECT_LE(work.BattleSlot[0].Fighter, 13);
    EXPECT_LE(work.BattleSlot[1].Fighter, 13);
    EXPECT_NE(work.BattleSlot[0].Fighter, work.BattleSlot[1].Fighter);
    // Both stage and music follow the fighter in slot 0; the one in slot 1 has no say.
    EXPECT_EQ(work.StageId, GAME_GetHomeStage(work.BattleSlot[0].Fighter));
    EXPECT_EQ(work.MusicId, GAME_GetThemeMusic(work.BattleSlot[0].Fighter));
  }
}

TEST_F(MatchSetupTest, ScoreLadderFollowsTheVariant) {
  GAME_CPlayerRecord& p = work.PlayerRecord[0];
  // The variant selects the ladder, so it must be set before the build.
  p.Variant = 1;
  work.BuildScoreLadder(0);
  EXPECT_EQ(p.Opponent[1], 4);
  EXPECT_EQ(p.Opponent[10], 18);
  EXPECT_EQ(p.StageCount, 10);
  EXPECT_EQ(p.Score.multiplier, 10u);
}
