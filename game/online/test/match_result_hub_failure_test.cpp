// The result screen against a hub while its online work fails: each operation refused at
// its start or failing on its way, in turn, on the real platform work otherwise; then the
// hub itself missing boards, short of storage or gone. Every failure counts as done and
// the screen still reaches its end; an abort ends it at once.
#include "game/online/test/match_result_hub_fixture.h"

#include "game/online/player_profile.h"
#include "game/online/ranking_board_file.h"
#include "game/online/ranking_platform.h"
#include "game/online/replay_transfer.h"

namespace result_hub {

// The platform's work with one operation made to fail: refused at its start (100) or
// failing when polled (100).
class FailingOnline : public GAME_CMatchResultOnline {
 public:
  // The platform work is created from ranking_, so ranking_ must stay declared before platform_:
  // members are built in declaration order and destroyed in reverse.
  FailingOnline(SCENE_CMatchResult& scene, int op, bool atStart)
      : platform_(GAME_CreatePlatformResultOnline(scene, ranking_)), op_(op), atStart_(atStart) {}
  int Start(int op) override {
    // A refused start never reaches the platform and is not recorded in started.
    if (op == op_ && atStart_) return ranking::kFailed;
    started[op] = true;
    return platform_->Start(op);
  }
  int Poll(int op) override {
    const int r = platform_->Poll(op);
    // The platform is polled first and its busy answer passed on, so the failure appears only once
    // the real work has finished, whatever its own result was.
    return op == op_ && !atStart_ && r != ranking::kBusy ? int(ranking::kFailed) : r;
  }
  int QueryAnswer() override { return platform_->QueryAnswer(); }
  void RequestAutoSave() override { platform_->RequestAutoSave(); }
  bool IsSaveBusy() override { return platform_->IsSaveBusy(); }
  int PollMark() override { return platform_->PollMark(); }
  void StartMark() override { platform_->StartMark(); }
  bool started[kOpCount] = {};

 private:
  GAMESTEAM_CRanking ranking_;
  std::unique_ptr<GAME_CMatchResultOnline> platform_;
  int op_;
  bool atStart_;
};

// Runs a fresh match and scene for each operation twice, once refused and once failing, against
// the same hub.
TEST_F(ResultHubTest, EachOperationFailingInTurnStillEndsTheScreen) {
  StartHub();
  for (int op = 0; op < GAME_CMatchResultOnline::kOpCount; ++op) {
    for (bool atStart : {true, false}) {
      SCOPED_TRACE("operation " + std::to_string(op) + (atStart ? " refused" : " failing"));
      MakeFinishedMatch();
      GetOnlineStorageTransfer()->titleStorage = 1;
      auto online = std::make_unique<FailingOnline>(NewScene(), op, atStart);
      // SetOnline takes the ownership, so this pointer is good only while the scene keeps the
      // object; it is read before the next round makes a new scene.
      FailingOnline* raw = online.get();
      Scene().SetOnline(std::move(online));
      ASSERT_GE(RunToEnd(true), 0) << "state " << Scene().state;
      EXPECT_EQ(Scene().state, SCENE_CMatchResult::kEnd);
      for (int o = 0; o < GAME_CMatchResultOnline::kOpCount; ++o) {
        // Operations the screen never started are left out. The failing one is checked regardless,
        // because a refusal leaves its started flag false: with operation 2 refused, started[2] is
        // false, yet ops[2] must still be done.
        if (raw->started[o] || o == op) {
          EXPECT_EQ(Scene().ops[o], SCENE_CMatchResult::kOpDone) << "operation " << o;
        }
      }
      // When only the poll fails, the platform's query may have succeeded and QueryAnswer still
      // passes its answer through, so the screen has to go by the failure.
      if (op == GAME_CMatchResultOnline::kReplayQuery) {
        EXPECT_EQ(Scene().answer, GAME_CMatchResultOnline::kAnswerNone) << "a failed query offers no upload";
      }
    }
  }
}

// Losing the monthly boards must cost only the replay upload: the card is still written, while no
// replay file appears.
TEST_F(ResultHubTest, AHubWithoutTheMonthlyBoardsOffersNoUpload) {
  StartHub({"MONTH0ALL", "MONTH1ALL"});
  MakeFinishedMatch();
  GetOnlineStorageTransfer()->titleStorage = 1;
  ASSERT_GE(RunToEnd(true), 0) << "state " << Scene().state;
  EXPECT_EQ(Scene().state, SCENE_CMatchResult::kEnd);
  EXPECT_EQ(Scene().answer, GAME_CMatchResultOnline::kAnswerNone);
  EXPECT_EQ(Scene().choice, 0) << "the upload key does nothing without the offer";
  std::vector<uint8_t> card(GAME_CPlayerProfile::kSize);
  EXPECT_EQ(online::FileRead("DCARD.UMS", card.data(), uint32_t(card.size())), int32_t(card.size()))
      << "the card still goes up";
  EXPECT_FALSE(online::FileExists(VXSTEAM_CReplayUploader::kFileName));
}

// The hub starts with a storage limit of 512, too little for either the card or the board file, so
// both must be absent afterwards.
TEST_F(ResultHubTest, AHubShortOfStorageKeepsNoFileAndTheScreenEnds) {
  StartHub({}, 512);
  MakeFinishedMatch();
  GetOnlineStorageTransfer()->titleStorage = 1;
  ASSERT_GE(RunToEnd(true), 0) << "state " << Scene().state;
  EXPECT_EQ(Scene().state, SCENE_CMatchResult::kEnd);
  EXPECT_FALSE(online::FileExists("DCARD.UMS"));
  EXPECT_FALSE(online::FileExists(RankingBoardFile::kName)) << "the board file did not fit: nothing uploaded";
  // Rank 0 here means the player got no entry on the board.
  EXPECT_EQ(Own(1).globalRank, 0);
}

TEST_F(ResultHubTest, AHubGoneAfterTheBuildFailsEverythingAndTheScreenEnds) {
  StartHub();
  MakeFinishedMatch();
  GetOnlineStorageTransfer()->titleStorage = 1;
  // The hub is stopped from the callback, after the scene was built with it running, so the
  // failures meet a screen already under way.
  ASSERT_GE(RunToEnd(true, [this] { hub_.Stop(); }), 0) << "state " << Scene().state;
  EXPECT_EQ(Scene().state, SCENE_CMatchResult::kEnd);
  EXPECT_EQ(Scene().answer, GAME_CMatchResultOnline::kAnswerNone);
}

TEST_F(ResultHubTest, AnAbortDuringTheCountdownEndsTheScreenAtOnce) {
  StartHub();
  MakeFinishedMatch();
  Scene().Build();
  // Kept from just after the build, so the abort can be measured as exactly one phase step.
  const uint32_t phase = Scene().phase;
  // The frame limit keeps a stuck server access from hanging the test; the assertion below then
  // reports it.
  for (int n = 0; n < kFrameLimit && Scene().state == SCENE_CMatchResult::kServerAccess; ++n) Frame();
  ASSERT_EQ(Scene().state, SCENE_CMatchResult::kCountdown);
  // One ordinary countdown frame first, so the abort lands in the middle of the state and not on
  // its entry.
  Frame();
  GAME_GetNetworkModeWork()->exitRequest = 1;
  Frame();
  EXPECT_EQ(Scene().aborted, 1u);
  EXPECT_EQ(Scene().phase, phase + 1);
  EXPECT_EQ(Scene().state, SCENE_CMatchResult::kCountdown) << "no state ran after the abort";
}

}  // namespace result_hub
