// The fighter's gauges and the negative penalty: heat with its cool-down, the barrier's
// drain, break and regeneration, the guard primer, burst marks, and the negative measure,
// on two fighters in a live object manager.
#include <gtest/gtest.h>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/abyss_run.h"
#include "Scene/Battle/test/object_fixture.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/training_mode_info.h"

namespace {

// Sets up two idle fighters in a running fight with known settings, so that one call of a gauge
// method changes only what the test is about.
class FighterGaugesTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    GetGlobalParamTable().ResetDefaults();
    // The whole settings block is copied because the tests overwrite four of its words; TearDown
    // writes it back in one go.
    saved = *GAME_GetCurrentSystemSettings();
    SetWords(0, 0, 0, 1);
    manager->sequence.phase = BATTLE_CSequence::kFight;
    manager->fightFrame = 100;
    f = Fighter(0);
    o = Fighter(1);
    for (OBJ_CCharBase* x : {f, o}) {
      x->MatchInit(0);
      x->maxHealth = x->health = 10000;
      // Clears both ratio values after MatchInit, next to the full health, so each fighter starts
      // from the same plain state.
      x->ratioKneeReal = x->ratioKneeShown = 0;
    }
    AssignObjectRef(f->opponent, o);
    AssignObjectRef(o->opponent, f);
  }
  void TearDown() override {
    *GAME_GetCurrentSystemSettings() = saved;
    GAME_GetGameWork().GameMode = 0;
    GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_Negative", 0);
    ObjectTest::TearDown();
  }
  static void SetWords(int32_t w714, int32_t w715, int32_t w716, int32_t w717) {
    GAME_CSystemSettings* s = GAME_GetCurrentSystemSettings();
    // The arguments follow the words 714 to 717 in order; test names and failure messages refer to
    // the words by these numbers.
    s->SafeGuardPrimer = w714, s->BarrierRecoverEx = w715, s->SafeRendaBarrier = w716, s->EtcKSVR2Function = w717;
  }
  // The burst marks of player 0, which is f. A mark is 0 when absent, 1 when ready and 2 when
  // used.
  int32_t* Marks() { return manager->burstMarks[0]; }
  GAME_CSystemSettings saved{};
  OBJ_CCharBase* f = nullptr;
  OBJ_CCharBase* o = nullptr;
};

// A single spend of 2500 or more starts the cool-down, 2499 doesn't, and a larger spend doesn't
// lengthen it. Word 717 chooses 180 or 120 frames.
TEST_F(FighterGaugesTest, ASpendOf2500StartsTheCoolDownThatQuartersGains) {
  struct Case {
    int32_t spend, word717, cooldown;
  } cases[] = {{-2500, 1, 180}, {-2500, 0, 120}, {-2499, 1, 0}, {-9000, 1, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spend);
    SetWords(0, 0, 0, c.word717);
    // The old cool-down is cleared for each row; the -2499 row would otherwise still show the 120
    // of the row before.
    f->heatGauge = 10000, f->heatCooldown = 0;
    f->AddHeatGauge(c.spend, 1);
    EXPECT_EQ(f->heatCooldown, c.cooldown);
    EXPECT_EQ(f->heatGauge, c.spend < -10000 ? 0 : 10000 + c.spend);
  }
  // The last row left a cool-down of 180 running, which these lines need. A quarter of 7 is 1.75,
  // truncated to 1; with the second argument 0 the gain is added whole, so 1 + 7 = 8, and the
  // gauge stops at 10000.
  f->heatGauge = 0;
  f->AddHeatGauge(7, 1);
  EXPECT_EQ(f->heatGauge, 1) << "a gain of 7 during the cool-down adds 1";
  f->AddHeatGauge(7, 0);
  EXPECT_EQ(f->heatGauge, 8) << "without reduction the whole gain";
  f->AddHeatGauge(20000, 0);
  EXPECT_EQ(f->heatGauge, 10000);
}

// The spend of 3000 would normally start a cool-down, so the 0 below shows that the call ends
// before that rule as well as before the gauge change.
TEST_F(FighterGaugesTest, TheAlternativeGaugeBlocksEveryHeatChange) {
  f->heatGauge = 5000;
  f->altGauge = 1;
  f->AddHeatGauge(-3000, 1);
  f->AddHeatGauge(3000, 0);
  EXPECT_EQ(f->heatGauge, 5000);
  EXPECT_EQ(f->heatCooldown, 0);
}

TEST_F(FighterGaugesTest, ABarrierOf100GuardedOnceBreaksAndRefills5000After600Frames) {
  f->barrierGauge = 100;
  // One guarded step costs at least the 100 that is left, so the barrier ends at 0, not below, and
  // starts the 600-frame break.
  f->BarrierGuardStep();
  EXPECT_EQ(f->barrierGauge, 0);
  EXPECT_EQ(f->barrierBreakTimer, 600);
  EXPECT_TRUE(f->stateFlags & 0x200000);
  Marks()[0] = 1;  // regeneration allowed, yet the break timer holds it
  for (int frame = 0; frame < 599; ++frame) {
    // The frame count is advanced by hand because regeneration depends on it. Many tenth frames
    // pass in this loop, and the barrier must stay at 0 on each of them.
    ++f->frameCount;
    f->UpdateGaugeRules();
  }
  EXPECT_EQ(f->barrierGauge, 0);
  // The 600th call ends the break and refills to 5000 in one step, half of the full gauge.
  ++f->frameCount;
  f->UpdateGaugeRules();
  EXPECT_EQ(f->barrierGauge, 5000);
  EXPECT_EQ(f->barrierBreakTimer, 0);
}

// The gain is 16 on frames divisible by ten, given a ready mark. A used mark counts as none, while
// word 715 or challenge mode replaces the mark.
TEST_F(FighterGaugesTest, TheBarrierRegeneratesOnTenthFramesWithAMarkOrWord715) {
  struct Case {
    const char* name;
    uint32_t frame;
    int32_t mark, word715, mode, gain;
  } cases[] = {
      {"tenth frame with a mark", 20, 1, 0, 0, 16},
      {"other frame", 21, 1, 0, 0, 0},
      {"no mark", 20, 0, 0, 0, 0},
      {"used mark", 20, 2, 0, 0, 0},
      {"no mark, word 715", 20, 0, 1, 0, 16},
      {"no mark, challenge", 20, 0, 0, kModeChallenge, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWords(0, c.word715, 0, 1);
    GAME_GetGameWork().GameMode = uint32_t(c.mode);
    // The second mark is emptied too, because a ready mark there could allow the gain by itself.
    Marks()[0] = c.mark, Marks()[1] = 0;
    f->barrierGauge = 5000, f->barrierRegenDelay = 0, f->barrierBreakTimer = 0;
    f->frameCount = c.frame;
    f->UpdateGaugeRules();
    EXPECT_EQ(f->barrierGauge, 5000 + c.gain);
  }
  // The delay set by the automatic guard holds it too.
  GAME_GetGameWork().GameMode = 0;
  Marks()[0] = 1;
  f->barrierGauge = 5000;
  // Frame 30 with a ready mark would add 16; the delay stops that and still counts down by one.
  f->barrierRegenDelay = 2;
  f->frameCount = 30;
  f->UpdateGaugeRules();
  EXPECT_EQ(f->barrierGauge, 5000);
  EXPECT_EQ(f->barrierRegenDelay, 1);
}

// Each frame adds 16, up to 30000 for a count of 3, so 29990 gains only 10. Word 714 matters at
// exactly 0: an empty primer stays empty, but 10000 still grows to 10016.
TEST_F(FighterGaugesTest, TheGuardPrimerRegeneratesAfterItsDelayUnlessWord714KeepsItEmpty) {
  struct Case {
    int32_t word714, primer, expected;
  } cases[] = {{0, 0, 16}, {1, 0, 0}, {1, 10000, 10016}, {0, 29990, 30000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.primer);
    SetWords(c.word714, 0, 0, 1);
    f->guardPrimerCount = 3;
    f->guardPrimer = c.primer;
    f->guardPrimerDelay = 0;
    f->UpdateGaugeRules();
    EXPECT_EQ(f->guardPrimer, c.expected);
  }
  // Stun restarts the delay before the countdown in the same call, which is why 119 remains after
  // one update.
  f->hitStunFrames = 1;
  f->UpdateGaugeRules();
  EXPECT_EQ(f->guardPrimerDelay, 119) << "stun sets 120; this frame counts one";
  EXPECT_EQ(f->guardPrimer, 30000);
}

// Health is compared as a share of 10000, and 3000 is still inside the limit. One frame yields
// 1100 thousandths: 1 heat, with 100 kept in the accumulator for later frames.
TEST_F(FighterGaugesTest, LowHealthHeatRunsAtARatioOf3000NotAt3001) {
  struct Case {
    int32_t health, heat;
  } cases[] = {{3000, 1}, {3001, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    f->health = c.health;
    f->heatGauge = f->heatRegenAccum = f->heatCooldown = 0;
    f->UpdateGaugeRules();
    EXPECT_EQ(f->heatGauge, c.heat);
    EXPECT_EQ(f->heatRegenAccum, c.heat ? 100 : 0);
  }
  // Ten frames at 1100 thousandths a frame: 11 heat.
  f->health = 3000;
  // The accumulator is cleared with the gauge, since a leftover would shift the frame on which the
  // extra point arrives.
  f->heatGauge = f->heatRegenAccum = 0;
  for (int i = 0; i < 10; ++i) f->UpdateGaugeRules();
  EXPECT_EQ(f->heatGauge, 11);
}

// The argument 1 restores a mark and 0 uses one. Each call changes the first mark that fits and
// does nothing if there is none.
TEST_F(FighterGaugesTest, BurstMarksAreUsedAndRestored) {
  Marks()[0] = Marks()[1] = 2;
  f->ChangeBurstStock(1);
  EXPECT_EQ(Marks()[0], 2) << "outside mode 5 a used mark stays used";
  GAME_GetGameWork().GameMode = kModeSingleBattle;
  f->ChangeBurstStock(1);
  EXPECT_EQ(Marks()[0], 1);
  EXPECT_EQ(Marks()[1], 2);
  f->ChangeBurstStock(0);
  EXPECT_EQ(Marks()[0], 2);
  f->ChangeBurstStock(0);
  EXPECT_EQ(Marks()[1], 2) << "nothing to use";
  // An absent mark can be restored as well: the first call turns 0 into 1, the second turns the
  // used second mark into 1, and the third mark lies outside the two in play and keeps its 0.
  Marks()[0] = 0, Marks()[1] = 2, Marks()[2] = 0;
  f->ChangeBurstStock(1);
  EXPECT_EQ(Marks()[0], 1);
  f->ChangeBurstStock(1);
  EXPECT_EQ(Marks()[1], 1) << "only the two marks in play count";
  EXPECT_EQ(Marks()[2], 0);
}

TEST_F(FighterGaugesTest, AbyssItemsOfTheFightersOwnPlayerAddMarksInPlay) {
  // The abyss state is global and isn't covered by the fixture, so this test keeps its own copy
  // and writes it back as its last step. It uses only EXPECT checks, which don't leave the test
  // early.
  const AbyssState saved = *GetAbyssState();
  FreshAbyssRun();
  GiveAbyssSkill(0, 23);  // four marks for player 0
  GiveAbyssSkill(1, 22);  // three for player 1
  EXPECT_EQ(f->GetBurstMarkCount(), 2) << "outside abyss mode";
  GAME_GetGameWork().GameMode = kModeAbyss;
  EXPECT_EQ(f->GetBurstMarkCount(), 4);
  EXPECT_EQ(o->GetBurstMarkCount(), 3);
  // Four marks are ready but only three are in play for this player, so the stock is 3: marks past
  // the count in play aren't counted.
  for (int32_t k = 0; k < 4; ++k) manager->burstMarks[1][k] = 1;
  EXPECT_EQ(o->CountBurstStock(), 3);
  TakeAbyssSkill(1, 22);
  EXPECT_EQ(o->GetBurstMarkCount(), 2);
  *GetAbyssState() = saved;
}

// Each condition is switched on alone and off again, so every false answer has one cause. The
// argument 1 also asks for a ready mark; with 0 only the fighter's state matters.
TEST_F(FighterGaugesTest, CanBurstChecksItsConditionsInOrder) {
  Marks()[0] = 1;
  EXPECT_TRUE(f->CanBurst(1));
  f->burstFlags = 0x8;
  EXPECT_FALSE(f->CanBurst(0));
  f->burstFlags = 0;
  f->stateFlags |= OBJ_CBase::kStateHitReaction;
  f->receivedAttack.words[24] = 1;
  EXPECT_FALSE(f->CanBurst(0)) << "the no-burst mark in stun";
  f->receivedAttack.words[24] = 0;
  // This stays set after the stun flag is cleared, and the next check must be true: the opponent's
  // super matters only during stun.
  o->attackData.words[AttackData::kKind] = 3;
  EXPECT_FALSE(f->CanBurst(0)) << "the opponent's super in stun";
  f->stateFlags &= ~OBJ_CBase::kStateHitReaction;
  EXPECT_TRUE(f->CanBurst(0));
  f->stateFlags |= 0x2000;
  EXPECT_FALSE(f->CanBurst(0)) << "held";
  f->stateFlags = 0;
  // With its mark used, the fighter fails the check that asks for stock and passes the one that
  // doesn't.
  Marks()[0] = 2;
  EXPECT_FALSE(f->CanBurst(1));
  EXPECT_TRUE(f->CanBurst(0));
}

TEST_F(FighterGaugesTest, BothNeutralHoldsOnlyInPracticeModesWithBothFightersIdle) {
  EXPECT_FALSE(f->BothNeutral()) << "arcade";
  GAME_GetGameWork().GameMode = kModeTraining;
  EXPECT_TRUE(f->BothNeutral());
  // The opponent alone is made busy, by its frames after stun and then by an attack kind, although
  // the question is put to f: both fighters are looked at.
  o->postStunFrames = 1;
  EXPECT_FALSE(f->BothNeutral());
  o->postStunFrames = 0;
  o->attackData.words[AttackData::kKind] = 1;
  EXPECT_FALSE(f->BothNeutral());
}

// Classes 0 to 9 have their own cap; 10 and -1 lie outside and get 12000, the same as class 4.
// ResetNegative fills level and target to the cap, and additions stop there.
TEST_F(FighterGaugesTest, TheNegativeCapFollowsTheClass) {
  struct Case {
    int32_t negativeClass, cap;
  } cases[] = {{0, 9600}, {4, 12000}, {9, 15500}, {10, 12000}, {-1, 12000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.negativeClass);
    f->negativeClass = c.negativeClass;
    f->ResetNegative();
    EXPECT_EQ(f->negativeState.negativeLevel, c.cap);
    EXPECT_EQ(f->negativeState.negativeTarget, c.cap);
    f->AddNegative(100000, 1, 0);
    EXPECT_EQ(f->negativeState.negativeTarget, c.cap);
  }
  // The last row left class -1, with its cap of 12000, in force. Each step truncates: 100000 / 220
  // = 454, and 454 x 120 / 100 = 544. The second call gives 42000 / 220 = 190 and then 228, and
  // its third argument also starts a hold of 30 frames.
  f->negativeState.negativeTarget = 0;
  f->AddNegative(1000, 1, 0);
  EXPECT_EQ(f->negativeState.negativeTarget, 544);  // 100000 / 220 x 120 / 100
  f->AddNegative(1000, 0, 1);
  EXPECT_EQ(f->negativeState.negativeTarget, 544 + 228);  // 60000 x 70 / 100 / 220 x 120 / 100
  EXPECT_EQ(f->negativeState.negativeHoldTimer, 30);
}

// Drives the negative measure frame by frame with made-up positions, so each test fixes the
// distance and movement itself.
class NegativeTest : public FighterGaugesTest {
 protected:
  void SetUp() override {
    FighterGaugesTest::SetUp();
    for (OBJ_CCharBase* x : {f, o}) x->ResetNegative();
    // 5000 is well inside the range from 0 to the cap, so the target can move either way without
    // being clamped.
    f->negativeState.negativeTarget = f->negativeState.negativeLevel = 5000;
  }
  // One frame of the measure: f moved from `from` to `to`, the opponent stands at `other`.
  void Step(int32_t from, int32_t to, int32_t other) {
    // The measure takes movement from the difference between the last and the current position.
    // Giving the opponent the same value for both keeps it still.
    f->negativeState.lastPosX = from;
    f->posX = to;
    o->negativeState.lastPosX = o->posX = other;
    f->UpdateNegative();
  }
};

TEST_F(NegativeTest, RetreatLowersTheTargetUnlessStandingStill) {
  f->commonActionIndex = 5;
  Step(0, -15000, 100000);  // 15000 away: -100, close +17, +2
  EXPECT_EQ(f->negativeState.negativeTarget, 5000 - 100 + 19);
  // The same movement while standing brings just the gain of 19 for distance and time: 4919 + 19 =
  // 4938.
  f->commonActionIndex = 0;  // standing: a push back costs nothing
  Step(0, -15000, 100000);
  EXPECT_EQ(f->negativeState.negativeTarget, 4919 + 19);
}

TEST_F(NegativeTest, RetreatCostsNothingFor40FramesAfterTheSidesChange) {
  f->commonActionIndex = 5;
  // The fighter passes the opponent at 0 within one step, which sets the 40-frame timer; that
  // frame counts off at once and 39 remain.
  Step(-1000, 1000, 0);  // crossed: the frame of the change still counts
  EXPECT_EQ(f->negativeState.crossTimer, 39);
  for (int i = 0; i < 39; ++i) {
    const int32_t before = f->negativeState.negativeTarget;
    // Step rewrites the last position, so the jump back to the left side isn't taken for another
    // crossing.
    Step(-100000, -115000, 0);
    EXPECT_GT(f->negativeState.negativeTarget, before) << i;
  }
  EXPECT_EQ(f->negativeState.crossTimer, 0);
  // With the timer at 0, the very movement that raised the target a frame ago lowers it.
  const int32_t before = f->negativeState.negativeTarget;
  Step(-100000, -115000, 0);
  EXPECT_LT(f->negativeState.negativeTarget, before);
}

TEST_F(NegativeTest, ALowLevelWarnsThenStartsThePenalty) {
  // Level and target are both put to 0 so that the meter fills at once, by 100 a frame.
  f->negativeState.negativeTarget = f->negativeState.negativeLevel = 0;
  // One frame short of 2500, where the warning and the white flash start.
  f->negativeState.negativeMeter = 2400;
  f->commonActionIndex = 5;
  Step(0, -300000, 100000);  // far and retreating: the level stays low
  EXPECT_EQ(f->negativeState.negativeMeter, 2500);
  EXPECT_EQ(f->negativeState.negativeWarnTimer, 119);
  EXPECT_EQ(f->flashWhite, 16);
  // One more frame brings the meter to 10000: the penalty starts with 240 frames and the meter
  // returns to 0.
  f->negativeState.negativeMeter = 9900;
  Step(0, -300000, 100000);
  EXPECT_EQ(f->negativeState.negativePenalty, 1);
  EXPECT_EQ(f->negativeState.negativeTimer, 240);
  EXPECT_EQ(f->negativeState.negativeMeter, 0);
}

TEST_F(NegativeTest, APenaltyRunningOutInStunEndsWhenTheStunEnds) {
  OBJ_CCharBase::NegativeState& n = f->negativeState;
  n.negativePenalty = 1, n.negativeTimer = 1;
  // A high level keeps the meter from filling, so no new penalty can start and hide the end of
  // this one.
  n.negativeTarget = n.negativeLevel = 8000;
  f->stateFlags |= OBJ_CBase::kStateHitReaction;
  // The timer reaches 0 in stun, but the penalty waits. The second step shows that it goes on
  // waiting with the timer already at 0, until a step without stun ends it.
  Step(0, 0, 100000);
  EXPECT_EQ(n.negativeTimer, 0);
  EXPECT_EQ(n.negativePenalty, 1);
  Step(0, 0, 100000);
  EXPECT_EQ(n.negativePenalty, 1);
  f->stateFlags &= ~OBJ_CBase::kStateHitReaction;
  Step(0, 0, 100000);
  EXPECT_EQ(n.negativePenalty, 0);
  // 3000 damage ends it early.
  n.negativePenalty = 1, n.negativeTimer = 200, n.negativeDamage = 3000;
  Step(0, 0, 100000);
  EXPECT_EQ(n.negativePenalty, 0);
}

// Setting 0 leaves the fighter's own penalty as it is, 1 answers yes without one, and 2 answers no
// despite one.
TEST_F(NegativeTest, TrainingForcesThePenaltyOnOrOff) {
  GAME_GetGameWork().GameMode = kModeTraining;
  struct Case {
    int32_t setting, penalty, expected;
  } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {2, 1, 0}};
  for (const Case& c : cases) {
    GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_Negative", c.setting);
    f->negativeState.negativePenalty = c.penalty;
    EXPECT_EQ(f->IsNegativePenalty(), c.expected) << c.setting;
  }
  // Status flag 0x100000 comes before the training setting: even a forced penalty reads as 0.
  f->statusFlags |= 0x100000;
  GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_Negative", 1);
  EXPECT_EQ(f->IsNegativePenalty(), 0);
}

}  // namespace
