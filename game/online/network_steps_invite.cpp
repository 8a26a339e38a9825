#include "game/online/network_steps_invite.h"

#include "game/framework/game_work.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/networker_steam.h"

namespace {

using W = GAME_CNetworkModeWork;

}  // namespace

// ----- FriendMatch -----

int GAME_CNetworkModeStep_FriendMatch::Phase0(uint32_t) {
  Work()->pendingError = W::kPlayerMatchConnectError;
  GoPhase(3);
  return 1;
}

int GAME_CNetworkModeStep_FriendMatch::Phase1(uint32_t) { return 1; }
int GAME_CNetworkModeStep_FriendMatch::Phase2(uint32_t) { return 1; }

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
  retryTimer = 0;
  Work()->pendingError = W::kPlayerMatchConnectError;
  GoPhase(3);
  return 1;
}

int GAME_CNetworkModeStep_InviteConnect::Phase1(uint32_t) { return 1; }
int GAME_CNetworkModeStep_InviteConnect::Phase2(uint32_t) { return 1; }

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
  if (!AnySceneAlive() && GAME_ClearNetworkServerStates() == 0) GoPhase(2);
  return 1;
}

int GAME_CNetworkModeStep_InviteBreak::Phase2(uint32_t) {
  ChangeStep(W::kInviteStart);
  return 1;
}

int GAME_CNetworkModeStep_InviteSignChange::Phase0(uint32_t entry) {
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
