#include "game/online/network_steps_entry.h"

#include "game/framework/game_work.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/networker_steam.h"
#include "game/ui/etc_manager.h"

namespace {

using W = GAME_CNetworkModeWork;

// The event the network UI scene posts once it is up.
constexpr uint32_t kUISceneUp = 62;
// Top-menu events: 0 leave, 1 ranked, 2 player match, 3 friend match, 4 leaderboards.
constexpr uint32_t kTopMenuEvents = 5;
// The server's sign-in refusal that is shown as the rating-age message.
constexpr uint32_t kRatingAgeReason = 9;

}  // namespace

// ----- Start -----

int GAME_CNetworkModeStep_Start::Phase0(uint32_t) {
  GAME_GetNetworkSession()->Reinitialise();
  GAME_GetNetworkServer()->signIn = GAME_CNetworkServer::SignIn();
  if (GAME_StartSignIn() != 0) {
    Work()->pendingError = W::kInitError;
    GoPhase(3);
  } else {
    GoPhase(1);
  }
  return 1;
}

int GAME_CNetworkModeStep_Start::Phase1(uint32_t) {
  DrawWaitPanel("NTTSK_Initializing");
  const GAME_CNetSequence* sequence = GAME_GetNetSequence();
  if (sequence->Status(kNetSignInDone)) {
    GoPhase(2);
  } else if (sequence->Status(kNetSignInFailed)) {
    Work()->pendingError = GAME_GetNetworkServer()->lastReason == kRatingAgeReason ? W::kRatingAge : W::kInitError;
    GoPhase(3);
  }
  return 1;
}

int GAME_CNetworkModeStep_Start::Phase2(uint32_t) {
  DrawWaitPanel("NTTSK_Initializing");
  ChangeStep(W::kUpdateInfo);
  return 1;
}

int GAME_CNetworkModeStep_Start::Phase3(uint32_t) {
  if (ErrorAnswered()) ChangeStep(W::kEnd);
  return 1;
}

// ----- UpdateInfo -----

int GAME_CNetworkModeStep_UpdateInfo::Phase0(uint32_t) {
  DrawWaitPanel("NTTSK_Initializing");
  waitingForStorage = 0;
  syncState = kDownload;
  previousSyncState = 0;
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_UpdateInfo::Phase1(uint32_t) {
  StepSync();
  if (syncState == kDone) GoPhase(2);
  if (syncState == kGivenUp) ChangeStep(W::kEnd);
  return 1;
}

int GAME_CNetworkModeStep_UpdateInfo::Phase2(uint32_t) {
  ChangeStep(W::kCreateUI);
  return 1;
}

int GAME_CNetworkModeStep_UpdateInfo::Phase3(uint32_t) {
  if (ErrorAnswered()) ChangeStep(W::kEnd);
  return 1;
}

void GAME_CNetworkModeStep_UpdateInfo::StepSync() { syncState = kDone; }

// ----- CreateUI and the Return steps -----

int GAME_CNetworkModeStep_CreateUI::Phase0(uint32_t) {
  UI(kCreateUIScene);
  GAME_GetGameWork().NetworkUIBuilding = 1;
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_CreateUI::Phase1(uint32_t) {
  while (Pop(event)) {
    if (event.code != kUISceneUp) continue;
    GAME_GetGameWork().NetworkUIBuilding = 0;
    GoPhase(2);
    break;
  }
  return 1;
}

int GAME_CNetworkModeStep_CreateUI::Phase2(uint32_t) {
  ChangeStep(IsLocalMode() ? W::kAdhocTopMenu : W::kTopmenu);
  if (!VXSTEAM_CNetworker::Get()->ChatAllowed()) UI(kChatRestrictionNote);
  return 1;
}

int GAME_CNetworkModeStep_ReturnRoom::Phase2(uint32_t) {
  ChangeStep(W::kPlayerRoom);
  return 1;
}

void GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop() {
  ChangeStep(IsLocalMode() ? W::kAdhocTopMenu : W::kPlayerTop);
}

int GAME_CNetworkModeStep_ReturnPlayerTop::Phase2(uint32_t) {
  BackToPlayerTop();
  return 1;
}

int GAME_CNetworkModeStep_ReturnRankTop::Phase2(uint32_t) {
  ChangeStep(W::kRankTop);
  return 1;
}

int GAME_CNetworkModeStep_ReturnRankRoom::Phase2(uint32_t) {
  ETCStatic_SetBreakState();
  ChangeStep(W::kRankRoom);
  return 1;
}

// ----- Topmenu -----

int GAME_CNetworkModeStep_Topmenu::Phase0(uint32_t) {
  Work()->ClearEvents();
  UI(kOpenTopMenu);
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_Topmenu::Phase1(uint32_t) {
  while (Pop(event)) {
    if (event.code < kTopMenuEvents) {
      GoPhase(2);
      break;
    }
    UI(kReleaseInput);
  }
  return 1;
}

int GAME_CNetworkModeStep_Topmenu::Phase2(uint32_t) {
  static constexpr uint32_t kNext[kTopMenuEvents] = {W::kEnd, W::kRankCharaSelect, W::kPlayerTop, W::kFriendMatch,
                                                     W::kRankingBoard};
  ChangeStep(kNext[event.code]);
  return 1;
}
