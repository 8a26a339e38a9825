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
     {0x9deca2d1d3d95f31ull, 0xf54c489bea8b3237ull, 0x16b55c23a7e5f067ull}},
    {"guarded",
     [](OBJ_CCharBase* a, OBJ_CCharBase* d) {
       a->attackData.words[AttackData::kKind] = 2;
       d->stateFlags |= 0x800000;
     },
     {0x08965a24d9e8d4b5ull, 0x9b9fed51dc50378full, 0xabe4469736d87b9eull}},
    {"just guarded",
     [](OBJ_CCharBase*, OBJ_CCharBase* d) {
       d->stateFlags |= 0x800000;
       d->framesSinceGuard = 3;
     },
     {0xfb294e3271faf724ull, 0x0d57617fac737487ull, 0x194f746ab6194eabull}},
    {"the guard crushed",
     [](OBJ_CCharBase* a, OBJ_CCharBase* d) {
       a->attackData.words[93] = 4;
       a->attackData.words[94] = 1;
       d->stateFlags |= 0x800000;
     },
     {0xf6315b5c37d00161ull, 0xe763a7111d49679eull, 0xebdcc56e5780c072ull}},
    {"a counter hit",
     [](OBJ_CCharBase* a, OBJ_CCharBase*) {
       a->attackData.words[AttackData::kLevel] = 4;
       a->attackData.words[22] = 2;
       a->attackData.words[AttackData::kFlags] |= 0x800;
     },
     {0x55214f4464f98fb0ull, 0x1ae7379e12832fd3ull, 0x42a3d3fed6d8c1bbull}},
    {"a throw",
     [](OBJ_CCharBase* a, OBJ_CCharBase*) {
       a->attackData.words[10] = 1;
       std::memcpy(&a->attackData.words[27], "CmnActStand", 12);
     },
     {0x6b1acd065c780a81ull, 0x40059317a2f183fbull, 0x40059317a2f183fbull}},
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
