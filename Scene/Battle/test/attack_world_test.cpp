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
     {0x55355241043e3040ull, 0x5664ec8172dc4ec5ull, 0xf4f98f032488b227ull}},
    {"guarded",
     [](OBJ_CCharBase* a, OBJ_CCharBase* d) {
       a->attackData.words[AttackData::kKind] = 2;
       d->cancelFlags |= 0x40000000 | 0x10000;  // the guard decision keeps it guarding
     },
     {0xd64de668e28cc233ull, 0x6fadf406f19074b3ull, 0x6bec45458d0f448aull}},
    {"just guarded",
     [](OBJ_CCharBase*, OBJ_CCharBase* d) {
       d->cancelFlags |= 0x40000000 | 0x10000;  // the guard decision keeps it guarding
       d->framesSinceGuard = 3;
     },
     {0x84f23ca7095c3ff5ull, 0xb59b861631d927f3ull, 0xf5d267e1540fec39ull}},
    {"the guard crushed",
     [](OBJ_CCharBase* a, OBJ_CCharBase* d) {
       a->attackData.words[93] = 4;
       a->attackData.words[94] = 1;
       d->cancelFlags |= 0x40000000 | 0x10000;  // the guard decision keeps it guarding
     },
     {0x0bc87c15383b2a88ull, 0x42660e2ff4767c05ull, 0x8fb249c12e878d37ull}},
    {"a counter hit",
     [](OBJ_CCharBase* a, OBJ_CCharBase*) {
       a->attackData.words[AttackData::kLevel] = 4;
       a->attackData.words[22] = 2;
       a->attackData.words[AttackData::kFlags] |= 0x800;
     },
     {0x48278c38fd642b1full, 0x198b810ebd8c8be2ull, 0xcc9b6a089f7875a9ull}},
    {"a throw",
     [](OBJ_CCharBase* a, OBJ_CCharBase*) {
       a->attackData.words[10] = 1;
       std::memcpy(&a->attackData.words[27], "CmnActStand", 12);
     },
     {0x091229e40e6e43e9ull, 0xff1e01d8a0b76ff1ull, 0x763381597e505bffull}},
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
