// Two fighters in a headless battle world: the round reset, walking and pushing, the
// walls and the screen edge, the event queue, the update's passes, golden hashes and the
// determinism of the hash sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/Object/obj_SharedValues.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "engine/core/random.h"
#include "engine/render/draw_payloads.h"
#include "engine/render/render_command_buffer.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/framework/system_manager.h"
#include "game/online/replay_data.h"
#include "tools/kit/ksscript.h"
#include "tools/kit/pac.h"

namespace {

// The round start puts the fighters at 260,000 either side, moved inward by (push width -
// 110) x 500: the set-up leaves the plain object's box, 110 wide, so they stay there.
constexpr int32_t kStartX = 260000;

class WorldTest : public ScriptTest {
 protected:
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();

  struct Box {
    int32_t left, top, right, bottom;
  };
  static Box PushBox(const OBJ_CBase* o) {
    Box b{};
    o->GetPushExtents(&b.left, &b.top, &b.right, &b.bottom);
    return b;
  }
  // A pool object of the shared effect set running the action.
  OBJ_CBase* Effect(const char* action, OBJ_CBase* parent = nullptr) {
    ObjectCreateParam param;
    param.player = 2;
    param.kind = 19;
    param.parent = parent;
    param.actionName = Name(action);
    return manager->CreateObject(param);
  }
  int PoolObjectsIn(int32_t state) const {
    int n = 0;
    for (int i = BATTLE_CObjectManager::kFighterCount; i < BATTLE_CObjectManager::kSlotCount; ++i)
      if (manager->slots[i]->poolState == state) ++n;
    return n;
  }
};

TEST_F(WorldTest, TheRoundResetCreatesBothFightersInTheOrderGeneratorZeroDraws) {
  bool seen[2] = {false, false};
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    BattleWorld world;
    BattleWorld::Setup setup;
    setup.seeds[0] = seed;
    world.Start(setup);
    // The battle start and the round start each reset the round: two draws each.
    VX_MTRandom generator;
    generator.Seed(seed);
    int order[2] = {0, 1};
    for (int reset = 0; reset < 2; ++reset) {
      order[0] = 0, order[1] = 1;
      for (int i = 0; i < 2; ++i) std::swap(order[i], order[(generator.Next32() >> 1) & 1]);
    }
    EXPECT_EQ(world.Fighter(order[0])->serialId, 1u) << seed;
    EXPECT_EQ(world.Fighter(order[1])->serialId, 2u) << seed;
    seen[order[0]] = true;
    for (int p = 0; p < 2; ++p) {
      EXPECT_EQ(world.Fighter(p)->facing, static_cast<uint32_t>(p));
      EXPECT_EQ(world.Fighter(p)->poolState, OBJ_CBase::kPoolActive);
      EXPECT_EQ(world.Fighter(p)->opponent.Get(), world.Fighter(1 - p));
      EXPECT_EQ(GAME_GetGameWork().FighterObject[p], world.Fighter(p));
    }
    EXPECT_EQ(world.Fighter(0)->posX, -kStartX);
    EXPECT_EQ(world.Fighter(1)->posX, kStartX);
  }
  EXPECT_TRUE(seen[0] && seen[1]);  // both orders occur
  EXPECT_TRUE(reports.empty());
}

TEST_F(WorldTest, ForcedInputWordsWalkFighterZeroIntoFighterOneAndTheyPushApart) {
  BattleWorld world;
  world.Start();
  world.Run("5*10");
  EXPECT_EQ(world.Fighter(0)->posX, -kStartX);
  world.Run("6*60");
  EXPECT_EQ(world.Fighter(0)->actionName, script_name::CmnActFWalk);
  EXPECT_EQ(world.Fighter(0)->posX, -kStartX + 60 * kit::kTestWalkSpeed);
  EXPECT_EQ(world.Fighter(1)->posX, kStartX);
  world.Run("6*80");
  const Box a = PushBox(world.Fighter(0)), b = PushBox(world.Fighter(1));
  EXPECT_GT(world.Fighter(1)->posX, kStartX);  // pushed
  EXPECT_LE(a.right, b.left);
  EXPECT_GE(a.right, b.left - kit::kTestWalkSpeed);  // still against each other
  world.Run("5*5");
  EXPECT_EQ(world.Fighter(0)->actionName, script_name::CmnActStand);
  // Backing off walks the other way.
  const int32_t x = world.Fighter(0)->posX;
  world.Run("4*10");
  EXPECT_EQ(world.Fighter(0)->posX, x + 10 * kit::kTestBackWalkSpeed);
}

TEST_F(WorldTest, APushedFighterPushesTheViewToTheStageWallAndTheWallsHoldAFighterWithoutTheScreen) {
  BattleWorld world;
  world.Start();
  const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  // The view follows the pair, so the screen edge that holds the pushed fighter moves on
  // until the view meets the stage's end.
  int32_t frames = 0, heldAtScreen = 0;
  for (; frames < 1500 && PushBox(world.Fighter(1)).right < 1920000; ++frames) {
    world.Run("6");
    const Box b = PushBox(world.Fighter(1));
    if (b.right == camera->visibleRight * 1000 && b.right > 640000) ++heldAtScreen;
  }
  EXPECT_LT(frames, 1500);
  EXPECT_GT(heldAtScreen, 0) << "held by the moving screen edge on the way";
  world.Run("6*5");
  const Box a = PushBox(world.Fighter(0)), b = PushBox(world.Fighter(1));
  EXPECT_EQ(b.right, 1920000);
  EXPECT_EQ(camera->visibleRight, 1920);
  EXPECT_TRUE(world.Fighter(1)->behaviourFlags & 0x200000);  // the screen edge
  EXPECT_TRUE(world.Fighter(1)->behaviourFlags & 0x800000);  // the stage wall
  EXPECT_GT(world.Fighter(1)->wallContactFrames, 0);
  EXPECT_GE(a.right, b.left);  // each sub-step pushes half the overlap back
  EXPECT_LT(a.right - b.left, kit::kTestWalkSpeed);

  // No screen clamp once the back walk has begun (every action begin sets it again): the
  // stage walls hold the fighter.
  world.Run("4*2");  // the walk forward ends, then the back walk begins
  world.Fighter(0)->behaviourFlags &= ~0x20u;
  world.Run("4*1000");
  EXPECT_EQ(PushBox(world.Fighter(0)).left, -1920000);
  EXPECT_TRUE(world.Fighter(0)->behaviourFlags & 0x400000);
}

TEST_F(WorldTest, AnObjectAtTheStageAndTheScreenEdgeIsCorrectedToTheScreenEdge) {
  BattleWorld world;
  world.Start();
  OBJ_CCharBase* f = world.Fighter(0);
  f->posX = -1950000;  // past the stage wall, and so past the screen edge too
  world.Step();
  // The view has started to widen and follow, so its edge lies left of the start view's.
  const int32_t edge = BATTLE_CCamera::GetInstance()->visibleLeft;
  EXPECT_LT(edge, -640);
  EXPECT_EQ(PushBox(f).left, edge * 1000);
  EXPECT_TRUE(f->behaviourFlags & 0x100000);
  EXPECT_FALSE(f->behaviourFlags & 0x400000);  // the wall bits are cleared at every clamp
}

TEST_F(WorldTest, EventsApplyInQueueOrderAndANinthOneHaltsTheBattle) {
  BattleWorld world;
  world.Start();
  for (uint32_t code : {6u, 5u, 6u}) manager->RequestEvent(code);
  manager->ProcessEvents();
  EXPECT_EQ(manager->flags & 1, 0u);
  for (uint32_t code : {5u, 6u, 5u}) manager->RequestEvent(code);
  manager->ProcessEvents();
  EXPECT_EQ(manager->flags & 1, 1u);
  EXPECT_EQ(manager->eventCount, 0);

  for (int i = 0; i < 9; ++i) manager->RequestEvent(7);
  EXPECT_EQ(manager->eventCount, 8);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("RequestObjectManagerEvent error"), std::string::npos);
  const uint32_t frames = world.Fighter(0)->frameCount;
  world.Run("6*5");
  EXPECT_EQ(world.Fighter(0)->frameCount, frames);  // halted: nothing steps
  EXPECT_EQ(world.Fighter(0)->charStateFlags & 0x4000000, 0u);
}

TEST_F(WorldTest, AnyFatalReportHaltsTheUpdate) {
  BattleWorld world;
  world.Start();
  world.Step();
  world.Fighter(0)->Assert("test", 1, "a report");
  const uint32_t frames = world.Fighter(1)->frameCount;
  world.Step();
  EXPECT_EQ(world.Fighter(1)->frameCount, frames);
}

TEST_F(WorldTest, RoundStartEventResetsTheRoundAndStartsTheReplayRound) {
  BattleWorld world;
  world.Start();
  world.Run("6*30");
  GAME_GetGameWork().GameMode = kModeReplay;
  manager->sequence.roundNumber = 3;
  manager->flags |= 0x18;
  manager->finishKind = 3;
  manager->RequestEvent(2);
  world.Step();
  EXPECT_EQ(GetReplayData()->roundIndex, 2u);
  EXPECT_EQ(manager->flags & 0x18, 0u);
  EXPECT_EQ(manager->finishKind, 1);
  EXPECT_EQ(world.Fighter(0)->posX, -kStartX);  // created again at its start
  EXPECT_EQ(std::min(world.Fighter(0)->serialId, world.Fighter(1)->serialId), 1u);
}

TEST_F(WorldTest, TheRoundResetLetsGoOfWhatTheFightersHeld) {
  BattleWorld world;
  world.Start();
  world.Fighter(0)->RequestActionForced(Name(kit::kTestSpawnerAction));
  world.Idle(20);
  ASSERT_GT(PoolObjectsIn(OBJ_CBase::kPoolActive), 5);
  ASSERT_NE(world.Fighter(0)->lastCreated.Get(), nullptr);
  manager->RequestEvent(3);
  world.Idle(1);
  EXPECT_EQ(world.Fighter(0)->lastCreated.Get(), nullptr);
  EXPECT_EQ(PoolObjectsIn(OBJ_CBase::kPoolFree), BATTLE_CObjectManager::kPoolSize);
  for (int i = 0; i < BATTLE_CObjectManager::kSlotCount; ++i) {
    if (manager->slots[i]->poolState == OBJ_CBase::kPoolFree) {
      EXPECT_EQ(manager->slots[i]->referenceCount, 0u);
    }
  }
}

TEST_F(WorldTest, EffectsSpawnMoveAndAreRecycledWhenThePoolIsFull) {
  BattleWorld world;
  world.Start();
  world.Fighter(0)->RequestActionForced(Name(kit::kTestSpawnerAction));
  world.Idle(10);
  OBJ_CBase* effect = world.Fighter(0)->lastCreated.Get();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->player, 2);
  EXPECT_EQ(effect->actionName, Name("EffLoop"));
  const int32_t x = effect->posX;
  world.Idle(4);
  EXPECT_NE(effect->posX, x);
  world.Idle(850);
  EXPECT_GT(manager->recycleCount, 0);
  EXPECT_EQ(manager->activeCount, BATTLE_CObjectManager::kSlotCount);
  EXPECT_TRUE(reports.empty());
}

TEST_F(WorldTest, WithStopDebugOffAnObjectCreatedBeforeTheFrameJoinsOnlyAtTheSecondRebuild) {
  for (int32_t stopDebug : {1, 0}) {
    BattleWorld world;
    world.Start();
    SetGlobalParam(69, stopDebug);
    OBJ_CBase* effect = Effect("EffLoop");
    world.Step();
    EXPECT_EQ(effect->poolState, OBJ_CBase::kPoolActive);
    EXPECT_EQ(effect->frameCount, stopDebug ? 1u : 0u) << stopDebug;
  }
}

TEST_F(WorldTest, NearAForeignWindSourceEachXSubStepIsQuartered) {
  BattleWorld world;
  world.Start();
  OBJ_CCharBase* f = world.Fighter(0);
  OBJ_CCharBase* other = world.Fighter(1);
  world.Run("6*3");
  int32_t x = f->posX;
  world.Step(6);
  EXPECT_EQ(f->posX - x, kit::kTestWalkSpeed);
  other->featureFlags |= 0x200;
  other->posX = f->posX + 240000;
  x = f->posX;
  world.Step(6);
  // 750 a sub-step, quartered to 187: 1,496, not 1,500.
  EXPECT_EQ(f->posX - x, 8 * (kit::kTestWalkSpeed / 8 * 25 / 100));
}

TEST_F(WorldTest, AnObjectWhoseOwnerIsGoneGetsEvent55EveryFrameAndItsLifetimeRunsOut) {
  BattleWorld world;
  world.Start();
  OBJ_CBase* owner = Effect("EffLoop");
  OBJ_CBase* child = Effect("EffLoop", owner);
  world.Step();
  ASSERT_EQ(child->owner.Get(), owner);
  child->breakRecord.breakPerFrame = 5;
  child->breakRecord.breakLimit = 12;
  manager->SetObjectState(owner, 0);
  world.Idle(2);
  EXPECT_EQ(child->breakRecord.breakValue, 10);
  EXPECT_EQ(child->breakRecord.breakDone, 0);
  world.Idle(3);
  EXPECT_EQ(child->breakRecord.breakValue, 15);  // nothing added once expired
  EXPECT_EQ(child->breakRecord.breakDone, 1);
}

// The frame's link check: a pool object goes with the lock partner it follows when that
// partner begins an action, and only then; a fighter stays whatever its partner does (both
// sides of a landed throw begin their actions in the same step).
TEST_F(WorldTest, ALinkedPoolObjectGoesWhenItsPartnerChangesActionAndAFighterStays) {
  struct Case {
    const char* name;
    bool poolObject;      // an effect linked to fighter 1, else fighter 0
    bool partnerChanges;  // fighter 1 begins an action in the checked frame
    bool removed;
  } cases[] = {
      {"pool object, partner changes action", true, true, true},
      {"pool object, partner keeps its action", true, false, false},
      {"fighter, partner changes action", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleWorld world;
    world.Start();
    OBJ_CCharBase* partner = world.Fighter(1);
    OBJ_CBase* linked = c.poolObject ? Effect("EffLoop") : world.Fighter(0);
    world.Step();
    ASSERT_EQ(linked->poolState, OBJ_CBase::kPoolActive);
    AssignObjectRef(linked->lockPartner, partner);
    if (c.partnerChanges) partner->RequestActionForced(Name(kit::kTestSpawnerAction));
    world.Step();
    ASSERT_EQ((partner->frameFlags & OBJ_CBase::kFrameActionBegun) != 0, c.partnerChanges);
    EXPECT_EQ(linked->poolState != OBJ_CBase::kPoolActive, c.removed);
    ReleaseObjectRef(linked->lockPartner);
  }
}

TEST_F(WorldTest, TheDarkeningModeFollowsTheLaterAstralDarkening) {
  struct {
    int startFighter0, startFighter1;
    int32_t mode;
  } cases[] = {{1, 3, 5}, {3, 1, 4}, {2, 2, 5}, {1, -1, 4}, {-1, 1, 5}};
  for (const auto& c : cases) {
    BattleWorld world;
    world.Start();
    for (int frame = 0; frame < 6; ++frame) {
      if (frame == c.startFighter0) world.Fighter(0)->backdropRequest = 3;
      if (frame == c.startFighter1) world.Fighter(1)->backdropRequest = 3;
      world.Step();
    }
    EXPECT_EQ(manager->darkeningMode, c.mode) << c.startFighter0 << " " << c.startFighter1;
  }
  BattleWorld world;
  world.Start();
  world.Fighter(0)->backdropRequest = 2;
  world.Step();
  EXPECT_EQ(manager->darkeningMode, 6);
  world.Fighter(0)->backdropRequest = 1;
  world.Step();
  EXPECT_EQ(manager->darkeningMode, 1);
  world.Fighter(0)->backdropRequest = 0;
  world.Step();
  EXPECT_EQ(manager->darkeningMode, 0);
}

TEST_F(WorldTest, BothSlotsOnOneScriptSetBuildItOnceAndAMissingScriptLeavesItsObjectsIdle) {
  BattleWorld world;
  kit::BattlePacks packs = kit::WriteTestFighterPacks(battle_content::FileCode(0));
  kit::ScriptBuilder fighter;
  fighter.Action("CmnActStand").Cell("x", 4).End();
  world.Place(81, kit::WritePac({{"scr_" + battle_content::FileCode(0) + ".bin", fighter.Build()}}));
  manager->scriptSetIndex[1] = 0;
  world.Start();
  EXPECT_TRUE(manager->scripts[0].IsBuilt());
  EXPECT_FALSE(manager->scripts[1].IsBuilt());  // the effect script is missing
  EXPECT_FALSE(manager->scripts[2].IsBuilt());  // set 1 is not used
  // The missing script fails the battle's load (the scene then gives up); nothing is shown
  // from here, and objects bound to the script stay idle.
  uint32_t failedSlot = 0;
  EXPECT_EQ(manager->LoadScripts(&failedSlot), 0);
  EXPECT_EQ(failedSlot, 81u);
  EXPECT_EQ(reports.size(), 0u);
  OBJ_CBase* effect = nullptr;
  {
    ObjectCreateParam param;
    param.player = 0;
    param.actionName = Name("EffLoop");
    effect = manager->CreateObject(param);
  }
  world.Run("6*20");
  EXPECT_EQ(effect->actionName.text[0], 0);  // idle: no script
  EXPECT_EQ(world.Fighter(1)->actionName, script_name::CmnActStand);
  EXPECT_GT(world.Fighter(1)->frameCount, 0u);  // the battle goes on
}

// Golden hashes of three scripted scenarios at frames 1, 60 and 600. A deliberate change
// of the simulation updates them in the same commit.
struct Scenario {
  const char* name;
  const char* side0;
  const char* side1;
  bool spawnAndBlow;
  uint64_t golden[3];
};

const Scenario kScenarios[] = {
    {"idle", "5*600", "5*600", false, {0x7dd9fff8aa83fe8eull, 0xc512ce5ed84a3c90ull, 0x0ca55cd52871440eull}},
    {"walk into the corner", "6*400 5*50 4*150", "5*600", false,
     {0xa68f427295e78700ull, 0xcda25934d90629cfull, 0xcb542d2af8de9270ull}},
    {"both walk, effects and wind", "6*200 4*100 6*300", "6*100 5*500", true,
     {0xaeb923c6e139fa32ull, 0x18baed5dedb633b5ull, 0xf866a01a37d12fe1ull}},
};

std::vector<uint64_t> RunScenario(const Scenario& s, int changedFrame = -1) {
  BattleWorld world;
  world.Start();
  if (s.spawnAndBlow) {
    world.Fighter(0)->RequestActionForced(Name(kit::kTestSpawnerAction));
    OBJ_CCharBase* blower = world.Fighter(1);
    blower->windFrames = 10000;
    blower->windForce = 40;
    blower->windLift = 10;
  }
  std::vector<uint32_t> a = BattleWorld::Words(s.side0), b = BattleWorld::Words(s.side1);
  if (changedFrame >= 0) a[static_cast<size_t>(changedFrame)] = a[static_cast<size_t>(changedFrame)] == 6 ? 4 : 6;
  for (size_t i = 0; i < a.size(); ++i) world.Step(a[i], b[i]);
  return world.hashes;
}

TEST_F(WorldTest, GoldenHashesOfThreeScenarios) {
  for (const Scenario& s : kScenarios) {
    const std::vector<uint64_t> hashes = RunScenario(s);
    const size_t frames[3] = {1, 60, 600};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(hashes[frames[i]], s.golden[i]) << s.name << " frame " << frames[i] << std::hex << " 0x"
                                                << hashes[frames[i]];
  }
}

TEST_F(WorldTest, ARunRepeatedGivesTheSameSequenceAlsoAfterAnotherBattle) {
  const std::vector<uint64_t> first = RunScenario(kScenarios[2]);
  RunScenario(kScenarios[1]);
  EXPECT_EQ(FirstDifference(first, RunScenario(kScenarios[2])), -1);
}

// What a battle's scripts leave in the shared values is gone when the next battle's round
// reset runs its scripts: the event arguments always, the global work values when the
// battle is recorded (else they carry over).
TEST_F(WorldTest, TheBattlesCreationClearsTheSharedValuesBeforeTheRoundReset) {
  OBJ_SharedValues& shared = OBJ_GetSharedValues();
  for (const bool recorded : {true, false}) {
    BattleWorld world;
    SetGlobalParam(289, recorded ? 1 : 0);
    shared.globalWork[0] = 7;
    shared.eventArgs[0] = 11;
    shared.eventArgs[1] = 12;
    world.Start();
    EXPECT_EQ(shared.globalWork[0], recorded ? 0 : 7) << recorded;
    EXPECT_EQ(shared.eventArgs[0], 0) << recorded;
    EXPECT_EQ(shared.eventArgs[1], 0) << recorded;
  }
  SetGlobalParam(289, 0);
}

TEST_F(WorldTest, OneChangedInputWordChangesTheHashFromItsFrameOn) {
  const std::vector<uint64_t> base = RunScenario(kScenarios[1]);
  const int changed = 120;
  const std::vector<uint64_t> other = RunScenario(kScenarios[1], changed);
  // hashes[n] is the state after frame n, which used input word n - 1.
  EXPECT_EQ(FirstDifference(base, other), changed + 1);
  for (size_t i = changed + 1; i < base.size(); ++i) EXPECT_NE(base[i], other[i]) << i;
}

TEST_F(WorldTest, HashingEveryFrameOrNeverEndsInTheSameState) {
  BattleWorld hashed;
  hashed.Start();
  hashed.Fighter(0)->RequestActionForced(Name(kit::kTestSpawnerAction));
  hashed.Idle(300, true);
  const uint64_t withHashes = hashed.HashNow();
  BattleWorld unhashed;
  unhashed.Start();
  unhashed.Fighter(0)->RequestActionForced(Name(kit::kTestSpawnerAction));
  unhashed.Idle(300, false);
  EXPECT_EQ(unhashed.HashNow(), withHashes);
}

// The keys go into the hash by side: a peer of a network match playing side 1 from its pad
// 0 hashes the same state as the other peer, whose pad 1 is side 1.
TEST_F(WorldTest, TheHashTakesEachSidesKeysWhicheverPadPlaysIt) {
  BattleWorld world;
  world.Start();
  world.Run("6*20 3*5", "4*10 2*15");
  const uint64_t padsAsSides = world.HashNow();
  VX_SystemManager* system = VX_GetSystemManager();
  GAME_CGameWork& work = GAME_GetGameWork();
  std::swap(system->battleKey[0], system->battleKey[1]);
  EXPECT_NE(world.HashNow(), padsAsSides) << "the sides' keys swapped";
  work.PadOfSide[0] = 1, work.PadOfSide[1] = 0;
  EXPECT_EQ(world.HashNow(), padsAsSides) << "and the pads with them";
  std::swap(system->battleKey[0], system->battleKey[1]);
  work.PadOfSide[0] = 0, work.PadOfSide[1] = 1;
}

TEST_F(WorldTest, TheDumpNamesEveryHashedField) {
  BattleWorld world;
  world.Start();
  world.Run("6*3");
  std::string dump;
  EXPECT_EQ(world.HashNow(&dump), world.hashes.back());
  EXPECT_NE(dump.find("manager.nextSerial = 3\n"), std::string::npos);
  EXPECT_NE(dump.find("object 0.actionName = \"CmnActFWalk\"\n"), std::string::npos);
  EXPECT_NE(dump.find("object 1.posX = 260000\n"), std::string::npos);
}

// Drawing observes: a script that answers the draw event (30) with an action change gives
// the same hashes whether every frame, no frame or a random pattern of frames is drawn. The
// fighter also trails: afterimages on, an overlay through its work record (13040) and the
// record's byte sequence (13041), so the draw takes the trail paths; what the trail keeps
// (the afterimage ring, the work record) is written by the step, the same in every run.
TEST_F(WorldTest, TheDrawEventRunsOncePerStepWhetherOrNotTheFrameIsDrawn) {
  enum Pattern { kEvery, kNever, kRandom };
  int answered = 0, trailDraws = 0;
  std::vector<std::string> traces[3];
  auto run = [&answered, &traces, &trailDraws](Pattern pattern) {
    BattleWorld world;
    const std::string body = battle_content::FileCode(0) + "_body";
    kit::ScriptBuilder fighter;
    for (const char* name : {"CmnActStand", "DrawnOnce"}) {
      fighter.Action(name)
          .Interrupt(30)
          .Request(name == std::string("CmnActStand") ? "DrawnOnce" : "CmnActStand")
          .EndInterrupt()
          .Command(1013, {3000})  // forward, so the ring records a moving picture
          .Command(3029, {1})
          .Command(3071, {4})
          .Command(13040, {body, 64, 0, 0, 0, 0, int32_t(0xFFFFFFFF), 1000, 1000})
          .Command(13041, {100, 20})
          .Cell(body, 4)
          .End();
    }
    world.Place(81, kit::WritePac({{"scr_" + battle_content::FileCode(0) + ".bin", fighter.Build()}}));
    world.Start();
    uint32_t pick = 12345;
    for (int i = 0; i < 120; ++i) {
      world.Step();
      const OBJ_CCharBase* f = world.Fighter(0);
      if (f->actionName == Name("DrawnOnce")) ++answered;
      // Readable trace: the newest afterimage record and the work record's four words.
      const AfterimageRecord& r = f->afterimages[f->afterimageIndex];
      int32_t words[4] = {};
      if (f->extraWork) std::memcpy(words, f->extraWork, sizeof words);
      char line[160];
      std::snprintf(line, sizeof line, "frame %d ring %u x %d y %d valid %u work %d %d %d %d", i + 1,
                    f->afterimageIndex, r.x, r.y, r.valid, words[0], words[1], words[2], words[3]);
      traces[pattern].push_back(line);
      pick = pick * 1103515245u + 12345u;
      if (pattern == kEvery || (pattern == kRandom && (pick >> 16) % 2)) {
        VX_RenderCommandBuffer* buffer = VX_RenderCommandBuffer::Get();
        buffer->Reset();
        BATTLE_CObjectManager::GetInstance()->Draw();
        const VX_RenderCommand* c = nullptr;
        for (uint32_t at = 0; at < buffer->Used(); at += c->size) {
          buffer->GetCommand(at, &c);
          const auto* sprite = reinterpret_cast<const VX_MultiTexSpritePayload*>(c->Payload());
          if (c->opcode == kCmdMultiTexSprite && sprite->layer == 28) ++trailDraws;
        }
      }
    }
    return world.hashes;
  };
  VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
  const std::vector<uint64_t> every = run(kEvery);
  EXPECT_EQ(trailDraws, 120);  // the fighter's picture took the work record's path each frame
  VX_RenderCommandBuffer::Get()->Reset();
  EXPECT_EQ(FirstDifference(every, run(kNever)), -1);
  EXPECT_EQ(FirstDifference(every, run(kRandom)), -1);
  EXPECT_GT(answered, 3 * 50);  // the event's answer did change the state, in all three runs
  EXPECT_EQ(traces[kNever], traces[kEvery]);
  EXPECT_EQ(traces[kRandom], traces[kEvery]);
  // The ring moves on one record per step with the moving picture; the work record holds
  // the strength word and the sequence's base, range and clock.
  ASSERT_EQ(traces[kEvery].size(), 120u);
  EXPECT_EQ(traces[kEvery][0], "frame 1 ring 1 x -257000 y 0 valid 1 work 64 100 20 0");
  EXPECT_EQ(traces[kEvery][1], "frame 2 ring 2 x -254000 y 0 valid 1 work 64 100 20 0");
  EXPECT_EQ(traces[kEvery][2], "frame 3 ring 3 x -251000 y 0 valid 1 work 64 100 20 0");
  EXPECT_EQ(traces[kEvery][119], "frame 120 ring 0 x 100000 y 0 valid 1 work 64 100 20 0");
}

// Afterimage types 2 and 3 (global parameter 159) rewrite a fighter's afterimage settings
// through its own commands: the step does it, so drawing or not gives the same hashes.
TEST_F(WorldTest, DebugAfterimagePresetsRunInTheStepWhetherOrNotTheFrameIsDrawn) {
  enum Pattern { kEvery, kNever, kRandom };
  for (const int32_t type : {2, 3}) {
    SCOPED_TRACE(type);
    auto run = [type](Pattern pattern) {
      BattleWorld world;
      SetGlobalParam(159, type);
      world.Start();
      uint32_t pick = 777;
      for (int i = 0; i < 60; ++i) {
        world.Step();
        pick = pick * 1103515245u + 12345u;
        if (pattern == kEvery || (pattern == kRandom && (pick >> 16) % 2)) BATTLE_CObjectManager::GetInstance()->Draw();
      }
      EXPECT_EQ(world.Fighter(1)->afterimageCount, type == 2 ? 6 : 4);
      EXPECT_NE(world.Fighter(0)->typeFlags & (1u << 9), 0u);
      SetGlobalParam(159, 0);
      return world.hashes;
    };
    const std::vector<uint64_t> every = run(kEvery);
    EXPECT_EQ(FirstDifference(every, run(kNever)), -1);
    EXPECT_EQ(FirstDifference(every, run(kRandom)), -1);
  }
}

}  // namespace
