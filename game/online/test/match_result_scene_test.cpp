// The result screen's state machine on scripted online operations: a ranked fighter's way
// through uploads, countdown, mark and save question; a watcher's short way; player
// rooms; retried and failing starts; the abort. Counts and states come from the screen's
// rules, not from the code.
#include "game/online/match_result_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/framework/game_work.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/player_profile.h"

namespace {

using Online = GAME_CMatchResultOnline;

struct ScriptedOnline : Online {
  std::map<int, std::vector<int>> starts, polls;  // answers in turn; past the end 0
  std::vector<int> started;                       // every Start call's op
  int queryAnswer = kAnswerUpload;
  std::vector<int> marks = {-1, 0};
  int markStarts = 0, autoSaves = 0;
  static int Next(std::vector<int>& v) {
    if (v.empty()) return 0;
    const int a = v.front();
    v.erase(v.begin());
    return a;
  }
  int Start(int op) override {
    started.push_back(op);
    return Next(starts[op]);
  }
  int Poll(int op) override { return Next(polls[op]); }
  int QueryAnswer() override { return queryAnswer; }
  void RequestAutoSave() override { ++autoSaves; }
  bool IsSaveBusy() override { return false; }
  int PollMark() override { return Next(marks); }
  void StartMark() override { ++markStarts; }
  int Count(int op) const {
    int n = 0;
    for (int s : started) n += s == op;
    return n;
  }
};

class MatchResultSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    GAME_CRoomBlock& room = session->room;
    room.state = GAME_CRoomBlock::kInRoom;
    for (int m = 0; m < 3; ++m) {
      room.members[m].presence = GAME_CMemberRecord::kPresent;
      std::snprintf(room.members[m].profile.name, sizeof room.members[m].profile.name, "P%d", m);
      room.profiles[m].block.MakeFresh(1600000000);
    }
    room.host = 0, room.self = 0;
    room.fighter[0] = 0, room.fighter[1] = 1;
    room.settings.roomFlags = 1;  // ranked
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    GAME_GetNetworkModeWork()->SetLastWinner(0);
    MsgWindow_ResetAll();
    notices = GAME_GetNetworkServer()->noticesEnabled;
  }
  void TearDown() override {
    // The result start turns the server's room notices off.
    GAME_GetNetworkServer()->noticesEnabled = notices;
    GAME_GetGameWork().TopModeLock = 0;
    // The offline run's server marks leave their status behind.
    GAME_GetNetworkServer()->Initialise();
    GAME_GetNetworkServer()->noticesEnabled = notices;
    GAME_GetNetSequence()->Reset();
    MsgWindow_ResetAll();
    session->Reinitialise();
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
  }
  ScriptedOnline* Start() {
    auto online = std::make_unique<ScriptedOnline>();
    ScriptedOnline* raw = online.get();
    scene.SetOnline(std::move(online));
    scene.Build();
    phase = scene.phase;
    return raw;
  }
  // Steps until the state changes (at most `limit` frames); answers the frames taken.
  int StepUntilLeaves(int32_t state, int limit = 2000) {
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
  EXPECT_EQ(scene.countdown, 1199);
  EXPECT_EQ(scene.secondsShown, 20);
  EXPECT_EQ(scene.records[0].won, 1u);
  EXPECT_EQ(scene.records[0].basePoints, 129u) << "two level-1 profiles";
  EXPECT_EQ(scene.records[1].basePoints, 10u);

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
  scene.Step();
  EXPECT_EQ(online->Count(Online::kReplayUpload), 0);
  ASSERT_EQ(scene.state, SCENE_CMatchResult::kProfileSave);
  StepUntilLeaves(SCENE_CMatchResult::kProfileSave);
  EXPECT_EQ(online->Count(Online::kProfileSaveA), 1);
  EXPECT_EQ(online->autoSaves, 1);
  ASSERT_EQ(scene.state, SCENE_CMatchResult::kAskSave);
  scene.Step();
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kAskSave) << "waits for the answer";
  GetMessageWindow(0)->Answer(2);
  scene.Step();
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kEnd);
  EXPECT_EQ(scene.phase, phase + 1);
}

TEST_F(MatchResultSceneTest, WatcherCountsFiveSecondsAndLeavesAfterItsChoice) {
  session->room.self = 2;
  session->room.members[2].st.flags |= GAME_CMemberState::kWatcher;
  ScriptedOnline* online = Start();
  EXPECT_TRUE(scene.spectator);
  EXPECT_EQ(scene.localSide, -1);
  EXPECT_EQ(scene.countdown, 299);
  EXPECT_EQ(scene.secondsShown, 5);
  StepUntilLeaves(SCENE_CMatchResult::kServerAccess);
  EXPECT_EQ(online->Count(Online::kScoreUpload0) + online->Count(Online::kScoreUpload1), 0);
  EXPECT_EQ(StepUntilLeaves(SCENE_CMatchResult::kCountdown), 299);
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kEnd);
  EXPECT_EQ(scene.phase, phase + 1);
  for (int op : {Online::kReplayAttach, Online::kReplayUpload, Online::kProfileSaveA})
    EXPECT_EQ(online->Count(op), 0) << op;
  EXPECT_EQ(online->markStarts, 0);
}

TEST_F(MatchResultSceneTest, PlayerRoomSkipsTheQueryAndAwardsTen) {
  session->room.settings.roomFlags = GAME_CNetworkSession::kPlayerMatchRoom;
  ScriptedOnline* online = Start();
  EXPECT_EQ(scene.records[0].basePoints, 10u);
  StepUntilLeaves(SCENE_CMatchResult::kServerAccess);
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
  online->polls[Online::kProfileSaveB] = {-100, -100, -100};
  const int frames = StepUntilLeaves(SCENE_CMatchResult::kServerAccess);
  EXPECT_EQ(online->Count(Online::kScoreUpload0), 3) << "tried until a start answers 0";
  EXPECT_EQ(online->Count(Online::kReplayQuery), 1);
  EXPECT_EQ(scene.answer, Online::kAnswerNone) << "a refused query answers 3";
  EXPECT_EQ(online->Count(Online::kProfileSaveB), 1);
  EXPECT_EQ(online->polls[Online::kProfileSaveB].size(), 3u) << "a refused save is never polled";
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kCountdown);
  EXPECT_LT(frames, 10);
}

TEST_F(MatchResultSceneTest, OfflineTheScreenStillReachesItsEnd) {
  // The platform's own operations: no boards or storage here, so every one fails.
  scene.Build();
  int frames = 0;
  while (scene.state < SCENE_CMatchResult::kAskSave && frames < 3000) scene.Step(), ++frames;
  ASSERT_EQ(scene.state, SCENE_CMatchResult::kAskSave);
  GetMessageWindow(0)->Answer(2);
  scene.Step();
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kEnd);
}

TEST_F(MatchResultSceneTest, AFighterOptionSkipsTheQuery) {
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
  scene.choice = 1;
  scene.state = SCENE_CMatchResult::kAttach;
  StepUntilLeaves(SCENE_CMatchResult::kAttach);
  StepUntilLeaves(SCENE_CMatchResult::kReplayUpload);
  EXPECT_EQ(online->Count(Online::kReplayAttach), 1);
  EXPECT_EQ(online->Count(Online::kReplayUpload), 1);
  EXPECT_EQ(scene.state, SCENE_CMatchResult::kProfileSave);
}

TEST_F(MatchResultSceneTest, AnAbortDuringTheCountdownEndsAtOnce) {
  ScriptedOnline* online = Start();
  StepUntilLeaves(SCENE_CMatchResult::kServerAccess);
  const int32_t before = scene.countdown;
  GAME_GetNetworkModeWork()->exitRequest = 1;
  scene.Step();
  EXPECT_EQ(scene.aborted, 1u);
  EXPECT_EQ(scene.countdown, before) << "nothing more runs";
  EXPECT_EQ(scene.phase, phase + 1);
  EXPECT_EQ(online->markStarts, 0);
}

}  // namespace
