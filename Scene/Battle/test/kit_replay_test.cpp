// A replay file the content kit writes from a match's settings, seeds and input words is a
// finished record that plays: it verifies, its settings apply, and played back in game
// mode 8 it gives the hashes of the battle it was taken from, frame for frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Scene/Battle/test/resim_fixture.h"
#include "game/framework/game_work.h"
#include "tools/kit/save_files.h"

namespace {

constexpr int kKitForcedRecordParam = 289;

// The match the recorded run fought, as the kit takes it: its rules, fighters, stage and
// music, and per round the seeds, words, result and round-start marks the battle left in the record.
kit::ReplayMatch KitMatchOf(const MatchDescription& desc, const std::vector<uint8_t>& record) {
  ReplayData recorded;
  std::memcpy(recorded.image, record.data(), ReplayData::kFileSize);
  kit::ReplayMatch match;
  match.roundsToWin = recorded.GetRoundsToWin();  // what the local mode's round sequence set
  match.roundTime = recorded.GetRoundTime();
  // The stage and music the battle was fought on.
  match.stage = GAME_GetGameWork().StageId;
  match.music = GAME_GetGameWork().MusicId;
  for (int side = 0; side < 2; ++side) match.fighters[side] = desc.fighters[side];
  for (int32_t r = 0; r < int32_t(ReplayData::kRounds) && recorded.GetFrameCount(r) > 0; ++r) {
    kit::ReplayMatch::Round round;
    round.seeds[0] = recorded.GetSeedA(r);
    round.seeds[1] = recorded.GetSeedB(r);
    for (int side = 0; side < 2; ++side)
      for (uint32_t f = 0; f < recorded.GetFrameCount(r) && f < ReplayData::kRoundFrames; ++f)
        round.words[side].push_back(recorded.GetInput(r, side, f));
    round.result = recorded.GetRoundResult(r);
    std::memcpy(round.burstMarks, record.data() + 760 + 36112 * r + 36016, sizeof round.burstMarks);
    match.rounds.push_back(round);
  }
  return match;
}

TEST(KitReplayTest, AKitWrittenRecordPlaysBackTheBattleItWasTakenFrom) {
  MatchDescription desc;
  desc.params = {{kKitForcedRecordParam, 1}};
  desc.fighters[1] = 2;
  MatchInputs inputs = RandomInputs(23, 9000);
  GAME_CGameWork& work = GAME_GetGameWork();
  work.StageId = 3;
  work.MusicId = 12;
  const RunResult recorded = Resimulation::RunLocal(desc, inputs, RunOptions());
  ASSERT_TRUE(recorded.finished);
  ASSERT_GE(recorded.roundStarts.size(), 3u) << "two rounds at least";

  const kit::ReplayMatch match = KitMatchOf(desc, recorded.record);
  const kit::Bytes file = kit::WriteReplayFile(match, 1700000000);
  ASSERT_EQ(file.size(), ReplayData::kFileSize);
  ReplayData* replay = GetReplayData();
  std::memcpy(replay->image, file.data(), ReplayData::kFileSize);
  EXPECT_TRUE(replay->Verify()) << replay->Refusal();
  EXPECT_TRUE(ReplayData::IsVersionValid(replay->Header()));
  work.GameMode = kModeReplay;
  work.StageId = work.MusicId = 0;
  replay->ApplySettings();
  EXPECT_EQ(work.BattleSlot[0].Fighter, desc.fighters[0]);
  EXPECT_EQ(work.BattleSlot[1].Fighter, desc.fighters[1]);
  EXPECT_EQ(work.StageId, match.stage);
  EXPECT_EQ(work.MusicId, match.music);
  work.GameMode = kModeVersus;

  MatchDescription played = desc;
  played.params = {};
  const RunResult playback =
      Resimulation::RunPlayback(played, std::vector<uint8_t>(file.begin(), file.end()), RunOptions());
  EXPECT_TRUE(playback.finished);
  EXPECT_EQ(playback.roundStarts, recorded.roundStarts);
  EXPECT_EQ(FirstDifference(recorded.hashes, playback.hashes), -1);
}

}  // namespace
