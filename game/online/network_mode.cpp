/*
 * Keeps the shared state of online play and the rules for using it. Events travel through a ring
 * in the order they were pushed, and each entry's own code tells whether it is free, so no
 * separate count is kept. A pending error stays set from the moment it is raised until its window
 * has been answered. The session, invitation and sign-off questions are answered from the room,
 * the game mode, the match kind and the current step.
 */
#include "game/online/network_mode.h"

#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/framework/game_work.h"
#include "game/online/network_session.h"
#include "game/online/network_ui.h"
#include "game/online/ranking.h"
#include "game/online/voice_chat_manager.h"

namespace {

constexpr uint32_t kNetworkMatch = 4;
constexpr int32_t kCloseAllMenus = 3;

// Indexed by the Error values, so the order is fixed: kRoomKicked is 22 and finds
// NTER_PlayerMatch_Kicked. A new key needs a matching enum value and a larger kErrors.
const char* const kErrorKeys[GAME_CNetworkModeWork::kErrors] = {
    "",
    "NTER_SignChange",
    "NTER_Unconnected",
    "NTER_InitError",
    "NTER_RatingAge",
    "NTER_RankMatch_NotMatching",
    "NTER_RankMatch_CreateError",
    "NTER_RankMatch_SearchError",
    "NTER_RankMatch_ConnectError",
    "NTER_RankMatch_DeleteError",
    "NTER_RankMatch_MemberFull",
    "NTER_RankMatch_Started",
    "NTER_RankMatch_LostBattler",
    "NTER_RankMatch_LeaveBattler",
    "NTER_PlayerMatch_SessionNameError",
    "NTER_PlayerMatch_CreateError",
    "NTER_PlayerMatch_SearchError",
    "NTER_PlayerMatch_ConnectError",
    "NTER_PlayerMatch_MemberFull",
    "NTER_PlayerMatch_Started",
    "NTER_PlayerMatch_BreakUp",
    "NTER_PlayerMatch_HostLost",
    "NTER_PlayerMatch_Kicked",
    "NTER_PlayerMatch_LeaveBattler",
    "NTER_PlayerMatch_SpectateOver",
    "NTER_PlayerMatch_Reconnect_Cancel",
    "NTER_PlayerMatch_FinishedBattle",
    "NTER_PlayerMatch_AppVerDisagrError",
    "NTER_PlayerMatch_CatalogVerUnError",
    "NTER_PlayerMatch_TeamBtlContinueError",
    "NTER_Signout",
};

}  // namespace

GAME_CNetworkModeWork* GAME_GetNetworkModeWork() {
  // Built on the first call, which also creates the ranking object and the message request.
  static GAME_CNetworkModeWork work;
  return &work;
}

GAME_CNetworkModeWork::GAME_CNetworkModeWork()
    : errorRequest(std::make_unique<GAME_CMessageBoxParam>()), ranking(GAME_CreateRanking()) {}

// The destructor and the moves are defaulted here because the header only declares the types its
// unique_ptr members own.
GAME_CNetworkModeWork::~GAME_CNetworkModeWork() = default;
GAME_CNetworkModeWork::GAME_CNetworkModeWork(GAME_CNetworkModeWork&&) noexcept = default;
GAME_CNetworkModeWork& GAME_CNetworkModeWork::operator=(GAME_CNetworkModeWork&&) noexcept = default;

// The code must not be kFree: the reader would take that entry for an empty one and stop there,
// with later events waiting behind it. After entry 127 the index returns to 0.
bool GAME_CNetworkModeWork::PushEvent(uint32_t code, int32_t arg1, int32_t arg2) {
  GAME_CNetworkUIEvent& entry = events[writeIndex];
  if (entry.code != GAME_CNetworkUIEvent::kFree) return false;
  entry = GAME_CNetworkUIEvent{code, arg1, arg2};
  writeIndex = (writeIndex + 1) % kRingSize;
  return true;
}

bool GAME_CNetworkModeWork::PopEvent(GAME_CNetworkUIEvent* out) {
  GAME_CNetworkUIEvent& entry = events[readIndex];
  if (entry.code == GAME_CNetworkUIEvent::kFree) return false;
  *out = entry;
  // Freed only after the copy; this is what lets PushEvent use the entry again.
  entry.code = GAME_CNetworkUIEvent::kFree;
  readIndex = (readIndex + 1) % kRingSize;
  return true;
}

// Entries and indices are reset together, so reader and writer meet again at a free entry 0.
void GAME_CNetworkModeWork::ClearEvents() {
  for (GAME_CNetworkUIEvent& entry : events) entry = GAME_CNetworkUIEvent{};
  readIndex = writeIndex = 0;
}

// A number beyond the table gives an empty string instead of reading past its end.
const char* GAME_CNetworkModeWork::ErrorKey(uint32_t error) { return error < kErrors ? kErrorKeys[error] : ""; }

// Can be called every frame: an open window in either slot makes it return, so the box is not
// opened twice. It leaves pendingError set for IsErrorClosed to clear.
void GAME_CNetworkModeWork::ShowError(int closeMenus) {
  // Shown whether or not the network UI scene is up yet: a sign-in refused before the
  // scene exists must still reach the player, or the step would wait for it forever.
  if (pendingError == kNoError || MsgWindow_IsOpen(GetMessageWindow(0)) || MsgWindow_IsOpen(GetMessageWindow(1)))
    return;
  if (closeMenus) GAME_SendNetworkUICommand(kCloseAllMenus);
  errorRequest->Init();
  errorRequest->text.Assign(ErrorKey(pendingError));
  MsgWindow_Open(GetMessageWindow(0), *errorRequest);
}

int GAME_CNetworkModeWork::IsErrorClosed() {
  if (pendingError == kNoError) return 1;
  // The result is looked up by this error's own text, so the answer to a different message in
  // window 0 does not clear the error.
  if (!MsgWindow_GetResultIfText(GetMessageWindow(0), ErrorKey(pendingError))) return 0;
  pendingError = kNoError;
  return 1;
}

void GAME_CNetworkModeWork::SetCarriedHealth(int side, int32_t value) {
  // The mask keeps the index at 0 or 1. A value of 1200 is stored as 1000.
  carriedHealth[side & 1] = value > kHealthFull ? kHealthFull : value;
}

int GAME_IsNetworkSessionLive() {
  if (!GAME_GetNetworkSession()->IsInRoom()) return 0;
  return GAME_GetGameWork().GameMode == kNetworkMatch || GAME_GetNetworkModeWork()->matchKind != 0 ? 1 : 0;
}

int GAME_CanAcceptInvitation() {
  if (GAME_IsNetworkSessionLive()) return 0;
  const GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
  // Outside network play no step can be interrupted, so the step id is not consulted.
  if (GAME_GetGameWork().GameMode != kNetworkMatch && work->matchKind == 0) return 1;
  // Within network play only these steps can be left for an invitation; any step not listed
  // refuses, including one added later.
  switch (work->stepId) {
    case GAME_CNetworkModeWork::kTopmenu:
    case GAME_CNetworkModeWork::kRankTop:
    case GAME_CNetworkModeWork::kRankCharaSelect:
    case GAME_CNetworkModeWork::kPlayerTop:
    case GAME_CNetworkModeWork::kPlayerCustom:
    case GAME_CNetworkModeWork::kPlayerCreate:
    case GAME_CNetworkModeWork::kRankingBoard:
      return 1;
    default:
      return 0;
  }
}

// Steps not listed allow the check, so a new step that rebuilds the network UI has to be added
// here.
int GAME_IsSignOffCheckAllowed() {
  switch (GAME_GetNetworkModeWork()->stepId) {
    case GAME_CNetworkModeWork::kCreateUI:
    case GAME_CNetworkModeWork::kReturnRankTop:
    case GAME_CNetworkModeWork::kReturnPlayerTop:
    case GAME_CNetworkModeWork::kReturnRoom:
    case GAME_CNetworkModeWork::kReturnRankRoom:
    case GAME_CNetworkModeWork::kInviteCreateUI:
      return 0;
    default:
      return 1;
  }
}

void GAME_SendNetworkUICommand(int32_t command) { GetNetworkUIState()->OpenMenu(command, -1, -1); }

int GAME_IsPeerSpeaking(uint64_t address) { return GAMESTEAM_CVoiceChatManager::Get()->IsTalking(address); }
