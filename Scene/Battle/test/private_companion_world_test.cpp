// The companions in a headless world: a computer-controlled "os" fighter brings its puppet
// to life and the puppet switches itself on, walks, turns and attacks on its own; an "sm"
// fighter's staff hovers, records a computer pattern, flies it and comes back; with the
// hover marks on the fighter's cell the staff is held at one and points at the other. Each run
// gives the same per-frame hashes twice and keeps golden values; a deliberate change of
// the simulation updates them in the same commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "engine/core/angle.h"
#include "game/framework/game_work.h"
#include "tools/kit/puppet_staff_packs.h"

namespace {

constexpr uint32_t kFirstScriptSlot = 81, kFirstCellSlot = 83;  // side 0's script and cell packs
constexpr int32_t kOsFighter = 9, kSmFighter = 6;
constexpr uint32_t kOwnPoint = 101;
constexpr int kCompanionRegister = 11 - 4;
constexpr int kStaffMode = 60;  // the staff's mode value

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

// The staff at its fighter's hover marks: where it is, and where the marks put it.
struct HoverFrame {
  int32_t x, y, rotation;
  int32_t heldX, heldY, target;
};

struct HoverRun {
  std::vector<uint64_t> hashes;
  std::vector<HoverFrame> frames;  // frames[n] after frame n; frames[0] as it was made
};

constexpr int kHoverFrames = 60, kTeleportFrame = 30, kSnapFrame = 33;

// The fighter's cell (with the marks) is shown from its first frame on.
HoverFrame Hovering(const OBJ_CBase* staff, const OBJ_CCharBase* f, bool marked) {
  HoverFrame h{staff->GetWorldPosX(), staff->GetWorldPosY(), staff->rotation, 0, 0, 0};
  int32_t bx = 0, by = 0;
  EXPECT_EQ(f->GetBoxPosition(13, 0, &h.heldX, &h.heldY), marked ? 1u : 0u);
  EXPECT_EQ(f->GetBoxPosition(14, 0, &bx, &by), marked ? 1u : 0u);
  const int32_t theta = VX_AngleFromRadians(bx - h.heldX, by - h.heldY);
  h.target = VX_AngleNormalize(-staff->GetFacingSign() * (theta + 90000));
  return h;
}

// A standing fighter with the hover marks, moved 100,000 forward before frame 30 (as a
// teleport); the staff told to snap before frame 33, while it is still on its way.
HoverRun RunStaffHover() {
  BattleWorld world;
  GAME_GetGameWork().PlayerRecord[0].State = 1;
  world.Place(kFirstCellSlot, kit::WriteStaffHoverCells("sm"));
  OBJ_CBase* staff = StartWith(world, kit::WriteStaffFighterScripts("sm", true), kSmFighter, kit::kStaffObject);
  OBJ_CCharBase* f = world.Fighter(0);
  HoverRun run;
  run.frames.push_back(Hovering(staff, f, false));
  for (int frame = 1; frame <= kHoverFrames; ++frame) {
    if (frame == kTeleportFrame) f->posX += 100000;
    if (frame == kSnapFrame) staff->workValues[kStaffMode - 47] |= 0x2;
    world.Step();
    run.frames.push_back(Hovering(staff, f, true));
  }
  run.hashes = world.hashes;
  return run;
}

TEST_F(CompanionWorldTest, AComputerPuppetSwitchesItselfOnWalksAndAttacksTheSameOnTwoRuns) {
  const CompanionRun first = RunTwice([] { return RunPuppet(false); }).first;
  for (const char* action : {"MordelleStarting", "MordelleControl", "MordelleFWalk"})
    EXPECT_TRUE(first.actions.count(action)) << action;
  bool attacked = false;
  for (const std::string& a : first.actions) attacked |= a.rfind("MordelleAtk", 0) == 0;
  EXPECT_TRUE(attacked);
  EXPECT_TRUE(reports.empty()) << reports.front();
  ExpectGoldenHashes("puppet", first.hashes, {1, 180, 360},
                     {0xf71f5684f44bdbb8ull, 0x2568a8487963bf61ull, 0xc821a0fbff32851dull}, 0x4c4cb8a3b5ec3d70ull);
}

TEST_F(CompanionWorldTest, AnUnswitchedPlayersPuppetStaysOff) {
  const CompanionRun run = RunPuppet(true);
  EXPECT_EQ(run.actions, (std::set<std::string>{kit::kPuppetObject}));
}

TEST_F(CompanionWorldTest, AComputerStaffRecordsFliesAndComesBackTheSameOnTwoRuns) {
  const CompanionRun first = RunTwice(RunStaff).first;
  for (const char* action : {"RodEnkakuSousa", "RodEnkakuSousaAttack", "RodEnkakuSousaLastAttack", "RodReturn",
                             "RodNeutral"})
    EXPECT_TRUE(first.actions.count(action)) << action;
  EXPECT_TRUE(reports.empty()) << reports.front();
  ExpectGoldenHashes("staff", first.hashes, {1, 170, 340},
                     {0x6ca734393d440c71ull, 0x4384b4526f3fcd07ull, 0x3cb028a656bdb814ull}, 0x09373516d7cab491ull);
}

TEST_F(CompanionWorldTest, TheStaffHoversAtItsFightersMarkAndPointsAtTheOther) {
  const HoverRun run = RunTwice(RunStaffHover).first;
  EXPECT_TRUE(reports.empty()) << reports.front();
  for (int frame = 1; frame <= kHoverFrames; ++frame) {
    const HoverFrame& b = run.frames[size_t(frame) - 1];
    const HoverFrame& h = run.frames[size_t(frame)];
    if (frame == kSnapFrame) {
      EXPECT_EQ(h.x, h.heldX);
      EXPECT_EQ(h.y, h.heldY);
      EXPECT_EQ(h.rotation, h.target);
      continue;
    }
    // 40 % of the way to the held mark and of the turn to the target.
    EXPECT_EQ(h.x, b.x + (h.heldX - b.x) * 40 / 100) << frame;
    EXPECT_EQ(h.y, b.y + (h.heldY - b.y) * 40 / 100) << frame;
    EXPECT_EQ(h.rotation, VX_AngleNormalize(b.rotation + VX_AngleDiff(b.rotation, h.target) * 40 / 100)) << frame;
  }
  // It comes close, is left behind by the fighter's move and is still on its way at the snap.
  const auto gap = [&run](int frame) {
    const HoverFrame& h = run.frames[size_t(frame)];
    return std::abs(h.x - h.heldX);
  };
  EXPECT_LE(gap(kTeleportFrame - 1), 2);
  EXPECT_GT(gap(kTeleportFrame), 50000);
  EXPECT_GT(gap(kSnapFrame - 1), 1000);
  ExpectGoldenHashes("staff hover", run.hashes, {1, 33, 60},
                     {0x442e85e81d928a74ull, 0xba9057a32f73a277ull, 0xba1647f7fc45b4b6ull}, 0x633ef1911998bff4ull);
}

}  // namespace
