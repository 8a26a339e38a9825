/*
 * Runs the steps that show the leaderboards, leave online play and offer the local-network menu.
 * Phase 0 clears old UI events and sends a UI command, phase 1 waits for an event or for the
 * shutdown to finish, and a later phase picks the next step. ClearEvents comes before the command
 * so that a reply to it is not thrown away. The two closing steps abort the server work and then
 * poll GAME_ClearNetworkServerStates.
 */
#include "game/online/network_steps_edge.h"

#include "game/framework/game_work.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_ui.h"
#include "game/online/networker_steam.h"

namespace {

using W = GAME_CNetworkModeWork;

constexpr uint32_t kLeaveLeaderboards = 60;
constexpr uint32_t kAdhocQuickSearch = 6, kAdhocCreate = 8, kAdhocBack = 9;

}  // namespace

// ----- RankingBoard -----

int GAME_CNetworkModeStep_RankingBoard::Phase0(uint32_t) {
  Work()->ClearEvents();
  UI(kOpenLeaderboards);
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_RankingBoard::Phase1(uint32_t) {
  while (Pop(event)) {
    if (event.code == kLeaveLeaderboards) {
      GoPhase(2);
      break;
    }
    UI(kReleaseInput);
  }
  return 1;
}

int GAME_CNetworkModeStep_RankingBoard::Phase2(uint32_t) {
  ChangeStep(W::kTopmenu);
  return 1;
}

// ----- End -----

int GAME_CNetworkModeStep_End::Phase0(uint32_t) {
  GAME_AbortNetworkServer();
  serverDone = uiClosed = 0;
  VXSTEAM_CNetworker::Get()->ClearInvite();
  GAME_GetNetSequence()->holdFlag = 0;
  StopLocalVibration();
  Work()->ClearEvents();
  UI(kDropUIScene);
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_End::Phase1(uint32_t) {
  // Each half is latched on its own, so the server clear is not called again once it has
  // succeeded, and the two may finish in either order.
  if (!serverDone && GAME_ClearNetworkServerStates() >= 0) serverDone = 1;
  if (!uiClosed) {
    while (Pop(event)) {
      if (event.code == uint32_t(kNetEventUIClosed)) uiClosed = 1;
      UI(kReleaseInput);
    }
  }
  if (serverDone && uiClosed) GoPhase(2);
  return 1;
}

int GAME_CNetworkModeStep_End::Phase2(uint32_t) {
  ChangeStep(W::kTaskEndToMainMenu);
  return 1;
}

// ----- Disconnect -----

int GAME_CNetworkModeStep_Disconnect::Phase0(uint32_t entry) {
  if (entry) {
    Work()->exitRequest = 1;
    StopLocalVibration();
    GAME_GetNetSequence()->holdFlag = 0;
    VXSTEAM_CNetworker::Get()->ClearInvite();
    Work()->ClearEvents();
    UI(kDropUIScene);
  }
  // Later calls only repeat this check; the server work is aborted in phase 1, after the last
  // scene has gone.
  if (!AnySceneAlive()) GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_Disconnect::Phase1(uint32_t entry) {
  const uint32_t id = Work()->stepId;
  if (entry) {
    GAME_AbortNetworkServer();
    Work()->matchKind = W::kNoMatch;
  }
  if (id != W::kDisconnectToMenu) DrawWaitPanel("NTTSK_Finishing");
  if (GAME_ClearNetworkServerStates() != 0) return 1;
  if (id == W::kDisconnectToMenu) ChangeStep(W::kTaskEndToMainMenu);
  if (id == W::kDisconnect) Work()->pendingError = W::kUnconnected;
  // Phase 2 of this step does nothing and would not move on, so the error phase is entered
  // directly.
  GoPhase(3);
  return 1;
}

int GAME_CNetworkModeStep_Disconnect::Phase3(uint32_t) {
  // The quiet id ends the task before ErrorAnswered is reached, so no error is shown.
  if (Work()->stepId == W::kDisconnectQuiet) {
    ChangeStep(W::kTaskEnd);
    return 1;
  }
  if (ErrorAnswered()) ChangeStep(W::kTaskEndToMainMenu);
  return 1;
}

// ----- AdhocTopMenu -----

int GAME_CNetworkModeStep_AdhocTopMenu::Phase0(uint32_t) {
  Work()->ClearEvents();
  Work()->matchKind = W::kNoMatch;
  UI(kOpenAdhocTopMenu);
  GAME_CNetSequence* sequence = GAME_GetNetSequence();
  // GAME_RoomGoneError reads busyWord to choose its error, so a value left from an earlier room
  // must not survive into the next one.
  sequence->busyWord = 0;
  sequence->roundStateReceived = 0;
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_AdhocTopMenu::Phase1(uint32_t) {
  while (Pop(event)) {
    if (event.code == kAdhocQuickSearch || event.code == kAdhocCreate || event.code == kAdhocBack) {
      // Stopping at the first choice keeps a later event from overwriting event.code, which phase
      // 2 reads.
      GoPhase(2);
      break;
    }
    UI(kReleaseInput);
  }
  return 1;
}

int GAME_CNetworkModeStep_AdhocTopMenu::Phase2(uint32_t) {
  ChangeStep(event.code == kAdhocQuickSearch ? W::kPlayerQuick : event.code == kAdhocCreate ? W::kPlayerCreate : W::kEnd);
  return 1;
}
