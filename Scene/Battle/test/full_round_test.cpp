// A whole round from scripted pads through the battle scene's step, with the sample
// fighters ("vs" on side 0, "pk" on side 1): both leave their entry with a jab, "vs" walks
// in and crouches while "pk" jumps, "pk" guards a jab by holding back, bursts out of a hit,
// walks in and launches "vs" with its special, "vs" techs in the air, then beats "pk" with
// chains until the knock-out. A second, shorter run lands a throw to its execution.
// Observers check what happened, golden hashes hold a few frames and the whole round, two
// runs agree, and a run put back to a mid-round snapshot and stepped on with the same words
// gives the same hashes from there.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/resim_fixture.h"
#include "Scene/Battle/test/snapshot_fixture.h"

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
const std::string kRound0 = "5*60 21*2 5*28 6*60 2*25 5*25 21*2 5*20 6*50 21*2 5*4 37*2 5*4 69*2 5*100 " +
                            Repeat("21*1 5*2", 20) + Repeat("6*40 21*2 5*4 37*2 5*4 69*2 5*30", 20);
// Side 1 ("pk"): jab, jump, hold back against the jab, burst out of the chain, walk in and
// launch with the special, then stand.
const std::string kRound1 = "5*60 21*2 5*88 8*3 5*35 6*22 5*70 245*1 5*60 4*30 2*2 1*2 20*2";
// The grip: side 0 walks in after the guard and throws; "pk" stands.
const std::string kGrip0 = "5*60 21*2 5*28 6*60 2*25 5*25 21*2 5*20 6*50 101*2";
const std::string kGrip1 = "5*60 21*2 5*88 8*3 5*35 6*22";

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

constexpr uint32_t kRoundFrames = 3000;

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
                     {0x1b6a1666604570a9ull, 0x6e259d24ac4d2844ull, 0xb7c5c1f07348afbdull, 0xa608336f23f2c311ull},
                     0xe44faca05b971eccull);
}

TEST(FullRoundTest, ARunPutBackToAMidRoundSnapshotRepeatsItsFramesToTheEnd) {
  const MatchInputs inputs = Inputs(kRound0, kRound1);
  const Observed original = Play(inputs, kRoundFrames);
  // Saved just before the burst, put back after the tech: drawn frames follow the restore.
  const uint32_t saveAt = 282, restoreAt = 450;
  const Observed again = Play(inputs, kRoundFrames + restoreAt, saveAt, restoreAt);
  EXPECT_EQ(CompareResimulated(original.result, again.result, saveAt, restoreAt), "");
  EXPECT_TRUE(again.result.finished);
  EXPECT_EQ(again.seen.roundWinner, 0);
}

TEST(FullRoundTest, TheThrowGripsAndExecutesAndARestoreInsideTheLockRepeatsIt) {
  const MatchInputs inputs = Inputs(kGrip0, kGrip1);
  constexpr uint32_t kFrames = 400;
  const Observed grip = Play(inputs, kFrames);
  EXPECT_TRUE(grip.seen.actions[0].count("Throw"));
  EXPECT_TRUE(grip.seen.gripped);
  EXPECT_TRUE(grip.seen.actions[1].count("CmnActLockWait"));
  EXPECT_TRUE(grip.seen.actions[0].count("ThrowExe"));
  EXPECT_EQ(grip.seen.health[1], grip.seen.maxHealth[1] - 1200);
  const uint32_t saveAt = 279, restoreAt = 330;
  const Observed again = Play(inputs, kFrames + restoreAt - saveAt, saveAt, restoreAt);
  EXPECT_EQ(CompareResimulated(grip.result, again.result, saveAt, restoreAt), "");
}

TEST(FullRoundTest, ASnapshotIsRefusedWithoutABattleOrWithNothingSaved) {
  BattleSnapshot snapshot;
  EXPECT_FALSE(snapshot.Save());
  EXPECT_EQ(snapshot.Error(), "no battle runs");
  EXPECT_FALSE(snapshot.Restore());
  EXPECT_EQ(snapshot.Error(), "nothing saved");
}

}  // namespace
