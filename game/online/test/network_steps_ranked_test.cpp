// The ranked steps driven frame by frame with the sequencer's status word scripted as the
// network server's results would set it. Without a platform every server start is
// refused, which is how the start failures are reached; the states a start would lead to
// are set on the step by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/net_packet_queue.h"
#include "engine/core/random.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/online/datagram_check.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/online/network_mode.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/network_steps_ranked.h"
#include "game/online/network_steps_ranked_room.h"
#include "game/online/network_ui.h"
#include "game/online/networker_steam.h"
#include "game/online/room_membership.h"
#include "game/online/room_queries.h"
#include "game/online/search_results.h"
#include "game/online/session_room_view.h"
#include "game/online/test/scripted_steps_fixture.h"

namespace {

using W = GAME_CNetworkModeWork;
using S = GAME_CRankedSearch;
using Select = GAME_CNetworkModeStep_RankRoomSelect;

// The shift is made on a 64-bit value, so bit numbers of 32 and above work too; the bit must stay
// below 64. RankBit(3), for example, gives 8.
uint64_t RankBit(uint32_t bit) { return uint64_t(1) << bit; }

// Base of the ranked fixtures below. It adds one scene to the scripted steps: a two-seat ranked
// room with both fighters present, seen from the host. Tests that need no room use the fixture
// without calling HostRankedRoom.
class RankedStepsTest : public ScriptedStepsTest {
 protected:
  // This machine hosts a ranked room that "Rival" has joined as the other fighter.
  void HostRankedRoom() {
    // The session and the server's settings get the same id, and both are filled in before
    // GAME_BuildHostRoom runs, so the room is built with this machine's identity already in place.
    session->playerId = 0x3300000000ull;
    std::strcpy(session->name, "Host");
    session->sideOption = 1;
    server->roomSettings.ownSteamId = session->playerId;
    server->roomSettings.flags = GAME_CNetworkServer::kRanked;
    server->roomSettings.memberMax = 2;
    GAME_BuildHostRoom();
    // The rival's id is one above the host's, and its network address is made from that same id,
    // so the member record and its address belong together.
    GAME_JoinRequest r;
    r.playerId = r.steamId = 0x3300000001ull;
    std::strcpy(r.name, "Rival");
    GAME_GetSessionRoomView()->AddMember(r, GAME_CServerRoomView::kFlagPlayerSeat, VX_NetAddress::FromId(r.playerId));
    // A failed ASSERT returns from this helper only, and the calling test runs on. Callers that
    // need the room therefore fail later as well, with this line as the first message in the log.
    ASSERT_NE(session->OppositeFighter(), nullptr);
  }
};

// Both halves run one step per table row: the step opens its menu on the first frame, then takes
// one queued event and must end on the step id of that row.
TEST_F(RankedStepsTest, TheFighterChoiceAndTheRankedTopRouteTheirEvents) {
  for (const auto& c : {std::pair<uint32_t, uint32_t>{34, W::kRankTop}, {35, W::kTopmenu}}) {
    GAME_CNetworkModeStep_RankCharaSelect step;
    // A match kind left over from a waiting battle is planted first, so the kNoMatch check after
    // one frame proves that entering the fighter choice clears it.
    work->matchKind = W::kRankWaitVersus;
    Start(step, W::kRankCharaSelect);
    Run(step);
    EXPECT_EQ(GetNetworkUIState()->command, uint32_t(NetworkUIState::kOpenQuickCharSelect));
    EXPECT_EQ(work->matchKind, W::kNoMatch);
    work->PushEvent(36, -1, -1);  // not this menu's: answered and dropped
    work->PushEvent(c.first, -1, -1);
    Run(step);
    Run(step);
    EXPECT_EQ(work->stepId, c.second) << c.first;
  }
  // Each row is the event, the step it leads to and the match kind it leaves. Only the two battle
  // waits set a kind: 38 leaves 2 and 39 leaves 1, while the other four expect 0.
  const struct {
    uint32_t code, next, kind;
  } cases[] = {{36, W::kRankQuick, 0},        {37, W::kRankQuick, 0},     {38, W::kRankBattleWait, 2},
               {39, W::kRankBattleWait, 1}, {40, W::kRankRoomSelect, 0}, {41, W::kRankCharaSelect, 0}};
  for (const auto& c : cases) {
    GAME_CNetworkModeStep_RankTop step;
    Start(step, W::kRankTop);
    Run(step);
    EXPECT_EQ(GetNetworkUIState()->command, uint32_t(NetworkUIState::kOpenRankedMatchTopMenu));
    // Event 35 means the top menu to the fighter choice, but here it has to be dropped. It is
    // queued ahead of the real event, so a step that acted on it or got stuck on it would miss the
    // expected step id.
    work->PushEvent(35, -1, -1);
    work->PushEvent(c.code, -1, -1);
    Run(step);
    Run(step);
    EXPECT_EQ(work->stepId, c.next) << c.code;
    EXPECT_EQ(work->matchKind, c.kind) << c.code;
  }
}

// The refused start sets error 7 and moves the step to phase 3 in its first frame. One frame runs
// there before the message is answered, and two more follow before the step id is checked.
TEST_F(RankedStepsTest, AQuickSearchThatCannotStartShowsTheSearchErrorAndGoesToRankTop) {
  GAME_CNetworkModeStep_RankQuick step;
  Start(step, W::kRankQuick);
  Run(step);
  EXPECT_EQ(work->pendingError, 7u);
  EXPECT_EQ(step.phase, 3u);
  Run(step);
  AnswerError();
  Run(step);
  Run(step);
  EXPECT_EQ(work->stepId, W::kRankTop);
}

class RankQuickTest : public RankedStepsTest {
 protected:
  // Searching, as phase 0 leaves it once its search began.
  void Searching() {
    // Start comes first, and the search is then put by hand into the state a granted start would
    // have reached. The fixed seed makes the numbers the search draws the same on every run, which
    // keeps nextEventTime and the countdown repeatable.
    Start(step, W::kRankQuick);
    step.search.SeedGenerator(3);
    step.search.ReadEnvironment();
    step.search.searchState = S::kSearching;
    step.GoPhase(1);
  }
  GAME_CNetworkModeStep_RankQuick step;
};

TEST_F(RankQuickTest, CancellingWhileTheOwnRoomIsCreatedWaitsForTheRoomThenRankTop) {
  Searching();
  Run(step, RankBit(kNetSearchDone));  // nothing found: the own room is asked for (refused here)
  EXPECT_EQ(work->pendingError, 6u);
  // The refused creation has left an error behind. It is cleared and the step is set back to phase
  // 1 with a room in creation, as if the server had accepted the request.
  work->pendingError = 0;
  step.GoPhase(1);
  step.search.searchState = S::kWaitingOnRoom;
  step.search.roomState = S::kCreating;
  work->PushEvent(42, -1, -1);
  // The cancel is posted once and five frames pass without an answer from the server, so the step
  // has to remember it. The sixth frame brings the creation result; only then does the step leave
  // phase 1, with the room counted as hosted so that it can be closed.
  for (int frame = 0; frame < 5; ++frame) Run(step);
  EXPECT_EQ(step.phase, 1u) << "the cancel waits while the room is created";
  EXPECT_EQ(work->stepChanged, 0u);
  Run(step, RankBit(kNetCreateDone));
  EXPECT_EQ(step.phase, 4u);
  EXPECT_EQ(step.search.roomState, uint32_t(S::kHosting));
  Run(step);  // the close: refused here, so there is nothing left to wait for
  EXPECT_EQ(work->stepChanged, 0u);
  Run(step);
  EXPECT_EQ(work->stepId, W::kRankTop);
}

TEST_F(RankQuickTest, TheLevelWidensAfterTheCountdownAndStopsAtTen) {
  // Level 3 is the ordinary case and must become 4. Level 10 is the upper limit, where the level
  // stays and only the countdown is renewed.
  for (const int32_t level : {3, 10}) {
    Searching();
    step.search.searchState = S::kResultsIn;
    step.search.roomState = S::kHosting;
    step.search.level = level;
    // A countdown of 0 means the next event widens the level. Setting frames equal to
    // nextEventTime puts the search on its last waiting frame, so the single Run that follows goes
    // past it.
    step.search.phaseUpCount = 0;
    step.search.frames = step.search.nextEventTime;
    Run(step);
    if (level == 10) {
      // The new countdown lies between 6 and 10, both included. Phase 1 and the hosted room are
      // checked as well, because at the limit there is no new window that would need the room
      // reopened.
      EXPECT_GE(step.search.phaseUpCount, 6) << "a new countdown is drawn";
      EXPECT_LE(step.search.phaseUpCount, 10);
      EXPECT_EQ(step.search.level, 10);
      EXPECT_EQ(step.search.roomState, uint32_t(S::kHosting)) << "the room stays open";
      EXPECT_EQ(step.phase, 1u);
    } else {
      EXPECT_EQ(step.search.level, 4);
      // Widening closes the own room to open it again with the new window (refused here).
      EXPECT_EQ(work->pendingError, 9u);
      EXPECT_EQ(step.phase, 3u);
      // The error is cleared so that the level 10 pass starts without one; Searching resets the
      // phase and the search state but is not relied on for this.
      work->pendingError = 0;
    }
  }
}

TEST_F(RankQuickTest, BeforeTheNextEventTimeOnlyTheOwnRoomIsKeptThenANewSearchStarts) {
  Searching();
  step.search.searchState = S::kResultsIn;
  step.search.roomState = S::kHosting;
  step.search.phaseUpCount = 2;
  const int32_t next = step.search.nextEventTime;
  // The wait has to be at least 120 frames long. With nextEventTime at 120, the loop leaves frames
  // at 120 with nothing started, and the next Run sets frames to 0 and takes the countdown from 2
  // to 1.
  ASSERT_GE(next, 120);
  for (int32_t frame = 0; frame < next; ++frame) Run(step);
  EXPECT_EQ(step.search.frames, next);
  EXPECT_EQ(step.phase, 1u);
  Run(step);  // past it: the countdown goes down and the search starts again (refused here)
  EXPECT_EQ(step.search.phaseUpCount, 1);
  EXPECT_EQ(step.search.frames, 0);
  EXPECT_EQ(work->pendingError, 7u);
}

TEST_F(RankQuickTest, AJoinedRoomOrAChallengerMatchesWithTheCue) {
  // A match comes about in two ways: this machine's join into another room succeeds, or somebody
  // joins the room it hosts. Both clear the join mark and the room state in the same frame and
  // reach kRankRoom one frame later.
  for (const bool joined : {true, false}) {
    Searching();
    step.search.searchState = S::kWaitingOnRoom;
    if (joined) step.search.joining = 1;
    else step.search.roomState = S::kHosting;
    Run(step, RankBit(joined ? kNetJoinDone : kNetMemberJoined));
    EXPECT_EQ(step.phase, 2u);
    EXPECT_EQ(step.search.roomState, uint32_t(S::kNoRoom));
    EXPECT_EQ(step.search.joining, 0u);
    Run(step);
    EXPECT_EQ(work->stepId, W::kRankRoom);
  }
}

// Unlike a failed join from the room list, this one shows no message. The step stays in phase 1
// with the join mark cleared and no results kept, so the quick search carries on by itself.
TEST_F(RankQuickTest, AFailedJoinForgetsTheResultsAndGoesOn) {
  Searching();
  step.search.searchState = S::kWaitingOnRoom;
  step.search.roomState = S::kCreating;
  step.search.joining = 1;
  Run(step, RankBit(kNetJoinFailed));
  EXPECT_EQ(step.search.joining, 0u);
  EXPECT_EQ(step.phase, 1u);
  EXPECT_EQ(work->pendingError, 0u);
  EXPECT_EQ(server->ResultCount(), 0u);
}

TEST_F(RankQuickTest, TheSearchDrawsNothingFromTheBattlesGenerators) {
  // Two generators stand in for those of the battle, and their cursors are noted before the search
  // runs. Any draw the search took from them would move a cursor; it is expected to use the
  // generator seeded in Searching.
  VX_Random::CreateGenerators(2);
  VX_Random::GetTable()[0].Seed(1), VX_Random::GetTable()[1].Seed(2);
  const uint32_t cursors[2] = {VX_Random::GetTable()[0].Cursor(), VX_Random::GetTable()[1].Cursor()};
  Searching();
  for (int frame = 0; frame < 3; ++frame) Run(step, RankBit(kNetSearchDone));
  EXPECT_EQ(VX_Random::GetTable()[0].Cursor(), cursors[0]);
  EXPECT_EQ(VX_Random::GetTable()[1].Cursor(), cursors[1]);
  // The generators are global, so they are taken away again before other tests run.
  VX_Random::CreateGenerators(0);
}

class RankRoomSelectTest : public RankedStepsTest {
 protected:
  // The list shown, its first frame behind it.
  void ListShown() {
    Start(step, W::kRankRoomSelect);
    Run(step);
    // The current and previous states are set to the same value, because a difference between them
    // is what makes the step do the work of entering a state. The server refuses searches here, so
    // the errors are cleared as well.
    step.listState = step.previousListState = Select::kListShown;
    step.errorFlag = 0;
    work->pendingError = 0;
  }
  GAME_CNetworkModeStep_RankRoomSelect step;
};

// In contrast to a refused join, which restarts the list, a refused search ends the step: the
// message is shown and, once answered, leads back to the ranked top.
TEST_F(RankRoomSelectTest, AListThatCannotBeSearchedShowsTheErrorThenRankTop) {
  Start(step, W::kRankRoomSelect);
  Run(step);
  Run(step);
  EXPECT_EQ(work->pendingError, 7u);
  EXPECT_EQ(step.phase, 3u);
  Run(step);
  AnswerError();
  Run(step);
  Run(step);
  EXPECT_EQ(work->stepId, W::kRankTop);
}

TEST_F(RankRoomSelectTest, TheOwnRoomOpensAfterThreeHundredFramesOfTheList) {
  ListShown();
  // The loop runs one frame fewer than kHostFrames, so with 300 the room is still idle after 299
  // frames. Frame 300 only changes the state to kRoomCreate, and the request itself is made one
  // frame later.
  for (int frame = 1; frame < Select::kHostFrames; ++frame) Run(step);
  EXPECT_EQ(step.roomState, uint32_t(Select::kRoomIdle));
  Run(step);
  EXPECT_EQ(step.roomState, uint32_t(Select::kRoomCreate));
  Run(step);  // the creation is refused here
  EXPECT_EQ(work->pendingError, 6u);
  EXPECT_EQ(step.phase, 3u);
}

TEST_F(RankRoomSelectTest, AChallengerInTheOwnRoomLeadsToRankRoom) {
  ListShown();
  step.roomState = step.previousRoomState = Select::kRoomHosting;
  Run(step, RankBit(kNetMemberJoined));
  EXPECT_EQ(step.phase, 2u);
  Run(step);
  EXPECT_EQ(work->stepId, W::kRankRoom);
}

// The list and the own room are two state machines side by side. The list waits in kListChosen
// while the room goes from kRoomClose to kRoomFinished, so this machine is not in two rooms at
// once.
TEST_F(RankRoomSelectTest, ChoosingARoomClosesTheOwnRoomFirstAndJoinsAfterwards) {
  ListShown();
  step.roomState = step.previousRoomState = Select::kRoomHosting;
  // The event's first argument is the chosen row; it has to come out unchanged in step.chosen.
  work->PushEvent(43, 2, -1);
  Run(step);
  EXPECT_EQ(step.listState, uint32_t(Select::kListChosen));
  EXPECT_EQ(step.chosen, 2);
  EXPECT_EQ(step.roomState, uint32_t(Select::kRoomClose));
  step.previousRoomState = Select::kRoomClose;  // as if the close had begun
  for (int frame = 0; frame < 3; ++frame) Run(step);
  EXPECT_EQ(step.listState, uint32_t(Select::kListChosen)) << "no join while the own room closes";
  // The close result finishes the room in this frame, and the list sees that in the next one,
  // which is why the join state is checked after one more Run.
  Run(step, RankBit(kNetCloseDone));
  EXPECT_EQ(step.roomState, uint32_t(Select::kRoomFinished));
  Run(step);
  EXPECT_EQ(step.listState, uint32_t(Select::kListJoin));
}

TEST_F(RankRoomSelectTest, ARefusedJoinNamesItsReasonAndTheListStartsOver) {
  // Reasons 2, 3 and 4 share the error for a full room, and 5 has its own for a match already
  // started. Reason 6 and the value 0 both give the general connection error 8.
  const struct {
    uint32_t reason, error;
  } cases[] = {{2, 10}, {3, 10}, {4, 10}, {5, 11}, {6, 8}, {0, 8}};
  for (const auto& c : cases) {
    ListShown();
    // A join is made only after the own room has gone, so the room state is set to finished. The
    // reason must be in place before the Run, since the step reads it in the frame that brings the
    // failure bit.
    step.roomState = step.previousRoomState = Select::kRoomFinished;
    step.listState = step.previousListState = Select::kListJoin;
    server->lastReason = c.reason;
    Run(step, RankBit(kNetJoinFailed));
    EXPECT_EQ(work->pendingError, c.error) << c.reason;
    EXPECT_STREQ(W::ErrorKey(c.error), c.reason == 5 ? "NTER_RankMatch_Started"
                                       : c.error == 10 ? "NTER_RankMatch_MemberFull"
                                                       : "NTER_RankMatch_ConnectError");
    Run(step);
    AnswerError();
    Run(step);
    EXPECT_EQ(step.listState, uint32_t(Select::kListStart));
    EXPECT_EQ(step.phase, 1u);
    // The message windows are shared, so the answered one is reset before the next row opens its
    // own.
    MsgWindow_ResetAll();
  }
}

// Fixture for the step between the match being found and the battle. It turns the upload option on
// for each test and puts the player's value back afterwards, because the save data is shared by
// all tests in the program.
class RankRoomTest : public RankedStepsTest {
 protected:
  void SetUp() override {
    RankedStepsTest::SetUp();
    uploadOption = CSaveDataManager::GetSaveData()->GetI32(kSaveNetworkOption1);
    CSaveDataManager::GetSaveData()->SetU32(kSaveNetworkOption1, 1);
  }
  void TearDown() override {
    CSaveDataManager::GetSaveData()->SetU32(kSaveNetworkOption1, uint32_t(uploadOption));
    RankedStepsTest::TearDown();
  }
  void InRoom() {
    // The room has to exist before the step starts, since the first frame already looks up the
    // opponent in it.
    HostRankedRoom();
    Start(step, W::kRankRoom);
    Run(step);
    ASSERT_EQ(step.phase, 1u);
  }
  GAME_CNetworkModeStep_RankRoom step;
  int32_t uploadOption = 0;
};

TEST_F(RankRoomTest, EnteringNotesTheOpponentAndOpensThePreBattleWindow) {
  InRoom();
  EXPECT_EQ(GAME_IsRecentOpponent("Rival"), 1);
  EXPECT_EQ(GetNetworkUIState()->command, uint32_t(NetworkUIState::kOpenPreBattleWindow));
}

TEST_F(RankRoomTest, ReadinessAndTheSecondMarkToggleTheOwnSidesBits) {
  InRoom();
  // Each side has its own ready bit and its own option bit in the room's flag byte, so the bits
  // are picked by the side this machine fights on. As the host, it changes the byte directly,
  // without a message.
  const uint8_t ready = session->Self()->FighterSide() ? GAME_CRoomBlock::kSide1Ready : GAME_CRoomBlock::kSide0Ready;
  const uint8_t mark = session->Self()->FighterSide() ? GAME_CRoomBlock::kSide1Option : GAME_CRoomBlock::kSide0Option;
  for (const bool set : {true, false}) {
    work->PushEvent(56, -1, -1);
    work->PushEvent(57, -1, -1);
    Run(step);
    EXPECT_EQ((session->room.flagByte & ready) != 0, set);
    EXPECT_EQ((session->room.flagByte & mark) != 0, set);
  }
}

TEST_F(RankRoomTest, TheCountdownAndTheUploadRefusalKeepTheirMarksSet) {
  // The option is cleared before InRoom because it is read when the window opens; clearing it
  // later would leave the upload allowed.
  CSaveDataManager::GetSaveData()->SetU32(kSaveNetworkOption1, 0);  // the window refuses the upload at open
  InRoom();
  work->PushEvent(58, -1, -1);
  Run(step);
  EXPECT_EQ(step.confirmFlag, 1u);
  const uint8_t mark = session->Self()->FighterSide() ? GAME_CRoomBlock::kSide1Option : GAME_CRoomBlock::kSide0Option;
  EXPECT_NE(session->room.flagByte & mark, 0);
  Run(step);
  EXPECT_EQ(step.requestFlag, 0u) << "the room shows the mark";
  // Time is up: the side is made ready.
  const uint8_t ready = session->Self()->FighterSide() ? GAME_CRoomBlock::kSide1Ready : GAME_CRoomBlock::kSide0Ready;
  EXPECT_NE(session->room.flagByte & ready, 0);
}

TEST_F(RankRoomTest, BothReadyAndTheOrderTakenStartTheSynchronisation) {
  InRoom();
  work->PushEvent(56, -1, -1);
  Run(step);
  EXPECT_EQ(step.startFlag, 0u);
  // The opponent gets ready and takes the order to select.
  session->room.members[session->room.fighter[session->Self()->FighterSide() ^ 1]].st.state = kMemberCharacterSelect;
  // Readiness alone is not enough to start: the opponent's state must have reached character
  // select too. Its entry is found through fighter[side ^ 1], which gives seat 1 for side 0 and
  // seat 0 for side 1.
  session->room.flagByte |= GAME_CRoomBlock::kSide0Ready | GAME_CRoomBlock::kSide1Ready;
  Run(step);
  EXPECT_EQ(step.startFlag, 1u);
  EXPECT_EQ(session->Self()->st.state, kMemberCharacterSelect);
}

TEST_F(RankRoomTest, LeavingGoesBackToTheWaitingBattleWhenOneWasLeft) {
  // With no match kind the way out is the ranked top. With a waiting battle behind it the step
  // returns to kRankBattleWait and sets kGoToVersusInfo.
  for (const uint32_t kind : {W::kNoMatch, W::kRankWaitTraining}) {
    InRoom();
    work->matchKind = kind;
    work->battleFlags = 0;
    work->PushEvent(48, -1, -1);
    Run(step);
    EXPECT_EQ(step.phase, 2u);
    Run(step);
    EXPECT_EQ(work->stepChanged, 0u) << "until the room is gone";
    session->ResetRoom();
    Run(step);
    EXPECT_EQ(work->stepId, kind ? W::kRankBattleWait : W::kRankTop);
    EXPECT_EQ((work->battleFlags & W::kGoToVersusInfo) != 0, kind != 0);
    // The next pass checks that no step change happens before its room is gone, so the change made
    // here is cleared.
    work->stepChanged = 0;
  }
}

TEST_F(RankRoomTest, ALostOpponentShowsWhyOnceTheRoomIsGone) {
  // Either timeout bit gives error 12. An opponent missing from the room with no status bit set
  // gives 13.
  const struct {
    uint64_t status;
    bool removeOpponent;
    uint32_t error;
  } cases[] = {{RankBit(kNetHostTimedOut), false, 12}, {RankBit(kNetMemberTimedOut), false, 12}, {0, true, 13}};
  for (const auto& c : cases) {
    InRoom();
    if (c.removeOpponent) GAME_RemoveRoomMember(session->room.fighter[session->Self()->FighterSide() ^ 1]);
    Run(step, c.status);
    EXPECT_EQ(work->pendingError, c.error);
    EXPECT_EQ(step.phase, 3u);
    Run(step);
    EXPECT_FALSE(MsgWindow_IsOpen(GetMessageWindow(0))) << "the message waits for the room to go";
    // The error is raised at once, but its window opens only after the room is gone. The order is
    // therefore reset, one frame, answer.
    session->ResetRoom();
    Run(step);
    AnswerError();
    Run(step);
    EXPECT_EQ(work->stepId, W::kRankTop);
    MsgWindow_ResetAll();
    work->stepChanged = 0;
  }
}

// The same room seen from "Rival", the member that fights the host: the host's room
// states are hand-made messages from the host's address, and what this machine sends to
// the host is read back off the queue.
class RankRoomMemberTest : public RankRoomTest {
 protected:
  using R = GAME_CRoomBlock;
  const VX_NetAddress kHostPeer = VX_NetAddress::FromId(0x3300000000ull);

  void InRoomAsMember() {
    // The room is built as the host would build it, and then this machine's id, name and own index
    // are switched to the rival's. The rival's record is fetched before the switch, because
    // afterwards the opposite fighter is the host.
    HostRankedRoom();
    const GAME_CMemberRecord* rival = session->OppositeFighter();
    session->room.members[session->room.host].address = kHostPeer;
    session->playerId = rival->profile.playerId;
    std::strcpy(session->name, "Rival");
    session->room.self = int8_t(rival->index);
    ASSERT_FALSE(GAME_IsNetBattleActive()) << "this machine is a member";
    own = session->Self()->FighterSide();
    Start(step, W::kRankRoom);
    Run(step);
    ASSERT_EQ(step.phase, 1u);
    // Whatever was sent on entering is thrown away here, so the tests see only the messages their
    // own events cause.
    Sent();
  }
  // The host's room state (or order) carrying its room flag byte.
  void HostSends(uint16_t type, uint8_t flags) {
    uint8_t m[GAME_kMaxNetMessage];
    // The snapshot is written from the session as it stands, and only the flag byte in the message
    // is replaced. The local room changes when DispatchMessages handles the packet, just as it
    // would for a real one from the host.
    ASSERT_TRUE(GAME_WriteRoomSnapshot(*session, type, m));
    m[13] = flags, m[14] = 1;
    ASSERT_TRUE(VX_NetPacketQueue::Get()->PushReceived(m, kHostPeer));
    net->DispatchMessages();
  }
  // Type and the first two payload bytes of each message sent to the host since last asked.
  std::vector<std::array<int, 3>> Sent() {
    VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
    queue->ResendTick();
    std::vector<std::array<int, 3>> out;
    const uint8_t* m;
    VX_NetAddress to;
    // Bytes 4 and 5 are read, so messages shorter than 6 bytes are passed over. The values are
    // copied out during the loop, before FlushSent gives the sent messages up.
    while (uint32_t n = queue->PopSend(&m, &to))
      if (to.SamePeer(kHostPeer) && n >= 6) out.push_back({int(VX_NetMessageType(m)), m[4], m[5]});
    queue->FlushSent();
    return out;
  }
  // The payload of the last message of this type sent to the host, {-1, -1} for none.
  std::array<int, 2> LastSent(uint16_t type) {
    // Sent empties the queue, so one call here also uses up messages of other types. A test that
    // wants two types from the same frame must keep one result of Sent and search it.
    std::array<int, 2> last = {-1, -1};
    for (const auto& m : Sent())
      if (m[0] == type) last = {m[1], m[2]};
    return last;
  }
  uint8_t OwnBit(uint8_t side0, uint8_t side1) const { return own ? side1 : side0; }
  uint8_t OtherBit(uint8_t side0, uint8_t side1) const { return own ? side0 : side1; }

  // The fighter side of this machine, 0 or 1, set by InRoomAsMember after the switch to the rival.
  // OwnBit and OtherBit depend on it.
  int own = 0;
};

// A member whose replay may not be uploaded asks for its mark until the host's room shows
// it, and then starts when the host orders character select.
TEST_F(RankRoomMemberTest, AMemberThatMayNotUploadStartsOnceTheHostsRoomShowsItsMark) {
  InRoomAsMember();
  const uint8_t mark = OwnBit(R::kSide0Option, R::kSide1Option);
  work->PushEvent(59, -1, -1);  // posted by the window when the upload option is off
  work->PushEvent(56, -1, -1);
  Run(step);
  EXPECT_EQ(step.requestFlag, 1u);
  const auto sent = Sent();
  EXPECT_NE(std::find(sent.begin(), sent.end(), std::array<int, 3>{kNetSideOption, 0, 0}), sent.end())
      << "the mark is asked for";
  // A ready message carries the side first, then 0 to get ready or 1 to withdraw.
  EXPECT_NE(std::find(sent.begin(), sent.end(), std::array<int, 3>{kNetReady, own, 0}), sent.end()) << "ready";
  Run(step);
  EXPECT_EQ(LastSent(kNetSideOption)[0], 0) << "asked again while the room lacks the mark";
  HostSends(kNetRoomState, mark | OwnBit(R::kSide0Ready, R::kSide1Ready));
  EXPECT_EQ(GAME_GetSecondReadyMark(own), 1);
  Run(step);
  EXPECT_EQ(step.requestFlag, 0u) << "the room shows the own mark";
  EXPECT_EQ(LastSent(kNetSideOption)[0], -1);
  // The opponent gets ready: the host locks the match and orders character select.
  HostSends(kNetOrderSelect, mark | R::kSide0Ready | R::kSide1Ready | R::kLocked);
  // The host's order only sets the requested state when it is dispatched. The member's actual
  // state follows in the step's next frame, together with startFlag.
  EXPECT_EQ(session->Self()->requestedState, kMemberCharacterSelect);
  Run(step);
  EXPECT_EQ(step.startFlag, 1u);
  EXPECT_EQ(session->Self()->st.state, kMemberCharacterSelect);
}

// Readiness toggles on the host's copy: once the host's room shows the member ready, the
// next toggle withdraws it, and the opponent's readiness shows on the member's window.
TEST_F(RankRoomMemberTest, AMemberWithdrawsItsReadinessAndSeesTheOpponentsReadiness) {
  InRoomAsMember();
  const uint8_t ready = OwnBit(R::kSide0Ready, R::kSide1Ready);
  const uint8_t otherReady = OtherBit(R::kSide0Ready, R::kSide1Ready);
  work->PushEvent(56, -1, -1);
  Run(step);
  EXPECT_EQ(LastSent(kNetReady), (std::array<int, 2>{own, 0})) << "get ready";
  HostSends(kNetRoomState, ready);
  EXPECT_EQ(GAME_GetFirstReadyMark(own), 1);
  work->PushEvent(56, -1, -1);
  Run(step);
  EXPECT_EQ(LastSent(kNetReady), (std::array<int, 2>{own, 1})) << "withdraw";
  // The host's byte replaces the whole local one. Sending the opponent's bit alone therefore also
  // takes the own ready mark away, and the next toggle asks to get ready again.
  HostSends(kNetRoomState, otherReady);
  EXPECT_EQ(GAME_GetFirstReadyMark(own), 0);
  EXPECT_EQ(GAME_GetFirstReadyMark(1 - own), 1) << "the opponent's readiness";
  HostSends(kNetRoomState, 0);
  EXPECT_EQ(GAME_GetFirstReadyMark(1 - own), 0) << "and its withdrawal";
  work->PushEvent(56, -1, -1);
  Run(step);
  EXPECT_EQ(LastSent(kNetReady), (std::array<int, 2>{own, 0})) << "ready again";
  EXPECT_EQ(step.startFlag, 0u);
}

class RankMatchBattleTest : public RankedStepsTest {
 protected:
  void Fighting() {
    HostRankedRoom();
    // With a network UI scene present the step stays in phase 0, and event 63 is what lets it go
    // on to the battle.
    GetNetworkUIState()->scenePresent = 1;
    Start(step, W::kRankMatchBattle);
    Run(step);
    EXPECT_EQ(step.phase, 0u) << "until the network UI has closed";
    work->PushEvent(63, -1, -1);
    Run(step);
    ASSERT_EQ(step.phase, 1u);
  }
  GAME_CNetworkModeStep_RankMatchBattle step;
};

TEST_F(RankMatchBattleTest, TheMatchRunsInNetworkModeWithTheLocalPadOnTheOwnSide) {
  // The pad is chosen before the step starts, because the step hands out the pads on its way into
  // the battle. If this machine fights on side 0, PadOfSide becomes 1 for side 0 and 0 for side 1.
  GAME_GetGameWork().ControllingPad = 1;
  Fighting();
  GAME_CGameWork& game = GAME_GetGameWork();
  EXPECT_EQ(game.GameMode, kModeNetwork);
  const int side = session->Self()->FighterSide();
  EXPECT_EQ(game.PadOfSide[side], 1);
  EXPECT_EQ(game.PadOfSide[side ^ 1], 0);
  GAME_GetGameWork().ControllingPad = 0;
}

TEST_F(RankMatchBattleTest, AMatchOverGoesToTheRankedTopOrBackToTheWaitingBattle) {
  for (const uint32_t kind : {W::kNoMatch, W::kRankWaitVersus}) {
    Fighting();
    work->matchKind = kind;
    work->battleFlags = 0;
    // The own return to the room is what marks the match as over, so the missing opponent raises
    // no error 13 in the same frame.
    session->Self()->requestedState = kMemberBackInRoom;
    // The opponent may have gone first: the match is over all the same.
    GAME_RemoveRoomMember(session->room.fighter[session->Self()->FighterSide() ^ 1]);
    Run(step);
    EXPECT_EQ(step.phase, 2u);
    EXPECT_EQ(work->pendingError, 0u);
    session->ResetRoom();
    Run(step);
    EXPECT_EQ(work->stepId, kind ? W::kRankBattleWait : W::kReturnRankTop);
    EXPECT_EQ((work->battleFlags & W::kGoToVersusInfo) != 0, kind != 0);
    work->stepChanged = 0;
  }
}

TEST_F(RankMatchBattleTest, AnOpponentWhoLeftEndsTheMatchWithTheMessage) {
  // Entering the battle leaves matchDecided at 0, so the opponent's departure counts as an error
  // here. The battle is asked to end through exitRequest, and the step changes only after the
  // message is answered and the room is gone.
  Fighting();
  GAME_RemoveRoomMember(session->room.fighter[session->Self()->FighterSide() ^ 1]);
  Run(step);
  EXPECT_EQ(work->pendingError, 13u);
  EXPECT_EQ(step.phase, 3u);
  Run(step);
  EXPECT_EQ(work->exitRequest, 1u);
  AnswerError();
  Run(step);
  session->ResetRoom();
  Run(step);
  EXPECT_EQ(work->stepId, W::kReturnRankTop);
}

// Once the battle has been fought to its end each side leaves after its own result, so the
// quicker one is gone while the other still reads its result: that is no error, the result
// is not cut short, and the match ends as any other once it has been seen.
TEST_F(RankMatchBattleTest, AnOpponentGoneWhileTheResultShowsEndsTheMatchAfterTheOwnResult) {
  // The first pass empties only the opponent's seat, so the step waits for the own result. In the
  // second the whole room is gone, and one frame is enough to reach phase 2.
  for (const bool roomGone : {false, true}) {
    work->matchDecided = 1;  // the last match's mark does not outlive it
    Fighting();
    EXPECT_EQ(work->matchDecided, 0u);
    work->matchKind = W::kNoMatch;
    // This has to follow Fighting, since entering the step clears the mark. It is what separates
    // this test from the one above, where the same departure gives error 13.
    work->matchDecided = 1;
    GAME_RemoveRoomMember(session->room.fighter[session->Self()->FighterSide() ^ 1]);
    if (roomGone) session->ResetRoom();
    for (int frame = 0; frame < 3 && !roomGone; ++frame) Run(step);
    if (!roomGone) {
      EXPECT_EQ(step.phase, 1u) << "the own result is still shown";
      EXPECT_EQ(work->pendingError, 0u);
      EXPECT_EQ(work->exitRequest, 0u);
      GAME_GetNetSequence()->SendReady();  // the own result ends
    }
    Run(step);
    EXPECT_EQ(step.phase, 2u) << roomGone;
    EXPECT_EQ(work->pendingError, 0u);
    session->ResetRoom();
    Run(step);
    EXPECT_EQ(work->stepId, W::kReturnRankTop) << roomGone;
    work->stepChanged = 0;
  }
}

}  // namespace
