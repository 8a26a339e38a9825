// Attacks landing in a headless world on the kit's test fighters: fighter 0 walks up to
// fighter 1 and holds the kit's attack action, its attack data filled by the test; each
// scenario keeps golden hashes. A deliberate change of the simulation updates them in the
// same commit.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/bg_manager.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/stage/bg_base.h"
#include "game/stage/stage_params.h"

namespace {

class AttackWorldTest : public ScriptTest {
 protected:
  void TearDown() override {
    BATTLE_CBGManager::GetInstance()->shownStage = nullptr;
    GetGlobalParamTable().ResetDefaults();
    ScriptTest::TearDown();
  }
};

using Setup = std::function<void(OBJ_CCharBase* attacker, OBJ_CCharBase* defender)>;

struct AttackScenario {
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

const AttackScenario kAttackScenarios[] = {
    {"a standing attack hits",
     [](OBJ_CCharBase* a, OBJ_CCharBase*) { a->attackData.words[AttackData::kLevel] = 3; },
     {0x5e2db6be0aad796dull, 0xeaa486902dbaac88ull, 0xeeff23971a0cfab2ull}},
    {"guarded",
     [](OBJ_CCharBase* a, OBJ_CCharBase* d) {
       a->attackData.words[AttackData::kKind] = 2;
       d->cancelFlags |= 0x40000000 | 0x10000;  // the guard decision keeps it guarding
     },
     {0x932254d947a2ff56ull, 0xacdf92d848a08ec2ull, 0x35d1c057322d77ebull}},
    {"just guarded",
     [](OBJ_CCharBase*, OBJ_CCharBase* d) {
       d->cancelFlags |= 0x40000000 | 0x10000;  // the guard decision keeps it guarding
       d->framesSinceGuard = 3;
     },
     {0x3168eaa8d488d4d0ull, 0x19ba031c4c0535aeull, 0xba2bf2b9030e223cull}},
    {"the guard crushed",
     [](OBJ_CCharBase* a, OBJ_CCharBase* d) {
       a->attackData.words[93] = 4;
       a->attackData.words[94] = 1;
       d->cancelFlags |= 0x40000000 | 0x10000;  // the guard decision keeps it guarding
     },
     {0x2c2bd0f4bed329e5ull, 0x5eb316600425106cull, 0x167f5c2e21f6c536ull}},
    {"a counter hit",
     [](OBJ_CCharBase* a, OBJ_CCharBase*) {
       a->attackData.words[AttackData::kLevel] = 4;
       a->attackData.words[22] = 2;
       a->attackData.words[AttackData::kFlags] |= 0x800;
     },
     {0xa62fca2ac748c0b2ull, 0x0eed7672ff0a03bfull, 0xddfc3086afa1ff8cull}},
    {"a throw",
     [](OBJ_CCharBase* a, OBJ_CCharBase*) {
       a->attackData.words[10] = 1;
       std::memcpy(&a->attackData.words[27], "CmnActStand", 12);
     },
     {0x8e150c1fea2578b4ull, 0xaa74533e5943fde4ull, 0xcf7b9952176f7afaull}},
};

TEST_F(AttackWorldTest, GoldenHashesOfAttackScenarios) {
  for (const AttackScenario& s : kAttackScenarios) {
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
    RunAttack(kAttackScenarios[e.scenario].setup, world);
    OBJ_CCharBase* d = world.Fighter(1);
    EXPECT_EQ(d->hitOutcome, e.outcome) << kAttackScenarios[e.scenario].name;
    EXPECT_EQ(d->maxHealth - d->health, e.health) << kAttackScenarios[e.scenario].name;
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

// A stage that records its floor zone's hit event: centre, width, height, level, mirror.
class HitZoneStage : public BG_CBase {
 public:
  HitZoneStage() { record = std::make_unique<KS_StageParams>(); }
  int SpawnHitEffect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t level, int32_t mirror) override {
    calls.push_back({x, y, w, h, level, mirror});
    return 0;
  }
  std::vector<std::array<int32_t, 6>> calls;
};

TEST_F(AttackWorldTest, EachActiveAttackBoxRaisesTheShownStagesHitZoneEvent) {
  constexpr uint32_t kBoxAttack = 1;
  BattleWorld world;
  world.Start();
  world.Run("6*70 5*2");
  HitZoneStage stage;
  BATTLE_CBGManager::GetInstance()->shownStage = &stage;
  OBJ_CCharBase* a = world.Fighter(0);
  a->RequestActionForced(KS_Name32(kit::kTestAttackAction));
  world.Step();
  a->typeFlags |= 0x100;
  a->attackData.words[AttackData::kLevel] = 3;
  stage.calls.clear();
  world.Step();  // the box is out and hits

  ASSERT_EQ(a->GetBoxCount(kBoxAttack), 1);
  int32_t l = 0, r = 0, b = 0, t = 0;
  uint32_t valid = 0;
  ASSERT_EQ(a->GetBox(kBoxAttack, 0, &l, &r, &b, &t, &valid), 1u);
  ASSERT_EQ(a->GetRootFacing(), 0u);  // facing +x: the mirror flag is 1
  ASSERT_EQ(stage.calls.size(), 1u);
  const std::array<int32_t, 6> expected = {(l + r) / 2, (b + t) / 2, r - l, t - b, 3, 1};
  EXPECT_EQ(stage.calls[0], expected);
  EXPECT_GT(expected[2], 0);
  EXPECT_GT(expected[3], 0);

  // No hits remain once the attack is switched off: the box no longer reaches the stage.
  a->typeFlags &= ~0x100u;
  ASSERT_EQ(a->GetRemainingHits(), 0);
  stage.calls.clear();
  world.Step();
  EXPECT_TRUE(stage.calls.empty());
}

}  // namespace
