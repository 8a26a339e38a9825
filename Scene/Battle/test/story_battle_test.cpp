// Story battles through the battle scene's own step with the sample fighters ("vs" for
// the story on side 0, "pk" the opponent): the story's battle settings reach the round
// sequence and the fighters, and the report (winner, finishing action and kinds) comes
// back to the story state. Golden hashes hold the phase changes; two runs agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_scene.h"
#include "Scene/Battle/test/resim_fixture.h"
#include "game/framework/game_work.h"
#include "game/modes/story/adv_mode_info.h"

namespace {

using Seq = BATTLE_CSequence;

OBJ_CCharBase* FighterOnSide(int side) { return BATTLE_CObjectManager::GetInstance()->GetPlayer(side); }

// What the battle showed of the settings, and the report it left.
struct StorySeen {
  int32_t roundsToWin = 0;
  int32_t secondsAtFight = -1;
  bool noTimer = false;
  int32_t startHealth[2] = {};
  int32_t maxHealth[2] = {};
  bool shadow[2] = {};
  bool boss[2] = {};
  int32_t winner = -1;
  uint32_t jabsCounted = 0;  // local flag 20, counting side 0's jabs
  RunResult result;
  AdvBattleSettings report;
};
const std::vector<uint64_t>& HashesOf(const StorySeen& seen) { return seen.result.hashes; }

// "vs" walks in and jabs; "pk" stands.
MatchInputs WalkInAndJab() {
  MatchInputs inputs;
  for (uint32_t word : BattleWorld::Words("5*60 6*200 21*2 5*10 21*2 5*10 21*2 5*300"))
    inputs.words[0].push_back(uint16_t(word));
  return inputs;
}

StorySeen PlayStory(void (*setUp)(AdvBattleSettings&), const MatchInputs& inputs) {
  StorySeen seen;
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  story->InitStory();
  MatchDescription desc;
  desc.mode = kModeStory;
  desc.fighters[0] = 2;
  desc.fighters[1] = 4;
  desc.sampleFighters = true;
  FlowHooks hooks;
  hooks.setup = [&] { setUp(story->battle); };
  bool started = false;
  hooks.before = [&](uint32_t frame) {
    if (frame == 0) return;
    const Seq& seq = BATTLE_CObjectManager::GetInstance()->sequence;
    if (!started) {
      started = true;
      seen.roundsToWin = seq.roundsToWin;
      for (int side = 0; side < 2; ++side) {
        seen.startHealth[side] = FighterOnSide(side)->health;
        seen.maxHealth[side] = FighterOnSide(side)->maxHealth;
        seen.shadow[side] = FighterOnSide(side)->IsStorySideFlagSet();
        seen.boss[side] = GAME_GetGameWork().IsSideActive(side) != 0;
      }
    }
    if (seq.phase == Seq::kFight && seen.secondsAtFight < 0) {
      seen.secondsAtFight = (seq.timer + 59) / 60;
      seen.noTimer = (seq.flags & Seq::kNoTimer) != 0;
    }
    if (seq.roundWinner >= 0) seen.winner = seq.roundWinner;
  };
  RunOptions options;
  options.maxFrames = 3000;
  seen.result = Resimulation::RunLocal(desc, inputs, options, hooks);
  // The scene's leaving step, which the harness stops short of, writes the result.
  GAME_GetGameWork().GameMode = kModeStory;
  SCENE_CBattle().CreateNextScene();
  GAME_GetGameWork().GameMode = kModeVersus;
  seen.report = story->battle;
  seen.jabsCounted = story->localFlags.data[20];
  story->Close();
  story->InitStory();
  return seen;
}

void OneRoundTheOpponentAtOnePercent(AdvBattleSettings& b) {
  b.roundCount = 1;
  b.timeLimit = 45;
  b.life[1] = 1;
  b.shadow[1] = 1;
  b.boss[1] = 1;
  b.voiceOff[0] = 1;
  b.skillCount[0] = 1;
  b.skillName[0][0].Assign("NmlAtk5A");
  b.skillFlag[0][0] = 20;
}

void TheOpponentStartsBelowItsFinishingHealth(AdvBattleSettings& b) {
  b.roundCount = 1;
  b.life[1] = 50;
  b.finishLife[1] = 60;
}

// The frames at which the phase changed, after checking the phases' order.
std::vector<size_t> PhaseFrames(const RunResult& result) {
  std::vector<size_t> frames;
  std::vector<int32_t> phases;
  for (const PhaseChange& change : result.phases) {
    frames.push_back(change.frame);
    phases.push_back(change.phase);
  }
  EXPECT_EQ(phases, (std::vector<int32_t>{Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kLeave}));
  return frames;
}

TEST(StoryBattleTest, SettingsReachTheBattleAndAJabOnTheWeakenedOpponentComesBack) {
  const StorySeen first = RunTwice([] { return PlayStory(OneRoundTheOpponentAtOnePercent, WalkInAndJab()); }).first;
  EXPECT_TRUE(first.result.finished);
  EXPECT_EQ(first.roundsToWin, 1);
  EXPECT_EQ(first.secondsAtFight, 45);
  EXPECT_FALSE(first.noTimer);
  EXPECT_EQ(first.startHealth[0], first.maxHealth[0]);
  EXPECT_EQ(first.startHealth[1], first.maxHealth[1] / 100);
  EXPECT_FALSE(first.shadow[0]);
  EXPECT_TRUE(first.shadow[1]);
  EXPECT_FALSE(first.boss[0]);
  EXPECT_TRUE(first.boss[1]);
  EXPECT_EQ(first.winner, 0);
  EXPECT_EQ(first.report.battleResult, 1u);
  EXPECT_STREQ(first.report.finishAction.text, "NmlAtk5A");
  EXPECT_EQ(first.report.finishKind3, 0u);
  EXPECT_EQ(first.report.finishKind4, 0u);
  EXPECT_EQ(first.jabsCounted, 1u) << "the first jab ended the battle";
  const std::vector<size_t> frames = PhaseFrames(first.result);
  // A deliberate change of the simulation updates these.
  ExpectGoldenHashes("story jab", first.result.hashes, frames,
                     {0x81c158c2c66c9822ull, 0x3732abb2ff636722ull, 0x585a1a28576d0059ull, 0x09ea43a7e73a48e1ull},
                     0x0365c01f89130184ull);
}

TEST(StoryBattleTest, AnOpponentAtItsFinishingHealthIsDownAtTheFirstFightFrame) {
  const StorySeen first = RunTwice([] { return PlayStory(TheOpponentStartsBelowItsFinishingHealth, MatchInputs()); }).first;
  EXPECT_TRUE(first.result.finished);
  EXPECT_EQ(first.startHealth[1], first.maxHealth[1] / 2);
  EXPECT_EQ(first.secondsAtFight, 99) << "no time limit set: the timer shows 99";
  EXPECT_TRUE(first.noTimer);
  EXPECT_EQ(first.winner, 0);
  EXPECT_EQ(first.report.battleResult, 1u);
  EXPECT_STREQ(first.report.finishAction.text, "Non") << "no hit finished it";
  const std::vector<size_t> frames = PhaseFrames(first.result);
  ExpectGoldenHashes("story finishing health", first.result.hashes, frames,
                     {0xc7aa1ce213b51bfaull, 0x00fb6927229b7c3aull, 0xafa8929d08ccd893ull, 0xb99ebe6aca52dfd1ull},
                     0x1be4515b0ca0ec19ull);
}

}  // namespace
