// The companions in a headless world: a computer-controlled "os" fighter brings its puppet
// to life and the puppet switches itself on, walks, turns and attacks on its own; an "sm"
// fighter's staff hovers, records a computer pattern, flies it and comes back. Each run
// gives the same per-frame hashes twice and keeps golden values; a deliberate change of
// the simulation updates them in the same commit.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_work.h"
#include "tools/kit/puppet_staff_packs.h"

namespace {

constexpr uint32_t kFirstScriptSlot = 81;  // side 0's script pack
constexpr int32_t kOsFighter = 9, kSmFighter = 6;
constexpr uint32_t kOwnPoint = 101;
constexpr int kCompanionRegister = 11 - 4;

class CompanionWorldTest : public ScriptTest {
 protected:
  void TearDown() override {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.PlayerRecord[0].State = 0;
    work.PlayerRecord[0].RunMark = 0;
    work.GameMode = kModeVersus;
    ScriptTest::TearDown();
  }
};

struct CompanionRun {
  std::vector<uint64_t> hashes;
  std::set<std::string> actions;  // what the companion did
};

// Starts the world with side 0's companion script and brings the companion to life.
OBJ_CBase* StartWith(BattleWorld& world, const kit::Bytes& scripts, int32_t fighter, const char* companion) {
  world.Place(kFirstScriptSlot, scripts);
  BattleWorld::Setup setup;
  setup.fighters[0] = fighter;
  world.Start(setup);
  BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
  OBJ_CCharBase* f = world.Fighter(0);
  f->Command4000(KS_Name32(companion), kOwnPoint);
  OBJ_CBase* c = f->lastCreated.Get();
  AssignObjectRef(f->linkRegisters[kCompanionRegister], c);
  return c;
}

void Watch(BattleWorld& world, OBJ_CBase* companion, int frames, CompanionRun* run) {
  for (int i = 0; i < frames; ++i) {
    world.Step();
    run->actions.insert(companion->actionName.c_str());
  }
}

CompanionRun RunPuppet(bool human) {
  BattleWorld world;
  GAME_CGameWork& work = GAME_GetGameWork();
  work.PlayerRecord[0].State = human ? 1 : 0;
  // At the top level the computer's switch runs on a 120-frame period.
  work.GameMode = kModeSingleBattle;
  work.PlayerRecord[0].RunMark = 100;
  OBJ_CBase* puppet = StartWith(world, kit::WritePuppetFighterScripts("os"), kOsFighter, kit::kPuppetObject);
  puppet->Command23020(4000);
  puppet->Command23021(4000);
  CompanionRun run;
  Watch(world, puppet, 360, &run);
  run.hashes = world.hashes;
  return run;
}

CompanionRun RunStaff() {
  BattleWorld world;
  GAME_GetGameWork().PlayerRecord[0].State = 0;
  OBJ_CBase* staff = StartWith(world, kit::WriteStaffFighterScripts("sm", true), kSmFighter, kit::kStaffObject);
  world.Fighter(0)->fighterCounters[3] = 4;
  CompanionRun run;
  Watch(world, staff, 20, &run);
  staff->RequestActionForced(KS_Name32("RodEnkakuSousa"));
  Watch(world, staff, 120, &run);
  staff->RequestActionForced(KS_Name32("RodEnkakuSousaAttack"));
  Watch(world, staff, 200, &run);
  run.hashes = world.hashes;
  return run;
}

void ExpectGolden(const char* name, const std::vector<uint64_t>& hashes, const size_t (&frames)[3],
                  const uint64_t (&golden)[3], uint64_t goldenFold) {
  uint64_t fold = 0;
  for (uint64_t h : hashes) fold = fold * 1099511628211ull ^ h;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(hashes[frames[i]], golden[i]) << name << " frame " << frames[i] << std::hex << " 0x" << hashes[frames[i]];
  EXPECT_EQ(fold, goldenFold) << name << " every frame" << std::hex << " 0x" << fold;
}

TEST_F(CompanionWorldTest, AComputerPuppetSwitchesItselfOnWalksAndAttacksTheSameOnTwoRuns) {
  const CompanionRun first = RunPuppet(false);
  for (const char* action : {"MordelleStarting", "MordelleControl", "MordelleFWalk"})
    EXPECT_TRUE(first.actions.count(action)) << action;
  bool attacked = false;
  for (const std::string& a : first.actions) attacked |= a.rfind("MordelleAtk", 0) == 0;
  EXPECT_TRUE(attacked);
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(FirstDifference(first.hashes, RunPuppet(false).hashes), -1);
  const size_t frames[3] = {1, 180, 360};
  const uint64_t golden[3] = {0x1aa91f2d7778a4b2ull, 0x5fbc650588fb1debull, 0x85ea59af40ba4b83ull};
  ExpectGolden("puppet", first.hashes, frames, golden, 0x6b7c319204dea881ull);
}

TEST_F(CompanionWorldTest, AnUnswitchedPlayersPuppetStaysOff) {
  const CompanionRun run = RunPuppet(true);
  EXPECT_EQ(run.actions, (std::set<std::string>{kit::kPuppetObject}));
}

TEST_F(CompanionWorldTest, AComputerStaffRecordsFliesAndComesBackTheSameOnTwoRuns) {
  const CompanionRun first = RunStaff();
  for (const char* action : {"RodEnkakuSousa", "RodEnkakuSousaAttack", "RodEnkakuSousaLastAttack", "RodReturn",
                             "RodNeutral"})
    EXPECT_TRUE(first.actions.count(action)) << action;
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(FirstDifference(first.hashes, RunStaff().hashes), -1);
  const size_t frames[3] = {1, 170, 340};
  const uint64_t golden[3] = {0xb24fc26a3e0a497bull, 0xf96cd4edfab5d474ull, 0x37c7b811c700eee7ull};
  ExpectGolden("staff", first.hashes, frames, golden, 0xb801ddef6e3f09ecull);
}

}  // namespace
