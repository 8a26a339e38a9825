// Attacks written only by script commands, landing in a headless world: the kit's test
// fighter 0 gets one attack action per level and hit kind, written by the kit's
// attack-action builder, walks up to fighter 1 and attacks; the defender's received
// attack and resolved hit parameters are compared with tables computed by hand from the
// level tables and the counter rules.
#include <gtest/gtest.h>

#include <string>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_env.h"
#include "game/framework/key_config.h"
#include "tools/kit/attack_action.h"

namespace {

constexpr uint32_t kScriptSlot = 81;  // fighter 0's script pack
constexpr int kHitFrameLimit = 30;
constexpr int32_t kNeverCounter = 1, kAlwaysCounter = 2;

std::string ActionName(int level, bool counter) { return "KitAtk" + std::to_string(level) + (counter ? "C" : "N"); }

// Attack kind 1 at each level; the counter-hit mode decides the kind of hit.
void WriteAttacks(kit::ScriptBuilder& script, const std::string& code) {
  for (int level = 0; level <= 5; ++level)
    for (bool counter : {false, true})
      kit::AttackActionBuilder(script)
          .Begin(ActionName(level, counter))
          .Kind(1)
          .Level(level)
          .Command(11042, {counter ? kAlwaysCounter : kNeverCounter})
          .Cell(kit::TestAttackCell(code), 60)
          .End();
}

// Received attack words that resolve, by level: damage, extra counter stop, hit stop,
// guard stun, guard break time.
constexpr int32_t kDamage[6] = {300, 300, 500, 700, 800, 1000};
constexpr int32_t kCounterStop[6] = {0, 0, 2, 3, 7, 10};
constexpr int32_t kHitStop[6] = {10, 11, 12, 13, 14, 15};
constexpr int32_t kGuardStun[6] = {9, 11, 13, 16, 18, 20};
constexpr int32_t kGuardBreak[6] = {16, 18, 20, 22, 24, 26};

// Resolved hit words 0 to 22 by level, normal hit and counter hit (the fighter's forced
// proration defaults 82 to 94 in word 17).
constexpr int32_t kNormal[6][23] = {
    {5000, 20000, 1600, 30, 90, 30, 20, 10, 10, 0, 0, 0, 8000, 3000, 0, 0, 100, 82, 0, 0, 1, 0, -1},
    {5100, 21000, 1600, 30, 90, 32, 22, 12, 12, 0, 0, 0, 11200, 1000, 0, 0, 100, 84, 0, 0, 1, 0, -1},
    {5300, 22000, 1600, 30, 90, 34, 24, 14, 14, 0, 0, 0, 15300, 400, 0, 0, 100, 86, 0, 0, 1, 0, -1},
    {5400, 23000, 1600, 30, 90, 37, 27, 17, 17, 0, 0, 0, 19800, 200, 0, 0, 100, 89, 0, 0, 1, 0, -1},
    {5500, 24000, 1600, 30, 90, 39, 29, 19, 19, 0, 0, 0, 30400, 100, 0, 0, 100, 92, 0, 0, 1, 0, -1},
    {5600, 25000, 1600, 30, 90, 41, 31, 21, 21, 0, 0, 0, 39900, 0, 0, 0, 100, 94, 0, 0, 1, 0, -1},
};
// Counter: launch x x 1.2, stagger A x 1.5, stagger B x 2, hit stun x 1.2 + 2, air
// untechable time x 1.6 + 4, the rest as the normal hit.
constexpr int32_t kCounter[6][23] = {
    {6000, 20000, 1600, 30, 90, 45, 40, 14, 20, 0, 0, 0, 8000, 3000, 0, 0, 100, 82, 0, 0, 1, 0, -1},
    {6120, 21000, 1600, 30, 90, 48, 44, 16, 23, 0, 0, 0, 11200, 1000, 0, 0, 100, 84, 0, 0, 1, 0, -1},
    {6360, 22000, 1600, 30, 90, 51, 48, 18, 26, 0, 0, 0, 15300, 400, 0, 0, 100, 86, 0, 0, 1, 0, -1},
    {6480, 23000, 1600, 30, 90, 55, 54, 22, 31, 0, 0, 0, 19800, 200, 0, 0, 100, 89, 0, 0, 1, 0, -1},
    {6600, 24000, 1600, 30, 90, 58, 58, 24, 34, 0, 0, 0, 30400, 100, 0, 0, 100, 92, 0, 0, 1, 0, -1},
    {6720, 25000, 1600, 30, 90, 61, 62, 27, 37, 0, 0, 0, 39900, 0, 0, 0, 100, 94, 0, 0, 1, 0, -1},
};

class AttackScriptWorldTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    saved = GAME_GetCurrentSystemSettings()->EtcKSVR2Function;
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = 0;
  }
  void TearDown() override {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = saved;
    ScriptTest::TearDown();
  }
  int32_t saved = 0;
};

TEST_F(AttackScriptWorldTest, ScriptedAttacksResolveToTheHandTables) {
  const std::string code = battle_content::FileCode(0);
  for (int level = 0; level <= 5; ++level) {
    for (bool counter : {false, true}) {
      SCOPED_TRACE(ActionName(level, counter));
      BattleWorld world;
      world.Place(kScriptSlot,
                  kit::WriteTestFighterPacks(code, [&](kit::ScriptBuilder& s) { WriteAttacks(s, code); }).scr);
      world.Start();
      world.Run("6*70 5*2");
      OBJ_CCharBase* a = world.Fighter(0);
      OBJ_CCharBase* d = world.Fighter(1);
      a->RequestActionForced(KS_Name32(ActionName(level, counter).c_str()));
      world.Step();
      a->typeFlags |= 0x100;  // the attack is live (the common set-ups' direct write)
      for (int n = 0; n < kHitFrameLimit && d->lastAttacker.Get() != a; ++n) world.Step();
      ASSERT_EQ(d->lastAttacker.Get(), a);
      EXPECT_EQ(d->hitOutcome, OBJ_CBase::kOutcomeHit);
      EXPECT_EQ(d->counterHitKind, counter ? 2 : 0);

      AttackData expected;
      int32_t* w = expected.words;
      w[0] = 1;
      w[1] = level;
      w[2] = kDamage[level];
      w[4] = w[5] = 0;
      w[6] = kCounterStop[level];
      w[7] = kHitStop[level];
      w[11] = kGuardStun[level];
      w[13] = kGuardBreak[level];
      w[14] = 0;    // chip rate of kinds 0 and 1
      w[22] = counter ? kAlwaysCounter : kNeverCounter;
      w[23] = 100;  // heat rate of kinds below 3
      w[55] = 0;
      for (int i = 0; i < AttackData::kWords; ++i) EXPECT_EQ(d->receivedAttack.words[i], w[i]) << "word " << i;
      const int32_t(&hit)[23] = counter ? kCounter[level] : kNormal[level];
      for (int k = 0; k < 23; ++k)
        EXPECT_EQ(d->resolvedHitParams.Word(HitParams::kFirstWord + k), hit[k]) << "hit word " << k;
      for (int n = 0; n < 6; ++n) EXPECT_EQ(d->resolvedHitParams.header[n], 0) << "header " << n;
    }
  }
}

// An attack action that grants the cancel of kind-1 moves with its second cell, a
// move of kind 1 that needs that grant (defined by a script function the test calls), and
// the action the move starts.
constexpr uint32_t kGrantFrames = 6;
void WriteGrantScripts(kit::ScriptBuilder& script, const std::string& code) {
  const std::string body = code + "_body";
  kit::AttackActionBuilder(script)
      .Begin("KitGrant")
      .Kind(1)
      .Level(0)
      .Cell(body, kGrantFrames)
      .Cell(body, 30)
      .Cancel(0x1000)  // with the cell before it
      .End();
  script.Action("KitFollow").Cell(body, 60).End();
  script.Function("AddFollow")
      .Command(14001, {"Follow", 1})  // kind 1, usable by a human, not free anywhere
      .Command(14012, {4})           // button 1 pressed
      .Command(14013, {"KitFollow"})
      .Command(14002)
      .EndFunction();
}

TEST_F(AttackScriptWorldTest, AGrantLetsTheFighterCancelIntoTheMoveFromTheGrantFrame) {
  const std::string code = battle_content::FileCode(0);
  BattleWorld world;
  world.Place(kScriptSlot,
              kit::WriteTestFighterPacks(code, [&](kit::ScriptBuilder& s) { WriteGrantScripts(s, code); }).scr);
  world.Start();
  OBJ_CCharBase* f = world.Fighter(0);
  f->CallFunction(KS_Name32("AddFollow"));
  f->skillTable.nameIndex.Sort();
  const int32_t follow = f->FindSkillByName(KS_Name32("Follow"));
  ASSERT_EQ(follow, f->skillTable.skillCount - 1);

  f->RequestActionForced(KS_Name32("KitGrant"));
  std::string checks;  // the move check after each frame of the action
  for (uint32_t frame = 0; frame < kGrantFrames + 3; ++frame) {
    world.Step();
    checks += static_cast<char>('0' + f->CheckSkill(follow, false, nullptr, nullptr));
  }
  EXPECT_EQ(checks, std::string(kGrantFrames, '0') + "333");  // through the action's cancel word

  // The automatic-action chain selects the move from the press and starts it in the frame.
  world.StepMasks(GAME_GetAttackMask(0, 0), 0);
  EXPECT_EQ(f->lastRequest.extra, follow);
  EXPECT_STREQ(f->actionName.c_str(), "KitFollow");
}

}  // namespace
