// Whole battles through the battle scene's step, compared frame by frame: a run repeated,
// drawn in any pattern, recorded and played back (also in fast play and after a round
// jump), two network peers whose real input messages arrive late, stall and catch up, and
// a spectator joining late. A mismatch shows the two dumps of its first frame side by side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Scene/Battle/Object/obj_SharedValues.h"
#include "Scene/Battle/battle_hash_log.h"
#include "Scene/Battle/test/resim_fixture.h"
#include "game/framework/game_work.h"
#include "host/fs/file.h"

namespace {

constexpr int kForcedRecord = 289;

using Runner = std::function<RunResult(const RunOptions&)>;

// Empty when run a from battle frame fromA on and run b from fromB on give the same hashes
// (and as many); else the first differing frame (counted from there) with both dumps.
std::string CompareFrom(const Runner& a, const RunOptions& optionsA, uint32_t fromA, const Runner& b,
                        const RunOptions& optionsB, uint32_t fromB) {
  const RunResult first = a(optionsA), second = b(optionsB);
  if (first.hashes.size() < fromA || second.hashes.size() < fromB) return "a run ended before its start frame";
  const std::vector<uint64_t> left(first.hashes.begin() + fromA, first.hashes.end());
  const std::vector<uint64_t> right(second.hashes.begin() + fromB, second.hashes.end());
  const int32_t at = FirstDifference(left, right);
  if (at < 0) return "";
  std::string dumpA, dumpB;
  RunOptions dumping = optionsA;
  dumping.dumpFrame = static_cast<int32_t>(fromA) + at;
  dumping.dump = &dumpA;
  a(dumping);
  dumping = optionsB;
  dumping.dumpFrame = static_cast<int32_t>(fromB) + at;
  dumping.dump = &dumpB;
  b(dumping);
  return "first difference at battle frame " + std::to_string(at) + " of " + std::to_string(left.size()) + "/" +
         std::to_string(right.size()) + "\n" + SideBySide(dumpA, dumpB);
}

// Empty when both runs give the same hashes; else the first differing frame with both dumps.
std::string Compare(const Runner& a, const Runner& b, const RunOptions& options = RunOptions()) {
  return CompareFrom(a, options, 0, b, options, 0);
}

MatchDescription Recorded() {
  MatchDescription desc;
  desc.params = {{kForcedRecord, 1}};
  return desc;
}

TEST(LockstepTest, ARunRepeatedAlsoAfterAnotherBattleAndInAnyDrawPatternGivesTheSameHashes) {
  const MatchDescription desc;
  const MatchInputs inputs = RandomInputs(7, 900);
  RunOptions options;
  options.maxFrames = 900;
  const auto run = [&](DrawPattern draw, uint32_t seed) {
    return [&, draw, seed](const RunOptions& o) {
      RunOptions with = o;
      with.draw = draw;
      with.drawSeed = seed;
      return Resimulation::RunLocal(desc, inputs, with);
    };
  };
  const RunResult first = run(DrawPattern::kEvery, 1)(options);
  ASSERT_EQ(first.hashes.size(), options.maxFrames + 1);
  MatchDescription other = desc;
  other.fighters[0] = 2;
  Resimulation::RunLocal(other, RandomInputs(8, 300), options);
  EXPECT_EQ(FirstDifference(first.hashes, run(DrawPattern::kEvery, 1)(options).hashes), -1);
  EXPECT_EQ(Compare(run(DrawPattern::kNever, 1), run(DrawPattern::kRandom, 2), options), "");
  EXPECT_EQ(Compare(run(DrawPattern::kRandom, 3), run(DrawPattern::kRandom, 4), options), "");
}

class RecordedMatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Round 1 stands still and ends in a draw on time; round 2, the last, is fought.
    inputs_ = RandomInputs(11, 8000);
    for (auto& words : inputs_.words)
      for (size_t i = 0; i < kStill; ++i) words[i] = 5;
    recording_ = Record(RunOptions());
  }
  static RunResult Record(const RunOptions& options) { return Resimulation::RunLocal(Recorded(), inputs_, options); }
  static RunResult Playback(const RunOptions& options) {
    return Resimulation::RunPlayback(Recorded(), recording_.record, options);
  }
  static constexpr size_t kStill = 3200;
  static MatchInputs inputs_;
  static RunResult recording_;
};
MatchInputs RecordedMatch::inputs_;
RunResult RecordedMatch::recording_;

TEST_F(RecordedMatch, TheRecordHoldsTwoRoundsWithTheirFramesAndResults) {
  ASSERT_TRUE(recording_.finished);
  ASSERT_EQ(recording_.roundStarts.size(), 3u) << "the match has two rounds";
  const uint32_t second = recording_.roundStarts[1];
  ASSERT_LT(second, kStill) << "the second round starts while both stand still";
  ReplayData replay;
  std::memcpy(replay.image, recording_.record.data(), ReplayData::kFileSize);
  EXPECT_EQ(replay.GetRoundResult(0), 2u) << "round 1 is a draw";
  EXPECT_GT(replay.GetFrameCount(0), 30u * 60u);
  const uint32_t last = replay.GetFrameCount(1) - 1;
  ASSERT_GT(last, 1501u);
  EXPECT_EQ(replay.GetFrameCount(2), 0u);
  // Frame j of the second round was stepped with the pads' words of battle frame second + j.
  for (uint32_t j : {1500u, 1501u, last})
    for (int side = 0; side < 2; ++side)
      EXPECT_EQ(GAME_BuildDirectionMask(side, replay.GetInput(1, side, j), 0),
                GAME_BuildDirectionMask(side, inputs_.At(side, second + j), 0))
          << "frame " << j << " side " << side;
}

TEST_F(RecordedMatch, PlaybackGivesTheRecordedHashesAlsoInFastPlay) {
  EXPECT_EQ(Compare(Record, Playback), "");
  RunOptions fast;
  fast.playbackState = ReplayData::kFastPlay;
  fast.draw = DrawPattern::kRandom;
  EXPECT_EQ(Compare(Record, Playback, fast), "");
}

TEST_F(RecordedMatch, APlaybackKeepingNoHashesFollowsTheSameFrames) {
  std::string expected, dumped;
  RunOptions options;
  options.dumpFrame = static_cast<int32_t>(recording_.hashes.size()) - 1;
  options.dump = &expected;
  const RunResult hashed = Playback(options);
  options.hashFrames = false;
  options.dump = &dumped;
  const RunResult unhashed = Playback(options);
  ASSERT_TRUE(hashed.finished);
  EXPECT_TRUE(unhashed.finished);
  EXPECT_EQ(unhashed.hashes, std::vector<uint64_t>(hashed.hashes.size(), 0));
  EXPECT_EQ(unhashed.roundStarts, hashed.roundStarts);
  EXPECT_EQ(unhashed.record, hashed.record);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(dumped, expected) << "the last frame's state";
}

TEST_F(RecordedMatch, ARoundJumpPlaysTheNextRoundAsRecorded) {
  RunOptions jump;
  jump.jumpAtFrame = 1000;  // in round 1's fight
  jump.jumpTarget = 1;
  const RunResult jumped = Playback(jump);
  ASSERT_TRUE(jumped.finished);
  ASSERT_EQ(jumped.roundStarts.size(), 3u);
  ASSERT_LT(jumped.roundStarts[1], recording_.roundStarts[1]);
  // Both play the same second round. Its standing action keeps the cancel word of the
  // action before it, which differs between a round that ran to its end (a pose) and one cut
  // short; once the pads move the fighters on, the hashes are equal to the end.
  const Runner playback = [](const RunOptions& o) { return Playback(o); };
  const uint32_t moved = uint32_t(kStill) + 30 - recording_.roundStarts[1];
  EXPECT_EQ(CompareFrom(Record, RunOptions(), recording_.roundStarts[1] + moved, playback, jump,
                        jumped.roundStarts[1] + moved),
            "");
}

TEST(LockstepTest, ARoundsFirstFrameIsRecordedInItsOwnRoundAndPlayedBackAlike) {
  // Both walk back for the whole match: round 1 ends in a draw on time, round 2 follows, and
  // the key history holds each round's first word, so a wrongly stored one shows in playback.
  MatchInputs inputs;
  for (auto& words : inputs.words) words.assign(8000, 4);
  const RunResult recorded = Resimulation::RunLocal(Recorded(), inputs, RunOptions());
  ASSERT_TRUE(recorded.finished);
  ASSERT_EQ(recorded.roundStarts.size(), 3u);
  ReplayData replay;
  std::memcpy(replay.image, recorded.record.data(), ReplayData::kFileSize);
  const uint32_t second = recorded.roundStarts[1];
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(replay.GetInput(0, side, 0), 4) << "round 1, side " << side;
    EXPECT_EQ(replay.GetInput(1, side, 0), inputs.At(side, second)) << "round 2, side " << side;
    // Round 1's words stop at its frame count: the next round's first word is not left past it.
    EXPECT_EQ(replay.GetInput(0, side, replay.GetFrameCount(0)), 0) << side;
  }
  const Runner record = [&](const RunOptions& o) { return Resimulation::RunLocal(Recorded(), inputs, o); };
  const Runner playback = [&](const RunOptions& o) {
    return Resimulation::RunPlayback(Recorded(), recorded.record, o);
  };
  EXPECT_EQ(Compare(record, playback), "");
}

// A network peer as the harness runs it: its words arrive late and stall on the seed's
// schedule, and it draws a random pattern; side 1 is handed what a side-0 run sent.
Runner NetworkPeer(const MatchDescription& desc, const MatchInputs& inputs, int side, uint32_t seed,
            const RoundWords* side0 = nullptr) {
  return [&desc, &inputs, side, seed, side0](const RunOptions& o) {
    RunOptions with = o;
    with.scheduleSeed = seed;
    with.draw = DrawPattern::kRandom;
    with.drawSeed = seed;
    return Resimulation::RunPeer(desc, inputs, side, with, side0);
  };
}

// Side 0 marks its words when its stalls call for a longer delay; side 1 reads the marks
// from side 0's real messages, so both raise the delay on the same frame and every round
// starts with the same delay on both.
TEST(LockstepTest, TwoPeersWithLateAndStalledWordsSeeTheSameBattle) {
  MatchDescription desc;
  desc.mode = kModeNetwork;
  desc.roundsToWin = 2;
  const MatchInputs inputs = RandomInputs(21, 9000);
  RunOptions options;
  options.maxFrames = 3500;  // into the second round
  for (const auto& [seed0, seed1] : {std::pair<uint32_t, uint32_t>{1, 2}, {3, 4}}) {
    const RunResult side0 = NetworkPeer(desc, inputs, 0, seed0)(options);
    ASSERT_EQ(side0.hashes.size(), options.maxFrames + 1);
    ASSERT_EQ(side0.roundDelays.size(), 2u) << "two rounds";
    EXPECT_GT(side0.roundDelays[1], 1u) << "the stalls raised the delay in round 1";
    const RunResult side1 = NetworkPeer(desc, inputs, 1, seed1, &side0.sent)(options);
    EXPECT_EQ(side1.roundDelays, side0.roundDelays);
    EXPECT_EQ(Compare(NetworkPeer(desc, inputs, 0, seed0), NetworkPeer(desc, inputs, 1, seed1, &side0.sent), options),
              "");
  }
}

// Two players whose words arrive late and stall play the whole match; a spectator joins
// at the start of round 2 from the round state they handed over and plays the rest at the
// host's pace, catching up with undrawn steps. From the round's first step on it sees the
// players' battle, frame for frame, whatever its schedule and draw pattern.
TEST(LockstepTest, ASpectatorJoiningInRoundTwoSeesThePlayersBattle) {
  MatchDescription desc;
  desc.mode = kModeNetwork;
  desc.roundsToWin = 2;
  const MatchInputs inputs = RandomInputs(21, 9000);
  const RunResult player = NetworkPeer(desc, inputs, 0, 1)(RunOptions());
  ASSERT_TRUE(player.finished);
  ASSERT_GE(player.roundStarts.size(), 3u) << "the match has a second round";
  ASSERT_GE(player.roundStates.size(), 1u);
  EXPECT_EQ(player.roundStates[0].wins[0] + player.roundStates[0].wins[1], 2) << "round 1 was a draw";
  const RunResult other = NetworkPeer(desc, inputs, 1, 2, &player.sent)(RunOptions());
  EXPECT_EQ(other.roundDelays, player.roundDelays);
  EXPECT_EQ(Compare(NetworkPeer(desc, inputs, 0, 1), NetworkPeer(desc, inputs, 1, 2, &player.sent)), "");
  const uint32_t second = player.roundStarts[1];
  // The host's batches carry side 0's words as its fighter sent them, raise marks and all.
  const auto spectator = [&](uint32_t seed) {
    return [&, seed](const RunOptions& o) {
      RunOptions with = o;
      with.scheduleSeed = seed;
      with.draw = DrawPattern::kRandom;
      with.drawSeed = seed;
      return Resimulation::RunSpectator(desc, inputs, 2, player.roundStates[0], with, &player.sent);
    };
  };
  const RunResult watched = spectator(1)(RunOptions());
  EXPECT_TRUE(watched.finished);
  EXPECT_EQ(watched.hashes.size(), player.hashes.size() - second);
  // Battle frame 0 is the spectator's battle start (its hash holds the debug parameters).
  EXPECT_EQ(CompareFrom(NetworkPeer(desc, inputs, 1, 2, &player.sent), RunOptions(), second + 1, spectator(1),
                        RunOptions(), 1),
            "");
  EXPECT_EQ(CompareFrom(NetworkPeer(desc, inputs, 0, 3), RunOptions(), second + 1, spectator(2), RunOptions(), 1), "");
}

TEST(LockstepTest, AChangedRemoteWordIsReportedAtItsFirstFrameWithBothDumps) {
  MatchDescription desc;
  desc.mode = kModeNetwork;
  const MatchInputs inputs = RandomInputs(31, 9000);
  MatchInputs changed = inputs;
  const uint32_t k = 700;
  changed.words[0][k] = (inputs.words[0][k] & 0xF) == 4 ? 6 : 4;
  RunOptions options;
  options.maxFrames = 900;
  ASSERT_EQ(Resimulation::RunPeer(desc, inputs, 1, options).hashes.size(), options.maxFrames + 1);
  const std::string report = Compare([&](const RunOptions& o) { return Resimulation::RunPeer(desc, inputs, 1, o); },
                                     [&](const RunOptions& o) { return Resimulation::RunPeer(desc, changed, 1, o); },
                                     options);
  // Battle frame n consumes exchange frame n - 1.
  EXPECT_EQ(report.rfind("first difference at battle frame " + std::to_string(k + 1) + " ", 0), 0u) << report;
  EXPECT_NE(report.find(" | "), std::string::npos) << report;
  EXPECT_NE(report.find("keys.history"), std::string::npos) << report;
}

TEST(LockstepTest, GlobalWorkValuesStartAtZeroOnlyInRecordedBattles) {
  RunOptions options;
  options.maxFrames = 5;
  const MatchInputs idle;
  const uint64_t clean = Resimulation::RunLocal(Recorded(), idle, options).hashes[0];
  OBJ_GetSharedValues().globalWork[4] = 9;
  EXPECT_EQ(Resimulation::RunLocal(Recorded(), idle, options).hashes[0], clean);
  EXPECT_EQ(OBJ_GetSharedValues().globalWork[4], 0);
  OBJ_GetSharedValues().globalWork[4] = 9;
  const MatchDescription local;
  const RunResult carried = Resimulation::RunLocal(local, idle, options);
  EXPECT_EQ(OBJ_GetSharedValues().globalWork[4], 9) << "a local battle keeps them";
  OBJ_GetSharedValues().globalWork[4] = 0;
  EXPECT_NE(carried.hashes[0], Resimulation::RunLocal(local, idle, options).hashes[0]);
}

// A battle fought after another whose scripts left the event arguments and the global work
// values set plays frame for frame as it plays first in a process, recorded or not.
TEST(LockstepTest, ABattleAfterAnotherGivesTheHashesItGivesFirstInTheProcess) {
  RunOptions options;
  options.maxFrames = 300;
  const MatchInputs inputs = RandomInputs(5, 300);
  const auto check = [&](const MatchDescription& desc) {
    const RunResult first = Resimulation::RunLocal(desc, inputs, options);
    ASSERT_EQ(first.hashes.size(), options.maxFrames + 1);
    MatchDescription other;
    other.fighters[0] = 2;
    Resimulation::RunLocal(other, RandomInputs(6, 200), options);
    OBJ_SharedValues& shared = OBJ_GetSharedValues();
    shared.eventArgs[0] = 11;  // as a script writing them directly leaves them
    shared.eventArgs[1] = 12;
    if (!desc.params.empty()) shared.globalWork[0] = 7;
    EXPECT_EQ(FirstDifference(first.hashes, Resimulation::RunLocal(desc, inputs, options).hashes), -1);
  };
  check(Recorded());
  check(MatchDescription());
}

TEST(LockstepTest, TheHashLogWritesOneHashPerBattleFrame) {
  ASSERT_EQ(setenv(BATTLE_CHashLog::kEnvironment, "hashes.txt", 1), 0);
  RunOptions options;
  options.maxFrames = 120;
  const RunResult run = Resimulation::RunLocal(MatchDescription(), RandomInputs(41, 200), options);
  unsetenv(BATTLE_CHashLog::kEnvironment);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(host::fs::ReadWholeFile("hashes.txt", &bytes), 1);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), BATTLE_CHashLog::Format(run.hashes));
  EXPECT_EQ(BATTLE_CHashLog::Format({0x0123456789abcdefull, 1}), "0123456789abcdef\n0000000000000001\n");
}

}  // namespace
