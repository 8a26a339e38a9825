// A ranked match's result on the real online work against a hub: the winner's scores
// stand on their boards with ranks, its card "DCARD.UMS" carries the new points, rating
// and the summary of the replay it chose to upload, and "ks.rep" stands with its monthly
// entry, downloads whole and verifies.
#include "game/online/test/match_result_hub_fixture.h"

#include "game/online/entry_replay_download.h"
#include "game/online/player_profile.h"
#include "game/online/rating_record.h"
#include "game/online/replay_transfer.h"

namespace result_hub {

TEST_F(ResultHubTest, AWinnersResultGoesUpWithItsCardAndReplay) {
  StartHub();
  MakeFinishedMatch();
  GetOnlineStorageTransfer()->titleStorage = 1;  // replays may go up
  const GAME_CPlayerProfile before = GAME_GetNetworkSession()->room.profiles[0].block;
  ASSERT_GE(RunToEnd(true), 0) << "state " << Scene().state;
  EXPECT_EQ(Scene().state, SCENE_CMatchResult::kEnd);
  EXPECT_EQ(Scene().answer, GAME_CMatchResultOnline::kAnswerUpload) << "the monthly entry was there to ask about";
  EXPECT_EQ(Scene().choice, 1);
  const GAME_CMatchResultRecord& won = Scene().records[0];
  EXPECT_EQ(won.basePoints, 129u) << "two fresh level-1 profiles";

  // The boards: the point total, a win on the overall, fighter, monthly and weekly boards,
  // the ratings; all at rank 1 of their one entry.
  struct Case {
    int32_t board;
    int64_t score;
  } cases[] = {{43, int64_t(won.totalAfter)}, {1, 1}, {2 + 4, 1}, {21, 1}, {22, 1},
               {44, int64_t(won.bestPsr)},    {45 + 4, int64_t(won.psrAfter)}};
  for (const Case& c : cases) {
    const RankingEntry own = Own(c.board);
    EXPECT_EQ(own.globalRank, 1) << "board " << c.board;
    EXPECT_EQ(own.Score(), c.score) << "board " << c.board;
  }

  // The card in user storage: the profile after the match with the replay's summary.
  std::vector<uint8_t> card(GAME_CPlayerProfile::kSize + 1);
  ASSERT_EQ(online::FileRead("DCARD.UMS", card.data(), uint32_t(card.size())), int32_t(GAME_CPlayerProfile::kSize));
  GAME_CPlayerProfile stored;
  std::memcpy(stored.bytes, card.data(), GAME_CPlayerProfile::kSize);
  EXPECT_TRUE(stored.Verify());
  EXPECT_EQ(stored.GetPoints(), won.totalAfter);
  EXPECT_EQ(stored.GetRankedWins(4), 1);
  EXPECT_NE(std::memcmp(stored.RatingRecord(4), before.RatingRecord(4), GAME_kRatingRecordSize), 0) << "rated";
  EXPECT_EQ(stored.bytes[GAME_CPlayerProfile::kSummaryOffset + 80], 4) << "the summary names side 0's fighter";

  // The replay: stored as "ks.rep", attached to this month's entry, downloaded whole.
  std::vector<uint8_t> sent(GetReplayData()->image, GetReplayData()->image + ReplayData::kFileSize);
  ASSERT_TRUE(GetReplayData()->Verify());
  std::vector<uint8_t> file(ReplayData::kFileSize);
  ASSERT_EQ(online::FileRead(VXSTEAM_CReplayUploader::kFileName, file.data(), uint32_t(file.size())),
            int32_t(ReplayData::kFileSize));
  EXPECT_EQ(file, sent);
  const RankingEntry monthly = Own(21);
  ASSERT_NE(monthly.fileHandle, 0u);
  EXPECT_EQ(monthly.fileHandle, VXSTEAM_CReplayUploader::Get()->SharedHandle());
  GetReplayData()->Reset();
  ASSERT_EQ(GAME_StartEntryReplayDownload(monthly.fileHandle), 0);
  int polled = 0;
  for (int i = 0; i < kFrameLimit && polled == 0; ++i) {
    online::RunCallbacks();
    polled = GAME_PollEntryReplayDownload();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(polled, 1) << "the download is one whole record that verifies";
  EXPECT_EQ(std::vector<uint8_t>(GetReplayData()->image, GetReplayData()->image + ReplayData::kFileSize), sent);
}

}  // namespace result_hub
