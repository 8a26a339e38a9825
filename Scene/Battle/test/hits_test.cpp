// The attack data's resolution, receiving an attack, hit classification, the hit routine
// and the attack pass, on objects placed by hand in a live object manager.
#include <algorithm>
#include <gtest/gtest.h>

#include <iterator>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/abyss_run.h"
#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/random.h"
#include "game/framework/game_env.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"
#include "tools/kit/jonbin.h"

namespace {

// The sentinel an attack word holds until something sets it. The tests read it back to prove that
// nothing was copied to a defender, and write it to armorDamageLimit to take a limit away again.
constexpr int32_t kUnset = AttackData::kUnset;

// Seeds generator 1 so that the next chance roll (a draw modulo 1000 below 100) wins or not.
void SeedChanceRoll(bool win) {
  // The search ends quickly because about one seed in ten wins. It only steers a roll that is the
  // first draw from generator 1 after this call; an earlier draw by the code under test would use
  // up the prepared value.
  for (uint32_t seed = 1;; ++seed) {
    VX_Random::GetTable()[1].Seed(seed);
    // The probe is a copy, so its draw leaves the seeded generator itself at its first number.
    VX_MTRandom probe = VX_Random::GetTable()[1];
    if ((probe.Next31() % 1000 < 100) == win) return;
  }
}

// Sets byte n of word w.
void SetByte(AttackData& a, int w, int n, int v) {
  // The work is done unsigned so that shifting a value into byte 3 cannot overflow a signed
  // integer.
  uint32_t word = static_cast<uint32_t>(a.words[w]);
  // Byte 0 is the lowest. Setting byte 2 of a zero word to 1 gives 0x00010000, and the other three
  // bytes keep what they held. Masking v keeps a negative or large value from spilling into its
  // neighbours.
  word = (word & ~(0xFFu << (8 * n))) | (static_cast<uint32_t>(v & 0xFF) << (8 * n));
  a.words[w] = static_cast<int32_t>(word);
}

// Packs boxes into a jonbin image, one outer list for each box kind. By the way the tests use it,
// list 0 holds the boxes that can be hit and list 1 the attack boxes. An empty list still gets its
// entry, so {{}, {strike}} keeps the strike at index 1.
kit::Bytes Cell(const std::vector<std::vector<kit::JonRect>>& kinds) {
  kit::JonFile file;
  for (const auto& kind : kinds) {
    file.boxes.emplace_back();
    for (const kit::JonRect& r : kind) file.boxes.back().push_back(kit::JonBox{0, r});
  }
  return kit::WriteJonbin(file);
}

// Places two fighters and enters the hit code at different depths: ResolveHitWord for a single
// value, ReceiveAttack for the defender's resolved copy, ClassifyHit for the outcome alone,
// ProcessHit for a whole contact, and the manager's passes for contacts found through boxes. Game
// mode, player records, training, mission and abyss state are global, so a test that changes them
// relies on SetUp and TearDown, or on its own last lines, to keep the change from the next test.
class HitTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    GetGlobalParamTable().ResetDefaults();
    // The setting is global, so its value is kept for TearDown. The tests start from 0 because 1
    // selects another air-stun table, which would turn the expected 10 at level 0 into 12.
    savedRuleSet = GAME_GetCurrentSystemSettings()->EtcKSVR2Function;
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = 0;
    manager->sequence.phase = BATTLE_CSequence::kFight;  // health moves only in the fight
    // A plain battle of two computer sides, whatever a test before left in the game work.
    GAME_GetGameWork().GameMode = 0;
    GAME_GetGameWork().PlayerRecord[0].State = GAME_GetGameWork().PlayerRecord[1].State = 0;
    a = Fighter(0);
    d = Fighter(1);
    for (OBJ_CCharBase* f : {a, d}) {
      // MatchInit comes before the health is written, so the round figure of 10000 stands whatever
      // the initialisation chose, and the expected health can be read as 10000 minus the damage.
      f->MatchInit(0);  // the round-start gauges and combo record
      f->maxHealth = f->health = 10000;
    }
    // The attacker stands to the left of the defender, which is what makes hitFromLeft come out as
    // 1 when no flag inverts it.
    a->posX = -50000;
    d->posX = 50000;
  }
  void TearDown() override {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = savedRuleSet;
    GAME_GetGameWork().GameMode = 0;
    *GAME_CTrainingModeInfo::GetInstance() = GAME_CTrainingModeInfo();
    GAME_CMissionModeInfo::GetInstance()->flags = 0;
    GAME_CMissionModeInfo::GetInstance()->justDefence = 0;
    FreshAbyssRun();
    // Only these two named settings are cleared here. Tests that use TRI_ThrowReject or
    // TRI_GuardSwitch set them back to 0 themselves, and a test using a further name must do the
    // same or extend this list.
    for (const char* key : {"TRI_CounterHit", "TRI_GuardCrush"}) GAME_CTrainingModeInfo::GetInstance()->SetSettingByName(key, 0);
    ObjectTest::TearDown();
  }
  // The fighter of side 0, which attacks in nearly every test; the one of side 1 below defends.
  // SetUp fetches both anew for each test.
  OBJ_CCharBase* a = nullptr;
  OBJ_CCharBase* d = nullptr;
  int32_t savedRuleSet = 0;
};

TEST_F(HitTest, AResetRecordResolvesFromTheLevelTables) {
  a->attackData.words[AttackData::kLevel] = 3;
  // A percentage on the level table's damage for a fighter. The spawned object further down is of
  // kind 19 and gets the full 700 from the same table.
  a->constant18260 = 50;
  // ReceiveAttack leaves the attack on the defender with its unset words already resolved, so the
  // attacker's level must be set before the call.
  d->ReceiveAttack(a);
  const int32_t* w = d->receivedAttack.words;
  // These are attack words, numbered apart from the HitParams words used in later tests. Here 2 is
  // the damage, 7 the hit stop, 14 the chip rate and 23 the heat rate; HitParams has its own 7 and
  // 14 with other values.
  EXPECT_EQ(w[2], 350);  // 700 x 50 %
  EXPECT_EQ(w[7], 13);
  EXPECT_EQ(w[11], 16);
  EXPECT_EQ(w[13], 22);
  EXPECT_EQ(w[6], 3);
  EXPECT_EQ(w[4], 0);
  EXPECT_EQ(w[14], 0);
  EXPECT_EQ(w[23], 100);
  // An attacker of kind 19 or more takes the table as it is.
  OBJ_CBase* shot = Spawn(a);
  shot->kind = 19;
  shot->attackData.words[AttackData::kLevel] = 3;
  EXPECT_EQ(OBJ_CBase::GetLevelDefault(shot->attackData, shot), 700);
  // A damage that is set wins over the table, so the level 3 still in the record no longer
  // matters.
  shot->attackData.words[AttackData::kDamage] = 5;
  EXPECT_EQ(OBJ_CBase::GetLevelDefault(shot->attackData, shot), 5);
}

TEST_F(HitTest, AttackKindsChooseChipHeatAndWord55) {
  struct {
    int32_t kind, chip, heat, word55;
  } cases[] = {{0, 0, 100, 0}, {1, 0, 100, 0}, {2, 5, 100, 0}, {3, 5, 0, 200}, {4, 5, 0, 0}};
  for (const auto& c : cases) {
    // Reset makes every word unset again, so each expected value comes from the kind alone and not
    // from the case before.
    a->attackData.Reset();
    a->attackData.words[AttackData::kKind] = c.kind;
    d->ReceiveAttack(a);
    EXPECT_EQ(d->receivedAttack.words[14], c.chip) << c.kind;
    EXPECT_EQ(d->receivedAttack.words[23], c.heat) << c.kind;
    EXPECT_EQ(d->receivedAttack.words[55], c.word55) << c.kind;
  }
}

TEST_F(HitTest, EveryHitWordHasItsLevelDefaultItsCounterRuleAndItsFixedValue) {
  // Words 2 to 24: the default of an unset word at levels 0 and 3, the counter hit's value
  // from it when the counter record's word is unset, and the fixed defaults.
  struct Row {
    int word;
    // The counter columns apply when the counter record is unset too; the last column is what
    // SetFixedDefaults writes without looking at a level.
    int32_t level0, level3, counter0, counter3, fixed;
  };
  // The counter columns show integer rules with the fraction cut off. Word 2 takes 120 %: 5400
  // becomes 6480. Word 7 takes half again: 37 becomes 55, not 55.5. Word 8 doubles. Word 9 takes
  // 120 % plus 2: 17 gives 20 + 2 = 22. Word 10 takes 160 % plus 4: 17 gives 27 + 4 = 31. The
  // remaining words pass through unchanged.
  const Row rows[] = {
      {2, 5000, 5400, 6000, 6480, 100},   {3, 20000, 23000, 20000, 23000, 100}, {4, 1600, 1600, 1600, 1600, 100},
      {5, 30, 30, 30, 30, 30},            {6, 90, 90, 90, 90, 30},              {7, 30, 37, 45, 55, 100},
      {8, 20, 27, 40, 54, 100},           {9, 10, 17, 14, 22, 100},             {10, 10, 17, 20, 31, 100},
      {11, 0, 0, 0, 0, 0},                {12, 0, 0, 0, 0, 0},                  {13, 0, 0, 0, 0, 0},
      {14, 8000, 19800, 8000, 19800, 100}, {15, 3000, 200, 3000, 200, 100},     {16, 0, 0, 0, 0, 0},
      {17, 0, 0, 0, 0, 0},                {18, 100, 100, 100, 100, 80},         {19, 65, 75, 65, 75, 80},
      {20, 0, 0, 0, 0, 0},                {21, 0, 0, 0, 0, 9},                  {22, 1, 1, 1, 1, 9},
      {23, 0, 0, 0, 0, 0},                {24, -1, -1, -1, -1, -1},
  };
  // Words 2 to 24 make 23 rows. The check stops the test when a word is added to HitParams without
  // a row here.
  ASSERT_EQ(std::size(rows), size_t(HitParams::kLastWord - HitParams::kFirstWord + 1));
  // Word 19 is the one row whose default comes from the fighter and not from a table. The array is
  // indexed by attack level, so these two entries supply the 65 and 75 of that row.
  a->forcedProrationDefaults[0] = 65;
  a->forcedProrationDefaults[3] = 75;
  // Freshly built records hold only unset words, which forces each lookup down to the level
  // default.
  const HitParams normal, counter;
  AttackData level0, level3;
  level3.words[AttackData::kLevel] = 3;
  HitParams fixed;
  fixed.SetFixedDefaults();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.word);
    EXPECT_EQ(OBJ_CBase::ResolveHitWord(r.word, normal, false, level0, counter, a), r.level0);
    EXPECT_EQ(OBJ_CBase::ResolveHitWord(r.word, normal, false, level3, counter, a), r.level3);
    EXPECT_EQ(OBJ_CBase::ResolveHitWord(r.word, normal, true, level0, counter, a), r.counter0);
    EXPECT_EQ(OBJ_CBase::ResolveHitWord(r.word, normal, true, level3, counter, a), r.counter3);
    EXPECT_EQ(fixed.Word(r.word), r.fixed);
  }
  EXPECT_EQ(fixed.header[0], 1);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(fixed.header[i], 0) << i;
}

TEST_F(HitTest, CounterHitsUseTheCounterRecordElseTheCounterRule) {
  const HitParams normal, counter;
  AttackData data;
  // Level 0: ground stun 10 x 120 / 100 + 2, air stun 10 x 160 / 100 + 4.
  EXPECT_EQ(OBJ_CBase::ResolveHitWord(9, normal, true, data, counter, a), 14);
  EXPECT_EQ(OBJ_CBase::ResolveHitWord(10, normal, true, data, counter, a), 20);
  EXPECT_EQ(OBJ_CBase::ResolveHitWord(9, normal, false, data, counter, a), 10);
  // The rule-set flag takes the second air-stun table: 12 at level 0.
  GAME_GetCurrentSystemSettings()->EtcKSVR2Function = 1;
  EXPECT_EQ(OBJ_CBase::ResolveHitWord(10, normal, false, data, counter, a), 12);
  GAME_GetCurrentSystemSettings()->EtcKSVR2Function = 0;
  HitParams setNormal, setCounter;
  setNormal.Word(9) = 40;
  EXPECT_EQ(OBJ_CBase::ResolveHitWord(9, setNormal, false, data, counter, a), 40);
  // The counter rule works on a value that was set just as on a default: 40 x 120 / 100 + 2 = 50.
  EXPECT_EQ(OBJ_CBase::ResolveHitWord(9, setNormal, true, data, counter, a), 50);
  // A value in the counter record is final. The 7 is returned as it is, although it is below the
  // normal 40 and no percentage is applied to it.
  setCounter.Word(9) = 7;
  EXPECT_EQ(OBJ_CBase::ResolveHitWord(9, setNormal, true, data, setCounter, a), 7);
  // Proration per hit: the fighter's constant by level, 80 for objects of kind 19 or more.
  a->forcedProrationDefaults[0] = 65;
  EXPECT_EQ(OBJ_CBase::ResolveHitWord(19, normal, false, data, counter, a), 65);
  HitParams fixed;
  fixed.SetFixedDefaults();
  EXPECT_EQ(fixed.header[0], 1);
  EXPECT_EQ(fixed.Word(5), 30);
  EXPECT_EQ(fixed.Word(22), 9);
  EXPECT_EQ(fixed.Word(24), -1);
}

TEST_F(HitTest, DebugHitStopReplacesEveryAttacksHitStop) {
  a->attackData.words[7] = 30;
  d->ReceiveAttack(a);
  EXPECT_EQ(d->receivedAttack.words[7], 30);
  // The override beats even a hit stop the attack sets itself, here 30. The parameter table is
  // global; SetUp's ResetDefaults keeps the 5 out of the next test of this fixture.
  GetGlobalParamTable().params[62].value = 5;
  d->ReceiveAttack(a);
  EXPECT_EQ(d->receivedAttack.words[7], 5);
}

TEST_F(HitTest, HitSideAndStunDecay) {
  // The attacker left of the defender drives it toward +x; flag 0x20000 inverts.
  d->ReceiveAttack(a);
  EXPECT_EQ(d->hitFromLeft, 1);
  a->attackData.words[AttackData::kFlags] |= 0x20000;
  d->ReceiveAttack(a);
  EXPECT_EQ(d->hitFromLeft, 0);
  // Exactly above: the attacker's facing decides (facing 0 faces +x: 1).
  a->attackData.Reset();
  // With equal x positions there is no left or right to compare, so this is the case that reaches
  // the facing rule.
  a->posX = d->posX;
  a->facing = 0;
  d->ReceiveAttack(a);
  EXPECT_EQ(d->hitFromLeft, 1);

  // Proration 37 % leaves stuns alone, 36.99 % takes 2 off air stun only.
  d->comboProration = 3700;
  d->ReceiveAttack(a);
  EXPECT_EQ(d->resolvedHitParams.Word(10), 10);
  EXPECT_EQ(d->resolvedHitParams.Word(9), 10);
  d->comboProration = 3699;
  d->ReceiveAttack(a);
  EXPECT_EQ(d->resolvedHitParams.Word(10), 8);
  EXPECT_EQ(d->resolvedHitParams.Word(9), 10);
  // At 1 % the decay reaches ground stun as well. Both stuns stop at 1, so a stun that was there
  // does not vanish, while a word that was 0 stays 0.
  d->comboProration = 100;
  d->ReceiveAttack(a);
  EXPECT_EQ(d->resolvedHitParams.Word(10), 1);
  EXPECT_EQ(d->resolvedHitParams.Word(9), 1);
  EXPECT_EQ(d->resolvedHitParams.Word(20), 0);  // 0 is left alone
  // A non-fighter gets the copy and no decay.
  OBJ_CBase* target = Spawn(d, 1);
  // The fighter d still has its proration of 100 here, yet the object spawned from it keeps the
  // full 10.
  target->ReceiveAttack(a);
  EXPECT_EQ(target->resolvedHitParams.Word(10), 10);
}

// One guard against one attack height. The loop turns guardState into state flags, justGuard into
// the age of the guard, and the three height numbers into single bytes of attack words 20 and 21.
struct ClassifyCase {
  const char* name;
  int guardState;  // 0 none, 2 standing, 3 crouching
  bool justGuard;
  int low, overhead, overheadCrush;
  int32_t expected;
};

TEST_F(HitTest, ClassifyHitOverGuardsAndHeights) {
  const ClassifyCase cases[] = {
      {"unguarded", 0, false, 0, 0, 0, OBJ_CBase::kOutcomeHit},
      {"standing guard, mid", 2, false, 0, 0, 0, OBJ_CBase::kOutcomeGuard},
      {"standing guard, low 1", 2, false, 1, 0, 0, OBJ_CBase::kOutcomeHit},
      {"just standing guard, low 1", 2, true, 1, 0, 0, OBJ_CBase::kOutcomeGuard},
      {"crouching guard, overhead 1", 3, false, 0, 1, 0, OBJ_CBase::kOutcomeHit},
      {"crouching guard, overhead crush 1", 3, false, 0, 0, 1, OBJ_CBase::kOutcomeCrush},
      {"crouching guard, low 1", 3, false, 1, 0, 0, OBJ_CBase::kOutcomeGuard},
  };
  for (const ClassifyCase& c : cases) {
    a->attackData.Reset();
    SetByte(a->attackData, 20, 2, c.low);
    SetByte(a->attackData, 20, 3, c.overhead);
    SetByte(a->attackData, 21, 2, c.overheadCrush);
    // 0x800000 marks a guard and 0x40000 makes it a crouching one. The whole word is assigned, so
    // no flag from the previous case survives.
    d->stateFlags = c.guardState ? 0x800000u | (c.guardState == 3 ? 0x40000u : 0) : 0;
    // An age of 0 frames makes the guard a just guard; 9999 is far too old for one.
    d->framesSinceGuard = c.justGuard ? 0 : 9999;
    uint32_t flags = 0;
    int32_t value = 0;
    EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), c.expected) << c.name;
    // The guarded flag reports that the defender was guarding, not that the guard held. It is also
    // set when a low beats a standing guard and the outcome is a plain hit.
    EXPECT_EQ((flags & OBJ_CBase::kContactGuarded) != 0, c.guardState != 0) << c.name;
  }
}

TEST_F(HitTest, ClassifyHitAtPointsArmourCatchAndThrowLinks) {
  uint32_t flags = 0;
  int32_t value = 0;
  // An invulnerable point (strikes, mid attacks covered): a whiff that sounds once.
  d->invulFrames = 5;
  // The point needs both the remaining frames and flags that cover the attack. Taking 0x400 or 0x8
  // out, as done below, lets the same attack bypass it.
  d->defenseFlags = 0x80 | 0x400 | 0x8 | 0x10;
  EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), OBJ_CBase::kOutcomeWhiff);
  EXPECT_EQ(flags, OBJ_CBase::kContactWhiffSound);
  flags = 0;
  // With this state bit the contact is still a whiff but the sound flag is held back. The flags
  // were cleared just before, so a bit left from the first call cannot be mistaken for a new one.
  d->stateFlags |= 0x10;
  EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), OBJ_CBase::kOutcomeWhiff);
  EXPECT_EQ(flags, 0u);
  // Without bit 0x400 the default mid attack is bypassed (rule 5); with it but without 0x8,
  // by kind A (rule 6).
  d->defenseFlags = 0x80 | 0x10;
  EXPECT_EQ(OBJ_CBase::IsPointBypassed(d, a), 1u);
  d->defenseFlags = 0x80 | 0x400 | 0x10;
  EXPECT_EQ(OBJ_CBase::IsPointBypassed(d, a), 1u);
  // A projectile against bit 0x40000 is never bypassed.
  SetByte(a->attackData, 20, 0, 1);
  d->defenseFlags = 0x40000;
  EXPECT_EQ(OBJ_CBase::IsPointBypassed(d, a), 0u);
  a->attackData.Reset();

  // An armour point: armoured; 0 with attack flag 0x200.
  d->stateFlags = 0;
  d->defenseFlags = 0x80 | 0x400 | 0x8 | 0x10;
  // The same frames and flags as for the whiff, but mode 1 turns the point from invulnerable into
  // armour.
  d->defenseMode = 1;
  flags = 0;
  EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), OBJ_CBase::kOutcomeArmour);
  EXPECT_EQ(flags, OBJ_CBase::kContactGuarded);
  a->attackData.words[AttackData::kFlags] |= 0x200;
  EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), OBJ_CBase::kOutcomeNone);
  a->attackData.Reset();
  // Durability below the damage: the point is skipped and the durability comes back.
  d->armorDamageLimit = 100;
  flags = 0;
  EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), OBJ_CBase::kOutcomeHit);
  EXPECT_EQ(flags, OBJ_CBase::kContactDurability);
  EXPECT_EQ(value, 100);
  // The limit is removed so that the next outcome depends on the point mode alone.
  d->armorDamageLimit = kUnset;
  // A point mode other than 0 and 1: a plain hit.
  d->defenseMode = 7;
  EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), OBJ_CBase::kOutcomeHit);
  // With the frames gone, the charge set below is the only thing that can make the point act.
  d->invulFrames = 0;
  d->defenseFlags = 0;

  // Charges cover every kind and are used one per contact.
  d->defenseMode = 0;
  // A charge gives armour even in mode 0, where remaining frames gave a whiff. Classifying alone
  // spends it: the second call finds 0 charges and lands, although the flags are unchanged.
  d->pointCharges = 1;
  d->defenseFlags = 0x400 | 0x8 | 0x10;
  EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), OBJ_CBase::kOutcomeArmour);
  EXPECT_EQ(d->pointCharges, 0);
  EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), OBJ_CBase::kOutcomeHit);

  // A thrown defender touched by a third object: nothing.
  OBJ_CBase* third = Spawn(a);
  d->stateFlags = OBJ_CBase::kStateHeldByLink;
  // The reference goes through AssignObjectRef and is given back with ReleaseObjectRef, not
  // written as a bare pointer. While the link holds, only the partner it names can hit the
  // defender.
  AssignObjectRef(d->lockPartner, a);
  EXPECT_EQ(third->ClassifyHit(d, 0, &flags, &value), OBJ_CBase::kOutcomeNone);
  EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), OBJ_CBase::kOutcomeHit);
  ReleaseObjectRef(d->lockPartner);
  d->stateFlags = 0;
  // The catch flag: a whiff that expires the defender once.
  d->statusFlags |= OBJ_CBase::kStatusCatch;
  EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), OBJ_CBase::kOutcomeWhiff);
  EXPECT_EQ(d->breakRecord.breakDone, 1);
}

TEST_F(HitTest, AHitDealsDamageSetsHitStopAndRecordsTheTouch) {
  a->attackData.words[AttackData::kLevel] = 3;
  // ProcessHit runs the whole contact: it classifies, resolves the attack onto the defender, then
  // changes health, stops and heat on both sides. The stops asserted below are still pending
  // values, not stopFrames.
  EXPECT_EQ(a->ProcessHit(d, 0), 0);
  EXPECT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeHit);
  EXPECT_EQ(d->health, 10000 - 700);
  EXPECT_EQ(a->hitsDone, 1);
  // The attacker remembers whom it touched through an object reference, which is why the
  // attack-pass test has to release this entry before it reuses the attacker.
  EXPECT_EQ(a->hitTargets[0].Get(), d);
  EXPECT_EQ(a->pendingStopFrames, 14);  // hit stop 13 + 1
  EXPECT_EQ(a->pendingStopPriority, 1);
  EXPECT_EQ(d->pendingStopPriority, 2);
  // The defender gets a state flag and a frame flag for the hit; the attacker gets a different
  // frame flag for having landed it.
  EXPECT_TRUE(d->stateFlags & 0x2);
  EXPECT_TRUE(a->frameFlags & 0x1);
  EXPECT_TRUE(d->frameFlags & 0x2);
  // Heat: 700 x 100 % x 180 % to the attacker, x 100 % to the defender.
  EXPECT_EQ(a->heatGauge, 1260);
  EXPECT_EQ(d->heatGauge, 700);
}

// The computer's waits live on the move being performed: the defender's move waits 300
// frames after it was hit out of it, the attacker's hit-wait ends when its move hits. A
// human's moves and a fighter performing no move keep theirs.
TEST_F(HitTest, AHitSetsTheComputersWaitsOnTheMovesBeingPerformed) {
  GAME_CGameWork& work = GAME_GetGameWork();
  const uint32_t savedStates[2] = {work.PlayerRecord[0].State, work.PlayerRecord[1].State};
  struct Case {
    const char* name;
    uint32_t attackerState, defenderState;  // 0 the computer, 1 a human
    bool performing;
    // The attacker's hold starts at 60 and drops to 0 only when a computer lands the hit while
    // performing a move. The defender's hold starts at 0 and is raised to 300 under the same
    // condition.
    int32_t holdA, holdB;  // attacker's A, defender's B after the hit
  };
  const Case cases[] = {
      {"both computers", 0, 0, true, 0, 300},
      {"both human", 1, 1, true, 60, 0},
      {"no move performed", 0, 0, false, 60, 0},
  };
  for (const Case& c : cases) {
    work.PlayerRecord[0].State = c.attackerState;
    work.PlayerRecord[1].State = c.defenderState;
    for (OBJ_CCharBase* f : {a, d}) {
      VX_String32 name;
      name.Assign("Move");
      // These three commands build one move record. cpuHoldB is not cleared by hand, so the 0
      // expected after the first case depends on a record without the earlier 300.
      f->Command14000();
      f->Command14001(name, 0);
      f->Command14002();
      // The newest record is the last one, so its index is read back from the count and not
      // assumed to be 0.
      const int32_t n = f->skillTable.skillCount - 1;
      f->skillTable.records[n].cpuHoldA = 60;
      // The request's extra value names the record being performed; -1 means none, and then
      // neither hold may change.
      f->lastRequest.extra = c.performing ? n : -1;
    }
    a->hitsDone = 0;
    a->attackData.words[AttackData::kLevel] = 1;
    a->ProcessHit(d, 0);
    ASSERT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeHit) << c.name;
    const int32_t last = a->skillTable.skillCount - 1;
    EXPECT_EQ(a->skillTable.records[last].cpuHoldA, c.holdA) << c.name;
    EXPECT_EQ(d->skillTable.records[d->skillTable.skillCount - 1].cpuHoldB, c.holdB) << c.name;
  }
  work.PlayerRecord[0].State = savedStates[0];
  work.PlayerRecord[1].State = savedStates[1];
}

TEST_F(HitTest, AComputerDefenderLearnsFromEveryContactButAWhiff) {
  GAME_CGameWork& work = GAME_GetGameWork();
  const uint32_t saved = work.PlayerRecord[1].State;
  work.PlayerRecord[1].State = 0;  // the computer
  struct Case {
    const char* name;
    uint32_t defenderState;
    int outcome;
  };
  const Case cases[] = {
      {"a hit", 0, OBJ_CBase::kOutcomeHit},
      {"a guard", 0x800000, OBJ_CBase::kOutcomeGuard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting at 1000 makes the steps readable in both directions: a contact adds 60 to counter
    // 0, adds 10 to counter 1 and takes 60 from counter 2, the same for a hit as for a guard.
    for (int32_t& counter : d->guardLearning) counter = 1000;
    d->stateFlags = c.defenderState;
    a->attackData.Reset();
    a->hitsDone = 0;
    d->health = 10000;
    a->ProcessHit(d, 0);
    ASSERT_EQ(d->hitOutcome, c.outcome);
    EXPECT_EQ(d->guardLearning[0], 1060);
    EXPECT_EQ(d->guardLearning[1], 1010);
    EXPECT_EQ(d->guardLearning[2], 940);
  }
  d->stateFlags = 0;
  // Only the player record changes from computer to human, so the untouched counter shows that the
  // record decides.
  work.PlayerRecord[1].State = 1;  // a human learns nothing
  for (int32_t& counter : d->guardLearning) counter = 1000;
  a->attackData.Reset();
  a->hitsDone = 0;
  a->ProcessHit(d, 0);
  EXPECT_EQ(d->guardLearning[0], 1000);
  work.PlayerRecord[1].State = saved;
}

TEST_F(HitTest, GuardsDealChipByKind) {
  d->stateFlags = 0x800000;
  // A damage of 10 is small enough to show the minimum: 5 % of it would be half a point, and the
  // guard still costs 1.
  a->attackData.words[AttackData::kDamage] = 10;
  a->ProcessHit(d, 0);
  EXPECT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeGuard);
  EXPECT_EQ(d->health, 10000);  // kind 0: chip rate 0
  EXPECT_EQ(d->guardRecoveryFrames, 9 + 4);
  a->attackData.words[AttackData::kKind] = 2;
  a->hitsDone = 0;
  // The guard flag is set again so that the second contact starts from the same state as the
  // first; kind 2 is then the only difference.
  d->stateFlags = 0x800000;
  a->ProcessHit(d, 0);
  EXPECT_EQ(d->health, 9999);  // 5 % of 10, at least 1
}

TEST_F(HitTest, AJustGuardGives300HeatBesidesTheGuardHeat) {
  d->stateFlags = 0x800000;
  d->framesSinceGuard = 2;
  // With no damage there is no ordinary guard heat, so the gauge shows the just-guard bonus alone.
  a->attackData.words[AttackData::kDamage] = 0;
  a->ProcessHit(d, 0);
  EXPECT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeGuard);
  EXPECT_TRUE(d->stateFlags & 0x08000000);
  EXPECT_EQ(d->heatGauge, 300);
  EXPECT_EQ(d->hitTimerB, 14);
}

TEST_F(HitTest, EmptiedPrimersCostBarrierOrCrushTheGuard) {
  for (bool barrier : {true, false}) {
    a->attackData.Reset();
    a->hitsDone = 0;
    a->attackData.words[93] = 1;  // one primer a guarded hit
    a->attackData.words[94] = 1;
    // One primer counts as 10000 in this gauge, so the defender has a single one left and the
    // attack takes exactly that.
    d->guardPrimer = 10000;
    d->barrierGauge = 5000;
    // 0x200000 on top of the guard flag makes it a barrier guard, which pays 2000 from the barrier
    // gauge instead of losing the last primer.
    d->stateFlags = 0x800000 | (barrier ? 0x200000u : 0u);
    a->ProcessHit(d, 0);
    if (barrier) {
      EXPECT_EQ(d->guardPrimer, 10000);
      EXPECT_EQ(d->barrierGauge, 5000 - 2000 - 150);  // the primer and the guarded damage
      EXPECT_FALSE(d->stateFlags & 0x400000);
    } else {
      // Without barrier the last primer goes, and 0x400000 marks the crushed guard.
      EXPECT_EQ(d->guardPrimer, 0);
      EXPECT_TRUE(d->stateFlags & 0x400000);
    }
  }
}

TEST_F(HitTest, AWhiffCopiesNothingAndSoundsOncePer30Frames) {
  d->invulFrames = 5;
  d->defenseFlags = 0x80 | 0x400 | 0x8 | 0x10;
  const int32_t heat = a->heatGauge;
  a->ProcessHit(d, 0);
  EXPECT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeWhiff);
  EXPECT_EQ(d->whiffSoundTimer, 30);
  EXPECT_EQ(a->hitsDone, 0);
  EXPECT_EQ(a->heatGauge, heat);
  // A resolved copy would hold a number here, so the unset word proves that the whiff left before
  // the attack was received.
  EXPECT_EQ(d->receivedAttack.words[AttackData::kDamage], kUnset);
}

TEST_F(HitTest, ArmourStopMinus2StopsTheDefenderForHitStopPlusWord4) {
  d->defenseFlags = 0x2 | 0x80 | 0x400 | 0x8 | 0x10;
  d->defenseMode = 1;
  // -2 is a special value, not a length: the stop becomes the attack's hit stop, 10 at level 0,
  // plus word 4, giving 16 frames.
  d->defensePair[0] = -2;
  a->attackData.words[4] = 6;
  a->ProcessHit(d, 0);
  EXPECT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeArmour);
  EXPECT_EQ(d->pendingStopFrames, 10 + 6);
  EXPECT_EQ(d->pendingStopPriority, 1);
}

TEST_F(HitTest, ACounterHitCarriesOverToLaterHitsOfTheSameAttack) {
  a->attackData.words[22] = 2;  // always a counter hit
  a->ProcessHit(d, 0);
  EXPECT_EQ(d->counterHitKind, 2);
  EXPECT_TRUE(a->statusFlags & OBJ_CBase::kStatusCounterCarry);
  // The carry flag left by the first hit wins over word 22. The second hit still counts as a
  // counter hit, but of kind 1 and not 2. hitsDone is not reset, because this is the same attack
  // going on.
  a->attackData.words[22] = 1;  // never again
  a->ProcessHit(d, 0);
  EXPECT_EQ(d->counterHitKind, 1);
  // Kind 1 resolves the counter rule: ground stun 10 x 120 / 100 + 2.
  EXPECT_EQ(d->resolvedHitParams.Word(9), 14);
}

TEST_F(HitTest, AKnockOutShowsTheFinishOnce) {
  d->health = 100;
  OBJ_String16 voices[2];
  voices[0].Assign("ko73");
  voices[1].Assign("ko74");
  // Either of two common voices may be spoken at a knock-out. Both are registered with distinct
  // names, so the check below can accept whichever is picked.
  d->SetCommonVoice(73, voices[0], 0, -1);
  d->SetCommonVoice(74, voices[1], 0, -1);
  a->attackData.words[AttackData::kDamage] = 500;
  a->ProcessHit(d, 0);
  // Health stops at 0; 100 minus 500 does not go negative.
  EXPECT_EQ(d->health, 0);
  EXPECT_TRUE(d->typeFlags & 0x400000);
  const OBJ_String16 said = d->voiceChannels[0].voiceName;
  EXPECT_TRUE(said == voices[0] || said == voices[1]) << "the knock-out voice speaks even knocked out";
  EXPECT_EQ(GAME_CAdvModeInfo::GetInstance()->battle.finishAction, a->actionName);
}

// A box far out on the wrapped range gives a contact point that no 32-bit integer holds;
// the sparks placed there are held to the range (a plain conversion is undefined, which the
// sanitizer tree reports).
TEST_F(HitTest, ContactPointsBeyondTheIntegersPlaceTheirSparksAtTheEdge) {
  d->receivedAttack.words[AttackData::kLevel] = 3;
  // 3.0e9 lies beyond the largest 32-bit integer, 2147483647, and its negative beyond the
  // smallest. The two effect calls have no expectation of their own; they only have to run without
  // an undefined conversion.
  d->contactPointX = 3.0e9f;
  d->contactPointY = -3.0e9f;
  d->PlayHitEffect();
  d->PlayGuardEffect(1, 1);

  // Neither side has a box that can be hit, so the pass can only find the two strikes meeting and
  // not an ordinary hit.
  const kit::Bytes strikeOnly = Cell({{}, {{-100, -100, 100, 100}}});
  a->collision.Attach(strikeOnly.data(), strikeOnly.size());
  d->collision.Attach(strikeOnly.data(), strikeOnly.size());
  // The tests set 0x100 on each object whose attack box is to take part in the pass.
  a->typeFlags |= 0x100;
  d->typeFlags |= 0x100;
  a->posX = 0, d->posX = 60000;
  a->facing = 0, d->facing = 1;
  a->contactPointX = -3.0e9f;
  a->contactPointY = 3.0e9f;
  // AllActiveCheck runs before the pass, as in the other tests that go through the manager.
  manager->AllActiveCheck();
  manager->UpdateAttacks();
  EXPECT_EQ(a->frameFlags & 0x4, 0x4u) << "the strikes clashed";
}

TEST_F(HitTest, TheAttackPassHitsOnceAndClashesStrikes) {
  // Forward is negative image x: facing +x the attack box spans 0..100 pixels.
  const kit::Bytes attack = Cell({{{-40, -180, 80, 180}}, {{-100, -100, 100, 100}}});
  const kit::Bytes hurt = Cell({{{-40, -180, 80, 180}}});
  a->collision.Attach(attack.data(), attack.size());
  d->collision.Attach(hurt.data(), hurt.size());
  a->posX = 0, d->posX = 60000;
  a->facing = 0;
  a->typeFlags |= 0x100;
  // A limit of one hit lets the second Update show that overlapping boxes alone do not hit again.
  a->maxHits = 1;
  manager->AllActiveCheck();
  manager->Update();
  EXPECT_EQ(a->hitsDone, 1);
  EXPECT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeHit);
  const int32_t health = d->health;
  manager->Update();
  EXPECT_EQ(d->health, health);  // at its maximum: no second hit

  // Two strikes meeting: both stop for 16 frames.
  a->hitsDone = 0;
  a->maxHits = 10;
  // The old target is released through its reference so that the attacker starts the clash with a
  // clean record, along with the reset count and the higher limit.
  ReleaseObjectRef(a->hitTargets[0]);
  const kit::Bytes strikeOnly = Cell({{}, {{-100, -100, 100, 100}}});
  a->collision.Attach(strikeOnly.data(), strikeOnly.size());
  d->collision.Attach(strikeOnly.data(), strikeOnly.size());
  d->typeFlags |= 0x100;
  // Facing 1 turns the defender's strike back toward the attacker, since facing 0 points to +x and
  // the defender stands on that side.
  d->facing = 1;
  manager->Update();
  EXPECT_EQ(a->stopFrames, 16);
  EXPECT_EQ(d->stopFrames, 16);
}

TEST_F(HitTest, ProjectileClashesByLevel) {
  const kit::Bytes shot = Cell({{}, {{-100, -100, 100, 100}}});
  const struct {
    int levelA, levelB;
    bool lostA, lostB;
  } cases[] = {{1, 2, true, false}, {1, 1, true, true}, {3, 3, false, false}, {2, 4, true, false}};
  // The lower level loses, as 1 does against 2 and 2 against 4. Equal levels depend on the height:
  // at 1 both are lost, at 3 neither is.
  for (const auto& c : cases) {
    OBJ_CBase* p = Spawn(a, 0);
    OBJ_CBase* q = Spawn(d, 1);
    manager->AllActiveCheck();
    for (OBJ_CBase* o : {p, q}) {
      o->collision.Attach(shot.data(), shot.size());
      o->typeFlags |= 0x100;
      o->posY = 0;
    }
    p->team = 0, q->team = 1;
    p->facing = 0, q->facing = 1;
    p->posX = 0, q->posX = 60000;
    // Assigning the whole word puts the level in byte 0, which marks a projectile, and leaves the
    // height bytes at 0.
    p->attackData.words[20] = c.levelA;  // projectile level, no strike
    q->attackData.words[20] = c.levelB;
    manager->UpdateAttacks();
    EXPECT_EQ((p->frameFlags & 0x8) != 0, c.lostA) << c.levelA << " " << c.levelB;
    EXPECT_EQ((q->frameFlags & 0x8) != 0, c.lostB) << c.levelA << " " << c.levelB;
    EXPECT_EQ((p->stateFlags & 0x80) != 0, c.lostA);  // the lost side's results
    // Both objects are retired and the manager is brought up to date, so the next case's pass does
    // not meet them.
    manager->SetObjectState(p, 0);
    manager->SetObjectState(q, 0);
    manager->AllActiveCheck();
  }
}

TEST_F(HitTest, LifetimeAmountsExpireTheAttackerOnce) {
  OBJ_CBase* shot = Spawn(a, 0);
  manager->AllActiveCheck();
  shot->team = 0;
  // Each hit adds 6 toward a limit of 10. After the first, 6 is still below it; after the second,
  // 12 has passed it. The sum is kept as 12 and not cut to the limit.
  shot->breakRecord.breakLimit = 10;
  shot->breakRecord.breakOnHit = 6;
  shot->ProcessHit(d, 0);
  EXPECT_EQ(shot->breakRecord.breakDone, 0);
  shot->ProcessHit(d, 0);
  EXPECT_EQ(shot->breakRecord.breakValue, 12);
  EXPECT_EQ(shot->breakRecord.breakDone, 1);  // expired through event 53
}

// The practice modes' and abyss items' parts of the hit routine. Side 1 (d) is the
// training dummy while side 0 is the current side.
TEST_F(HitTest, TheTrainingDummysGuardSettingMakesAJustGuard) {
  GAME_GetGameWork().GameMode = kModeTraining;
  for (int32_t setting : {0, 1, 2, 3}) {
    SCOPED_TRACE(setting);
    // The setting belongs to side 1, the dummy. Values 1 and 3 make the guard just, without the
    // test setting any guard age.
    GAME_CTrainingModeInfo::GetInstance()->guardType[1] = setting;
    a->hitsDone = 0;
    d->stateFlags = 0x800000;
    // The 300 would add up from case to case, so the gauge starts at 0 each time.
    d->heatGauge = 0;
    a->attackData.words[AttackData::kDamage] = 0;
    a->ProcessHit(d, 0);
    ASSERT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeGuard);
    const bool just = setting == 1 || setting == 3;
    EXPECT_EQ((d->stateFlags & 0x08000000) != 0, just);
    EXPECT_EQ(d->heatGauge, just ? 300 : 0);
  }
}

TEST_F(HitTest, MissionsAreToldWhetherAGuardWasJust) {
  GAME_GetGameWork().GameMode = kModeTutorial;
  // A guard of 2 frames still counts as just, while one of 8 no longer does.
  for (int32_t age : {2, 8}) {
    a->hitsDone = 0;
    d->stateFlags = 0x800000;
    d->framesSinceGuard = age;
    a->ProcessHit(d, 0);
    EXPECT_EQ(GAME_CMissionModeInfo::GetInstance()->justDefence, age < 8 ? 1u : 0u);
  }
}

TEST_F(HitTest, ThrowsTellTheMissionAndTrainingRuntimesTheirResultAndEscape) {
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  struct Case {
    const char* name;
    // A penalty gives result 2 and a counter state gives result 1. An escape lock leaves the
    // result at 0 and is reported through the separate blocked values.
    int32_t penalty, counterState, escapeLock;
    uint32_t result, blocked;
  };
  for (const Case& c : {Case{"plain", 0, 0, 0, 0, 0}, Case{"reject miss", 1, 0, 0, 2, 0},
                        Case{"counter", 0, 1, 0, 1, 0}, Case{"escape locked", 0, 0, 5, 0, 1}}) {
    a->hitsDone = 0;
    a->attackData.Reset();
    SetByte(a->attackData, 10, 0, 1);  // the throw byte
    a->attackData.words[8] = 5;        // the escape window
    a->statusFlags = d->statusFlags = d->stateFlags = 0;
    d->rejectTimer = d->rejectInput = 0;
    d->rejectPenalty = c.penalty;
    d->counterState = c.counterState;
    d->escapeLock = c.escapeLock;
    // 9 is a value no case expects, so a field that ProcessHit fails to write shows up as a
    // failure.
    mission->throwResult = 9;
    training->throwReject = 9;
    mission->guidePauseArg = 9;
    training->SetSettingByName("TRI_ThrowReject", 2);  // the flag follows the throw's condition
    a->ProcessHit(d, 0);
    // Cleared before the assertion, which would leave the test on failure, and TearDown does not
    // reset this name.
    training->SetSettingByName("TRI_ThrowReject", 0);
    ASSERT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeHit) << c.name;
    EXPECT_EQ(mission->throwResult, c.result) << c.name;
    EXPECT_EQ(training->throwReject, int32_t(c.blocked)) << c.name;
    EXPECT_EQ(mission->guidePauseArg, c.blocked) << c.name;
    // A free escape lasts the 5 frames of the attack's window; a blocked one puts 29 in the timer.
    EXPECT_EQ(d->workTimers[OBJ_CCharBase::kThrowRejectTimer], c.blocked ? 29 : 5) << c.name;
  }
}

TEST_F(HitTest, AContactWithTheDummyDrawsTheTrainingRandomWordsAgain) {
  GAME_GetGameWork().GameMode = kModeTraining;
  // A copy taken before the hit predicts the draws. The words must match in order, so the contact
  // may not draw from generator 1 before it fills them.
  VX_MTRandom expected = VX_Random::GetTable()[1];
  a->ProcessHit(d, 0);
  GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  for (uint32_t word : training->randomWords) EXPECT_EQ(word, expected.Next32() >> 1);
  // The dummy hitting the player's side draws nothing.
  const uint32_t first = training->randomWords[0];
  d->hitsDone = 0;
  d->ProcessHit(a, 0);
  EXPECT_EQ(training->randomWords[0], first);
}

TEST_F(HitTest, PracticeModesForceCounterHits) {
  struct Case {
    const char* name;
    uint32_t mode;
    // Each source counts only in its own mode. The arcade case turns on both the training setting
    // and the mission flag and still expects no counter hit.
    int32_t trainingSetting;
    uint32_t missionFlags, damaged;
    int32_t kind;
  } cases[] = {
      {"arcade", kModeArcade, 1, 0x100, 0, 0},
      {"training dummy", kModeTraining, 1, 0, 0, 2},
      {"training, setting off", kModeTraining, 0, 0, 0, 0},
      {"tutorial flag 0x100", kModeTutorial, 0, 0x100, 0, 2},
      {"challenge in its damaged state", kModeChallenge, 0, 0x100, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GAME_GetGameWork().GameMode = c.mode;
    GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_CounterHit", c.trainingSetting);
    GAME_CMissionModeInfo::GetInstance()->flags = c.missionFlags;
    a->hitsDone = 0;
    d->stateFlags = c.damaged ? 0x4u : 0u;
    // A counter state of the defender's own would also affect the result, so it is cleared and the
    // mode is the only cause left.
    d->counterState = 0;
    a->statusFlags &= ~OBJ_CBase::kStatusCounterCarry;  // no carry-over from the last case
    a->ProcessHit(d, 0);
    EXPECT_EQ(d->counterHitKind, c.kind);
  }
}

TEST_F(HitTest, AbyssItem37GivesTheStunBonusExceptToABurst) {
  GAME_GetGameWork().GameMode = kModeAbyss;
  GiveAbyssSkill(0, 37);
  a->attackData.words[22] = 2;  // always a counter hit
  for (const char* action : {"NmlAtk5A", "BurstObj"}) {
    SCOPED_TRACE(action);
    a->actionName = KS_Name32(action);
    a->hitsDone = 0;
    // Clears the stun bonus of the first action, so the burst's missing bonus is really its own
    // result.
    d->statusFlags = 0;
    a->ProcessHit(d, 0);
    EXPECT_EQ(d->counterHitKind, 2);
    EXPECT_EQ((d->statusFlags & OBJ_CBase::kStatusStunBonus) != 0, action[0] == 'N');
  }
}

TEST_F(HitTest, TrainingAndAbyssItemsSparePrimersAndBarrier) {
  struct Case {
    const char* name;
    uint32_t mode;
    int32_t guardCrush;
    int item;
    // hitsLeft is attack word 94 after the contact: 0 means the attack has spent its primer hit, 1
    // that it has not.
    int32_t primer, barrier, hitsLeft;
  } cases[] = {
      {"plain: the barrier pays for the last primer", kModeArcade, 0, -1, 10000, 5000 - 2000 - 150, 0},
      {"training without guard crushes", kModeTraining, 1, -1, 10000, 5000 - 150, 1},
      {"item 20 keeps the primers", kModeAbyss, 0, 20, 10000, 5000 - 150, 0},
      {"item 19: barrier guarding is free", kModeAbyss, 0, 19, 10000, 5000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GAME_GetGameWork().GameMode = c.mode;
    GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_GuardCrush", c.guardCrush);
    // Starts without abyss items, so the item of an earlier case cannot add its effect to this
    // one.
    FreshAbyssRun();
    if (c.item >= 0) GiveAbyssSkill(1, uint32_t(c.item));
    a->attackData.Reset();
    a->hitsDone = 0;
    a->attackData.words[93] = 1;
    a->attackData.words[94] = 1;
    d->guardPrimer = 10000;
    d->barrierGauge = 5000;
    d->stateFlags = 0x800000 | 0x200000;
    a->ProcessHit(d, 0);
    ASSERT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeGuard);
    EXPECT_EQ(d->guardPrimer, c.primer);
    // The 150 is what barrier guarding costs by itself. Item 19 waives that too, while item 20 and
    // the training setting save only the 2000 for the primer.
    EXPECT_EQ(d->barrierGauge, c.barrier);
    EXPECT_EQ(a->attackData.words[94], c.hitsLeft);
  }
}

TEST_F(HitTest, AbyssItemsHealTheAttackerAndScaleTheDamage) {
  GAME_GetGameWork().GameMode = kModeAbyss;
  struct Case {
    const char* name;
    int attackerItem, defenderItem;
    // The factors multiply: 1000 x 120 % x 150 % = 1800 for the lucky punch, and 1000 x 150 % x
    // 130 % = 1950 for item 35. Healing starts from damage / divisor: 1000 / 10 x 150 % = 150, or
    // the full 1000 when a divisor of 0 is counted as 1.
    int32_t stat0, divisor, attackerHealth;
    uint32_t projectile, chance;
    int32_t damage, heal;
  } cases[] = {
      {"no item", -1, -1, 0, 10, 10000, 0, 0, 1000, 0},
      {"stat 0 of 10 %", -1, -1, 10, 10, 10000, 0, 0, 1100, 0},
      {"item 6 heals damage / 10 x 150 %", 6, -1, 0, 10, 5000, 0, 0, 1000, 150},
      {"item 4 with a divisor of 0 counts it as 1", 4, -1, 0, 0, 5000, 0, 0, 1000, 1000},
      {"lucky punch: the roll fails", 27, -1, 0, 10, 10000, 0, 0, 1000, 0},
      {"lucky punch 27: 120 % x 150 %", 27, -1, 0, 10, 10000, 0, 1, 1800, 0},
      {"item 35: 150 % x 130 %", 35, -1, 0, 10, 10000, 0, 0, 1950, 0},
      {"item 31 above the health threshold", 31, -1, 0, 10, 3100, 0, 0, 1000, 0},
      {"item 31 at the health threshold", 31, -1, 0, 10, 3000, 0, 0, 1500, 0},
      {"item 65 on a strike", 65, -1, 0, 10, 10000, 0, 0, 1000, 0},
      {"item 65 on a projectile", 65, -1, 0, 10, 10000, 1, 0, 1500, 0},
      {"the defender's item 51", -1, 51, 0, 10, 10000, 0, 0, 700, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshAbyssRun();
    AbyssState* abyss = GetAbyssState();
    abyss->sides[0].fighter = 2;  // whose personal skill is 65
    if (c.attackerItem >= 0) GiveAbyssSkill(0, uint32_t(c.attackerItem));
    if (c.defenderItem >= 0) GiveAbyssSkill(1, uint32_t(c.defenderItem));
    abyss->statLevels[0][0] = c.stat0;
    int32_t parameters[13];
    // The shared table stays as it is; the case edits a local copy and points the abyss state at
    // that.
    std::copy(kAbyssParameters, kAbyssParameters + 13, parameters);
    parameters[kAbyssDrainDivisor] = c.divisor;
    abyss->parameters = parameters;
    SeedChanceRoll(c.chance != 0);
    a->health = c.attackerHealth;
    d->health = 10000;
    a->attackData.Reset();
    a->hitsDone = 0;
    a->attackData.words[AttackData::kDamage] = 1000;
    SetByte(a->attackData, 20, 0, static_cast<int>(c.projectile));
    a->ProcessHit(d, 0);
    // The modifiers are already in the received attack, so this reads the damage after items and
    // stats.
    EXPECT_EQ(d->receivedAttack.words[AttackData::kDamage], c.damage);
    EXPECT_EQ(a->health, c.attackerHealth + c.heal);
    // The pointer must go back before the local array ends with this iteration, or the state would
    // point at dead memory.
    abyss->parameters = kAbyssParameters;
  }
  // Depth 1 needs 120 points: 900 damage earns 1 + 90 + 20 before the stat, 120 after it.
  FreshAbyssRun();
  a->attackData.Reset();
  a->hitsDone = 0;
  a->attackData.words[AttackData::kDamage] = 900;
  // The combo count is subtracted from the points, so it is fixed at 0 here to get 1 + 900 / 10 +
  // 20 = 111. From the raised damage of 990 it would be 120, enough for the next depth.
  d->comboHitCount = 0;
  GetAbyssState()->statLevels[0][0] = 10;
  a->ProcessHit(d, 0);
  EXPECT_EQ(GetAbyssState()->depthPoints, 111) << "the damage before the modifiers";
  EXPECT_EQ(GetAbyssState()->depth, 1u);
  EXPECT_EQ(d->receivedAttack.words[AttackData::kDamage], 990);

  // 225 x 1.04 is 234 exactly; in single precision it comes out 233.
  FreshAbyssRun();
  GetAbyssState()->statLevels[0][0] = 4;
  a->attackData.Reset();
  a->hitsDone = 0;
  a->attackData.words[AttackData::kDamage] = 225;
  a->ProcessHit(d, 0);
  EXPECT_EQ(d->receivedAttack.words[AttackData::kDamage], 234);

  // A hit of no damage still earns its depth points; a guard earns none.
  FreshAbyssRun();
  a->attackData.Reset();
  a->hitsDone = 0;
  a->attackData.words[AttackData::kDamage] = 0;
  // Three earlier hits lower the award: 1 - 3 + 0 + 20 = 18 points, even with no damage.
  d->comboHitCount = 3;
  a->ProcessHit(d, 0);
  ASSERT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeHit);
  EXPECT_EQ(GetAbyssState()->depthPoints, 1 - 3 + 0 + 20);
  FreshAbyssRun();
  a->attackData.Reset();
  a->hitsDone = 0;
  a->attackData.words[AttackData::kDamage] = 500;
  d->stateFlags = 0x800000;
  a->ProcessHit(d, 0);
  d->stateFlags = 0;
  ASSERT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeGuard);
  EXPECT_EQ(GetAbyssState()->depthPoints, 0);
}

TEST_F(HitTest, AbyssChipItemsReplaceTheChipRateExceptForKind1) {
  GAME_GetGameWork().GameMode = kModeAbyss;
  GiveAbyssSkill(0, 29);  // 50 x 130 % = 65 %
  for (int32_t kind : {1, 2}) {
    SCOPED_TRACE(kind);
    a->attackData.Reset();
    a->hitsDone = 0;
    a->attackData.words[AttackData::kKind] = kind;
    a->attackData.words[AttackData::kDamage] = 100;
    d->health = 10000;
    d->stateFlags = 0x800000;
    a->ProcessHit(d, 0);
    ASSERT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeGuard);
    // Kind 2 loses 65 of 100 where its normal rate is 5 %. Kind 1 keeps its rate of 0 in spite of
    // the item.
    EXPECT_EQ(d->health, 10000 - (kind == 1 ? 0 : 65));
  }
}

TEST_F(HitTest, HitsCountTheAttackingFightersAchievements) {
  GAME_CGameWork& work = GAME_GetGameWork();
  // Makes side 0 the current side with a human at the controls, so that the attacker's hits belong
  // to a player whose achievements count.
  work.CurrentSide = 0;
  work.ControllingPad = work.GetSideValue(0);
  work.PlayerRecord[0].State = 1;
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  for (uint32_t id : {32u, 47u}) save->SetAchievementStat(id, 0);
  GetAchievementManager()->Clear();
  work.BattleSlot[0].Fighter = 1;
  for (const char* action : {"ice_shot_ex", "AntiAir_D", "NmlAtk5A", "Assault_D"}) {
    a->actionName = KS_Name32(action);
    a->attackData.Reset();
    a->hitsDone = 0;
    a->ProcessHit(d, 0);
  }
  // 7 is 1 + 2 + 4, so this stat is not a plain count of the four hits.
  EXPECT_EQ(save->GetAchievementStat(32), 7u);
  uint32_t* queued = nullptr;
  uint32_t count = 0;
  GetAchievementManager()->GetPending(&queued, &count);
  // Four hits queue a single entry for stat 32, not one for each contact.
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(queued[0], 32u);
  work.BattleSlot[0].Fighter = 16;
  a->hitsDone = 0;
  d->stateFlags = 0x800000;  // a guard counts nothing
  a->ProcessHit(d, 0);
  d->stateFlags = 0;
  a->hitsDone = 0;
  a->ProcessHit(d, 0);
  // One guard and one hit were processed with this fighter, and only the hit counted.
  EXPECT_EQ(save->GetAchievementStat(47), 1u);
  GetAchievementManager()->Clear();
  work.BattleSlot[0] = GAME_CBattleSlot();
}

TEST_F(HitTest, LessonsAndTheDummyGuardAtTheAttacksHeight) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeTraining;
  work.CurrentSide = 0;  // side 1 is the dummy
  struct Case {
    const char* name;
    int32_t guardSwitch;
    // crouching is the state bit 0x40000 before the contact, and frameChoice goes into the frame
    // flags, where 0x80 keeps the guard as it was chosen.
    uint32_t crouching, frameChoice;
    int low, overhead;
    int32_t expected;
    uint32_t crouchingAfter;
  } cases[] = {
      {"a low-only attack turns a standing guard", 0, 0, 0, 1, 0, OBJ_CBase::kOutcomeGuard, 0x40000},
      {"an overhead-only attack turns a crouching guard", 0, 0x40000, 0, 0, 1, OBJ_CBase::kOutcomeGuard, 0},
      {"a mid attack leaves the guard", 0, 0x40000, 0, 0, 0, OBJ_CBase::kOutcomeGuard, 0x40000},
      {"the frame's choice stays", 0, 0, 0x80, 1, 0, OBJ_CBase::kOutcomeHit, 0},
      {"the guard switch on", 1, 0, 0, 1, 0, OBJ_CBase::kOutcomeHit, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_GuardSwitch", c.guardSwitch);
    a->attackData.Reset();
    SetByte(a->attackData, 20, 2, c.low);
    SetByte(a->attackData, 20, 3, c.overhead);
    d->stateFlags = 0x800000 | c.crouching;
    d->frameFlags = c.frameChoice;
    // The guard is too old to be just, so a low that is blocked standing can only have been
    // blocked by turning the guard.
    d->framesSinceGuard = 9999;
    uint32_t flags = 0;
    int32_t value = 0;
    EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), c.expected);
    // The turn is written into the defender's state, so it outlasts the classification.
    EXPECT_EQ(d->stateFlags & 0x40000, c.crouchingAfter);
  }
  GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_GuardSwitch", 0);
}

TEST_F(HitTest, TheBarrierDummysSettingCountsAsStrongGuard) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeTraining;
  work.CurrentSide = 0;
  // With the switch on, the guard is not turned to the attack's height. A low against a standing
  // guard therefore gets through unless the barrier setting stops it.
  GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_GuardSwitch", 1);
  a->attackData.Reset();
  SetByte(a->attackData, 20, 2, 1);  // low 1 against a standing guard
  for (int32_t setting : {0, 2}) {
    SCOPED_TRACE(setting);
    GAME_CTrainingModeInfo::GetInstance()->guardType[1] = setting;
    // Both cases have autoBarrier on and barrier in the gauge, and neither sets the barrier flag
    // 0x200000 by hand, so guardType alone separates a hit from a guard.
    d->autoBarrier = 1;
    d->barrierGauge = 1000;
    d->stateFlags = 0x800000;
    d->framesSinceGuard = 9999;
    uint32_t flags = 0;
    int32_t value = 0;
    EXPECT_EQ(a->ClassifyHit(d, 0, &flags, &value), setting ? OBJ_CBase::kOutcomeGuard : OBJ_CBase::kOutcomeHit);
    EXPECT_EQ(d->IsAutoBarrierSide(), setting != 0);
  }
  GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_GuardSwitch", 0);
}

}  // namespace
