// Attacks landing in a headless world on the kit's test fighters: fighter 0 walks up to
// fighter 1 and holds the kit's attack action, its attack data filled by the test; each
// scenario keeps golden hashes. A deliberate change of the simulation updates them in the
// same commit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"

namespace {

class AttackWorldTest : public ScriptTest {
 protected:
  void TearDown() override {
    GetGlobalParamTable().ResetDefaults();
    ScriptTest::TearDown();
  }
};

using Setup = std::function<void(OBJ_CCharBase* attacker, OBJ_CCharBase* defender)>;

struct Scenario {
  const char* name;
  Setup setup;
  uint64_t golden[3];  // after frames 1, 40 and 120 of the attack
};

// Fighter 0 walks in, then holds the attack action armed by `setup`.
std::vector<uint64_t> RunAttack(const Setup& setup, BattleWorld& world) {
  world.Start();
  world.Run("6*70 5*2");
  // Health moves only in the fight phase, which the world's round sequence never reaches.
  BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
  OBJ_CCharBase* a = world.Fighter(0);
  a->RequestActionForced(KS_Name32(kit::kTestAttackAction));
  world.Step();
  a->typeFlags |= 0x100;
  setup(a, world.Fighter(1));
  const size_t start = world.hashes.size() - 1;
  world.Idle(120);
  return std::vector<uint64_t>(world.hashes.begin() + static_cast<long>(start), world.hashes.end());
}

const Scenario kScenarios[] = {
    {"a standing attack hits",
     [](OBJ_CCharBase* a, OBJ_CCharBase*) { a->attackData.words[AttackData::kLevel] = 3; },
     {0x8c4253a3d7b3a7a6ull, 0xbdfd3ed51defa2e1ull, 0x3eb36e42db273a30ull}},
    {"guarded",
     [](OBJ_CCharBase* a, OBJ_CCharBase* d) {
       a->attackData.words[AttackData::kKind] = 2;
       d->stateFlags |= 0x800000;
     },
     {0x86e3be6df772440full, 0x51e4971a65f6cd7full, 0x67b223bec3bb314full}},
    {"just guarded",
     [](OBJ_CCharBase*, OBJ_CCharBase* d) {
       d->stateFlags |= 0x800000;
       d->framesSinceGuard = 3;
     },
     {0x6ae880084f40edfcull, 0x81621cc243ad4491ull, 0xa249ecb57eed353aull}},
    {"the guard crushed",
     [](OBJ_CCharBase* a, OBJ_CCharBase* d) {
       a->attackData.words[93] = 4;
       a->attackData.words[94] = 1;
       d->stateFlags |= 0x800000;
     },
     {0xdbc087e41b3a4a2dull, 0x465a68930744e032ull, 0x261fd3018600c8d1ull}},
    {"a counter hit",
     [](OBJ_CCharBase* a, OBJ_CCharBase*) {
       a->attackData.words[AttackData::kLevel] = 4;
       a->attackData.words[22] = 2;
       a->attackData.words[AttackData::kFlags] |= 0x800;
     },
     {0xbf1fc5632a30c3b5ull, 0x8ce36472d3f776f3ull, 0xca67cf715b435a6dull}},
    {"a throw",
     [](OBJ_CCharBase* a, OBJ_CCharBase*) {
       a->attackData.words[10] = 1;
       std::memcpy(&a->attackData.words[27], "CmnActStand", 12);
     },
     {0xf6fee6b9e4ce5f29ull, 0xf0398fc41d34c4c0ull, 0x480cc96913757870ull}},
};

TEST_F(AttackWorldTest, GoldenHashesOfAttackScenarios) {
  for (const Scenario& s : kScenarios) {
    BattleWorld world;
    const std::vector<uint64_t> hashes = RunAttack(s.setup, world);
    const size_t frames[3] = {1, 40, 120};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(hashes[frames[i]], s.golden[i]) << s.name << " frame " << frames[i] << std::hex << " 0x"
                                                << hashes[frames[i]];
  }
}

TEST_F(AttackWorldTest, OutcomesOfTheScenarios) {
  const struct {
    int scenario;
    int32_t outcome;
    int32_t health;
  } expected[] = {{0, OBJ_CBase::kOutcomeHit, 700}, {1, OBJ_CBase::kOutcomeGuard, 15},
                  {2, OBJ_CBase::kOutcomeGuard, 0}, {3, OBJ_CBase::kOutcomeGuard, 0},
                  {4, OBJ_CBase::kOutcomeHit, 800}, {5, OBJ_CBase::kOutcomeHit, 300}};
  for (const auto& e : expected) {
    BattleWorld world;
    RunAttack(kScenarios[e.scenario].setup, world);
    OBJ_CCharBase* d = world.Fighter(1);
    EXPECT_EQ(d->hitOutcome, e.outcome) << kScenarios[e.scenario].name;
    EXPECT_EQ(d->maxHealth - d->health, e.health) << kScenarios[e.scenario].name;
  }
}

TEST_F(AttackWorldTest, HitStopFollowsTheDebugParameter) {
  for (int32_t forced : {-1, 3}) {
    BattleWorld world;
    world.Start();
    GetGlobalParamTable().params[62].value = forced;  // "HitStopTime"; the world's start resets it
    world.Run("6*70 5*2");
    OBJ_CCharBase* a = world.Fighter(0);
    a->RequestActionForced(KS_Name32(kit::kTestAttackAction));
    world.Step();
    a->typeFlags |= 0x100;
    world.Step();
    EXPECT_EQ(a->stopFrames, forced < 0 ? 10 + 1 : 3 + 1) << forced;
  }
}

}  // namespace
