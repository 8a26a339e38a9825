// The result screen's state machine on scripted online operations: a ranked fighter's way
// through uploads, countdown, mark and save question; a watcher's short way; player
// rooms; retried and failing starts; the abort. Counts and states come from the screen's
// rules, not from the code.
#include "game/online/match_result_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ReplayTheater.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_work.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/player_profile.h"
#include "game/online/replay_data.h"

namespace {

using Online = GAME_CMatchResultOnline;

// Takes the place of the platform's operations, so a test decides what each start and poll
// answers. In these scripts 0 is success, -100 is "busy, try again" and 100 a refusal or failure.
// An operation without a script succeeds at once, so a test writes down only what should go
// differently.
struct ScriptedOnline : Online {
  std::map<int, std::vector<int>> starts, polls;  // answers in turn; past the end 0
  std::vector<int> started;                       // every Start call's op
  int queryAnswer = kAnswerUpload;
  // By default the first mark poll answers -1, on which the screen starts one mark, and the next
  // answers 0, which lets it go on.
  std::vector<int> marks = {-1, 0};
  int markStarts = 0, autoSaves = 0;
  // Sampled inside the request, because the save question that follows uses the same window 0 and
  // a later look could not tell the two apart.
  bool windowOpenAtAutoSave = false;
  // Takes the answer out of the caller's own list, so what is left in a list shows how many
  // answers were never asked for.
  static int Next(std::vector<int>& v) {
    if (v.empty()) return 0;
    const int a = v.front();
    v.erase(v.begin());
    return a;
  }
  int Start(int op) override {
    // Logged before the answer is known, so Count gives attempts, with busy and refused ones
    // included, not successes.
    started.push_back(op);
    return Next(starts[op]);
  }
  int Poll(int op) override { return Next(polls[op]); }
  int QueryAnswer() override { return queryAnswer; }
  void RequestAutoSave() override {
    ++autoSaves;
    windowOpenAtAutoSave = GetMessageWindow(0)->open;
  }
  bool IsSaveBusy() override { return false; }
  int PollMark() override { return Next(marks); }
  void StartMark() override { ++markStarts; }
  int Count(int op) const {
    int n = 0;
    for (int s : started) n += s == op;
    return n;
  }
};

// The session, mode work, server and message windows are global, so SetUp must bring them to a
// known state before the screen is built and TearDown must put them back for the next test.
class MatchResultSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    GAME_CRoomBlock& room = session->room;
    room.state = GAME_CRoomBlock::kInRoom;
    // Members 0 and 1 fight; member 2 is there for the test that turns the local player into a
    // watcher.
    for (int m = 0; m < 3; ++m) {
      room.members[m].presence = GAME_CMemberRecord::kPresent;
      std::snprintf(room.members[m].profile.name, sizeof room.members[m].profile.name, "P%d", m);
      room.profiles[m].block.MakeFresh(1600000000);
    }
    room.host = 0, room.self = 0;
    room.fighter[0] = 0, room.fighter[1] = 1;
    room.settings.roomFlags = 1;  // ranked
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    // Must follow the assignment of a fresh mode work above, which would wipe the winner again.
    GAME_GetNetworkModeWork()->SetLastWinner(0);
    MsgWindow_ResetAll();
    // Closed windows leave the focus stack as it was: a test before may have left a menu on it.
    GetUIInputState()->ResetUIState();
    notices = GAME_GetNetworkServer()->noticesEnabled;
  }
  void TearDown() override {
    // The result start turns the server's room notices off.
    GAME_GetNetworkServer()->noticesEnabled = notices;
    // The screen sets this lock to 1 on its way and a test may stop anywhere, so it is cleared
    // here.
    GAME_GetGameWork().TopModeLock = 0;
    // The offline run's server marks leave their status behind.
    GAME_GetNetworkServer()->Initialise();
    // Written once more so that the saved value is the last one, whatever Initialise leaves in the
    // flag.
    GAME_GetNetworkServer()->noticesEnabled = notices;
    GAME_GetNetSequence()->Reset();
    MsgWindow_ResetAll();
    session->Reinitialise();
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
  }
  // Builds the screen on a fresh script. A test must set up its room before this call, since Build
  // already fixes side, countdown and points; answers may still be scripted after it, because the
  // operations start in later steps. The screen owns the script, and the returned pointer is only
  // borrowed.
  ScriptedOnline* Start() {
    auto online = std::make_unique<ScriptedOnline>();
    ScriptedOnline* raw = online.get();
    scene.SetOnline(std::move(online));
    scene.Build();
    // The phase while the screen runs; its end shows as this value plus one.
    phase = scene.phase;
    return raw;
  }
  // Steps until the state changes (at most `limit` frames); answers the frames taken.
  int StepUntilLeaves(int32_t state, int limit = 2000) {
    // The step that leaves the state is counted too. A result equal to `limit` means the state
    // never changed, which is why callers check the new state afterwards.
    int n = 0;
    while (scene.state == state && scene.phase == phase && n < limit) scene.Step(), ++n;
    return n;
  }
  GAME_CNetworkSession* session = nullptr;
  uint32_t notices = 0;
  SCENE_CMatchResult scene;
  uint32_t phase = 0;
};

TEST_F(MatchResultSceneTest, RankedFighterUploadsCountsDownAndAsksToSave) {
  ScriptedOnline* online = Start();
  EXPECT_FALSE(scene.spectator);
  EXPECT_EQ(scene.localSide, 0);
  // 1199 frames at 60 a second are 19.98 seconds, and the display is expected to show them as 20.
  EXPECT_EQ(scene.countdown, 1199);
  EXPECT_EQ(scene.secondsShown, 20);
  EXPECT_EQ(scene.records[0].won, 1u);
  EXPECT_EQ(scene.records[0].basePoints, 129u) << "two level-1 profiles";
  EXPECT_EQ(scene.records[1].basePoints, 10u);

  // The first poll is still busy and the second is done. The screen has to wait on the running
  // upload, so the count of starts below stays 1.
  online->polls[Online::kScoreUpload0] = {-100, 0};
  StepUntilLeaves(SCENE_CMatchResult::kServerAccess);
  ASSERT_EQ(scene.state, SCENE_CMatchResult::kCountdown);
  EXPECT_EQ(online->Count(Online::kScoreUpload0), 1);
  EXPECT_EQ(online->Count(Online::kScoreUpload1), 0) << "only the local side's score goes up";
  EXPECT_EQ(online->Count(Online::kReplayQuery), 1);
  EXPECT_EQ(online->Count(Online::kProfileSaveB), 1);
  EXPECT_EQ(scene.answer, Online::kAnswerUpload);
  EXPECT_EQ(GAME_GetGameWork().TopModeLock, 1u);

  scene.Step();
  EXPECT_EQ(scene.secondsShown, 20) << "the first frame of the countdown";
  // The 1 is the step already taken above. With the 1198 steps here it makes 1199, one for each
  // frame of the starting count.
  const int frames = 1 + StepUntilLeaves(SCENE_CMatchResult::kCountdown);
  EXPECT_EQ(frames, 1199);
  EXPECT_EQ(scene.countdown, 0);
  EXPECT_EQ(scene.secondsShown, 0);
  EXPECT_EQ(scene.choice, 0);
  ASSERT_EQ(scene.state, SCENE_CMatchResult::kAttach);

  StepUntilLeaves(SCENE_CMatchResult::kAttach);
  EXPECT_EQ(online->Count(Online::kReplayAttach), 0) << "no upload chosen";
  EXPECT_EQ(online->markStarts, 1) << "no mark running: one is started";
  ASSERT_EQ(scene.state, SCENE_CMatchResult::kReplayUpload);
  // With no upload chosen, one step passes through this state without starting the operation.
  scene.Step();
  EXPECT_EQ(online->Count(Online::kReplayUpload), 0);
  ASSERT_EQ(scene.state, SCENE_CMatchResult::kProfileSave);
  StepUntilLeaves(SCENE_CMatchResult::kProfileSave);
  EXPECT_EQ(online->Count(Online::kProfileSaveA), 1);
  EXPECT_EQ(online->autoSaves, 1);
  EXPECT_FALSE(online->windowOpenAtAutoSave) << "the save's dialog would close the access message under its focus";
  ASSERT_EQ(scene.state, SCENE_CMatchResult::kAskSave);
  scene.Step();
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kAskSave) << "waits for the answer";
  // Answer 2 is No to the save question and leads straight to the end; answer 1 would open the
  // save list.
  GetMessageWindow(0)->Answer(2);
  scene.Step();
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kEnd);
  EXPECT_EQ(scene.phase, phase + 1);
}

TEST_F(MatchResultSceneTest, WatcherCountsFiveSecondsAndLeavesAfterItsChoice) {
  // Member 2 is in neither fighter slot, so no side is local and localSide becomes -1.
  session->room.self = 2;
  session->room.members[2].st.flags |= GAME_CMemberState::kWatcher;
  ScriptedOnline* online = Start();
  EXPECT_TRUE(scene.spectator);
  EXPECT_EQ(scene.localSide, -1);
  EXPECT_EQ(scene.countdown, 299);
  EXPECT_EQ(scene.secondsShown, 5);
  StepUntilLeaves(SCENE_CMatchResult::kServerAccess);
  EXPECT_EQ(online->Count(Online::kScoreUpload0) + online->Count(Online::kScoreUpload1), 0);
  // No step was taken in the countdown before this call, so all 299 frames are counted here,
  // without the extra 1 of the fighter's test.
  EXPECT_EQ(StepUntilLeaves(SCENE_CMatchResult::kCountdown), 299);
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kEnd);
  EXPECT_EQ(scene.phase, phase + 1);
  for (int op : {Online::kReplayAttach, Online::kReplayUpload, Online::kProfileSaveA})
    EXPECT_EQ(online->Count(op), 0) << op;
  EXPECT_EQ(online->markStarts, 0);
}

TEST_F(MatchResultSceneTest, PlayerRoomSkipsTheQueryAndAwardsTen) {
  // Replaces the whole flag word, so the ranked bit from SetUp is gone as well.
  session->room.settings.roomFlags = GAME_CNetworkSession::kPlayerMatchRoom;
  ScriptedOnline* online = Start();
  EXPECT_EQ(scene.records[0].basePoints, 10u);
  StepUntilLeaves(SCENE_CMatchResult::kServerAccess);
  // The score still goes up in a player room; only the replay query and the first profile save are
  // left out.
  EXPECT_EQ(online->Count(Online::kScoreUpload0), 1);
  EXPECT_EQ(online->Count(Online::kReplayQuery), 0);
  EXPECT_EQ(online->Count(Online::kProfileSaveB), 0);
  EXPECT_EQ(scene.answer, Online::kAnswerNone);
}

TEST_F(MatchResultSceneTest, BusyStartsAreRetriedAndRefusedOnesCountAsDone) {
  ScriptedOnline* online = Start();
  online->starts[Online::kScoreUpload0] = {-100, -100, 0};
  online->starts[Online::kReplayQuery] = {100};
  online->starts[Online::kProfileSaveB] = {100};
  // These polls are a trap: if the screen polled the save although its start was refused, the list
  // would shrink and the size check below would fail.
  online->polls[Online::kProfileSaveB] = {-100, -100, -100};
  const int frames = StepUntilLeaves(SCENE_CMatchResult::kServerAccess);
  EXPECT_EQ(online->Count(Online::kScoreUpload0), 3) << "tried until a start answers 0";
  EXPECT_EQ(online->Count(Online::kReplayQuery), 1);
  EXPECT_EQ(scene.answer, Online::kAnswerNone) << "a refused query answers 3";
  EXPECT_EQ(online->Count(Online::kProfileSaveB), 1);
  EXPECT_EQ(online->polls[Online::kProfileSaveB].size(), 3u) << "a refused save is never polled";
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kCountdown);
  // Two busy answers cost a few frames and the refusals none worth noting; a screen that waited on
  // a refused operation would run to the 2000-frame limit.
  EXPECT_LT(frames, 10);
}

TEST_F(MatchResultSceneTest, OfflineTheScreenStillReachesItsEnd) {
  // The platform's own operations: no boards or storage here, so every one fails.
  scene.Build();
  // The loop relies on the states before the save question having lower numbers. 3000 frames leave
  // room for the countdown of 1199 and the failing operations around it.
  int frames = 0;
  while (scene.state < SCENE_CMatchResult::kAskSave && frames < 3000) scene.Step(), ++frames;
  ASSERT_EQ(scene.state, SCENE_CMatchResult::kAskSave);
  GetMessageWindow(0)->Answer(2);
  scene.Step();
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kEnd);
}

TEST_F(MatchResultSceneTest, SavingTheReplayOpensTheTheatersSaveListAndWaitsUntilItCloses) {
  scene.Build();
  int frames = 0;
  while (scene.state < SCENE_CMatchResult::kAskSave && frames < 3000) scene.Step(), ++frames;
  ASSERT_EQ(scene.state, SCENE_CMatchResult::kAskSave);
  // Answer 1 accepts the save, which hands over to the replay theater's menu instead of ending the
  // screen.
  GetMessageWindow(0)->Answer(1);
  scene.Step();
  ASSERT_EQ(scene.state, SCENE_CMatchResult::kTheater);
  CReplayTheaterMenu* theater = GetReplayTheaterMenu();
  EXPECT_EQ(IsReplayTheaterMode(), 1);
  EXPECT_EQ(theater->mode, CReplayTheaterMenu::kSaveMode);
  for (int i = 0; i < 5; ++i) scene.Step();
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kTheater) << "waits while the list is open";
  // Closing the menu is the only signal the screen waits for; the next step then ends it.
  theater->SetActive(0);
  scene.Step();
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kEnd);
}

TEST_F(MatchResultSceneTest, AFighterOptionSkipsTheQuery) {
  // The local player is on side 0, yet the flag for side 1 is enough to skip the query. Unlike in
  // a player room, the first profile save still runs.
  session->room.flagByte = GAME_CRoomBlock::kSide1Option;
  ScriptedOnline* online = Start();
  StepUntilLeaves(SCENE_CMatchResult::kServerAccess);
  EXPECT_EQ(online->Count(Online::kReplayQuery), 0);
  EXPECT_EQ(online->Count(Online::kProfileSaveB), 1);
  EXPECT_EQ(scene.answer, Online::kAnswerNone);
}

TEST_F(MatchResultSceneTest, UploadChosenAttachesAndUploadsTheReplay) {
  ScriptedOnline* online = Start();
  StepUntilLeaves(SCENE_CMatchResult::kServerAccess);
  // Choice and state are set by hand to jump over the 1199 frames of the countdown and the key
  // press that would choose the upload.
  scene.choice = 1;
  scene.state = SCENE_CMatchResult::kAttach;
  StepUntilLeaves(SCENE_CMatchResult::kAttach);
  StepUntilLeaves(SCENE_CMatchResult::kReplayUpload);
  EXPECT_EQ(online->Count(Online::kReplayAttach), 1);
  EXPECT_EQ(online->Count(Online::kReplayUpload), 1);
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kProfileSave);
}

// One way through the upload state. `answer` and `choice` are put into the screen and `uploadPoll`
// is what the upload's poll returns. At most one of `summary` and `cleared` is set; with neither,
// the card must stay as it was.
struct SummaryCase {
  const char* what;
  int answer, choice, uploadPoll;
  bool summary, cleared;
};

class MatchResultSummaryTest : public MatchResultSceneTest, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(MatchResultSummaryTest, TheStatusBlockCarriesTheUploadedReplaysSummaryOrNone) {
  // The summary's place in the player card: 120 bytes from byte 128.
  constexpr uint32_t kAt = 128, kRoom = 120;
  const SummaryCase& c = GetParam();
  ScriptedOnline* online = Start();
  StepUntilLeaves(SCENE_CMatchResult::kServerAccess);
  uint8_t* card = session->GetStatusBlock()->block.bytes;
  // Fills 121 bytes, one more than the summary's room, so that a write past its end shows in the
  // last byte.
  std::memset(card + kAt, 0xAB, kRoom + 1);
  uint8_t* header = GetReplayData()->Header();
  // Six bytes take in the closing zero. The name moves from header byte 148 to summary byte 16 and
  // the fighter from 212 to 80, both 132 lower.
  std::memcpy(header + 148, "Oriel", 6);  // side 0's name in the header
  header[212] = 7;                         // side 0's fighter
  online->polls[Online::kReplayUpload] = {c.uploadPoll};
  scene.answer = c.answer;
  scene.choice = c.choice;
  scene.state = SCENE_CMatchResult::kReplayUpload;
  StepUntilLeaves(SCENE_CMatchResult::kReplayUpload);
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kProfileSave);
  if (c.summary) {
    EXPECT_STREQ(reinterpret_cast<const char*>(card + kAt + 16), "Oriel");
    EXPECT_EQ(card[kAt + 80], 7);
    EXPECT_EQ(card[kAt + 104], 0xAB) << "the summary is 104 bytes";
  } else if (c.cleared) {
    // Clearing wipes all 120 bytes, while writing a summary leaves bytes 104 to 119 alone.
    for (uint32_t i = 0; i < kRoom; ++i) ASSERT_EQ(card[kAt + i], 0) << "byte " << i;
    EXPECT_EQ(card[kAt + kRoom], 0xAB) << "only the summary's room";
  } else {
    EXPECT_EQ(card[kAt + 16], 0xAB) << "untouched";
  }
}

// A failed upload and one not chosen both keep the old summary. It is wiped only when the answer
// was kAnswerClear.
INSTANTIATE_TEST_SUITE_P(
    Answers, MatchResultSummaryTest,
    ::testing::Values(SummaryCase{"uploaded", Online::kAnswerUpload, 1, 0, true, false},
                      SummaryCase{"upload failed", Online::kAnswerUpload, 1, 100, false, false},
                      SummaryCase{"not chosen", Online::kAnswerUpload, 0, 0, false, false},
                      SummaryCase{"no replay on the board", Online::kAnswerClear, 0, 0, false, true}));

TEST_F(MatchResultSceneTest, AnAbortDuringTheCountdownEndsAtOnce) {
  ScriptedOnline* online = Start();
  StepUntilLeaves(SCENE_CMatchResult::kServerAccess);
  const int32_t before = scene.countdown;
  // Raised between two steps. The next step must see it before it counts down, or `countdown`
  // would drop by one.
  GAME_GetNetworkModeWork()->exitRequest = 1;
  scene.Step();
  EXPECT_EQ(scene.aborted, 1u);
  EXPECT_EQ(scene.countdown, before) << "nothing more runs";
  EXPECT_EQ(scene.phase, phase + 1);
  EXPECT_EQ(online->markStarts, 0);
}

// In a team room the end reports to the host: the winner from side 0's fighter, and the
// carried-over health of both sides.
TEST_F(MatchResultSceneTest, ATeamMatchEndsWithItsReportToTheHost) {
  session->room.settings.roomFlags = GAME_CNetworkSession::kPlayerMatchRoom;
  session->room.teamMode = 1;
  // Assigned rather than added, so each fighter has exactly these flags; kSide is what sets member
  // 1 apart from member 0.
  session->room.members[0].st.flags = GAME_CMemberState::kHost | GAME_CMemberState::kFighter;
  session->room.members[1].st.flags = GAME_CMemberState::kMember | GAME_CMemberState::kFighter | GAME_CMemberState::kSide;
  GAME_GetNetworkModeWork()->SetLastWinner(1);
  // The loser carries over 0 and the winner 640. Different values show a report that swaps the
  // sides.
  GAME_GetNetworkModeWork()->SetCarriedHealth(0, 0);
  GAME_GetNetworkModeWork()->SetCarriedHealth(1, 640);
  Start();
  ASSERT_TRUE(scene.teamRoom);
  // Called directly, so the report is checked without running the countdown or the save question.
  scene.Leave();
  EXPECT_EQ(session->match.team.result, 1u);
  EXPECT_EQ(session->match.team.values[0], 0u);
  EXPECT_EQ(session->match.team.values[1], 640u);
  EXPECT_EQ(session->room.members[0].st.state, kMemberTeamMatchDone);
  EXPECT_EQ(GAME_GetNetworkServer()->noticesEnabled, 1u);
}

}  // namespace
