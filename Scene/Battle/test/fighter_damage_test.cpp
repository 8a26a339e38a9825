// The fighter's damage: combo scaling and prorations, the knock-out rules, the combo's end
// and the reaction voices, on two fighters in a live object manager.
#include <gtest/gtest.h>

#include <string>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/object_fixture.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"

namespace {

// Holds an attacker a and a defender d, each the other's opponent and each with 10000 health, so
// damage and health can be compared without rounding.
class FighterDamageTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    // The parameter table is shared by the whole program, so it is put back to its defaults before
    // the fighters are initialised.
    GetGlobalParamTable().ResetDefaults();
    manager->sequence.phase = BATTLE_CSequence::kFight;
    a = Fighter(0);
    d = Fighter(1);
    // Health is set after MatchInit, here and inside the tests, so that the initialisation can't
    // replace the round figures.
    for (OBJ_CCharBase* f : {a, d}) {
      f->MatchInit(0);
      f->maxHealth = f->health = 10000;
    }
    // The two fighters refer to each other, so the links can be made only once both exist.
    AssignObjectRef(a->opponent, d);
    AssignObjectRef(d->opponent, a);
  }
  void TearDown() override {
    // Game mode, training setting and story record live in global objects that outlast the
    // fighters; left changed, they would alter the damage in later tests.
    GAME_GetGameWork().GameMode = 0;
    GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_Negative", 0);
    GAME_CAdvModeInfo::GetInstance()->battle.Reset();
    GAME_CAdvModeInfo::GetInstance()->battle.ClearReport();
    ObjectTest::TearDown();
  }
  // One damaging hit of `by` (a's object) on d; answers the health it cost.
  int32_t Hit(int32_t damage, OBJ_CBase* by = nullptr) {
    OBJ_CBase* attacker = by ? by : a;
    // The damage stays in the attacker's data after the call, as do flags and prorations a test
    // has set, so they carry over to the next hit.
    attacker->attackData.words[AttackData::kDamage] = damage;
    const int32_t before = d->health;
    // ReceiveAttack resolves the hit parameters, the forced proration among them, and TakeDamage
    // then takes the health. Nothing ends the combo between two calls, so consecutive hits belong
    // to one combo.
    d->ReceiveAttack(attacker);
    d->TakeDamage(attacker);
    return before - d->health;
  }
  OBJ_CCharBase* a = nullptr;
  OBJ_CCharBase* d = nullptr;
};

// The factors are applied and truncated one after the other: 101 x 1.5 = 151, then 151 x 1.5 =
// 226, where a single factor of 2.25 would give 227. A barrier of 1 already counts as not empty.
// Defence divides, so 50 % doubles 101 to 202, and a rate of 0 has to be read as 100.
TEST_F(FighterDamageTest, TheFirstHitScalesByBarrierPenaltyAndDefenceOnly) {
  struct Case {
    const char* name;
    int32_t barrier, penalty, defenceRate, expected;
  } cases[] = {
      {"plain", 10000, 0, 100, 101},
      {"empty barrier x 1.5", 0, 0, 100, 151},
      {"and the penalty: two truncations", 0, 1, 100, 226},
      {"penalty alone", 1, 1, 100, 151},
      {"defence 50 %", 10000, 0, 50, 202},
      {"defence 0 reads as 100", 10000, 0, 0, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting the match state anew makes each row a first hit, so no proration from the row
    // before enters the result.
    d->MatchInit(0);
    d->maxHealth = d->health = 10000;
    d->barrierGauge = c.barrier;
    d->negativeState.negativePenalty = c.penalty;
    d->defenceRate = c.defenceRate;
    EXPECT_EQ(Hit(101), c.expected);
    EXPECT_EQ(d->comboHitCount, 1);
    EXPECT_EQ(d->lastDamage, c.expected);
  }
}

TEST_F(FighterDamageTest, LaterHitsScaleByProrationTheConstantAndTheMinimum) {
  EXPECT_EQ(Hit(1000), 1000);
  const int32_t proration = d->comboProration;
  // Were the proration still 10000 after the first hit, the checks below would pass without any
  // scaling.
  ASSERT_LT(proration, 10000);
  const int32_t scaled = proration * 1000 / 10000;
  // Proration counts in ten-thousandths and the attacker's constant in hundredths, truncated in
  // that order; swapping the two can lose a different fraction.
  EXPECT_EQ(Hit(1000), scaled * a->constant18259 / 100);
  // Flag 0x40000 leaves the attacker's constant out; a minimum of 95 % lifts the result.
  a->attackData.words[AttackData::kFlags] |= 0x40000;
  const int32_t next = d->comboProration * 1000 / 10000;
  EXPECT_EQ(Hit(1000), next);
  // Word 97 is the minimum in percent of the unscaled damage: 95 % of 1000 is 950, more than the
  // prorated value, so it wins.
  a->attackData.words[97] = 95;
  EXPECT_EQ(Hit(1000), 950);
  EXPECT_EQ(d->comboHitCount, 4);
  EXPECT_EQ(d->comboCount, 4);
  EXPECT_EQ(d->comboFrames, 0);
  EXPECT_EQ(d->comboDamage, d->comboDamageShown);
}

// Word 95 is the same-move rate, here 50 %. The first hit only stores the move's name, a hit with
// that name from another object applies the rate, and a further hit from that same object doesn't
// apply it again.
TEST_F(FighterDamageTest, SameMoveProrationAppliesOncePerObjectFromTheSecondHit) {
  OBJ_CBase* shots[3] = {Spawn(a, 0, "Shot"), Spawn(a, 0, "Shot"), Spawn(a, 0, "Other")};
  const char* actions[3] = {"Shot", "Shot", "Other"};
  for (int i = 0; i < 3; ++i) {
    shots[i]->attackData.words[95] = 50;
    shots[i]->actionName = KS_Name32(actions[i]);
  }
  d->ReceiveAttack(shots[0]);
  // Read before the first real hit, because the expected values are built from it. This extra
  // ReceiveAttack takes no health and leaves the proration alone.
  const int32_t f = d->resolvedHitParams.Word(19);  // the per-hit proration
  Hit(100, shots[0]);
  int32_t p = 10000 * f / 100;
  EXPECT_EQ(d->comboProration, p) << "the first hit of the move is only stored";
  Hit(100, shots[1]);
  // Same-move rate first, per-hit rate second, each with its own truncation; the expected value
  // has to follow that order.
  p = (50 * p / 100) * f / 100;
  EXPECT_EQ(d->comboProration, p) << "the same move from a new object";
  Hit(100, shots[1]);
  p = p * f / 100;
  EXPECT_EQ(d->comboProration, p) << "once per object";
  Hit(100, shots[2]);
  p = p * f / 100;
  EXPECT_EQ(d->comboProration, p) << "another move";
  // Names are kept once each, in the order in which the moves first hit.
  EXPECT_EQ(d->comboMoveNames[0], KS_Name32("Shot"));
  EXPECT_EQ(d->comboMoveNames[1], KS_Name32("Other"));
}

TEST_F(FighterDamageTest, AnEleventhMoveGetsNoEntryAndNoSameMoveProration) {
  // Fills the ten name entries, so the next new move finds no room.
  for (int i = 0; i < 10; ++i) d->comboMoveNames[i] = KS_Name32(("Move" + std::to_string(i)).c_str());
  OBJ_CBase* eleventh = Spawn(a, 0, "Eleventh");
  eleventh->actionName = KS_Name32("Eleventh");
  // A 10 % rate would cut the proration to a tenth, far from the expected value, if it were
  // applied after all.
  eleventh->attackData.words[95] = 10;
  d->comboProration = 10000;
  d->comboHitCount = 1;  // not the first hit: the initial proration stays out
  d->comboStartRate = 50;
  const int32_t forced = [&] {
    d->ReceiveAttack(eleventh);
    return d->resolvedHitParams.Word(19);
  }();
  Hit(100, eleventh);
  for (const VX_String32& name : d->comboMoveNames) EXPECT_FALSE(name == KS_Name32("Eleventh"));
  EXPECT_EQ(d->comboProration, 10000 * forced / 100);
}

// Flag 0x1000 in the attack lets its forced proration count once. Rule 0 keeps that mark on each
// object, so both shots halve 10000 to 5000. Rule 1 keeps it on the owner as status flag 0x2000,
// so the second shot leaves 10000.
TEST_F(FighterDamageTest, OnceOnlyForcedProrationIsMarkedPerObjectOrUnder717PerOwner) {
  // The system settings are global and only this word changes, so the old value is put back at the
  // end.
  const int32_t saved = GAME_GetCurrentSystemSettings()->EtcKSVR2Function;
  for (int32_t rule : {0, 1}) {
    SCOPED_TRACE(rule);
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = rule;
    // The mark may still be set on the owner, so it is cleared for both rules to start alike.
    a->statusFlags &= ~0x2000u;
    OBJ_CBase* shots[2] = {Spawn(a, 0, "ShotA"), Spawn(a, 0, "ShotB")};
    int32_t prorations[2] = {};
    for (int i = 0; i < 2; ++i) {
      shots[i]->attackData.words[AttackData::kFlags] |= 0x1000;
      shots[i]->normalHitParams.Word(19) = 50;
      // The combo is set back before each shot, which keeps the first shot's halving out of the
      // second result.
      d->comboProration = 10000;
      d->comboHitCount = 1;
      d->comboStartRate = 50;
      Hit(100, shots[i]);
      prorations[i] = d->comboProration;
    }
    EXPECT_EQ(prorations[0], 5000);
    EXPECT_EQ(prorations[1], rule ? 10000 : 5000);
    EXPECT_EQ((a->statusFlags & 0x2000) != 0, rule != 0);
  }
  GAME_GetCurrentSystemSettings()->EtcKSVR2Function = saved;
}

// Kind 0 lets the damage kill, 1 and 2 leave 1 health, and 3 kills whatever the damage is: 1
// damage takes 8000 health to 0 and marks the attacker. The last row shows that kinds 1 and 2
// don't lift health in general: 100 - 50 stays 50.
TEST_F(FighterDamageTest, KillKindsDecideTheKnockOut) {
  struct Case {
    int32_t kind, damage, health, expected;
  } cases[] = {{0, 500, 100, 0}, {1, 500, 100, 1}, {2, 500, 100, 1}, {3, 1, 8000, 0}, {1, 50, 100, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    d->MatchInit(0);
    d->maxHealth = 10000;
    d->health = c.health;
    a->charStateFlags = 0;
    a->attackData.words[65] = c.kind;
    Hit(c.damage);
    EXPECT_EQ(d->health, c.expected);
    EXPECT_EQ((a->charStateFlags & 0x80000) != 0, c.kind == 3);
  }
  // cannotDie keeps 1 health too.
  d->MatchInit(0);
  d->maxHealth = 10000, d->health = 100;
  d->cannotDie = 1;
  // Back to the kind that may kill, so the 1 health left comes from cannotDie alone.
  a->attackData.words[65] = 0;
  Hit(500);
  EXPECT_EQ(d->health, 1);
}

TEST_F(FighterDamageTest, AKnockOutIsRecordedOnceWithItsFinishKind) {
  a->actionName = KS_Name32("Finisher");
  // The attack's kind goes into the manager as finishMoveKind and also picks the story record's
  // field: kind 3 sets finishKind3.
  a->attackData.words[AttackData::kKind] = 3;
  d->health = 100;
  Hit(500);
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  EXPECT_EQ(story->battle.finishAction, KS_Name32("Finisher"));
  EXPECT_EQ(story->battle.finishKind3, 1u);
  EXPECT_EQ(manager->finishKind, 2);
  EXPECT_EQ(manager->finishMoveKind, 3);
  EXPECT_TRUE(manager->flags & 0x8);
  // Already at 0: no second record.
  a->actionName = KS_Name32("Later");
  a->attackData.words[AttackData::kKind] = 4;
  Hit(500);
  EXPECT_EQ(story->battle.finishAction, KS_Name32("Finisher"));
  EXPECT_EQ(story->battle.finishKind4, 0u);
  EXPECT_EQ(manager->finishMoveKind, 3);
}

// 90000 x 1000 % would be 900000, which the upper limit cuts to 100000; the negative rate then
// gives a value below 0, which becomes 0.
TEST_F(FighterDamageTest, ProrationStaysWithin0And100000) {
  a->attackData.words[96] = 1000;  // one-time 1000 %
  d->comboProration = 90000;
  d->comboHitCount = 1;
  Hit(10);
  EXPECT_EQ(d->comboProration, 100000);
  // Bit 0x1000 on the defender marks the one-time proration as spent; without clearing it the
  // second rate would be ignored.
  d->statusFlags &= ~0x1000u;
  a->attackData.words[96] = -50;
  Hit(10);
  EXPECT_EQ(d->comboProration, 0);
}

TEST_F(FighterDamageTest, ProrationIsClampedOnlyAfterTheLastStep) {
  // The forced proration (200 %) takes 90,000 out of range, the one-time one (50 %) brings
  // it back: 90,000, not the 50,000 a clamp in between would leave.
  a->normalHitParams.Word(19) = 200;
  a->attackData.words[96] = 50;
  d->comboProration = 90000;
  d->comboHitCount = 1;
  Hit(10);
  EXPECT_EQ(d->comboProration, 90000);
  // Below 0 on the way: a negative forced rate, then a negative one-time rate.
  d->statusFlags &= ~0x1000u;
  a->normalHitParams.Word(19) = -100;
  a->attackData.words[96] = -100;
  // 30000 x -100 % is -30000, and a second -100 % returns it to 30000. A clamp at 0 between the
  // two steps would leave 0.
  d->comboProration = 30000;
  Hit(10);
  EXPECT_EQ(d->comboProration, 30000);
}

// A gap stores the number of the hit that followed it: the second hit gives comboGapA 2. At the
// next gap that 2 moves to comboGapB and the third hit's 3 takes its place. The flags that report
// a gap are used up by the hit.
TEST_F(FighterDamageTest, GapsShiftAndBreakTheCombo) {
  Hit(10);
  d->comboFlagB = 1;
  Hit(10);
  EXPECT_EQ(d->comboBroken, 1u);
  EXPECT_EQ(d->comboGapA, 2);
  d->comboFlagA = 1;
  Hit(10);
  EXPECT_EQ(d->comboGapA, 3);
  EXPECT_EQ(d->comboGapB, 2);
  EXPECT_EQ(d->comboFlagA, 0u);
  EXPECT_EQ(d->comboFlagB, 0u);
}

// Hit count and damage must both reach a step: 7 hits with 3000 damage give voice 65, but 2999
// falls back to 64. Four hits give none, however high the damage.
TEST_F(FighterDamageTest, SevenHitsAnd3000DamageGiveVoice65AfterTheWait) {
  struct Case {
    int32_t count, damage, voice;
  } cases[] = {{4, 9999, -1}, {5, 2000, 64}, {7, 3000, 65}, {7, 2999, 64}, {10, 5000, 66}};
  // Every common voice is named by its entry, so channel 0 tells which one spoke last.
  auto name = [](int32_t entry) {
    OBJ_String16 n;
    // The temporary string lives until the end of this statement, so the pointer is still valid
    // while Assign runs.
    n.Assign(entry < 0 ? "" : ("v" + std::to_string(entry)).c_str());
    return n;
  };
  for (OBJ_CCharBase* f : {a, d})
    for (int32_t e = 0; e < OBJ_CCharBase::kCommonVoices; ++e) f->SetCommonVoice(e, name(e), 0, -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    a->voiceChannels[0] = OBJ_CCharBase::VoiceChannel();
    d->comboHitCount = 1;
    d->comboCount = c.count;
    d->comboDamage = c.damage;
    d->SetComboReaction(11);
    EXPECT_EQ(d->voiceChannels[0].voiceName, name(11));
    // The attacker's reply is put off: the timer starts at 190 and the voice waits until it is
    // down to 150, hence the 40 frames below. Speaking sets the timer to 0, so the reply comes
    // once.
    EXPECT_EQ(a->comboReactionTimer, 190);
    a->PlayComboReaction();
    EXPECT_EQ(a->voiceChannels[0].voiceName, name(-1)) << "waits while the window is above 150";
    for (int frame = 0; frame < 40; ++frame) a->UpdateFrameState();
    EXPECT_EQ(a->voiceChannels[0].voiceName, name(c.voice));
    EXPECT_EQ(a->comboReactionTimer, 0);
  }
}

TEST_F(FighterDamageTest, LeavingStunByAnActionChangeEndsTheComboOnce) {
  Hit(100);
  // Puts the defender in stun by its flag alone; the action change below has to see that flag
  // before it clears it.
  d->stateFlags |= OBJ_CBase::kStateHitReaction;
  d->guardPrimerCount = 3;
  d->guardPrimer = 0;
  ASSERT_EQ(d->comboFrames, 0);
  d->ActionBegin(script_name::CmnActStand);
  EXPECT_EQ(d->comboFrames, 1);
  EXPECT_EQ(d->comboHitCount, 0);
  EXPECT_EQ(d->comboProration, 10000);
  // Leaving stun refills the guard primer to the full value for a count of 3, which is 30000.
  EXPECT_EQ(d->guardPrimer, 30000);
  EXPECT_FALSE(d->stateFlags & OBJ_CBase::kStateHitReaction);
  // Out of stun, the next action change leaves the record alone.
  d->comboFrames = 0;
  d->ActionBegin(script_name::CmnActStand);
  EXPECT_EQ(d->comboFrames, 0);
}

// The penalty raises 100 damage to 150, and the raised amount is what gets counted. In training,
// setting 2 forces the penalty off, so the second hit adds nothing; setting 1 forces it on even
// though the fighter's own penalty is 0.
TEST_F(FighterDamageTest, DamageDuringThePenaltyIsCountedByTheTrainingSetting) {
  d->negativeState.negativePenalty = 1;
  Hit(100);
  EXPECT_EQ(d->negativeState.negativeDamage, 150);
  GAME_GetGameWork().GameMode = kModeTraining;
  GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_Negative", 2);
  Hit(100);
  EXPECT_EQ(d->negativeState.negativeDamage, 150);
  d->negativeState.negativePenalty = 0;
  GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_Negative", 1);
  d->negativeState.negativeDamage = 0;
  // Makes the next hit a first hit again, so the 150 isn't reduced by the combo so far.
  d->comboHitCount = 0;
  d->comboStartRate = 100;
  EXPECT_EQ(Hit(100), 150);
  EXPECT_EQ(d->negativeState.negativeDamage, 150);
}

}  // namespace
