// Whole matches, headless: the kit's two test fighters in their slots, a versus match of
// two wins and 30 seconds, and the battle scene's step run frame by frame from the round
// sequence's start to its end. Each round is decided by setting the fighters' health in
// the fight (a knock-out, a time-up by health, a draw, a double knock-out); the HUD's round
// call gives each fight its go signal (opcode 280); the state hash is kept at every round
// boundary and compared with golden values. A deliberate change of
// the simulation updates them in the same commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_scene.h"
#include "Scene/Battle/test/hud_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/ui/etc_manager.h"

namespace {

using Seq = BATTLE_CSequence;
constexpr uint32_t kBattleScene = 11;  // layer 0 runs on the HUD's command set

// How a round ends: at fight frame `at`, fighter 0 and 1 get these health values (0 is a
// knock-out; both above 0 lets the clock run out).
struct Round {
  int32_t health[2];
  int32_t at;
};

constexpr Round KnockOut(int loser, int32_t winnerHealth = 6000) {
  return loser == 0 ? Round{{0, winnerHealth}, 90} : Round{{winnerHealth, 0}, 90};
}
constexpr Round TimeUp(int32_t h0, int32_t h1) { return Round{{h0, h1}, 10}; }
constexpr Round DoubleKnockOut() { return Round{{0, 0}, 90}; }

struct Match {
  const char* name;
  std::vector<Round> rounds;
  int32_t winner;
  int32_t wins[2];
  std::vector<uint64_t> golden;  // after each decided round's result, then at the end
};

class MatchRun {
 public:
  explicit MatchRun(bool drawEveryFrame) : draw_(drawEveryFrame) {
    GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
    script_ = kit::WriteUiScript(SignallingHudScript());
    ui->ReleaseAllObjects();
    ui->ClearSceneLayer();
    ui->GetScriptFile(0)->Attach(script_.data(), script_.size());
    ui->stateBits = 0;
    GAME_CGameWork& work = GAME_GetGameWork();
    for (int side = 0; side < 2; ++side) work.PlayerRecord[side].State = 1, work.PlayerRecord[side].Stage = 1;
    work.Flags = 0;
    CSaveDataManager::GetSaveData()->SetU32(kSaveVersusRounds, 1);     // two wins
    CSaveDataManager::GetSaveData()->SetU32(kSaveVersusRoundTime, 0);  // 30 seconds
    BattleWorld::Setup setup;
    setup.controlOn = false;
    world_.Start(setup);
    work.GameMode = kModeVersus;
    work.SceneId = kBattleScene;
    Sequence().Start();
  }
  ~MatchRun() {
    GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
    ui->ReleaseAllObjects();
    ui->ClearSceneLayer();
    ui->GetScriptFile(0)->Attach(nullptr, 0);
  }

  // Plays the rounds; answers the hashes at the round boundaries.
  std::vector<uint64_t> Play(const std::vector<Round>& rounds) {
    std::vector<uint64_t> boundaries;
    size_t round = 0;
    int32_t fightFrames = 0, lastRound = Sequence().roundNumber;
    for (int frame = 0; frame < 40000 && !Sequence().IsFinished(); ++frame) {
      Seq& seq = Sequence();
      // Side 0 walks forward for the first second of every fight, side 1 backs off.
      const bool walking = seq.phase == Seq::kFight && fightFrames < 60;
      Inject(walking ? 6 : 5, walking ? 4 : 5);
      if (seq.phase == Seq::kFight && (seq.flags & Seq::kFighting)) {
        if (++fightFrames == rounds[round].at) {
          for (int p = 0; p < 2; ++p) BATTLE_CObjectManager::GetInstance()->GetPlayer(p)->health = rounds[round].health[p];
        }
      } else if (seq.phase != Seq::kFight) {
        fightFrames = 0;
      }
      scene_.ExecuteSceneSub(draw_ ? 1 : 0);
      hashes.push_back(BATTLE_CObjectManager::GetInstance()->HashState(uint32_t(frame + 1), nullptr));
      if (Sequence().roundNumber != lastRound || Sequence().IsFinished()) {
        boundaries.push_back(hashes.back());
        lastRound = Sequence().roundNumber;
        if (round + 1 < rounds.size()) ++round;
      }
    }
    return boundaries;
  }

  Seq& Sequence() { return BATTLE_CObjectManager::GetInstance()->sequence; }
  std::vector<uint64_t> hashes;

 private:
  static void Inject(uint32_t word0, uint32_t word1) {
    const uint32_t words[2] = {word0, word1};
    for (int side = 0; side < 2; ++side) {
      GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControler(side);
      keys->injectedMask = BattleWorld::MaskOf(words[side], side);
      keys->injectionPending = 1;
    }
  }

  bool draw_;
  kit::Bytes script_;
  BattleWorld world_;
  SCENE_CBattle scene_;
};

const std::vector<Match>& Matches() {
  static const std::vector<Match> matches = {
      {"knock-out", {KnockOut(1), KnockOut(1)}, 0, {2, 0}, {0x125b2f3815529292ull, 0x8bce4f24d92c0f5dull}},
      {"time-up", {TimeUp(5000, 7000), TimeUp(5000, 7000)}, 1, {0, 2}, {0x7ee51efa947b2afeull, 0x609d9e842aa45a5cull}},
      {"draw", {TimeUp(5000, 5000), KnockOut(1)}, 0, {2, 1}, {0x6c44e9943a1cc285ull, 0x92bcd4621e2bf363ull}},
      {"double knock-out", {DoubleKnockOut(), KnockOut(0)}, 1, {1, 2}, {0x09cc5f25fc7e7855ull, 0x712d2a0df9a1bc75ull}},
      {"perfect", {KnockOut(1, 10000), KnockOut(1, 10000)}, 0, {2, 0}, {0xc230209ecdc9718eull, 0x2edfc7d72c91ca1cull}},
      // A draw with both at match point makes the next round the last: its result ends the
      // match whatever it is.
      {"draw at match point",
       {KnockOut(1), KnockOut(0), TimeUp(5000, 5000), KnockOut(1)},
       0,
       {2, 1},
       {0x125b2f3815529292ull, 0x68d9af4e5fa82235ull, 0xe57aaade44e1f515ull, 0x0a25b960ac7013adull}},
  };
  return matches;
}

TEST(MatchTest, MatchesRunFromTheRoundCallToTheResultWithGoldenHashesAtTheRoundBoundaries) {
  for (const Match& match : Matches()) {
    MatchRun run(false);
    const std::vector<uint64_t> boundaries = run.Play(match.rounds);
    Seq& seq = run.Sequence();
    EXPECT_TRUE(seq.IsFinished()) << match.name;
    EXPECT_EQ(seq.matchWinner, match.winner) << match.name;
    EXPECT_EQ(seq.roundWins[0], match.wins[0]) << match.name;
    EXPECT_EQ(seq.roundWins[1], match.wins[1]) << match.name;
    ASSERT_EQ(boundaries.size(), match.golden.size()) << match.name;
    for (size_t i = 0; i < boundaries.size(); ++i)
      EXPECT_EQ(boundaries[i], match.golden[i]) << match.name << " boundary " << i << std::hex << " 0x" << boundaries[i];
  }
}

TEST(MatchTest, DrawingEveryFrameOrNeverGivesTheSameHashes) {
  const Match& match = Matches()[3];
  std::vector<uint64_t> undrawn, drawn;
  // The first battle of a process hashes its first frame apart from later ones (something
  // built on first use); both compared runs come after one.
  MatchRun(false).Play(match.rounds);
  {
    MatchRun run(false);
    run.Play(match.rounds);
    undrawn = run.hashes;
  }
  {
    MatchRun run(true);
    run.Play(match.rounds);
    drawn = run.hashes;
  }
  EXPECT_EQ(FirstDifference(undrawn, drawn), -1);
}

}  // namespace
