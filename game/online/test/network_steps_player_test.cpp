// The player-match steps before and in a room, driven frame by frame with the sequencer's
// status word scripted as the network server's results would set it. Without a platform
// every server start is refused, which is how the start failures are reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_FrontEndRecords.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/net_packet_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/mask_keys.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/online/network_mode.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/network_steps_player.h"
#include "game/online/network_steps_room.h"
#include "game/online/networker_steam.h"
#include "game/online/player_match_setup.h"
#include "game/online/room_membership.h"
#include "game/online/search_results.h"
#include "game/online/session_room_view.h"
#include "game/online/test/scripted_steps_fixture.h"

namespace {

using W = GAME_CNetworkModeWork;
using State = GAME_CMemberState;

// Widens to 64 bits before shifting, so a status bit numbered 32 or higher still gets its own
// mask. The number must stay below 64: a shift by the full width is undefined.
uint64_t Bit(uint32_t bit) { return uint64_t(1) << bit; }

// Common ground of the suites below. RoomSelectTest, PlayerRoomTest and MatchBattleTest each
// derive from it, keep one step as a member and add a helper that brings that step to the state
// where their tests begin.
class PlayerStepsTest : public ScriptedStepsTest {
 protected:
  // This machine hosts a player-match room; members 1.. join it as players.
  void HostRoom(int members) {
    // The session and the room settings get the same id before the room is built. The members
    // added below count up from it, 0x2200000001 for the first, so no two records share an id.
    session->playerId = 0x2200000000ull;
    std::strcpy(session->name, "Host");
    session->sideOption = 1;
    server->roomSettings.ownSteamId = session->playerId;
    GAME_BuildHostRoom();
    // Counting starts at 1 because the host is already one of the members: HostRoom(1) adds
    // nobody, HostRoom(3) adds M1 and M2. Each address is made from the member's own id, which is
    // what lets the kick test recognise the addressee.
    for (int n = 1; n < members; ++n) {
      GAME_JoinRequest r;
      r.playerId = r.steamId = 0x2200000000ull + uint64_t(n);
      std::snprintf(r.name, sizeof r.name, "M%d", n);
      GAME_GetSessionRoomView()->AddMember(r, GAME_CServerRoomView::kFlagPlayerSeat,
                                           VX_NetAddress::FromId(r.playerId));
    }
  }
};

TEST_F(PlayerStepsTest, PlayerTopRoutesThePlayerMatchMenu) {
  const struct {
    uint32_t code, next;
  } cases[] = {{6, W::kPlayerQuick}, {7, W::kPlayerCustom}, {8, W::kPlayerCreate}, {9, W::kTopmenu}};
  for (const auto& c : cases) {
    GAME_CNetworkModeStep_PlayerTop step;
    // A stale match kind is put in place before the step starts; without it the kNoMatch check
    // after the first frame could pass although nothing had been reset.
    work->matchKind = W::kPlayerRoomMatch;
    Start(step, W::kPlayerTop);
    Run(step);
    EXPECT_EQ(work->matchKind, W::kNoMatch);
    work->PushEvent(5, -1, -1);  // not this menu's: answered and dropped
    work->PushEvent(c.code, -1, -1);
    Run(step);
    Run(step);
    EXPECT_EQ(work->stepId, c.next) << c.code;
  }
}

TEST_F(PlayerStepsTest, AQuickSearchUsesNoRuleFiltersAtAll) {
  GAME_CNetworkModeStep_PlayerQuick step;
  // The filters start with values that differ from the cleared ones. Cleared means 0 for rounds
  // and level but -1 for catalogVersion, so a plain zeroing of the search block would fail here.
  work->playerSearch.rounds = 3, work->playerSearch.level = 2, work->playerSearch.catalogVersion = 5;
  Start(step, W::kPlayerQuick);
  for (int frame = 0; frame < 3; ++frame) Run(step);
  EXPECT_EQ(work->stepId, W::kPlayerRoomSelect);
  EXPECT_EQ(work->playerSearch.rounds, 0u);
  EXPECT_EQ(work->playerSearch.level, 0u);
  EXPECT_EQ(work->playerSearch.catalogVersion, -1);
}

TEST_F(PlayerStepsTest, PlayerCustomSearchesOrGoesBack) {
  // Event 10 starts the search and leads to the room list; event 11 goes back to the player-match
  // menu.
  for (uint32_t code : {10u, 11u}) {
    GAME_CNetworkModeStep_PlayerCustom step;
    Start(step, W::kPlayerCustom);
    Run(step);
    work->PushEvent(code, -1, -1);
    Run(step);
    Run(step);
    EXPECT_EQ(work->stepId, code == 10 ? W::kPlayerRoomSelect : W::kPlayerTop);
  }
}

TEST_F(PlayerStepsTest, PlayerCreateBackGoesToTheAdhocMenuInLocalMode) {
  for (uint32_t local : {0u, 1u}) {
    // The mode is held by the networker singleton and not by the step, so it is set before the
    // step starts. The same back event, 13, then leads to two different menus.
    VXSTEAM_CNetworker::Get()->localMode = local;
    GAME_CNetworkModeStep_PlayerCreate step;
    Start(step, W::kPlayerCreate);
    Run(step);
    work->PushEvent(13, -1, -1);
    Run(step);
    Run(step);
    EXPECT_EQ(work->stepId, local ? W::kAdhocTopMenu : W::kPlayerTop);
  }
}

// A name rejected with reason 8 says the name is taken and reopens the create menu.
TEST_F(PlayerStepsTest, ARejectedRoomNameShowsItsErrorAndOpensTheCreateMenuAgain) {
  // Reason 8 has an error of its own, 14. Reason 3 gives 15, the same error the next test gets
  // when the creation itself fails.
  const struct {
    uint32_t reason, error;
  } cases[] = {{8, 14}, {3, 15}};
  for (const auto& c : cases) {
    GAME_CNetworkModeStep_PlayerCreate step;
    std::strcpy(work->roomCreate.name, "Dojo");
    Start(step, W::kPlayerCreate);
    Run(step);
    work->PushEvent(12, -1, -1);
    Run(step);
    EXPECT_EQ(step.createState, 1u);
    // Five bytes cover the four letters and the terminator, so a longer name that merely begins
    // with Dojo would not pass.
    EXPECT_EQ(std::memcmp(server->roomSettings.name, "Dojo", 5), 0);
    Run(step);  // no answer yet
    EXPECT_EQ(step.phase, 1u);
    // The reason has to be in place before the failure bit is raised, because the step turns it
    // into an error in the very frame that sees the bit.
    server->lastReason = c.reason;
    Run(step, Bit(kNetAcknowledgeFailed));
    EXPECT_EQ(work->pendingError, c.error);
    EXPECT_EQ(step.phase, 3u);
    Run(step);
    AnswerError();
    Run(step);
    // The step id is kPlayerCreate before and after the error, so it cannot show on its own that
    // the menu was opened again; stepChanged does.
    EXPECT_EQ(work->stepId, W::kPlayerCreate);
    EXPECT_EQ(work->stepChanged, 1u);
    EXPECT_EQ(work->pendingError, 0u);
    MsgWindow_ResetAll();
  }
}

// Creation has two waits: createState 1 for the answer about the name, createState 2 for the room
// itself. The first part goes through the real sequence and stops at the refused creation; the
// loop then places the step in the second wait by hand, since it cannot be reached without a
// platform.
TEST_F(PlayerStepsTest, PlayerCreateEntersTheRoomOnceItIsCreatedAndShowsACreationFailure) {
  GAME_CNetworkModeStep_PlayerCreate step;
  Start(step, W::kPlayerCreate);
  Run(step);
  // The name was accepted but the platform refuses to create the room.
  work->PushEvent(12, -1, -1);
  Run(step);
  Run(step, Bit(kNetAcknowledgeDone));
  EXPECT_EQ(work->pendingError, 15u);
  EXPECT_EQ(step.phase, 3u);

  for (const bool created : {true, false}) {
    // The first part leaves error 15 and phase 3 behind. Uncleared, that 15 could pass for the
    // result of a later case.
    work->pendingError = 0;
    step.GoPhase(1);
    step.createState = 2;
    Run(step, Bit(created ? kNetCreateDone : kNetCreateFailed));
    if (created) {
      EXPECT_EQ(step.phase, 2u);
      Run(step);
      EXPECT_EQ(work->stepId, W::kPlayerRoom);
    } else {
      EXPECT_EQ(work->pendingError, 15u);
      EXPECT_EQ(step.phase, 3u);
    }
  }
}

// A host admits a request only when its first version word equals the host's and its
// second is not lower: a room this copy creates must hold the words this copy's joins send.
TEST_F(PlayerStepsTest, ARoomThisCopyCreatesHoldsTheVersionWordsItsJoinsSend) {
  server->join = GAME_CNetworkServer::JoinBlock();
  GAME_CreatePlayerRoom(work->roomCreate);  // refused without a platform, set up all the same
  const uint16_t host[2] = {server->join.versions[0], server->join.versions[1]};
  EXPECT_EQ(host[0], GAME_kNetworkVersion);
  // The block is emptied again before the join side fills it. Otherwise the words written by the
  // room creation would still be there and the comparison below would hold whatever the join
  // wrote. Equal words satisfy both admission rules at once.
  server->join = GAME_CNetworkServer::JoinBlock();
  GAME_PrepareInvitedJoin();
  EXPECT_EQ(server->join.versions[0], host[0]);
  EXPECT_EQ(server->join.versions[1], host[1]);
}

// The search is refused in the first frame, which records error 16 and moves to phase 3. The next
// frame opens the message, and only the frame after the player's answer changes the step.
TEST_F(PlayerStepsTest, ASearchThatCannotStartShowsTheSearchErrorAndReturnsToPlayerTop) {
  GAME_CNetworkModeStep_PlayerRoomSelect step;
  Start(step, W::kPlayerRoomSelect);
  Run(step);
  EXPECT_EQ(work->pendingError, 16u);
  EXPECT_EQ(step.phase, 3u);
  Run(step);
  AnswerError();
  Run(step);
  EXPECT_EQ(work->stepId, W::kPlayerTop);
}

// The step is a fixture member, so a test can call ListShown again for each of its cases and then
// set joinState and listState directly to stand in the middle of a join.
class RoomSelectTest : public PlayerStepsTest {
 protected:
  // The search started and its rooms came in: the list is shown.
  void ListShown() {
    Start(step, W::kPlayerRoomSelect);
    // Clearing entry skips the work done on entering the phase. With it the step would try to
    // start the search, which is refused here and ends in error 16 before a list could be shown.
    step.entry = 0;
    Run(step, Bit(kNetSearchDone));
    ASSERT_EQ(step.phase, 1u);
    ASSERT_EQ(step.listState, 2u);
    ASSERT_EQ(step.refreshTimer, 300);
  }
  GAME_CNetworkModeStep_PlayerRoomSelect step;
};

// Event 16 is the list's way back. It takes two frames: one to read the event and end the phase,
// one to change the step.
TEST_F(RoomSelectTest, BackFromTheListGoesToPlayerTop) {
  ListShown();
  work->PushEvent(16, -1, -1);
  Run(step);
  Run(step);
  EXPECT_EQ(work->stepId, W::kPlayerTop);
}

// Position 25 has no room behind it, so chosenResult becomes -1 and no join is started. This ends
// in phase 3, away from the list, unlike a join the host refuses, which returns to the list.
TEST_F(RoomSelectTest, AJoinThatCannotStartIsAConnectionError) {
  ListShown();
  work->PushEvent(14, 25, -1);  // a list position past the order
  Run(step);
  EXPECT_EQ(step.chosenResult, -1);
  EXPECT_EQ(work->pendingError, 17u);
  EXPECT_EQ(step.phase, 3u);
}

TEST_F(RoomSelectTest, ARefusedJoinNamesItsReasonAndGoesBackToTheList) {
  // Reasons 2, 3 and 4 share error 18, while 6 and 7 have their own. 0, 1 and 100 show the
  // fallback, 17, for reasons without an entry. Reason 5 is absent because it starts a retry wait
  // and records no error.
  const struct {
    uint32_t reason, error;
  } cases[] = {{2, 18}, {3, 18}, {4, 18}, {6, 27}, {7, 28}, {0, 17}, {1, 17}, {100, 17}};
  for (const auto& c : cases) {
    ListShown();
    // Stands in for a join under way, which cannot be started without a platform: joinState 1
    // waits for the host's answer and listState 3 marks the list as busy with it.
    step.joinState = 1, step.listState = 3;
    server->lastReason = c.reason;
    Run(step, Bit(kNetJoinFailed));
    EXPECT_EQ(work->pendingError, c.error) << c.reason;
    EXPECT_EQ(step.listState, 2u);
    EXPECT_EQ(step.joinState, 0u);
    // The error shows over the list; the list takes no event until it is answered.
    work->PushEvent(16, -1, -1);
    Run(step);
    Run(step);
    EXPECT_EQ(step.phase, 1u);
    AnswerError();
    Run(step);
    EXPECT_EQ(work->pendingError, 0u);
    // The back event pushed while the error was pending may still be in the ring; left there, it
    // would take the next case's list back to the player-match menu.
    work->ClearEvents();
    MsgWindow_ResetAll();
  }
}

TEST_F(RoomSelectTest, AHostThatAsksForPatienceIsJoinedAgainAfterThreeHundredFrames) {
  ListShown();
  step.joinState = 1, step.listState = 3, step.chosenResult = 0, step.seatKind = 14;
  server->lastReason = 5;
  Run(step, Bit(kNetJoinFailed));
  EXPECT_EQ(step.joinState, 4u);
  // The refusal itself starts the wait in joinState 4. After 299 further frames the step must
  // still be waiting, and the 300th starts the retry, so a count that is one too short or too long
  // fails on one side or the other.
  for (int frame = 1; frame < 300; ++frame) Run(step);
  EXPECT_EQ(step.joinState, 4u);
  EXPECT_EQ(work->pendingError, 0u);
  Run(step);  // the retry; without a platform it cannot start
  EXPECT_EQ(work->pendingError, 17u);
  EXPECT_EQ(step.phase, 3u);
}

// Button 4 during the wait gives the join up: the cancel message once, over the list,
// which then takes the player's choices again.
TEST_F(RoomSelectTest, CancellingTheRetryWaitShowsTheCancelMessageOverTheList) {
  MaskKeys pad;
  VX_SystemManager manager;
  manager.menuKey[GAME_GetGameWork().ControllingPad] = &pad;
  VX_SetSystemManager(&manager);
  // The system manager pointer is global while manager and pad live on this test's stack. The
  // destructor clears the pointer even when a failed ASSERT returns early, and since uninstall is
  // declared last it runs before the two objects are gone.
  struct Uninstall {
    ~Uninstall() { VX_SetSystemManager(nullptr); }
  } uninstall;
  ListShown();
  step.joinState = 1, step.listState = 3, step.chosenResult = 0, step.seatKind = 14;
  server->lastReason = 5;
  Run(step, Bit(kNetJoinFailed));
  for (int frame = 0; frame < 20; ++frame) Run(step);
  ASSERT_EQ(step.joinState, 4u);
  // The lock is set only after the wait frames, so finding it at 0 afterwards shows that the
  // cancel released it.
  GetNetworkUIState()->inputLock = 1;
  pad.held = 1u << 13;  // logical button 4
  pad.UpdateHistory();
  Run(step);
  // The button is let go and the history updated before any further frame, so the held press
  // cannot be taken for a second cancel or as the answer to the message.
  pad.held = 0;
  pad.UpdateHistory();
  EXPECT_EQ(work->pendingError, 25u);
  EXPECT_EQ(step.joinState, 0u);
  EXPECT_EQ(step.listState, 2u);
  EXPECT_EQ(GetNetworkUIState()->inputLock, 0u);
  MsgWindow* window = GetMessageWindow(0);
  // The window is shared and counts its openings, so the test compares against the count at this
  // point; a difference of 1 means the message opened once and did not come back after the answer.
  const int opened = window->openCount;
  for (int frame = 0; frame < 3; ++frame) Run(step);
  ASSERT_TRUE(window->open);
  EXPECT_STREQ(window->request.text.text, "NTER_PlayerMatch_Reconnect_Cancel");
  AnswerError();
  Run(step);
  EXPECT_EQ(window->openCount - opened, 1);
  EXPECT_EQ(step.phase, 1u) << "still at the list";
  work->PushEvent(16, -1, -1);
  Run(step);
  Run(step);
  EXPECT_EQ(work->stepId, W::kPlayerTop);
}

TEST_F(RoomSelectTest, AJoinedRoomLeadsToTheRoomOrStraightToItsRunningMatch) {
  // The last case has no own index, self being -1, although record 1 is marked present: a join
  // without an own record is error 17 and leaves the step id at the room list. In the other two
  // the watcher flag decides between the room and its running match.
  const struct {
    uint16_t flags;
    bool self;
    uint32_t next;
  } cases[] = {
      {State::kMember, true, W::kPlayerRoom},
      {State::kMember | State::kWatcher, true, W::kPlayerMatchBattle},
      {0, false, W::kPlayerRoomSelect},
  };
  for (const auto& c : cases) {
    ListShown();
    step.joinState = 1, step.listState = 3;
    session->room.self = c.self ? 1 : -1;
    session->room.members[1].presence = GAME_CMemberRecord::kPresent;
    session->room.members[1].st.flags = c.flags;
    Run(step, Bit(kNetJoinDone));
    EXPECT_EQ(step.phase, 2u);
    Run(step);
    EXPECT_EQ(work->stepId, c.next);
    EXPECT_EQ(work->pendingError, c.self ? 0u : 17u);
    work->pendingError = 0;
  }
}

// InRoom gives a hosted room whose step has passed its entry frame: phase 1, with the server's
// notices switched on. Tests that need something left over from earlier call HostRoom and Start
// themselves, because the entry frame would clear it.
class PlayerRoomTest : public PlayerStepsTest {
 protected:
  void InRoom(int members) {
    HostRoom(members);
    Start(step, W::kPlayerRoom);
    Run(step);
    ASSERT_EQ(step.phase, 1u);
    ASSERT_EQ(server->noticesEnabled, 1);
  }
  GAME_CNetworkModeStep_PlayerRoom step;
};

TEST_F(PlayerRoomTest, LosingTheRoomShowsWhyOnceTheRoomIsGoneThenPlayerTop) {
  // 64 is not a status bit but marks the case where the room vanishes without any report. It must
  // never reach Bit, whose shift would be undefined, so the run below passes 0 for it.
  const struct {
    uint32_t bit;
    uint32_t error;
  } cases[] = {{kNetRemovedByHost, 22}, {kNetHostTimedOut, 21}, {64, 20}};
  for (const auto& c : cases) {
    InRoom(2);
    const bool broken = c.bit == 64;
    if (broken) session->ResetRoom();
    Run(step, broken ? 0 : Bit(c.bit));
    EXPECT_EQ(work->pendingError, c.error);
    EXPECT_EQ(step.phase, 3u);
    // With a removal or a silent host the room still exists when the error is recorded, so one
    // more frame must open no window until the room is reset. In the broken case it is already
    // gone and the message opens at once.
    if (!broken) {
      Run(step);  // the message waits until the room is gone
      EXPECT_FALSE(MsgWindow_IsOpen(GetMessageWindow(0)));
      session->ResetRoom();
    }
    Run(step);
    AnswerError();
    Run(step);
    EXPECT_EQ(work->stepId, W::kPlayerTop);
    MsgWindow_ResetAll();
    work->pendingError = 0;
  }
}

TEST_F(PlayerRoomTest, ComingBackFromAMatchLeavesTheRoomReadyForTheNext) {
  // The leftovers have to be written after the room is built and before the entry frame, so this
  // test cannot use InRoom, which does both in one go.
  HostRoom(2);
  // As a match's end leaves it: the host ordered back, a leave word and the notices off.
  session->Self()->st.state = kMemberBackInRoom;
  session->Self()->requestedState = kMemberBackInRoom;
  net->busyWord = 1;
  net->roundStateReceived = 1;
  server->noticesEnabled = 0;
  Start(step, W::kPlayerRoom);
  Run(step);
  EXPECT_EQ(session->Self()->st.state, kMemberIdle) << "the host takes ready requests again";
  EXPECT_EQ(session->Self()->requestedState, 0);
  EXPECT_EQ(net->busyWord, 0u);
  EXPECT_EQ(net->roundStateReceived, 0u);
  EXPECT_EQ(server->noticesEnabled, 1) << "snapshots, kicks and a silent host are noticed in the room";
}

TEST_F(PlayerStepsTest, PlayerTopClearsTheLeaveWordsAKickLeftBehind) {
  // The match step takes a busyWord of 1 as a removal by the host when its room disappears. A
  // leftover that reached a later match would turn a plain break-up into the kicked message.
  net->busyWord = 1;
  net->roundStateReceived = 1;
  GAME_CNetworkModeStep_PlayerTop step;
  Start(step, W::kPlayerTop);
  Run(step);
  EXPECT_EQ(net->busyWord, 0u);
  EXPECT_EQ(net->roundStateReceived, 0u);
}

TEST_F(PlayerRoomTest, TheHostCyclesTheMatchStyleBothWays) {
  InRoom(2);
  // Event 31 carries the direction in its first argument. From style 0, argument 1 goes 1, 2 and
  // back to 0; argument 0 goes 2, 1, 0. Both loops end at 0, so the second starts where the first
  // did.
  for (uint32_t expected : {1u, 2u, 0u}) {
    work->PushEvent(31, 1, -1);
    Run(step);
    EXPECT_EQ(session->room.teamMode, expected);
  }
  for (uint32_t expected : {2u, 1u, 0u}) {
    work->PushEvent(31, 0, -1);
    Run(step);
    EXPECT_EQ(session->room.teamMode, expected);
  }
}

// The match kind and the new step are both set in the frame that takes event 30, so a single run
// is enough here.
TEST_F(PlayerRoomTest, WaitingInTrainingSetsThePlayerRoomMatchKind) {
  InRoom(3);
  work->PushEvent(30, -1, -1);
  Run(step);
  EXPECT_EQ(work->matchKind, W::kPlayerRoomMatch);
  EXPECT_EQ(work->stepId, W::kPlayerTrainingWait);
}

// Two conditions must hold together: both sides marked ready in flagByte, and the other member in
// the character-select state. Each is tried alone first and must leave the step in the room.
TEST_F(PlayerRoomTest, BothSidesReadyStartTheMatchOnceTheMembersTookTheOrder) {
  InRoom(2);
  // The member has taken the character-select order, but no fight is marked yet.
  session->room.members[1].st.state = kMemberCharacterSelect;
  Run(step);
  EXPECT_EQ(work->stepId, W::kPlayerRoom);
  // Marked, but the member has not taken the order yet.
  session->room.members[1].st.state = kMemberIdle;
  session->room.flagByte |= GAME_CRoomBlock::kSide0Ready | GAME_CRoomBlock::kSide1Ready;
  Run(step);
  EXPECT_EQ(work->stepId, W::kPlayerRoom);
  session->room.members[1].st.state = kMemberCharacterSelect;
  Run(step);
  EXPECT_EQ(work->stepId, W::kPlayerMatchBattle);
}

// The room menu's requests in one-on-one turns, as the host makes them: readiness toggles
// the own side's mark, the seat is given only with three taking part, a kick tells the
// member it was removed, and events that are not the room's only release the menu.
TEST_F(PlayerRoomTest, TheHostsRoomRequestsReadinessTheSeatAndKicks) {
  InRoom(2);
  // Which of the two marks belongs to the host depends on the side it fights on, so the mask is
  // derived from its record instead of assuming side 0.
  const uint8_t own = session->Self()->FighterSide() ? GAME_CRoomBlock::kSide1Ready : GAME_CRoomBlock::kSide0Ready;
  work->PushEvent(21, -1, -1);
  Run(step);
  EXPECT_NE(session->room.flagByte & own, 0) << "ready";
  work->PushEvent(22, -1, -1);
  Run(step);
  EXPECT_EQ(session->room.flagByte & own, 0) << "withdrawn";

  work->PushEvent(26, -1, -1);
  Run(step);
  EXPECT_TRUE(session->Self()->IsFighter()) << "two taking part: nobody waits for the seat";

  for (uint32_t code : {5u, 25u, 71u}) {
    // The lock is set again for every code, since handling the previous one released it.
    GetNetworkUIState()->inputLock = 1;
    work->PushEvent(code, -1, -1);
    Run(step);
    EXPECT_EQ(GetNetworkUIState()->inputLock, 0u) << code;
    EXPECT_EQ(step.phase, 1u) << code;
  }
}

TEST_F(PlayerRoomTest, AThirdMemberTakesTheSeatGivenAndAKickedMemberIsTold) {
  InRoom(3);
  ASSERT_TRUE(session->Self()->IsFighter());
  work->PushEvent(26, -1, -1);
  Run(step);
  EXPECT_FALSE(session->Self()->IsFighter()) << "the seat went to the waiting member";

  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  // Building the room and giving the seat away may have queued messages of their own; they are
  // dropped so that the count below covers the kick alone.
  queue->FlushSent();
  // The address is copied before the kick, because the member's record may no longer hold it
  // afterwards.
  const VX_NetAddress kicked = session->room.members[2].address;
  work->PushEvent(27, 2, -1);
  Run(step);
  int removedNotices = 0;
  const uint8_t* m;
  VX_NetAddress to;
  // The whole queue is drained, and a message counts only if it is a removal notice addressed to
  // the kicked member; a total of 1 rules out both a missing notice and a repeated one.
  while (queue->PopSend(&m, &to))
    removedNotices += VX_NetMessageType(m) == kNetRemoved && to.SamePeer(kicked);
  queue->FlushSent();
  EXPECT_EQ(removedNotices, 1);
}

TEST_F(PlayerRoomTest, LeavingTheRoomWaitsUntilItIsGone) {
  // Event 23 only begins the leave and moves to phase 2. A room that is still closing keeps the
  // step where it is; once the room is reset, localMode picks the menu to return to.
  for (uint32_t local : {0u, 1u}) {
    VXSTEAM_CNetworker::Get()->localMode = local;
    InRoom(1);
    work->PushEvent(23, -1, -1);
    Run(step);
    EXPECT_EQ(step.phase, 2u);
    session->room.state = GAME_CRoomBlock::kClosing;
    Run(step);
    EXPECT_EQ(work->stepId, W::kPlayerRoom);
    session->ResetRoom();
    Run(step);
    EXPECT_EQ(work->stepId, local ? W::kAdhocTopMenu : W::kPlayerTop);
  }
}

// The first frame marks the member as waiting in training, the second switches the game mode and
// enters phase 1. The exit request must stay 0 until the sign-off has been taken, or the training
// would be left as it begins.
TEST_F(PlayerStepsTest, TrainingWhileSignedOffEndsInDisconnectOnceTheBattleIsLeft) {
  HostRoom(2);
  GAME_CNetworkModeStep_PlayerTrainingWait step;
  Start(step, W::kPlayerTrainingWait);
  Run(step);
  EXPECT_EQ(work->exitRequest, 0u);
  EXPECT_TRUE(session->Self()->Has(State::kTrainingWait));
  Run(step);
  EXPECT_EQ(GAME_GetGameWork().GameMode, uint32_t(kModeTraining));
  EXPECT_EQ(step.phase, 1u);
  // Without a platform the player counts as signed off.
  work->PushEvent(68, -1, -1);
  Run(step);
  // The mask keeps other battle flags out of the comparison, and comparing with the full mask
  // requires both flags, not just one of them.
  EXPECT_EQ(work->battleFlags & (W::kMatchmakingStopped | W::kSignedOff), W::kMatchmakingStopped | W::kSignedOff);
  EXPECT_EQ(step.phase, 3u);
  Run(step);
  EXPECT_EQ(work->exitRequest, 1u);
  EXPECT_EQ(work->stepId, W::kDisconnect);
}

class MatchBattleTest : public PlayerStepsTest {
 protected:
  // A host fighting member 1; the network UI scene has closed.
  void Fighting() {
    HostRoom(2);
    ASSERT_TRUE(session->Self()->IsFighter());
    Start(step, W::kPlayerMatchBattle);
    EnterMatch();
    EXPECT_EQ(GAME_GetGameWork().GameMode, uint32_t(kModeNetwork));
    ASSERT_EQ(step.phase, 1u);
  }
  // Runs until the network UI scene has closed (its event 63; without the scene the drop
  // command answers it at once).
  void EnterMatch() {
    Run(step);
    // The event is pushed only if the step is still in phase 0. When the drop command has already
    // been answered, a second event 63 would be left in the ring for the test's own frames.
    if (step.phase == 0) {
      work->PushEvent(63, -1, -1);
      Run(step);
    }
  }
  GAME_CNetworkModeStep_PlayerMatchBattle step;
};

// No room is built, so the first frame already records the break-up error. The battle's exit is
// requested before the player answers, but the step changes only after the answer.
TEST_F(MatchBattleTest, WithoutARoomTheMatchEndsWithTheBreakUpMessageAndReturnsToPlayerTop) {
  Start(step, W::kPlayerMatchBattle);
  Run(step);
  EXPECT_EQ(work->pendingError, 20u);
  Run(step);
  EXPECT_EQ(work->exitRequest, 1u);
  AnswerError();
  Run(step);
  EXPECT_EQ(work->stepId, W::kReturnPlayerTop);
}

TEST_F(MatchBattleTest, LostHostsAndStarvedWatchersEndTheMatchWithTheirMessages) {
  const struct {
    uint32_t bit, error;
  } cases[] = {{kNetHostTimedOut, 21}, {kNetInputStarved, 24}};
  for (const auto& c : cases) {
    Fighting();
    Run(step, Bit(c.bit));
    EXPECT_EQ(work->pendingError, c.error);
    EXPECT_EQ(step.phase, 3u);
    session->ResetRoom();
    Run(step);
    AnswerError();
    Run(step);
    EXPECT_EQ(work->stepId, W::kReturnPlayerTop);
    MsgWindow_ResetAll();
    // Each case needs a fresh session and server, so the fixture is taken down and set up by hand;
    // the last SetUp is matched by the TearDown the framework calls after the test. The step is a
    // member and is not rebuilt, which is why Fighting starts it anew.
    TearDown();
    SetUp();
  }
}

// The room gone in the middle of a match: removed by the host when a leave was started by
// the room's messages, else broken up; the message once, then the player-match menu.
TEST_F(MatchBattleTest, ARoomGoneMidMatchSaysKickedOrBrokenUpOnce) {
  // The room disappears in the same way in both cases; busyWord alone decides between the kicked
  // and the break-up message.
  const struct {
    uint32_t busy;
    const char* key;
  } cases[] = {{1, "NTER_PlayerMatch_Kicked"}, {0, "NTER_PlayerMatch_BreakUp"}};
  for (const auto& c : cases) {
    Fighting();
    net->busyWord = c.busy;
    session->ResetRoom();
    Run(step);
    EXPECT_EQ(step.phase, 3u);
    MsgWindow* window = GetMessageWindow(0);
    const int opened = window->openCount;
    for (int frame = 0; frame < 3; ++frame) Run(step);
    ASSERT_TRUE(window->open) << c.key;
    EXPECT_STREQ(window->request.text.text, c.key);
    AnswerError();
    Run(step);
    Run(step);
    EXPECT_EQ(work->stepId, W::kReturnPlayerTop);
    EXPECT_EQ(window->openCount - opened, 1) << c.key;
    TearDown();
    SetUp();
  }
}

// The lost fighter records error 23 and raises waitingForDroppedMember. Once the message is
// answered and the wait is over, the step goes to phase 2, from where it returns to the room and
// not to the player-match menu.
TEST_F(MatchBattleTest, AFighterWhoLeavesIsWaitedForAndTheMatchGoesBackToTheRoom) {
  Fighting();
  GAME_RemoveRoomMember(1);
  Run(step);
  EXPECT_EQ(work->pendingError, 23u);
  EXPECT_EQ(step.waitingForDroppedMember, 1u);
  Run(step);
  AnswerError();
  Run(step);  // the server's wait answers at once
  EXPECT_EQ(step.waitingForDroppedMember, 0u);
  EXPECT_EQ(step.phase, 2u);
  // Phase 2 leaves only when the own record says it is back in the room. The state is written by
  // hand here; in the next test the host's own notice sets it.
  session->Self()->st.state = kMemberBackInRoom;
  Run(step);
  EXPECT_EQ(work->stepId, W::kReturnRoom);
}

TEST_F(MatchBattleTest, TheHostsOrderBackToTheRoomEndsTheMatch) {
  Fighting();
  work->SetLastWinner(1);
  // Both records are found through the fighter seats before the match ends, so the checks stay
  // with the two who fought even if the seats change. With side 1 set as the winner, it gains a
  // win and side 0 a nonWin.
  GAME_CMemberRecord& side1 = session->room.members[session->room.fighter[1]];
  GAME_CMemberRecord& side0 = session->room.members[session->room.fighter[0]];
  session->Self()->requestedState = kMemberBackInRoom;
  Run(step);
  EXPECT_EQ(step.phase, 2u);
  EXPECT_EQ(side1.st.wins, 1) << "the host books the winner as the match ends";
  EXPECT_EQ(side0.st.nonWins, 1);
  Run(step);  // the host takes its own end-of-match notice at once
  EXPECT_EQ(session->Self()->st.state, kMemberBackInRoom);
  EXPECT_EQ(work->stepId, W::kReturnRoom);
}

// Quitting goes through phase 4. The battle's exit is requested while the room still exists, but
// the step holds until the room is gone.
TEST_F(MatchBattleTest, QuittingLeavesTheRoomAndReturnsToPlayerTopOnceItIsGone) {
  Fighting();
  work->PushEvent(64, -1, -1);
  Run(step);
  EXPECT_EQ(step.phase, 4u);
  Run(step);
  EXPECT_EQ(work->exitRequest, 1u);
  session->ResetRoom();
  Run(step);
  EXPECT_EQ(work->stepId, W::kReturnPlayerTop);
}

// A watcher joining a running match waits for the host's battle settings.
TEST_F(MatchBattleTest, AWatcherWaitsForTheHostsBattleSettings) {
  // Phase 5 is the wait for the host. A host in kMemberBattleWait keeps the watcher there, one in
  // battle lets it into phase 1, and one that is leaving, back in the room or idle has no match
  // left to watch: error 26 and phase 3.
  const struct {
    uint16_t hostState;
    uint32_t error;
    uint32_t phase;
  } cases[] = {{kMemberBattleWait, 0, 5}, {kMemberInBattle, 0, 1}, {kMemberLeavingBattle, 26, 3},
               {kMemberBackInRoom, 26, 3}, {kMemberIdle, 26, 3}};
  for (const auto& c : cases) {
    // The room is put together by hand because HostRoom would make this machine the host; here the
    // host is member 0 and the own record is member 1, a watcher.
    session->room.state = GAME_CRoomBlock::kInRoom;
    session->room.host = 0, session->room.self = 1;
    for (int n : {0, 1}) session->room.members[n].presence = GAME_CMemberRecord::kPresent;
    session->room.members[0].st.flags = State::kHost;
    session->room.members[1].st.flags = State::kMember | State::kWatcher;
    session->room.members[0].st.state = c.hostState;
    Start(step, W::kPlayerMatchBattle);
    EnterMatch();
    ASSERT_EQ(step.phase, 5u);
    Run(step);
    EXPECT_EQ(step.phase, c.phase) << c.hostState;
    EXPECT_EQ(work->pendingError, c.error) << c.hostState;
    work->pendingError = 0;
  }
}

// Who left and who came since the snapshot; the host is never announced.
TEST_F(PlayerStepsTest, MemberNoticesTellWhoLeftAndWhoCameButNeverTheHost) {
  HostRoom(2);
  RoomNotices* notices = GetRoomNotices();
  *notices = RoomNotices();
  work->SnapshotRoomMembers();
  work->AnnounceRoomMembers();
  EXPECT_EQ(notices->slots[notices->head].framesLeft, 0);  // nothing changed

  // The departure is announced before the newcomer is added. Had both happened between two
  // announcements, a newcomer taking over the freed record could hide that M1 had left.
  GAME_RemoveRoomMember(1);
  work->AnnounceRoomMembers();
  GAME_JoinRequest r;
  r.playerId = r.steamId = 0x2200000009ull;
  std::strcpy(r.name, "Watcher");
  GAME_GetSessionRoomView()->AddMember(r, GAME_CServerRoomView::kFlagSpectatorSeat, VX_NetAddress::FromId(r.playerId));
  session->room.members[0].presence = 0;  // the host's own record is never announced
  work->AnnounceRoomMembers();
  std::vector<std::string> said;
  for (const RoomNotices::Slot& slot : notices->slots)
    if (slot.framesLeft > 0) said.push_back(std::string(slot.prefix.c_str()) + slot.text.c_str());
  // The slots are read in storage order, which need not be the order of the announcements, so the
  // texts are sorted before the comparison. Each is the member's name followed by the message key,
  // as in M1 and NTWK_PlayerLeaved.
  std::sort(said.begin(), said.end());
  EXPECT_EQ(said, (std::vector<std::string>{"M1NTWK_PlayerLeaved", "WatcherNTWK_SpectatorCome"}));
  work->AnnounceRoomMembers();  // told once
  int shown = 0;
  for (const RoomNotices::Slot& slot : notices->slots) shown += slot.framesLeft > 0;
  EXPECT_EQ(shown, 2);
}

}  // namespace
