// The puppet companion's interrupt and private functions on a puppet object of an "os"
// fighter: the switch in hit-stun, the waiting damage, the weighted attack choice, the
// scripted poses, the computer's switch rhythm and the revival outside the fight.
#include <gtest/gtest.h>

#include <cstring>

#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/Object/obj_SharedValues.h"
#include "Scene/Battle/test/companion_fixture.h"
#include "engine/core/random.h"

namespace {

// Most tests put the puppet in a named action with In, write its state through Value and plain
// fields, pass an event number to MordelleIntrpt and read the requested pose back with Pending.
// The others call the weight, choice and private functions directly. The fighter f, the opponent
// g, the input table, the shared event arguments and the battle phase feed the same code, so a
// test sets those its branch depends on before the call.
constexpr int kSwitch = 28;

class PuppetTest : public CompanionTest {
 protected:
  void SetUp() override {
    SetUpCompanion("os");
    puppet = companion;
    // Starting at 10000 keeps the death branch out of the damage test, whose losses add up to
    // 3000. Command23021 sets the current health: after 100 and a heal of 10, the revival test
    // reads 110.
    puppet->Command23020(10000);
    puppet->Command23021(10000);
  }
  OBJ_CBase* puppet = nullptr;
};

TEST_F(PuppetTest, TheSwitchHeldInHitStunAsksForTheFightersDamagePoseAndNothingElse) {
  In("MordelleControl");
  Value(47) = 0x2;
  f->inputTable[f->inputSide][kSwitch] = 1;
  f->hitStunFrames = 8;
  Value(55) = 4;
  Value(62) = 3;
  MordelleIntrpt(*puppet, 16);
  EXPECT_EQ(Pending(), "MordelleOstrelDamage");
  EXPECT_EQ(puppet->pendingRequest.priority, 250);
  EXPECT_EQ(Value(55), 4) << "no attack ran";
  // Asked again on the next frame while the pose has not begun; once in it, not any more.
  puppet->pendingRequest.Clear();
  MordelleIntrpt(*puppet, 16);
  EXPECT_EQ(Pending(), "MordelleOstrelDamage");
  // In has to drop the request still pending from the call above, or the next check would see the
  // old pose name.
  In("MordelleOstrelDamage");
  MordelleIntrpt(*puppet, 16);
  EXPECT_NE(Pending(), "MordelleOstrelDamage");
  // Not while the puppet is out of health or shielded by its mode.
  for (int32_t mode : {0x40, 0x800}) {
    In("MordelleControl");
    // Bit 0x2 stays set, as in the case that succeeds, so the added mode bit alone has to stop the
    // request.
    Value(47) = 0x2 | mode;
    MordelleIntrpt(*puppet, 16);
    EXPECT_NE(Pending(), "MordelleOstrelDamage") << mode;
  }
}

TEST_F(PuppetTest, AWaitingDamageOfOneCategoryShrinksByItsRateOnEachRepeat) {
  In("MordelleControl");
  puppet->actionFrame = 4;
  // Value(54) is a rate in thousandths: 1000 x 500 / 1000 = 500, then 250, then 125. The fifth hit
  // costs 125 again because the shrinking stops after three repeats.
  const int32_t expected[] = {1000, 500, 250, 125, 125};
  for (int32_t loss : expected) {
    // The interrupt zeroes the amount and the rate when it applies them, so each round has to fill
    // them in again.
    Value(51) = 1000;
    Value(53) = 0x1;
    Value(54) = 500;
    const int32_t before = puppet->health;
    MordelleIntrpt(*puppet, 16);
    EXPECT_EQ(before - puppet->health, loss);
    EXPECT_EQ(Value(51), 0);
    EXPECT_EQ(Value(54), 0);
  }
  // The AND is 0x1 only if all three words hold the category's bit, one word for each step of the
  // shrinking.
  EXPECT_EQ(Value(56) & Value(57) & Value(58), 0x1);
  // Another category starts whole; before frame 4 or outside the fight nothing applies.
  Value(51) = 1000, Value(53) = 0x2, Value(54) = 500;
  int32_t before = puppet->health;
  MordelleIntrpt(*puppet, 16);
  EXPECT_EQ(before - puppet->health, 1000);
  Value(51) = 1000;
  // Frame 3 is the last one too early. The amount is not thrown away: the final check still finds
  // 1000 after both refused calls.
  puppet->actionFrame = 3;
  before = puppet->health;
  MordelleIntrpt(*puppet, 16);
  EXPECT_EQ(puppet->health, before);
  puppet->actionFrame = 4;
  manager->sequence.phase = BATTLE_CSequence::kEntry;
  MordelleIntrpt(*puppet, 16);
  EXPECT_EQ(puppet->health, before);
  EXPECT_EQ(Value(51), 1000);
}

TEST_F(PuppetTest, TheWeightTableWithTheOpponentFarAway) {
  f->counterRecords[0].maximum = 10000;
  f->counterRecords[0].value = 6000;
  puppet->posX = 0;
  g->posX = 900000;
  const struct {
    int32_t fighterX;
    // The index is the attack code that ChooseMordelleAttack returns. Only the fighter moves
    // between the rows, so the columns that differ (4, 8 and 10) are those that depend on its
    // position.
    int32_t w[kMordelleAttackCodes];
  } cases[] = {
      // The fighter far on the other side.
      {-900000, {0, 0, 200, 250, 80, 100, 100, 0, 0, 0, 2000, 25, 0, 50, 0}},
      // The fighter between the puppet and the opponent.
      {400000, {0, 0, 200, 250, 0, 100, 100, 0, 0, 0, 200, 25, 0, 50, 0}},
      // The fighter more than 1,000,000 away.
      {-1200000, {0, 0, 200, 250, 80, 100, 100, 0, 20000, 0, 2000, 25, 0, 50, 0}},
  };
  for (const auto& c : cases) {
    f->posX = c.fighterX;
    int32_t w[kMordelleAttackCodes];
    MordelleAttackWeights(*puppet, w);
    for (int k = 0; k < kMordelleAttackCodes; ++k) EXPECT_EQ(w[k], c.w[k]) << c.fighterX << " w" << k;
  }
  // A small gauge takes the gauge attacks away.
  f->counterRecords[0].value = 4999;
  f->posX = -900000;
  int32_t w[kMordelleAttackCodes];
  MordelleAttackWeights(*puppet, w);
  EXPECT_EQ(w[10], 0);
  EXPECT_EQ(w[13], 0);
}

TEST_F(PuppetTest, TheComputersChoiceTakesOneDrawAndFollowsTheRunningSum) {
  GAME_GetGameWork().PlayerRecord[0].State = 0;
  f->counterRecords[0].maximum = 10000;
  f->counterRecords[0].value = 6000;
  f->posX = -900000;
  g->posX = 900000;
  int32_t w[kMordelleAttackCodes];
  MordelleAttackWeights(*puppet, w);
  int32_t sum = 0;
  for (int32_t x : w) sum += x;
  for (int i = 0; i < 20; ++i) {
    const VX_MTRandom saved = VX_Random::GetTable()[1];
    // Peeks at the number the choice is about to draw; the saved generator is then put back so the
    // call starts from the same state.
    const int32_t r = static_cast<int32_t>(VX_Random::Next(1) % static_cast<uint32_t>(sum));
    VX_Random::GetTable()[1] = saved;
    int32_t expected = 0, running = 0;
    for (int k = 0; k < kMordelleAttackCodes; ++k) {
      running += w[k];
      // With the first row of the weight test the sum is 2805: r from 0 to 199 gives code 2, 200
      // to 449 gives 3, and 730 to 2729 gives 10.
      if (running > r && w[k] > 0) {
        expected = k;
        break;
      }
    }
    EXPECT_EQ(ChooseMordelleAttack(*puppet), expected);
    const VX_MTRandom after = VX_Random::GetTable()[1];
    // Replays exactly one draw from the saved state and compares the generators byte by byte. This
    // also leaves the generator one step on, so the next round tests a new number.
    VX_Random::GetTable()[1] = saved;
    VX_Random::Next(1);
    EXPECT_EQ(std::memcmp(&after, &VX_Random::GetTable()[1], sizeof after), 0) << "one draw";
  }
}

TEST_F(PuppetTest, APlayersAttackComesFromTheFirstInputInOrder) {
  uint8_t* half = f->inputTable[f->inputSide];
  EXPECT_EQ(ChooseMordelleAttack(*puppet), 0);
  // Inputs stay held from here on, so each later one has to win over all those before it: 243 over
  // 107 and 94, then 236 over 243.
  half[107] = half[94] = 1;
  EXPECT_EQ(ChooseMordelleAttack(*puppet), 2);
  half[243] = 1;
  EXPECT_EQ(ChooseMordelleAttack(*puppet), 10);
  half[236] = 1;
  EXPECT_EQ(ChooseMordelleAttack(*puppet), 13);
}

TEST_F(PuppetTest, TheScriptedSignalForcesItsPose) {
  int32_t(&args)[2] = OBJ_GetSharedValues().eventArgs;
  const struct {
    int32_t a, b;
    // An empty pose means the signal must request nothing, as for 0x50F. For 0x200 the second
    // argument chooses between the two winner poses.
    const char* pose;
  } cases[] = {{0x200, 1, "MordelleWinner1_Jump"}, {0x200, 0, "MordelleWinner1"}, {0x100, 0, "MordelleEntry1"},
               {0x503, 0, "MordelleEventStand"},   {0x704, 0, "MordelleEventVsOd04"}, {0x50F, 0, ""}};
  for (const auto& c : cases) {
    In("MordelleControl");
    args[0] = c.a;
    args[1] = c.b;
    MordelleIntrpt(*puppet, 42);
    EXPECT_EQ(Pending(), c.pose) << std::hex << c.a;
    if (c.pose[0]) {
      EXPECT_TRUE(puppet->pendingRequest.flags & OBJ_CBase::kRequestForcedMark);
    }
  }
  // The arguments are shared state outside the puppet, so a signal left here could reach later
  // tests.
  args[0] = args[1] = 0;
}

TEST_F(PuppetTest, TheComputerHoldsItsSwitchForHalfItsPeriod) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.PlayerRecord[0].State = 0;
  work.GameMode = kModeSingleBattle;
  const struct {
    int32_t level;
    uint32_t period;
  } cases[] = {{100, 120}, {0, 820}};
  for (const auto& c : cases) {
    work.PlayerRecord[work.GetCurrentSide() & 1].RunMark = c.level;
    uint32_t held = 0, releases = 0;
    for (uint32_t frame = 0; frame < c.period; ++frame) {
      // The window starts inside a period, but a full period of consecutive frames meets each
      // phase once, so the held count is still half: 60 of 120, or 410 of 820.
      puppet->frameCount = 1000 + frame;
      const int32_t before = Value(61);
      MordelleIntrpt(*puppet, 50);
      held += static_cast<uint32_t>(Value(61));
      if (before && !Value(61)) {
        ++releases;
        // Event 50 also counts the grace down, yet the release frame itself must still show the
        // full 4.
        EXPECT_EQ(Value(62), 4) << "the grace after a release";
      }
    }
    EXPECT_EQ(held, c.period / 2) << c.level;
    EXPECT_EQ(releases, 1u) << c.level;
  }
}

TEST_F(PuppetTest, TheGraceCountsDownOnlyOutsideHitStop) {
  Value(62) = 4;
  MordelleIntrpt(*puppet, 50);
  EXPECT_EQ(Value(62), 3);
  // The stop is set on the opponent, and that alone freezes the puppet's countdown.
  g->stopFrames = 5;
  MordelleIntrpt(*puppet, 50);
  EXPECT_EQ(Value(62), 3);
}

TEST_F(PuppetTest, OutsideTheFightADeadPuppetRevivesAtOnceWithFullHealth) {
  In("MordelleDie");
  puppet->Command23021(100);
  Value(50) = 10;
  MordelleIntrpt(*puppet, 16);
  EXPECT_EQ(puppet->health, 110) << "healing in the fight";
  EXPECT_EQ(Pending(), "");
  manager->sequence.phase = BATTLE_CSequence::kEntry;
  MordelleIntrpt(*puppet, 16);
  EXPECT_EQ(puppet->health, puppet->maxHealth);
  EXPECT_EQ(Pending(), "MordelleRevive");
}

TEST_F(PuppetTest, HitsEventsAndDeath) {
  puppet->contactPointY = 179999.0f;
  MordelleIntrpt(*puppet, 14);
  EXPECT_EQ(Pending(), "MordelleDamageLeg");
  In("MordelleControl");
  puppet->contactPointY = 180000.0f;
  MordelleIntrpt(*puppet, 14);
  EXPECT_EQ(Pending(), "MordelleDamageBody");
  // The body request is still pending here, so the death request has to replace it by its higher
  // priority.
  MordelleIntrpt(*puppet, 19);
  EXPECT_EQ(Pending(), "MordelleDie") << "priority 400 over 300";

  In("MordelleControl");
  // The bomb event must clear bits 0x1 and 0x2 but keep 0x400.
  Value(47) = 0x403;
  Value(55) = 5;
  MordelleIntrpt(*puppet, 32);
  EXPECT_EQ(Pending(), "MordelleBomb");
  EXPECT_EQ(Value(47), 0x400);
  EXPECT_EQ(Value(55), 0);

  In("MordelleControl");
  Value(47) = 0x400;
  puppet->Command23021(0);
  MordelleIntrpt(*puppet, 16);
  EXPECT_EQ(Pending(), "MordelleDie");
}

TEST_F(PuppetTest, PrivateFunctionsReadAndSteerThePuppet) {
  const int32_t args[8] = {};
  // The wrong maximum of 5 proves that the function writes it; 10000 is what SetUp gave the
  // puppet.
  f->counterRecords[0].maximum = 5;
  OS_ExGageByMordelleHitPoint(*f, args);
  EXPECT_EQ(f->counterRecords[0].maximum, 10000);

  In("MordelleControl");
  Value(47) = 0;
  CheckMordelleAttackableSub(*f, args);
  EXPECT_EQ(f->GetOperandValue(2, 43), 0);
  Value(47) = 0x20;
  puppet->actionFrame = 5;
  CheckMordelleAttackableSub(*f, args);
  EXPECT_EQ(f->GetOperandValue(2, 43), 1);

  ForceMordelleRest(*f, args);
  EXPECT_EQ(Pending(), "MordellePowerTurnOff");
  In("MordelleRest");
  // A puppet already in its rest action gets no second request.
  ForceMordelleRest(*f, args);
  EXPECT_EQ(Pending(), "");

  f->posX = 0;
  puppet->posX = 300000;
  GetPP0Distance(*puppet, args);
  EXPECT_EQ(puppet->resultValue, 300000);
}

}  // namespace
