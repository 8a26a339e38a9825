// A whole round from scripted pads through the battle scene's step, with the sample
// fighters ("vs" on side 0, "pk" on side 1): both leave their entry with a jab, "vs" walks
// in and crouches while "pk" jumps, "pk" guards a jab by holding back, bursts out of a hit,
// walks in and launches "vs" with its special, "vs" techs in the air, then beats "pk" with
// chains until the knock-out. A second, shorter run lands a throw to its execution; a third
// has "pk" tech that throw with B and C inside its window, pushing "vs" off unhurt.
// Observers check what happened, golden hashes hold a few frames and the whole round, two
// runs agree, and a run put back to a mid-round snapshot and stepped on with the same words
// gives the same hashes from there.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "Scene/Battle/test/resim_fixture.h"
#include "Scene/Battle/test/snapshot_fixture.h"
#include "engine/asset/event_instance.h"
#include "engine/core/pac_archive.h"
#include "game/stage/bg_base.h"
#include "game/stage/bg_factory.h"
#include "game/stage/test/stage_harness.h"
#include "tools/kit/evt.h"
#include "tools/kit/mua.h"
#include "tools/kit/stage_pack.h"

namespace {

// Input words in decimal: the numpad direction (absolute: 6 is right, side 1's back) plus
// A 16, B 32, C 64, D 128. 21 is a jab, 37 and 69 the next chains, 101 the throw (B and C),
// 245 the burst (all four), "2 1 20" "pk"'s quarter circle and A facing left.
std::string Repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part + " ";
  return out;
}

// Side 0 ("vs"): jab, walk, crouch, jab into the guard, walk in, chain A B C (the burst
// answers it), mash A to tech out of the launch, then walk in and chain until "pk" falls.
const std::string kRound0 = "5*60 21*2 5*28 6*120 2*25 5*25 21*2 5*20 6*100 21*2 5*4 37*2 5*4 69*2 5*130 " +
                            Repeat("21*1 5*2", 20) + Repeat("6*80 21*2 5*4 37*2 5*4 69*2 5*30", 20);
// Side 1 ("pk"): jab, jump, hold back against the jab, burst out of the chain, walk in and
// launch with the special, then stand.
const std::string kRound1 = "5*60 21*2 5*148 8*3 5*35 6*22 5*120 245*1 5*60 4*60 2*2 1*2 20*2";
// The grip: side 0 walks in after the guard and throws; "pk" stands.
const std::string kGrip0 = "5*60 21*2 5*28 6*120 2*25 5*25 21*2 5*20 6*100 101*2";
const std::string kGrip1 = "5*60 21*2 5*148 8*3 5*35 6*22";
// The tech: held since battle frame 387, "pk" presses B and C on frames 390 and 391.
const std::string kTech1 = kGrip1 + " 5*120 101*2";

MatchInputs Inputs(const std::string& side0, const std::string& side1) {
  MatchInputs inputs;
  const std::string scripts[2] = {side0, side1};
  for (int side = 0; side < 2; ++side)
    for (uint32_t word : BattleWorld::Words(scripts[side])) inputs.words[side].push_back(static_cast<uint16_t>(word));
  return inputs;
}

MatchDescription SampleMatch() {
  MatchDescription desc;
  desc.fighters[0] = 2;  // "vs"
  desc.fighters[1] = 4;  // "pk"
  desc.sampleFighters = true;
  desc.roundTime = 99;
  return desc;
}

// What the observers saw after each step.
struct Seen {
  std::set<std::string> actions[2];
  int32_t roundWinner = -1;
  int32_t health[2] = {};
  int32_t maxHealth[2] = {};
  bool gripped = false;  // side 1 held in side 0's lock
};

void Observe(Seen& seen) {
  const BATTLE_CObjectManager* m = BATTLE_CObjectManager::GetInstance();
  for (int p = 0; p < 2; ++p) {
    const OBJ_CCharBase* f = m->GetPlayer(p);
    seen.actions[p].insert(f->actionName.c_str());
    seen.health[p] = f->health;
    seen.maxHealth[p] = f->maxHealth;
  }
  seen.gripped = seen.gripped || m->GetPlayer(1)->lockPartner.Get() == m->GetPlayer(0);
  if (m->sequence.roundWinner >= 0) seen.roundWinner = m->sequence.roundWinner;
}

struct Observed {
  RunResult result;
  Seen seen;
};
const std::vector<uint64_t>& HashesOf(const Observed& o) { return o.result.hashes; }

// A run whose observers look after every step; with a snapshot, the state is saved before
// battle frame `saveAt` and put back before battle frame `restoreAt`, whose words are then
// those that followed the save.
Observed Play(const MatchInputs& inputs, uint32_t maxFrames, int32_t saveAt = -1, int32_t restoreAt = -1) {
  Observed out;
  MatchInputs words = inputs;
  if (saveAt >= 0)
    for (int side = 0; side < 2; ++side) {
      // Before battle frame f the pads show the word of frame f - 1.
      std::vector<uint16_t>& w = words.words[side];
      w.resize(static_cast<size_t>(restoreAt) - 1);
      for (uint32_t f = static_cast<uint32_t>(saveAt) - 1; f < inputs.words[side].size(); ++f)
        w.push_back(inputs.words[side][f]);
    }
  BattleSnapshot snapshot;
  bool restored = false;
  FlowHooks hooks;
  hooks.before = [&](uint32_t frame) {
    if (frame > 0) Observe(out.seen);
    if (static_cast<int32_t>(frame) == saveAt) {
      EXPECT_TRUE(snapshot.Save()) << snapshot.Error();
    }
    if (static_cast<int32_t>(frame) == restoreAt) {
      restored = snapshot.Restore();
      EXPECT_TRUE(restored) << snapshot.Error();
    }
  };
  RunOptions options;
  options.maxFrames = maxFrames;
  out.result = Resimulation::RunLocal(SampleMatch(), words, options, hooks);
  EXPECT_EQ(restored, saveAt >= 0);
  return out;
}

// Empty when `b`, put back to frame saveAt at frame restoreAt, repeats a's hashes from
// saveAt on, and matches a before restoreAt.
std::string CompareResimulated(const RunResult& a, const RunResult& b, uint32_t saveAt, uint32_t restoreAt) {
  if (b.hashes.size() < restoreAt || a.hashes.size() < saveAt) return "a run ended early";
  const std::vector<uint64_t> before(a.hashes.begin(), a.hashes.begin() + restoreAt);
  const std::vector<uint64_t> bBefore(b.hashes.begin(), b.hashes.begin() + restoreAt);
  if (const int32_t at = FirstDifference(before, bBefore); at >= 0) return "before the restore at " + std::to_string(at);
  const std::vector<uint64_t> original(a.hashes.begin() + saveAt, a.hashes.end());
  const std::vector<uint64_t> again(b.hashes.begin() + restoreAt, b.hashes.end());
  if (const int32_t at = FirstDifference(original, again); at >= 0)
    return "after the restore at battle frame " + std::to_string(saveAt + static_cast<uint32_t>(at)) + " of " +
           std::to_string(original.size()) + "/" + std::to_string(again.size());
  return "";
}

constexpr uint32_t kRoundFrames = 4000;

TEST(FullRoundTest, TwoScriptedFightersPlayARoundToAKnockOutTheSameOnEveryRun) {
  const MatchInputs inputs = Inputs(kRound0, kRound1);
  const Observed first = RunTwice([&] { return Play(inputs, kRoundFrames); }).first;
  const Seen& s = first.seen;
  EXPECT_TRUE(first.result.finished);
  EXPECT_EQ(s.roundWinner, 0);
  EXPECT_LE(s.health[1], 0);
  EXPECT_GT(s.health[0], 0);
  const char* kActions0[] = {"CmnActFWalk", "CmnActCrouch", "NmlAtk5A", "NmlAtk5B", "CmnActBDownUpper",
                             "CmnActUkemiAirN"};
  for (const char* a : kActions0) EXPECT_TRUE(s.actions[0].count(a)) << "side 0 never entered " << a;
  const char* kActions1[] = {"CmnActJumpUpper", "CmnActMidGuardLoop", "CmnActHitStandLowLv2", "CmnActBurstBegin",
                             "CmnActFWalk", "Special"};
  for (const char* a : kActions1) EXPECT_TRUE(s.actions[1].count(a)) << "side 1 never entered " << a;

  // A deliberate change of the simulation updates these.
  ExpectGoldenHashes("full round", first.result.hashes, {45, 300, 420, 1000},
                     {0x8d875f36736b83aaull, 0x6bc59a62b37cfc66ull, 0x6da569c919af9f90ull, 0xf13d74b7b6abb768ull},
                     0x665125b16867b832ull);
}

TEST(FullRoundTest, ARunPutBackToAMidRoundSnapshotRepeatsItsFramesToTheEnd) {
  const MatchInputs inputs = Inputs(kRound0, kRound1);
  const Observed original = Play(inputs, kRoundFrames);
  // Saved just before the burst, put back after the tech: drawn frames follow the restore.
  const uint32_t saveAt = 392, restoreAt = 590;
  const Observed again = Play(inputs, kRoundFrames + restoreAt, saveAt, restoreAt);
  EXPECT_EQ(CompareResimulated(original.result, again.result, saveAt, restoreAt), "");
  EXPECT_TRUE(again.result.finished);
  EXPECT_EQ(again.seen.roundWinner, 0);
}

TEST(FullRoundTest, TheThrowGripsAndExecutesAndARestoreInsideTheLockRepeatsIt) {
  const MatchInputs inputs = Inputs(kGrip0, kGrip1);
  constexpr uint32_t kFrames = 510;
  const Observed grip = Play(inputs, kFrames);
  EXPECT_TRUE(grip.seen.actions[0].count("Throw"));
  EXPECT_TRUE(grip.seen.gripped);
  EXPECT_TRUE(grip.seen.actions[1].count("CmnActLockWait"));
  EXPECT_TRUE(grip.seen.actions[0].count("ThrowExe"));
  EXPECT_EQ(grip.seen.health[1], grip.seen.maxHealth[1] - 1200);
  const uint32_t saveAt = 389, restoreAt = 440;
  const Observed again = Play(inputs, kFrames + restoreAt - saveAt, saveAt, restoreAt);
  EXPECT_EQ(CompareResimulated(grip.result, again.result, saveAt, restoreAt), "");
}

TEST(FullRoundTest, TheHeldSidePressesBAndCInsideItsWindowAndTechsTheThrow) {
  const Observed tech = RunTwice([&] { return Play(Inputs(kGrip0, kTech1), 450); }).first;
  const Seen& s = tech.seen;
  EXPECT_TRUE(s.actions[0].count("Throw"));
  EXPECT_TRUE(s.gripped);
  EXPECT_TRUE(s.actions[1].count("CmnActLockWait"));
  EXPECT_TRUE(s.actions[1].count("CmnActLockReject")) << "the press inside the window rejects the throw";
  EXPECT_TRUE(s.actions[0].count("CmnActGuardBreakStand")) << "the reject's push breaks the thrower off";
  EXPECT_EQ(s.health[1], s.maxHealth[1]) << "the execution never lands";
  EXPECT_EQ(s.health[0], s.maxHealth[0]);
  ExpectGoldenHashes("throw tech", tech.result.hashes, {388, 392, 420},
                     {0x1fa529ee0130b94aull, 0x6aa7a219865566b2ull, 0x0ebe9b124d8e675dull}, 0x40d2920b25097429ull);

  // The same press once the window has run out (frame 404) comes too late: the execution
  // lands.
  const Observed late = Play(Inputs(kGrip0, kGrip1 + " 5*134 101*2"), 450);
  EXPECT_FALSE(late.seen.actions[1].count("CmnActLockReject"));
  EXPECT_TRUE(late.seen.actions[0].count("ThrowExe"));
  EXPECT_EQ(late.seen.health[1], late.seen.maxHealth[1] - 1200);
}

// A stage of one node whose event sets bit 4 of its value 7 (kind-5 condition) once a
// fighter stands within 220 pixels of the right stage wall.
kit::Bytes WallEventStagePack() {
  kit::MuaFile model;
  model.items = {"wall_event"};
  model.materials.resize(1);
  kit::MuaSkeleton skeleton;
  skeleton.word2 = 0;
  skeleton.nodes.resize(1);
  skeleton.nodes[0].frameCount = 10;
  model.skeletons = {skeleton};
  kit::EvtFile event;
  event.commands = {kit::Evt(1), kit::Evt(13, {5, 1700, 1920, 100}), kit::Evt(23, {4}), kit::Evt(14),
                    kit::Evt(3, {100000})};
  kit::StageModelPack pack;
  pack.model = {"wall.MUA", kit::WriteMua(model)};
  pack.events = {{"wall_event", kit::WriteEvt(event)}};
  return kit::WriteStageModelPack(pack);
}

// Value 7 of the stage's node event, as its conditions left it.
int32_t StageEventFlags() {
  const BG_CBase* stage = BATTLE_CBGManager::GetInstance()->FindStage(0);
  VX_CModelInstance* instance = stage ? VX_ModelObjTable::Get().Get(stage->modelInstanceHandle) : nullptr;
  VX_CNodeInst* node = instance ? instance->GetNodeInst(0) : nullptr;
  const auto* events = node ? dynamic_cast<const KS_CEventInstance*>(node->script.get()) : nullptr;
  return events ? events->GetInt(7) : -1;
}

TEST(FullRoundTest, AFighterPushesTheViewToTheStageWallWhereTheStagesEventFires) {
  const kit::Bytes modelPack = WallEventStagePack();
  const VX_PacArchive model(modelPack.data(), modelPack.size());
  // Both leave their entry with a jab; "vs" walks in and on, pushing "pk", who stands, to
  // the right wall.
  const MatchInputs inputs = Inputs("5*60 21*2 5*28 6*1600", "5*60 21*2 5*1700");
  struct {
    int32_t firstFlags = -1;
    int32_t heldAtScreen = 0;  // frames "pk" was held by a screen edge right of the start view's
    uint32_t wallFrame = 0, firedFrame = 0;
  } seen;
  FlowHooks hooks;
  hooks.setup = [&] {
    CreateStageTables();
    BG_CIndividualFactory own(0);
    auto* stage = static_cast<BG_CBase*>(BATTLE_CBGManager::GetInstance()->AddTask(&own, 0));
    ASSERT_NE(stage, nullptr);
    stage->variant = 0;
    ASSERT_EQ(stage->LoadModel(&model, nullptr), 1);
    BATTLE_CBGManager::GetInstance()->currentVariant = 0;
    BATTLE_CBGManager::GetInstance()->requestedVariant = BATTLE_CBGManager::kNoVariant;
  };
  hooks.before = [&](uint32_t frame) {
    const BATTLE_CObjectManager* m = BATTLE_CObjectManager::GetInstance();
    const OBJ_CCharBase* pushed = m->GetPlayer(1);
    if (frame == 0 || !pushed) return;
    int32_t left, top, right, bottom;
    pushed->GetPushExtents(&left, &top, &right, &bottom);
    const int32_t edge = BATTLE_CCamera::GetInstance()->visibleRight;
    if (frame == 1) seen.firstFlags = StageEventFlags();
    if (right == edge * 1000 && edge > 640) ++seen.heldAtScreen;
    if (!seen.wallFrame && right == 1920000 && edge == 1920) seen.wallFrame = frame;
    if (!seen.firedFrame && StageEventFlags() > 0 && (StageEventFlags() & 0x10)) seen.firedFrame = frame;
  };
  RunOptions options;
  options.maxFrames = 1700;
  Resimulation::RunLocal(SampleMatch(), inputs, options, hooks);
  BATTLE_CBGManager::GetInstance()->Clear();
  ClearStageTables();
  EXPECT_EQ(seen.firstFlags, 0) << "nobody near the wall at the start";
  EXPECT_GT(seen.heldAtScreen, 0) << "the pushed fighter is held by the screen edge as the view follows";
  EXPECT_GT(seen.wallFrame, 0u) << "the view and the pushed fighter reach the stage wall";
  EXPECT_GT(seen.firedFrame, 0u) << "the stage sees the fighter at the wall";
  EXPECT_LE(seen.firedFrame, seen.wallFrame);
}

TEST(FullRoundTest, ASnapshotIsRefusedWithoutABattleOrWithNothingSaved) {
  BattleSnapshot snapshot;
  EXPECT_FALSE(snapshot.Save());
  EXPECT_EQ(snapshot.Error(), "no battle runs");
  EXPECT_FALSE(snapshot.Restore());
  EXPECT_EQ(snapshot.Error(), "nothing saved");
}

}  // namespace
