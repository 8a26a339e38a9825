// The damage and guard reactions in a headless world: fighter 0 (the attacker) walks up
// to fighter 1 (the dummy) and holds the kit's attack action, armed by each scenario with
// the level, kind and hit words of one attacker fixture; the dummy's reactions run from
// the hit through their downs, techs and guards. Each scenario checks the actions the
// dummy passes through in order, and keeps a readable per-frame trace (action, frame, x,
// y, health, heat, barrier, primer, combo) and the state hash of its last frame as
// goldens, identical on two runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_env.h"
#include "tools/kit/attacker_fixtures.h"
#include "tools/kit/jonbin.h"

namespace {

using Fighter = OBJ_CCharBase;

// Hit word k of the attacker's normal-hit record.
void SetHitWord(Fighter* a, int32_t k, int32_t v) { a->normalHitParams.Word(HitParams::kFirstWord + k) = v; }

// The attacker fixtures: an attack of a level whose hit words make one reaction kind.
void Level(Fighter* a, int32_t level) { a->attackData.words[AttackData::kLevel] = level; }
void GroundKind(Fighter* a, int32_t kind, int32_t stun) {
  SetHitWord(a, Fighter::kGroundReactionKind, kind);
  SetHitWord(a, Fighter::kAirReactionKind, kind);
  if (stun) SetHitWord(a, Fighter::kHitStun, stun);
}
void Launcher(Fighter* a, int32_t groundBounces) {
  GroundKind(a, 1, 0);
  SetHitWord(a, Fighter::kLaunchX, 6000);
  SetHitWord(a, Fighter::kLaunchY, 24000);
  SetHitWord(a, Fighter::kLaunchGravity, 1500);
  SetHitWord(a, Fighter::kGroundBounces, groundBounces);
  SetHitWord(a, Fighter::kBounceRate, 60);
  SetHitWord(a, Fighter::kHardDown, 10);
  SetHitWord(a, Fighter::kCrashUntechable, -1);
  SetHitWord(a, Fighter::kAirUntechable, 20);
}
void Stagger(Fighter* a) {
  GroundKind(a, 2, 0);
  SetHitWord(a, Fighter::kStaggerA, 30);
  SetHitWord(a, Fighter::kStaggerB, 20);
}
void Freeze(Fighter* a) {
  GroundKind(a, 0, 14);
  SetHitWord(a, Fighter::kFreezeLimit, 1);
  SetHitWord(a, Fighter::kFreezeFrames, 5);
}
void WallBounder(Fighter* a, bool hold) {
  GroundKind(a, 12, 0);
  SetHitWord(a, Fighter::kLaunchX, 40000);
  SetHitWord(a, Fighter::kLaunchY, 12000);
  SetHitWord(a, Fighter::kLaunchGravity, 1000);
  SetHitWord(a, Fighter::kWallBounces, 1);
  SetHitWord(a, Fighter::kWallRebound, 50);
  SetHitWord(a, Fighter::kCrashUntechable, 30);
  if (hold) a->attackData.words[AttackData::kFlags] |= 0x2000;
}
// The dummy guards (the guard state bit of the hit routine).
// The guard decision of every frame keeps the dummy guarding: guard forced and allowed.
void Guarding(Fighter* d) { d->cancelFlags |= 0x40000000 | 0x10000; }
// A standing dummy put in the air by hand does not fall by itself before the hit.
void InTheAir(Fighter* d, int32_t y) {
  d->posY = y;
  d->charStateFlags &= ~0x80000000u;
}
// The same, airborne as the air guards want it.
void AirborneAt(Fighter* d, int32_t y) {
  InTheAir(d, y);
  d->typeFlags |= OBJ_CBase::kTypeAirborne;
}

// A level-3 guard crush of a guarding dummy with one primer left.
void GuardCrush(Fighter* a, Fighter* d) {
  Level(a, 3);
  a->attackData.words[93] = 4;
  a->attackData.words[94] = 1;
  Guarding(d);
  d->guardPrimer = 10000;
}
// The same in the air.
void AirGuardCrush(Fighter* a, Fighter* d) {
  GuardCrush(a, d);
  AirborneAt(d, 120000);
}

using Hook = std::function<void(Fighter* attacker, Fighter* dummy, int frame, BattleWorld& world)>;

struct ReactionScenario {
  const char* name;
  std::function<void(Fighter* attacker, Fighter* dummy)> arm;
  Hook hook;  // runs before every frame after the hit (may be empty)
  int frames;
  std::vector<const char*> passes;  // actions the dummy reaches, in order
  uint64_t trace, state;
  uint32_t mashWord = 5;  // the frozen dummy's input word on odd frames (5 on even ones)
  uint32_t dummyWord = 5;  // the dummy's input word otherwise
};

std::string TraceLine(const Fighter* f) {
  char line[200];
  std::snprintf(line, sizeof line, "%s %u %d %d %d %d %d %d %d\n", f->actionName.c_str(), f->actionFrame, f->posX,
                f->posY, f->health, f->heatGauge, f->barrierGauge, f->guardPrimer, f->comboCount);
  return line;
}

uint64_t ReactionTraceHash(const std::string& text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : text) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
  return h;
}

struct Outcome {
  std::string trace;
  std::vector<std::string> actions;  // the dummy's actions, each once per entry
  std::vector<uint64_t> hashes;
};

// One frame of the dummy in the trace and in its list of actions.
void ObserveDefender(Outcome& run, const Fighter* d) {
  run.trace += TraceLine(d);
  // An action begun and left within the frame shows as the previous action.
  if (run.actions.empty() || run.actions.back() != d->actionName.c_str()) {
    if (!run.actions.empty() && run.actions.back() != d->prevActionName.c_str())
      run.actions.emplace_back(d->prevActionName.c_str());
    run.actions.emplace_back(d->actionName.c_str());
  }
}

Outcome RunReaction(const ReactionScenario& s) {
  BattleWorld world;
  world.Start();
  world.Run("6*70 5*2");
  BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
  Fighter* a = world.Fighter(0);
  Fighter* d = world.Fighter(1);
  a->RequestActionForced(KS_Name32(kit::kTestAttackAction));
  world.Step();
  a->typeFlags |= 0x100;
  s.arm(a, d);
  Outcome run;
  for (int i = 0; i < s.frames; ++i) {
    if (s.hook) s.hook(a, d, i, world);
    const bool mash = (i & 1) && d->actionName == script_name::CmnActFreeze;
    world.Step(5, mash ? s.mashWord : s.dummyWord);
    // One hit: the attack stops after the first contact.
    if (a->hitsDone > 0) a->typeFlags &= ~0x100u;
    ObserveDefender(run, d);
  }
  run.hashes = world.hashes;
  return run;
}

// A scenario of one of the kit's attacker fixtures: the attacker starts the fixture's
// action, whose script arms the attack; `dummy` prepares the dummy.
struct FixtureScenario {
  const char* action;
  std::function<void(Fighter* dummy)> dummy;
  int frames;
  std::vector<const char*> passes;
  uint64_t trace, state;
};

constexpr uint32_t kAttackerScriptSlot = 81;

Outcome RunFixture(const FixtureScenario& s) {
  BattleWorld world;
  const std::string code = battle_content::FileCode(0);
  world.Place(kAttackerScriptSlot,
              kit::WriteTestFighterPacks(code, [&](kit::ScriptBuilder& b) { kit::WriteAttackerFixtures(b, code); }).scr);
  world.Start();
  world.Run("6*70 5*2");
  BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
  Fighter* d = world.Fighter(1);
  world.Fighter(0)->RequestActionForced(KS_Name32(s.action));
  if (s.dummy) s.dummy(d);
  Outcome run;
  for (int i = 0; i < s.frames; ++i) {
    world.Step();
    ObserveDefender(run, d);
  }
  run.hashes = world.hashes;
  return run;
}

void Force(Fighter* f, const char* name) { f->RequestActionForced(KS_Name32(name)); }

class HitReactionTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    saved717 = GAME_GetCurrentSystemSettings()->EtcKSVR2Function;
  }
  void TearDown() override {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = saved717;
    ScriptTest::TearDown();
  }
  void Check(const std::vector<ReactionScenario>& scenarios) {
    for (const ReactionScenario& s : scenarios) {
      reports.clear();
      const Outcome first = RunReaction(s), second = RunReaction(s);
      EXPECT_TRUE(reports.empty()) << s.name << ": " << (reports.empty() ? std::string() : reports.front());
      EXPECT_EQ(first.trace, second.trace) << s.name;
      EXPECT_EQ(FirstDifference(first.hashes, second.hashes), -1) << s.name;
      EXPECT_TRUE(PassesInOrder(first.actions, s.passes)) << s.name << ": " << Join(first.actions);
      const uint64_t trace = ReactionTraceHash(first.trace), state = first.hashes.back();
      EXPECT_EQ(trace, s.trace) << s.name << " trace" << std::hex << " 0x" << trace << "\n" << first.trace;
      EXPECT_EQ(state, s.state) << s.name << " state" << std::hex << " 0x" << state;
    }
  }
  void CheckFixtures(const std::vector<FixtureScenario>& scenarios) {
    for (const FixtureScenario& s : scenarios) {
      reports.clear();
      const Outcome first = RunFixture(s), second = RunFixture(s);
      EXPECT_TRUE(reports.empty()) << s.action << ": " << (reports.empty() ? std::string() : reports.front());
      EXPECT_EQ(first.trace, second.trace) << s.action;
      EXPECT_EQ(FirstDifference(first.hashes, second.hashes), -1) << s.action;
      EXPECT_TRUE(PassesInOrder(first.actions, s.passes)) << s.action << ": " << Join(first.actions);
      const uint64_t trace = ReactionTraceHash(first.trace), state = first.hashes.back();
      EXPECT_EQ(trace, s.trace) << s.action << " trace" << std::hex << " 0x" << trace << "\n" << first.trace;
      EXPECT_EQ(state, s.state) << s.action << " state" << std::hex << " 0x" << state;
    }
  }
  int32_t saved717 = 0;
};

TEST_F(HitReactionTest, HitLevelsLaunchesDownsAndGetUps) {
  Check({
      {"standing hit by level",
       [](Fighter* a, Fighter*) {
         Level(a, 3);
         GroundKind(a, 4, 17);
       },
       nullptr, 40, {"CmnActHitStandLv4", "CmnActStand"}, 0x42862c6f9cc0f1ccull, 0x8a07e2ab6cc8eb8bull},
      {"standing low hit",
       [](Fighter* a, Fighter*) {
         Level(a, 1);
         GroundKind(a, 5, 13);
       },
       nullptr, 30, {"CmnActHitStandLowLv2", "CmnActStand"}, 0x511ab3466f68b563ull, 0xeac0eeb9f77a9974ull},
      {"crouching hit",
       [](Fighter* a, Fighter* d) {
         Level(a, 1);
         GroundKind(a, 0, 13);
         d->charStateFlags |= Fighter::kPostureCrouching;
       },
       nullptr, 30, {"CmnActHitCrouchLv1", "CmnActCrouch"}, 0x538c38d86bf7b161ull, 0xe3c720d75beb5fa1ull},
      {"launch, two ground bounces, get-up",
       [](Fighter* a, Fighter*) {
         Level(a, 4);
         Launcher(a, 2);
       },
       nullptr, 260,
       {"CmnActBDownUpper", "CmnActBDownUpperEnd", "CmnActBDownDown", "CmnActBDownCrash", "CmnActBDownUpper",
        "CmnActBDownCrash", "CmnActBDownUpper", "CmnActBDownCrash", "CmnActBDownBound", "CmnActBDownLoop",
        "CmnActBDown2Stand", "CmnActStand"},
       0x850b364438430a35ull, 0x141113ee4a1f774bull},
      {"lying launch crashes at once",
       [](Fighter* a, Fighter* d) {
         Level(a, 4);
         Launcher(a, 0);
         SetHitWord(a, Fighter::kLaunchY, -1000);
         d->charStateFlags |= Fighter::kPostureLying;
         InTheAir(d, 50000);
       },
       nullptr, 20, {"CmnActBDownCrash"}, 0x89b630c47fd5ed24ull, 0x746b7c5a2a705918ull},
  });
}

TEST_F(HitReactionTest, StaggersSpinsFreezesWallBoundsAndTechs) {
  Check({
      {"stagger and collapse",
       [](Fighter* a, Fighter*) {
         Level(a, 2);
         Stagger(a);
       },
       nullptr, 120, {"CmnActStaggerLoop", "CmnActStaggerDown", "CmnActFDownLoop", "CmnActFDown2Stand"}, 0xd385e014b9163349ull, 0x678d71d15ce1c534ull},
      {"land spin by pose index",
       [](Fighter* a, Fighter* d) {
         Level(a, 2);
         GroundKind(a, 0, 20);
         a->attackData.words[Fighter::kWordForcedPose] = 3;
         d->spriteNames[3] = d->spriteNames[0];
       },
       nullptr, 40, {"CmnActLandSpin", "CmnActStand"}, 0xf831b8705d79ec4cull, 0xa53c96933f29f6c4ull},
      {"freeze without mashing",
       [](Fighter* a, Fighter*) {
         Level(a, 2);
         Freeze(a);
       },
       nullptr, 90, {"CmnActFreeze", "CmnActStand"}, 0xf73f4d1605546b07ull, 0x0748824a23edfc9bull},
      {"freeze with mashing",
       [](Fighter* a, Fighter*) {
         Level(a, 2);
         Freeze(a);
       },
       nullptr, 40, {"CmnActFreeze", "CmnActJumpDown"}, 0x44e08f0e298de7e0ull, 0x2f600d292ff9c3f7ull, 6},
      {"wall bound with the hold flag",
       [](Fighter* a, Fighter*) {
         Level(a, 4);
         WallBounder(a, true);
       },
       nullptr, 160, {"CmnActBlowoff"}, 0x45d691b706a4ace0ull, 0xda9530d4ba504446ull},
      {"air tech",
       [](Fighter* a, Fighter*) {
         Level(a, 4);
         Launcher(a, 0);
       },
       [](Fighter*, Fighter* d, int frame, BattleWorld&) {
         if (frame == 20) Force(d, "CmnActUkemiAirF");
       },
       80, {"CmnActBDownUpper", "CmnActUkemiAirF", "CmnActJumpLanding", "CmnActStand"}, 0x3b79954eacd1a88bull, 0x52471da74b8b88a3ull},
      {"ground tech in place",
       [](Fighter* a, Fighter*) {
         Level(a, 4);
         Launcher(a, 0);
       },
       [](Fighter*, Fighter* d, int, BattleWorld&) {
         if (d->actionName == script_name::CmnActBDownBound) Force(d, "CmnActUkemiLandN");
       },
       120, {"CmnActBDownCrash", "CmnActUkemiLandN", "CmnActUkemiLandNLanding", "CmnActStand"}, 0x1b4992bc40ffb02eull, 0xf3dffc60b3c294ffull},
  });
}

TEST_F(HitReactionTest, GuardsBreaksAndLocks) {
  Check({
      {"mid guard loop and end",
       [](Fighter* a, Fighter* d) {
         Level(a, 1);
         a->attackData.words[11] = 12;
         Guarding(d);
       },
       nullptr, 40, {"CmnActMidGuardLoop", "CmnActMidGuardEnd", "CmnActStand"}, 0x28542dba225c6a6bull, 0xa6231d1104ca4302ull},
      {"crouching heavy guard",
       [](Fighter* a, Fighter* d) {
         Level(a, 3);
         Guarding(d);
         d->stateFlags |= 0x40000;
         d->charStateFlags |= Fighter::kPostureCrouching;
       },
       nullptr, 40, {"CmnActCrouchHeavyGuardLoop", "CmnActCrouchHeavyGuardEnd", "CmnActCrouch"}, 0x600b17960f9a83f2ull, 0xca79c64382f8d443ull,
       5, 1},
      {"guard pre to loop",
       [](Fighter* a, Fighter* d) {
         a->typeFlags &= ~0x100u;
         Force(d, "CmnActMidGuardPre");
       },
       nullptr, 12,
       {"CmnActMidGuardPre", "CmnActMidGuardLoop"}, 0xa917297ab62c9889ull, 0xca182e5e16bc2131ull},
      {"guard crush in the air", AirGuardCrush,
       nullptr, 160, {"CmnActGuardBreakAir", "CmnActWallBound", "CmnActWallBoundDown", "CmnActFDownCrash"}, 0xec3ddb590c9bdf90ull, 0x05578275a7744ac9ull},
      {"lock wait and reject",
       [](Fighter* a, Fighter* d) {
         a->typeFlags &= ~0x100u;
         Force(d, "CmnActLockWait");
       },
       [](Fighter*, Fighter* d, int frame, BattleWorld&) {
         if (frame == 10) Force(d, "CmnActLockReject");
       },
       60, {"CmnActLockWait", "CmnActLockReject", "CmnActStand"}, 0xf17e2b4638c0b3f5ull, 0xcdf5ccac4c4154ecull},
  });
}

TEST_F(HitReactionTest, BurstsEntryWinAndLose) {
  for (int32_t s717 : {0, 1}) {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = s717;
    const uint64_t goldens[2][2][2] = {{{0x3dfa8ed43575884cull, 0x42e62936abd65916ull}, {0x75ded69f81b42747ull, 0x201e22d35b3a9e75ull}}, {{0xeae84e219e82bc08ull, 0xae1bc2f5d1b50e69ull}, {0x75ded69f81b42747ull, 0x201e22d35b3a9e75ull}}};
    for (uint8_t kind : {1, 2}) {
      const uint64_t* g = goldens[s717][kind - 1];
      Check({{kind == 1 ? "burst kind 1" : "burst kind 2",
              [kind](Fighter* a, Fighter* d) {
                a->typeFlags &= ~0x100u;
                d->burstKind = kind;
                d->guardPrimerCount = 5;
                d->guardPrimer = 50000;
                Force(d, "CmnActBurstBegin");
              },
              [](Fighter*, Fighter* d, int, BattleWorld&) {
                if (d->actionName == script_name::CmnActBurstLoop && d->actionFrame == 3) d->RaiseEvent(40);
              },
              70, {"CmnActBurstBegin", "CmnActBurstLoop", "CmnActBurstEnd", "CmnActStand"}, g[0], g[1]}});
    }
  }
  Check({
      {"entry pose of player 1",
       [](Fighter* a, Fighter* d) {
         a->typeFlags &= ~0x100u;
         Force(d, "CmnActEntry");
       },
       nullptr, 130, {"CmnActEntry"}, 0xb0b56d7fd02fa929ull, 0xb7d07247b9da5c63ull},
      {"round win, match win and lose",
       [](Fighter* a, Fighter* d) {
         a->typeFlags &= ~0x100u;
         Force(d, "CmnActRoundWin");
       },
       [](Fighter*, Fighter* d, int frame, BattleWorld&) {
         if (frame == 5) Force(d, "CmnActMatchWin");
         if (frame == 10) Force(d, "CmnActLose");
       },
       15, {"CmnActRoundWin", "CmnActMatchWin", "CmnActLose"}, 0x582bbd691f89625ull, 0xd717757220a77236ull},
  });
}

TEST_F(HitReactionTest, GroundTechsGuardLoopsCrushesAndUnblockables) {
  const auto techAt = [](const char* tech) {
    return [tech](Fighter*, Fighter* d, int, BattleWorld&) {
      if (d->actionName == script_name::CmnActBDownBound) Force(d, tech);
    };
  };
  const auto launched = [](Fighter* a, Fighter*) {
    Level(a, 4);
    Launcher(a, 0);
  };
  Check({
      {"ground tech forward", launched, techAt("CmnActUkemiLandF"), 120,
       {"CmnActBDownCrash", "CmnActUkemiLandF", "CmnActCrouch"}, 0x4b6a2ad3bffa273cull, 0x496f01bb9aee6eb2ull},
      {"ground tech back", launched, techAt("CmnActUkemiLandB"), 120,
       {"CmnActBDownCrash", "CmnActUkemiLandB", "CmnActCrouch"}, 0x4afce54b8ed14f88ull, 0xd2806c32925d5830ull},
      {"high guard pre to loop",
       [](Fighter* a, Fighter* d) {
         a->typeFlags &= ~0x100u;
         Force(d, "CmnActHighGuardPre");
       },
       nullptr, 12, {"CmnActHighGuardPre", "CmnActHighGuardLoop"}, 0xe6b3b5b8b91dceb9ull, 0x8bc90e680711476cull},
      {"air guard loop",
       [](Fighter* a, Fighter* d) {
         Level(a, 1);
         Guarding(d);
         AirborneAt(d, 120000);
       },
       nullptr, 80, {"CmnActAirGuardLoop", "CmnActAirGuardEnd", "CmnActJumpLanding", "CmnActStand"}, 0xfad7595fdfee557eull, 0x67fde5bce560dba5ull},
      {"barrier guard",
       [](Fighter* a, Fighter* d) {
         Level(a, 2);
         a->attackData.words[AttackData::kKind] = 2;
         Guarding(d);
         d->stateFlags |= 0x200000;
         d->barrierGauge = 5000;
       },
       nullptr, 40, {"CmnActMidGuardLoop", "CmnActMidGuardEnd", "CmnActStand"}, 0xffdf851a127c044full, 0x3bcf645a2ee28f03ull},
      {"standing guard crush", GuardCrush, nullptr, 80, {"CmnActGuardBreakStand"}, 0xa99fe5e5124eb6e2ull,
       0x0f8e995578715427ull},
      {"an unblockable attack hits through the guard",
       [](Fighter* a, Fighter* d) {
         Level(a, 2);
         GroundKind(a, 4, 15);
         uint32_t heights = static_cast<uint32_t>(a->attackData.words[20]);
         heights = (heights & 0x0000FFFFu) | 0x01010000u;  // a low and an overhead level
         a->attackData.words[20] = static_cast<int32_t>(heights);
         Guarding(d);
       },
       nullptr, 40, {"CmnActHitStandLv3", "CmnActStand"}, 0x1636a43f0b99ead8ull, 0x8382de8560fff0b0ull},
  });
}

// The kit's attacker fixtures, each armed by its own script: hit levels, reaction kinds,
// an unblockable hit through the guard, and the throw from its grip through the lock to
// its execution.
TEST_F(HitReactionTest, KitAttackerFixtures) {
  namespace at = kit::attacker;
  CheckFixtures({
      {at::kLevel[0], nullptr, 40, {"CmnActHitStandLv1", "CmnActStand"}, 0x106bbccba999d173ull, 0x1c57f3e0945cc7a9ull},
      {at::kLevel[3], nullptr, 40, {"CmnActHitStandLv4", "CmnActStand"}, 0x99ee51e3a258bd24ull, 0xb1ddbeeda3fff297ull},
      {at::kLevel[5], nullptr, 50, {"CmnActHitStandLv5", "CmnActStand"}, 0x93a66561ee67079bull, 0xaa7c5917d1a6b5c8ull},
      {at::kLow, nullptr, 30, {"CmnActHitStandLowLv2", "CmnActStand"}, 0xb43c879286911cd7ull, 0x23a02ff3a1b7ac46ull},
      {at::kLauncher, nullptr, 260,
       {"CmnActBDownUpper", "CmnActBDownCrash", "CmnActBDownBound", "CmnActBDown2Stand", "CmnActStand"},
       0x61d18551b1aed794ull, 0x084dd642e1aefe70ull},
      {at::kWallBound, nullptr, 160, {"CmnActBlowoff"}, 0xf0824de08cd65dadull, 0x089af51723339b20ull},
      {at::kStagger, nullptr, 120, {"CmnActStaggerLoop", "CmnActStaggerDown", "CmnActFDown2Stand"},
       0xc9334c6c5ebe7f08ull, 0x58a0354967c85e17ull},
      {at::kFreeze, nullptr, 90, {"CmnActFreeze", "CmnActStand"}, 0x25116573652562e2ull, 0x2166c770516c2f9dull},
      {at::kUnblockable, Guarding, 40, {"CmnActHitStandLv3", "CmnActStand"}, 0xd9762549056a61a8ull, 0x57f23adde07a66f2ull},
      // The grip takes the dummy into the lock; the execution's launcher hits it out of it.
      {at::kThrow, nullptr, 200,
       {"CmnActLockWait", "CmnActBDownUpper", "CmnActBDownBound", "CmnActBDown2Stand", "CmnActStand"},
       0x9e8a0678cbb26f95ull, 0xd84ebcfb16c1abc3ull},
  });
}

// The burst's guard primers and the edges the goldens do not show.
TEST_F(HitReactionTest, BurstHalvesThePrimerCountBySwitch717) {
  const struct {
    int32_t s717, count, after, primer;
  } cases[] = {{1, 5, 2, 20000}, {0, 5, 3, 30000}, {1, 1, 1, 10000}, {0, 1, 1, 10000}};
  for (const auto& c : cases) {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = c.s717;
    BattleWorld world;
    world.Start();
    Fighter* f = world.Fighter(0);
    f->burstKind = 1;
    f->guardPrimerCount = c.count;
    f->guardPrimer = 50000;
    Force(f, "CmnActBurstBegin");
    world.Step();
    EXPECT_EQ(f->guardPrimerCount, c.after) << c.s717 << " " << c.count;
    EXPECT_EQ(f->guardPrimer, c.primer) << c.s717 << " " << c.count;
  }
}


// The reaction choice on a hit marked by hand: posture, hit height (single precision),
// hit-stun levels, the forced pose and the knock-out stagger.
TEST_F(HitReactionTest, TheReactionChoiceByPostureHeightAndStun) {
  const struct {
    bool crouching;
    float height;
    int32_t kind, stun, forcedPose;
    bool knockedOut;
    const char* action;
  } cases[] = {
      {false, 200000.0f, 0, 13, 30, false, "CmnActHitStandLowLv2"},
      {true, 200000.0f, 0, 13, 30, false, "CmnActHitCrouchLv1"},
      {false, 230000.0f, 0, 13, 30, false, "CmnActHitStandLv2"},
      {false, 229999.98f, 0, 11, 30, false, "CmnActHitStandLowLv1"},
      {false, 0.0f, 4, 19, 30, false, "CmnActHitStandLv5"},
      {false, 0.0f, 3, 14, 30, false, "CmnActHitCrouchLv2"},
      {false, 0.0f, 3, 21, 30, false, "CmnActHitCrouchLv5"},
      {false, 0.0f, 1, 13, 3, false, "CmnActLandSpin"},
      {false, 0.0f, 0, 13, 30, true, "CmnActStaggerLoop"},
      {false, 0.0f, 7, 13, 30, false, "CmnActGuardBreakStand"},
      {false, 0.0f, 14, 13, 30, false, "CmnActSkeleton"},
  };
  for (const auto& c : cases) {
    BattleWorld world;
    world.Start();
    Fighter* f = world.Fighter(1);
    f->receivedAttack.words[Fighter::kWordForcedPose] = c.forcedPose;
    f->receivedAttack.words[AttackData::kFlags] = 0;
    f->resolvedHitParams.Word(HitParams::kFirstWord + Fighter::kGroundReactionKind) = c.kind;
    f->resolvedHitParams.Word(HitParams::kFirstWord + Fighter::kAirReactionKind) = 0;
    f->resolvedHitParams.Word(HitParams::kFirstWord + Fighter::kHitStun) = c.stun;
    f->resolvedHitParams.Word(HitParams::kFirstWord + Fighter::kFreezeLimit) = 0;
    if (c.crouching) f->charStateFlags |= Fighter::kPostureCrouching;
    if (c.knockedOut) f->health = 0;
    f->contactPointY = c.height;
    f->stateFlags |= 0x2;
    f->pendingRequest.Clear();
    EXPECT_EQ(f->ChooseDamageAction(), 1) << c.action;
    EXPECT_STREQ(f->pendingRequest.name.c_str(), c.action);
    if (c.knockedOut) {
      EXPECT_EQ(f->ReceivedHitWord(Fighter::kStaggerA), 20);
      EXPECT_EQ(f->ReceivedHitWord(Fighter::kStaggerB), 20);
    }
  }
  // Off the floor, the height is taken where the hit landed, before the grounded reaction
  // puts the fighter down: 250000 - 100000 is a low hit.
  {
    BattleWorld world;
    world.Start();
    Fighter* f = world.Fighter(1);
    f->receivedAttack.words[AttackData::kFlags] = 0;
    f->resolvedHitParams.Word(HitParams::kFirstWord + Fighter::kGroundReactionKind) = 0;
    f->resolvedHitParams.Word(HitParams::kFirstWord + Fighter::kAirReactionKind) = 0;
    f->resolvedHitParams.Word(HitParams::kFirstWord + Fighter::kHitStun) = 13;
    f->resolvedHitParams.Word(HitParams::kFirstWord + Fighter::kFreezeLimit) = 0;
    f->posY = 100000;
    f->contactPointY = 250000.0f;
    f->stateFlags |= 0x2;
    f->pendingRequest.Clear();
    EXPECT_EQ(f->ChooseDamageAction(), 1);
    EXPECT_STREQ(f->pendingRequest.name.c_str(), "CmnActHitStandLowLv2");
    EXPECT_EQ(f->posY, 0);
  }
  // Without a hit, no reaction; with the no-reaction flag, an answer without one.
  BattleWorld world;
  world.Start();
  Fighter* f = world.Fighter(1);
  f->stateFlags &= ~0x2u;
  EXPECT_EQ(f->ChooseDamageAction(), 0);
  f->stateFlags |= 0x2;
  f->receivedAttack.words[10] = 1;
  f->pendingRequest.Clear();
  EXPECT_EQ(f->ChooseDamageAction(), 1);
  EXPECT_STREQ(f->pendingRequest.name.c_str(), "");
}

// The air techs' speeds.
TEST_F(HitReactionTest, AirTechSpeeds) {
  const struct {
    int32_t direction, y, vx, vy, outVx, outVy;
  } cases[] = {
      {1, 200000, 10000, -20000, 14500, 24000},
      {2, 200000, 10000, -20000, -9500, 24000},
      {0, 200000, 10000, -20000, 8000, -12000},
      {0, 100000, 10000, -20000, 4800, 10000},
  };
  for (const auto& c : cases) {
    BattleWorld world;
    world.Start();
    Fighter* f = world.Fighter(0);
    f->posY = c.y;
    f->Command1013(static_cast<uint32_t>(c.vx));
    f->velocityY = c.vy;
    f->AirTech(OBJ_CBase::kEventActionBegun, c.direction);
    EXPECT_EQ(f->GetFacingVelocityX(), c.outVx) << c.direction << " " << c.y;
    EXPECT_EQ(f->velocityY, c.outVy) << c.direction << " " << c.y;
  }
}

// Guard pre-states of the crouching and air postures, and a guard loop held only by its
// block-stun: released the frame after the hit, it ends only once the stun is over.
TEST_F(HitReactionTest, CrouchAndAirGuardPreStatesAndBlockStunHoldingTheLoop) {
  ReactionScenario crouchPre{"crouch guard pre to loop",
                     [](Fighter* a, Fighter* d) {
                       a->typeFlags &= ~0x100u;
                       Force(d, "CmnActCrouchGuardPre");
                     },
                     nullptr, 12, {"CmnActCrouchGuardPre", "CmnActCrouchGuardLoop"},
                     0x46263e27fa758d31ull, 0x1d70151cb39511cbull};
  crouchPre.dummyWord = 1;  // down-back: the crouching posture stays
  bool endedInStun = false, loopInStun = false;
  Check({
      crouchPre,
      {"air guard pre to loop",
       [](Fighter* a, Fighter* d) {
         a->typeFlags &= ~0x100u;
         AirborneAt(d, 200000);
         Force(d, "CmnActAirGuardPre");
       },
       nullptr, 12, {"CmnActAirGuardPre", "CmnActAirGuardLoop"}, 0xd8e2264c677bdd3cull, 0x6016cb24fc159f7eull},
      {"block-stun holds the guard loop",
       [](Fighter* a, Fighter* d) {
         Level(a, 2);
         a->attackData.words[11] = 20;
         Guarding(d);
       },
       [&endedInStun, &loopInStun](Fighter* a, Fighter* d, int, BattleWorld&) {
         if (a->hitsDone > 0) d->cancelFlags &= ~(0x40000000u | 0x10000u);  // the guard is let go
         if (d->actionName == script_name::CmnActMidGuardLoop && d->hitStunFrames > 1) loopInStun = true;
         if (d->actionName == script_name::CmnActMidGuardEnd && d->hitStunFrames > 0) endedInStun = true;
       },
       40, {"CmnActMidGuardLoop", "CmnActMidGuardEnd", "CmnActStand"}, 0xffbfd07477c5e634ull, 0x2798d064f89a492aull},
  });
  EXPECT_TRUE(loopInStun);
  EXPECT_FALSE(endedInStun);
}

// A guarded hit landing at 230000 or more above the dummy's feet forces the high guard: the
// kit's bodies are too short for that, so the dummy gets a 300-pixel hurt box (attached
// again before every frame, as its own cells replace it) and the attacker strikes from
// 150000 up.
TEST_F(HitReactionTest, AGuardedHitLandingHighForcesTheHighGuard) {
  static const kit::Bytes tall = kit::WriteBoxFile("tall.bmp", {kit::JonRect{-40, -300, 80, 300}});
  bool sawHigh = false;
  Check({{"high guard from a high contact",
          [](Fighter* a, Fighter* d) {
            Level(a, 1);
            a->attackData.words[11] = 12;
            Guarding(d);
            InTheAir(a, 150000);
          },
          [&sawHigh](Fighter*, Fighter* d, int, BattleWorld&) {
            d->collision.Attach(tall.data(), tall.size());
            if (d->actionName == script_name::CmnActHighGuardLoop && d->GetHitHeight() >= 230000.0f) sawHigh = true;
          },
          20, {"CmnActHighGuardLoop"}, 0x23b8cc862a4203b1ull, 0x8fcc47a602b349f8ull}});
  EXPECT_TRUE(sawHigh);
}

// A wall bound from an attack with the hold flag stays on the wall until its untechable
// time has run out; without the flag, or with a short time, it falls from frame 7.
TEST_F(HitReactionTest, AWallBoundWithTheHoldFlagWaitsForItsUntechableTime) {
  const struct {
    bool hold;
    int32_t untechable;
  } cases[] = {{false, 30}, {true, 30}, {true, 3}};
  uint32_t lastFrame[3] = {};
  for (int n = 0; n < 3; ++n) {
    BattleWorld world;
    world.Start();
    Fighter* d = world.Fighter(1);
    d->resolvedHitParams.Word(HitParams::kFirstWord + Fighter::kCrashUntechable) = cases[n].untechable;
    d->resolvedHitParams.Word(HitParams::kFirstWord + Fighter::kWallBounces) = 1;
    if (cases[n].hold) d->receivedAttack.words[AttackData::kFlags] |= 0x2000;
    InTheAir(d, 150000);
    Force(d, "CmnActWallBound");
    for (int i = 0; i < 80; ++i) {
      world.Step();
      if (d->actionName == script_name::CmnActWallBound) lastFrame[n] = d->actionFrame;
      if (d->actionName == script_name::CmnActWallBoundDown) break;
    }
    EXPECT_EQ(d->actionName, script_name::CmnActWallBoundDown) << n;
  }
  // The request made at frame 7 applies in the next step, so frame 6 is the last one seen.
  EXPECT_EQ(lastFrame[0], 6u);
  EXPECT_GE(lastFrame[1], 29u) << lastFrame[1];
  EXPECT_EQ(lastFrame[2], lastFrame[0]);
}

// With switch 717 the wall-bound test clears both push-back velocities when the hit has a
// wall bounce left or the test is forced; without the switch it leaves them.
TEST_F(HitReactionTest, TheWallBoundTestClearsBothPushBacksUnder717) {
  const struct {
    int32_t s717, bounces;
    uint32_t force;
    bool cleared;
  } cases[] = {{1, 1, 0, true}, {1, 0, 1, true}, {1, 0, 0, false}, {0, 1, 0, false}, {0, 0, 1, false}};
  for (const auto& c : cases) {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = c.s717;
    BattleWorld world;
    world.Start();
    Fighter* d = world.Fighter(1);
    d->resolvedHitParams.Word(HitParams::kFirstWord + Fighter::kWallBounces) = c.bounces;
    d->extraSpeedX = 3000;
    d->pushBackY = 4000;
    d->CheckWallBound(c.force);
    EXPECT_EQ(d->extraSpeedX, c.cleared ? 0 : 3000) << c.s717 << " " << c.bounces << " " << c.force;
    EXPECT_EQ(d->pushBackY, c.cleared ? 0 : 4000) << c.s717 << " " << c.bounces << " " << c.force;
  }
}

// A plain guard crush in the air launches the dummy backwards into one wall bound only.
TEST_F(HitReactionTest, AnAirGuardCrushBoundsOffTheWallOnce) {
  const Outcome run = RunReaction({"air crush", AirGuardCrush, nullptr, 240, {}, 0, 0});
  EXPECT_EQ(std::count(run.actions.begin(), run.actions.end(), "CmnActWallBound"), 1) << Join(run.actions);
  EXPECT_TRUE(PassesInOrder(run.actions, {"CmnActGuardBreakAir", "CmnActWallBound", "CmnActFDownCrash"}))
      << Join(run.actions);
}

}  // namespace
