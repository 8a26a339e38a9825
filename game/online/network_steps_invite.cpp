/*
 * Joins a room by invitation, either from the top menu through FriendMatch or through a chain that
 * signs in, synchronises, brings up the UI and connects. InviteConnect also waits and tries again
 * when the join is refused as busy. InviteBreak tears down running online play and restarts the
 * chain, while InviteSignChange tears it down and ends the task. The chain clears the stored
 * invitation once the join has succeeded or an error has been answered.
 */
#include "game/online/network_steps_invite.h"

#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/networker_steam.h"
#include "game/online/search_results.h"
#include "game/online/server_messages.h"

namespace {

using W = GAME_CNetworkModeWork;

constexpr uint32_t kCancelButton = 4;

// A joined invited room: a watcher of a running match goes straight to it, anyone else to
// the room; without an own record the join is reported failed.
void EnterJoinedRoom(GAME_CNetworkModeStep* step) {
  const GAME_CMemberRecord* self = GAME_GetNetworkSession()->Self();
  if (!self) {
    GAME_GetNetworkModeWork()->pendingError = W::kPlayerMatchConnectError;
    step->GoPhase(3);
    return;
  }
  // The change goes through the work object because the step's own ChangeStep is protected and
  // this is a free function.
  GAME_GetNetworkModeWork()->ChangeStep(self->Has(GAME_CMemberState::kWatcher) ? W::kPlayerMatchBattle : W::kPlayerRoom);
}

}  // namespace

// ----- FriendMatch -----

int GAME_CNetworkModeStep_FriendMatch::Phase0(uint32_t) {
  if (GAME_PrepareInvitedJoin() != 0) {
    Work()->pendingError = W::kPlayerMatchConnectError;
    GoPhase(3);
  } else {
    GoPhase(1);
  }
  return 1;
}

int GAME_CNetworkModeStep_FriendMatch::Phase1(uint32_t) {
  GAME_ShowConnectingPanel();
  const GAME_CNetSequence* sequence = GAME_GetNetSequence();
  if (sequence->Status(kNetJoinInvitedDone)) {
    GoPhase(2);
  } else if (sequence->Status(kNetJoinInvitedFailed)) {
    Work()->ClearEvents();
    UI(kReleaseInput);
    Work()->pendingError = GAME_JoinRefusalError(GAME_GetNetworkServer()->lastReason);
    GoPhase(3);
  }
  return 1;
}

int GAME_CNetworkModeStep_FriendMatch::Phase2(uint32_t) {
  EnterJoinedRoom(this);
  return 1;
}

int GAME_CNetworkModeStep_FriendMatch::Phase3(uint32_t) {
  if (ErrorAnswered()) ChangeStep(W::kTopmenu);
  return 1;
}

// ----- the Invite chain -----

int GAME_CNetworkModeStep_InviteStart::Phase2(uint32_t) {
  DrawWaitPanel("NTTSK_Initializing");
  ChangeStep(W::kInviteUpdateInfo);
  return 1;
}

int GAME_CNetworkModeStep_InviteStart::Phase3(uint32_t) {
  if (!ErrorAnswered()) return 1;
  VXSTEAM_CNetworker::Get()->ClearInvite();
  ChangeStep(W::kEnd);
  return 1;
}

int GAME_CNetworkModeStep_InviteUpdateInfo::Phase2(uint32_t) {
  ChangeStep(W::kInviteCreateUI);
  return 1;
}

int GAME_CNetworkModeStep_InviteCreateUI::Phase2(uint32_t) {
  ChangeStep(W::kInviteConnect);
  return 1;
}

int GAME_CNetworkModeStep_InviteConnect::Phase0(uint32_t) {
  // The step can be entered again, so a wait left from an earlier visit must not delay this join.
  retryTimer = 0;
  if (GAME_PrepareInvitedJoin(1) != 0) {
    Work()->pendingError = W::kPlayerMatchConnectError;
    GoPhase(3);
  } else {
    GoPhase(1);
  }
  return 1;
}

int GAME_CNetworkModeStep_InviteConnect::Phase1(uint32_t) {
  if (retryTimer < 1) {
    GAME_ShowConnectingPanel();
    const GAME_CNetSequence* sequence = GAME_GetNetSequence();
    if (sequence->Status(kNetJoinInvitedDone)) {
      GoPhase(2);
    } else if (sequence->Status(kNetJoinInvitedFailed)) {
      const uint32_t reason = GAME_GetNetworkServer()->lastReason;
      if (reason == GAME_kRefusedBusy) {
        // A busy refusal starts a wait instead of an error. If kRetryWait were 3, the next two
        // calls would count to 2 and 1 and listen for the cancel button; the third would reach 0
        // and start the join again. From the call after that, the timer is below 1 and the join's
        // status is watched as before.
        retryTimer = kRetryWait;
      } else {
        Work()->ClearEvents();
        UI(kReleaseInput);
        Work()->pendingError = GAME_JoinRefusalError(reason);
        GoPhase(3);
      }
    }
    return 1;
  }
  DrawWaitPanel("NTTSK_ReconnectingWait");
  if (--retryTimer > 0) {
    if (GAME_IsKeyOnAny(GAME_GetGameWork().GetCurrentSidePad(), kCancelButton)) {
      Work()->pendingError = W::kPlayerMatchReconnectCancel;
      GoPhase(3);
    }
    return 1;
  }
  if (GAME_StartJoinInvitedRoom() != 0) {
    Work()->pendingError = W::kPlayerMatchConnectError;
    GoPhase(3);
  }
  return 1;
}

int GAME_CNetworkModeStep_InviteConnect::Phase2(uint32_t) {
  // The invitation is used up whether EnterJoinedRoom changes the step or sends it to phase 3.
  // Failures before this point reach phase 3 with the invitation still set, so it is cleared there
  // as well.
  VXSTEAM_CNetworker::Get()->ClearInvite();
  EnterJoinedRoom(this);
  return 1;
}

int GAME_CNetworkModeStep_InviteConnect::Phase3(uint32_t) {
  if (!ErrorAnswered()) return 1;
  VXSTEAM_CNetworker::Get()->ClearInvite();
  ChangeStep(W::kTopmenu);
  return 1;
}

// ----- InviteBreak and InviteSignChange -----

int GAME_CNetworkModeStep_InviteBreak::Phase0(uint32_t) {
  Work()->exitRequest = 1;
  if (GAME_GetNetworkSession()->IsInRoom()) GAME_LeaveOrCloseRoom();
  GAME_AbortNetworkServer();
  Work()->ClearEvents();
  UI(kDropUIScene);
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_InviteBreak::Phase1(uint32_t) {
  // The order of the test matters: the server states are not cleared while a scene is still alive.
  if (!AnySceneAlive() && GAME_ClearNetworkServerStates() == 0) GoPhase(2);
  return 1;
}

int GAME_CNetworkModeStep_InviteBreak::Phase2(uint32_t) {
  ChangeStep(W::kInviteStart);
  return 1;
}

int GAME_CNetworkModeStep_InviteSignChange::Phase0(uint32_t entry) {
  // This phase may last several frames while scenes close, so the teardown is tied to the first
  // call. InviteBreak needs no such guard because its phase 0 moves on at once.
  if (entry) {
    Work()->exitRequest = 1;
    StopLocalVibration();
    GAME_GetNetSequence()->holdFlag = 0;
    Work()->ClearEvents();
    UI(kDropUIScene);
  }
  if (!AnySceneAlive()) GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_InviteSignChange::Phase1(uint32_t entry) {
  if (entry) {
    GAME_AbortNetworkServer();
    Work()->matchKind = W::kNoMatch;
  }
  if (Work()->stepId != W::kDisconnectToMenu) DrawWaitPanel("NTTSK_Finishing");
  if (GAME_ClearNetworkServerStates() == 0) ChangeStep(W::kTaskEnd);
  return 1;
}
