// The invitation steps driven frame by frame with the sequencer's status word scripted:
// FriendMatch and InviteConnect joining the invited room (each refusal shows its message
// once and leads to the top menu; a fighting room makes InviteConnect wait and try again
// unless the player cancels), and the Invite chain's sign-in error. The refusal table is
// written by hand from the rules of the invitation steps.
#include <gtest/gtest.h>

#include <cstring>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/framework/game_work.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/mask_keys.h"
#include "game/online/network_steps_invite.h"
#include "game/online/network_ui.h"
#include "game/online/networker_steam.h"
#include "game/online/test/scripted_steps_fixture.h"

namespace {

using W = GAME_CNetworkModeWork;
using Net = VXSTEAM_CNetworker;

uint64_t InviteBit(uint32_t bit) { return uint64_t(1) << bit; }

// The refused joins of an invitation and the message each shows.
struct Refusal {
  uint32_t reason;
  const char* key;
};
constexpr Refusal kRefusals[] = {
    {2, "NTER_PlayerMatch_MemberFull"},
    {3, "NTER_PlayerMatch_MemberFull"},
    {4, "NTER_PlayerMatch_MemberFull"},
    {5, "NTER_PlayerMatch_Started"},  // FriendMatch only: InviteConnect waits instead
    {6, "NTER_PlayerMatch_AppVerDisagrError"},
    {7, "NTER_PlayerMatch_CatalogVerUnError"},
    {0, "NTER_PlayerMatch_ConnectError"},
    {9, "NTER_PlayerMatch_ConnectError"},
};

class InviteStepsTest : public ScriptedStepsTest {
 protected:
  void TearDown() override {
    Net::Get()->ClearInvite();
    VX_SetSystemManager(nullptr);
    ScriptedStepsTest::TearDown();
  }
  // The step has started its join and waits for the answer.
  void Joining(GAME_CNetworkModeStep& step, uint32_t id) {
    Start(step, id);
    step.phase = 1;
    step.entry = 0;
  }
  // The pending error shows in window 0 exactly once, the player answers it, and the step
  // goes to `next`.
  void ShownOnceThen(GAME_CNetworkModeStep& step, const char* key, uint32_t next) {
    MsgWindow* window = GetMessageWindow(0);
    const uint32_t waiting = work->stepId;
    const int opened = window->openCount;
    for (int frame = 0; frame < 4; ++frame) Run(step);
    ASSERT_TRUE(window->open) << key;
    EXPECT_STREQ(window->request.text.text, key);
    EXPECT_EQ(work->stepId, waiting) << "waits for the player";
    window->Answer(1);
    Run(step);
    EXPECT_EQ(work->stepId, next) << key;
    for (int frame = 0; frame < 3; ++frame) Run(step);
    EXPECT_EQ(window->openCount - opened, 1) << key << " is shown once";
    EXPECT_EQ(work->pendingError, 0u);
  }
  // Our own record in a joined room, a watcher when the room's match is running.
  void JoinedAs(bool present, bool watcher) {
    session->room.self = 1;
    session->room.members[1].presence = present ? GAME_CMemberRecord::kPresent : 0;
    session->room.members[1].st.flags =
        uint16_t(GAME_CMemberState::kMember | (watcher ? GAME_CMemberState::kWatcher : 0));
  }
};

TEST_F(InviteStepsTest, AFriendMatchRefusalShowsItsReasonOnceAndReturnsToTheTopMenu) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.reason);
    GAME_CNetworkModeStep_FriendMatch step;
    Joining(step, W::kFriendMatch);
    work->PushEvent(14, 0, -1);
    GetNetworkUIState()->inputLock = 1;
    server->lastReason = r.reason;
    Run(step, InviteBit(kNetJoinInvitedFailed));
    EXPECT_EQ(step.phase, 3u);
    EXPECT_EQ(GetNetworkUIState()->inputLock, 0u) << "the menu's input is released";
    GAME_CNetworkUIEvent e;
    EXPECT_FALSE(work->PopEvent(&e)) << "the ring is cleared";
    ASSERT_NO_FATAL_FAILURE(ShownOnceThen(step, r.key, W::kTopmenu));
    MsgWindow_ResetAll();
  }
}

TEST_F(InviteStepsTest, AFriendMatchJoinLeadsToTheRoomOrStraightToTheRunningMatch) {
  const struct {
    bool present, watcher;
    uint32_t next;
  } cases[] = {{true, false, W::kPlayerRoom}, {true, true, W::kPlayerMatchBattle}, {false, false, W::kFriendMatch}};
  for (const auto& c : cases) {
    GAME_CNetworkModeStep_FriendMatch step;
    Joining(step, W::kFriendMatch);
    Run(step);
    EXPECT_EQ(step.phase, 1u) << "no answer yet";
    JoinedAs(c.present, c.watcher);
    Run(step, InviteBit(kNetJoinInvitedDone));
    Run(step);
    EXPECT_EQ(work->stepId, c.next);
    if (!c.present) {
      EXPECT_EQ(work->pendingError, uint32_t(W::kPlayerMatchConnectError)) << "joined without an own record";
      ASSERT_NO_FATAL_FAILURE(ShownOnceThen(step, "NTER_PlayerMatch_ConnectError", W::kTopmenu));
    }
    session->Reinitialise();
    MsgWindow_ResetAll();
  }
}

// Without a lobby to join (offline, or the invitation was dropped) the join cannot start.
TEST_F(InviteStepsTest, AnInvitedJoinThatCannotStartIsAConnectionError) {
  GAME_CNetworkModeStep_FriendMatch friendMatch;
  Start(friendMatch, W::kFriendMatch);
  Run(friendMatch);
  EXPECT_EQ(work->pendingError, uint32_t(W::kPlayerMatchConnectError));
  ASSERT_NO_FATAL_FAILURE(ShownOnceThen(friendMatch, "NTER_PlayerMatch_ConnectError", W::kTopmenu));

  MsgWindow_ResetAll();
  Net::Get()->SetInviteState(Net::kInviteTaken);
  GAME_CNetworkModeStep_InviteConnect connect;
  Start(connect, W::kInviteConnect);
  Run(connect);
  EXPECT_EQ(work->pendingError, uint32_t(W::kPlayerMatchConnectError));
  ASSERT_NO_FATAL_FAILURE(ShownOnceThen(connect, "NTER_PlayerMatch_ConnectError", W::kTopmenu));
  EXPECT_EQ(Net::Get()->GetInviteState(), 0u);
}

TEST_F(InviteStepsTest, AnInviteConnectRefusalShowsItsReasonOnceAndDropsTheInvitation) {
  for (const Refusal& r : kRefusals) {
    if (r.reason == 5) continue;
    SCOPED_TRACE(r.reason);
    Net::Get()->SetInviteState(Net::kInviteTaken);
    GAME_CNetworkModeStep_InviteConnect step;
    Joining(step, W::kInviteConnect);
    GetNetworkUIState()->inputLock = 1;
    server->lastReason = r.reason;
    Run(step, InviteBit(kNetJoinInvitedFailed));
    EXPECT_EQ(step.phase, 3u);
    EXPECT_EQ(step.retryTimer, 0);
    EXPECT_EQ(GetNetworkUIState()->inputLock, 0u);
    ASSERT_NO_FATAL_FAILURE(ShownOnceThen(step, r.key, W::kTopmenu));
    EXPECT_EQ(Net::Get()->GetInviteState(), 0u);
    MsgWindow_ResetAll();
  }
}

// A room that is fighting: no message, 300 frames of waiting, then the join again (which
// cannot start here, so it ends as a connection error).
TEST_F(InviteStepsTest, AFightingRoomIsWaitedForThreeHundredFramesAndJoinedAgain) {
  GAME_CNetworkModeStep_InviteConnect step;
  Joining(step, W::kInviteConnect);
  server->lastReason = 5;
  Run(step, InviteBit(kNetJoinInvitedFailed));
  EXPECT_EQ(step.retryTimer, GAME_CNetworkModeStep_InviteConnect::kRetryWait);
  EXPECT_EQ(work->pendingError, 0u);
  for (int frame = 1; frame < 300; ++frame) {
    Run(step, InviteBit(kNetJoinInvitedFailed));  // stale answers are not read while waiting
    ASSERT_EQ(work->pendingError, 0u) << frame;
    ASSERT_EQ(step.phase, 1u) << frame;
  }
  EXPECT_EQ(step.retryTimer, 1);
  Run(step);
  EXPECT_EQ(step.retryTimer, 0);
  EXPECT_EQ(work->pendingError, uint32_t(W::kPlayerMatchConnectError)) << "the second join was started";
  EXPECT_EQ(step.phase, 3u);
}

TEST_F(InviteStepsTest, CancellingTheWaitShowsTheCancelMessageAndReturnsToTheTopMenu) {
  MaskKeys pad;
  VX_SystemManager manager;
  manager.menuKey[GAME_GetGameWork().GetCurrentSidePad()] = &pad;
  VX_SetSystemManager(&manager);
  Net::Get()->SetInviteState(Net::kInviteTaken);
  GAME_CNetworkModeStep_InviteConnect step;
  Joining(step, W::kInviteConnect);
  server->lastReason = 5;
  Run(step, InviteBit(kNetJoinInvitedFailed));
  for (int frame = 0; frame < 10; ++frame) Run(step);
  EXPECT_EQ(step.phase, 1u);
  pad.held = 1u << 13;  // logical button 4
  pad.UpdateHistory();
  Run(step);
  EXPECT_EQ(work->pendingError, uint32_t(W::kPlayerMatchReconnectCancel));
  EXPECT_EQ(step.phase, 3u);
  pad.held = 0;
  pad.UpdateHistory();
  ASSERT_NO_FATAL_FAILURE(ShownOnceThen(step, "NTER_PlayerMatch_Reconnect_Cancel", W::kTopmenu));
  EXPECT_EQ(Net::Get()->GetInviteState(), 0u);
}

TEST_F(InviteStepsTest, AnInviteConnectJoinDropsTheInvitationAndEntersTheRoom) {
  for (const bool watcher : {false, true}) {
    Net::Get()->SetInviteState(Net::kInviteTaken);
    GAME_CNetworkModeStep_InviteConnect step;
    Joining(step, W::kInviteConnect);
    JoinedAs(true, watcher);
    Run(step, InviteBit(kNetJoinInvitedDone));
    Run(step);
    EXPECT_EQ(work->stepId, watcher ? W::kPlayerMatchBattle : W::kPlayerRoom);
    EXPECT_EQ(Net::Get()->GetInviteState(), 0u);
    session->Reinitialise();
  }
}

// A sign-in refused on the way in through an invitation: the message, the invitation
// dropped, then End.
TEST_F(InviteStepsTest, AnInviteStartErrorDropsTheInvitationBeforeEnd) {
  const Refusal cases[] = {{9, "NTER_RatingAge"}, {1, "NTER_InitError"}};
  for (const Refusal& c : cases) {
    Net::Get()->SetInviteState(Net::kInviteTaken);
    GAME_CNetworkModeStep_InviteStart step;
    Joining(step, W::kInviteStart);
    server->lastReason = c.reason;
    Run(step, InviteBit(kNetSignInFailed));
    EXPECT_EQ(step.phase, 3u);
    ASSERT_NO_FATAL_FAILURE(ShownOnceThen(step, c.key, W::kEnd));
    EXPECT_EQ(Net::Get()->GetInviteState(), 0u);
    MsgWindow_ResetAll();
  }
}

}  // namespace
