/*
 * Drives the player-match menus up to the moment a room is entered. The menu steps open their menu
 * in Phase0, pop UI events in Phase1 until one they know arrives, and pick the next step in Phase2
 * from the code kept in their event member; failures go through pendingError and Phase3. Data
 * passes between steps in the shared GAME_CNetworkModeWork: playerSearch feeds the room search and
 * roomCreate the room creation. A server request is started once, and its outcome is polled on
 * later calls through the net sequence's Status.
 */
#include "game/online/network_steps_player.h"

#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/network_steps_entry.h"
#include "game/online/player_match_setup.h"
#include "game/online/search_results.h"
#include "game/online/server_messages.h"

namespace {

using W = GAME_CNetworkModeWork;

// Player-match menu events.
enum : uint32_t {
  // PlayerTop tests for 6 to 9 as a range, so these four codes must stay consecutive.
  kQuickSearch = 6, kCustomSearch = 7, kCreateRoom = 8, kPlayerTopBack = 9,
  kSearchCustom = 10, kCustomBack = 11,
  kCreate = 12, kCreateBack = 13,
  kJoinAsPlayer = 14, kJoinAsSpectator = 15, kListBack = 16, kHostInformation = 17, kSortList = 18, kSearchAgain = 19,
};
// Pending errors of the player-match searches.
enum : uint32_t {
  kNameError = 14, kCreateError = 15, kSearchError = 16, kConnectError = 17, kMemberFull = 18,
  kReconnectCancelled = 25,
};
// The server's refusal of a room name that is taken.
constexpr uint32_t kNameTaken = 8;
constexpr int32_t kRefreshFrames = 300, kRetryFrames = 300;
constexpr uint32_t kJoinWaitCancelButton = 4;

const GAME_CNetSequence& Net() { return *GAME_GetNetSequence(); }
void SetError(uint32_t error) { GAME_GetNetworkModeWork()->pendingError = error; }

}  // namespace

// ----- PlayerTop -----

int GAME_CNetworkModeStep_PlayerTop::Phase0(uint32_t) {
  Work()->ClearEvents();
  Work()->matchKind = W::kNoMatch;
  UI(kOpenPlayerMatchMenu);
  GAME_CNetSequence* sequence = GAME_GetNetSequence();
  sequence->busyWord = 0;
  sequence->roundStateReceived = 0;
  GoPhase(1);
  return 1;
}

// The accepted event stays in the member for Phase2. A code outside 6 to 9 is answered with
// kReleaseInput and the loop goes on; an empty queue ends the call without leaving the phase.
int GAME_CNetworkModeStep_PlayerTop::Phase1(uint32_t) {
  while (Pop(event)) {
    if (event.code >= kQuickSearch && event.code <= kPlayerTopBack) {
      GoPhase(2);
      return 1;
    }
    UI(kReleaseInput);
  }
  return 1;
}

int GAME_CNetworkModeStep_PlayerTop::Phase2(uint32_t) {
  switch (event.code) {
    case kQuickSearch: ChangeStep(W::kPlayerQuick); break;
    case kCustomSearch: ChangeStep(W::kPlayerCustom); break;
    case kCreateRoom: ChangeStep(W::kPlayerCreate); break;
    default: ChangeStep(W::kTopmenu); break;
  }
  return 1;
}

int GAME_CNetworkModeStep_PlayerTop::Phase3(uint32_t) { return 1; }

// ----- PlayerQuick -----

int GAME_CNetworkModeStep_PlayerQuick::Phase0(uint32_t) {
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_PlayerQuick::Phase1(uint32_t) {
  // playerSearch lives in the shared work and outlasts this step, so filters left from an earlier
  // search would narrow this one if they were not replaced.
  Work()->playerSearch = W::PlayerSearch();  // no rule filters, no catalog filter
  GoPhase(2);
  return 1;
}

int GAME_CNetworkModeStep_PlayerQuick::Phase2(uint32_t) {
  ChangeStep(W::kPlayerRoomSelect);
  return 1;
}

int GAME_CNetworkModeStep_PlayerQuick::Phase3(uint32_t) { return 1; }

// ----- PlayerCustom -----

int GAME_CNetworkModeStep_PlayerCustom::Phase0(uint32_t) {
  Work()->ClearEvents();
  UI(kOpenPlayerCustomMenu);
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_PlayerCustom::Phase1(uint32_t) {
  while (Pop(event)) {
    if (event.code == kSearchCustom || event.code == kCustomBack) {
      GoPhase(2);
      return 1;
    }
    UI(kReleaseInput);
  }
  return 1;
}

int GAME_CNetworkModeStep_PlayerCustom::Phase2(uint32_t) {
  // The search itself starts in PlayerRoomSelect, which passes Work()->playerSearch on as it
  // stands.
  ChangeStep(event.code == kSearchCustom ? W::kPlayerRoomSelect : W::kPlayerTop);
  return 1;
}

int GAME_CNetworkModeStep_PlayerCustom::Phase3(uint32_t) { return 1; }

// ----- PlayerCreate -----

int GAME_CNetworkModeStep_PlayerCreate::Phase0(uint32_t) {
  Work()->ClearEvents();
  UI(kOpenCreateMenu);
  createState = 0;
  GoPhase(1);
  return 1;
}

// Creation takes two server requests in turn: the name check (createState 1), then the room itself
// (2). Both states return before the event loop, so menu events are not read while a request is
// under way.
int GAME_CNetworkModeStep_PlayerCreate::Phase1(uint32_t) {
  if (createState == 1) {
    DrawWaitPanel("NTTSK_Creating");
    if (Net().Status(kNetAcknowledgeDone)) {
      if (GAME_CreatePlayerRoom(Work()->roomCreate) != 0) {
        SetError(kCreateError);
        GoPhase(3);
      } else {
        createState = 2;
      }
    } else if (Net().Status(kNetAcknowledgeFailed)) {
      // A lastReason of 8 gives the name error 14; any other refusal gives the general create
      // error 15.
      SetError(GAME_GetNetworkServer()->lastReason == kNameTaken ? kNameError : kCreateError);
      GoPhase(3);
    }
    return 1;
  }
  if (createState == 2) {
    DrawWaitPanel("NTTSK_Creating");
    if (Net().Status(kNetCreateDone)) {
      // Phase2 enters the room only for this code; anything else goes back to PlayerTop.
      event.code = kCreate;
      GoPhase(2);
    } else if (Net().Status(kNetCreateFailed)) {
      SetError(kCreateError);
      GoPhase(3);
    }
    return 1;
  }
  while (Pop(event)) {
    if (event.code == kCreate) {
      // A non-zero result means the check did not start, so there is no status to wait for and the
      // error is raised at once.
      if (GAME_StartRoomNameCheck(Work()->roomCreate) != 0) {
        SetError(kCreateError);
        GoPhase(3);
      } else {
        createState = 1;
      }
      return 1;
    }
    if (event.code == kCreateBack) {
      GoPhase(2);
      return 1;
    }
    UI(kReleaseInput);
  }
  return 1;
}

int GAME_CNetworkModeStep_PlayerCreate::Phase2(uint32_t) {
  if (event.code == kCreate) ChangeStep(W::kPlayerRoom);
  else GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop();
  return 1;
}

int GAME_CNetworkModeStep_PlayerCreate::Phase3(uint32_t) {
  // The create menu stays open behind the message and is opened afresh after it.
  if (Work()->IsErrorClosed()) ChangeStep(W::kPlayerCreate);
  else Work()->ShowError(0);
  return 1;
}

// ----- PlayerRoomSelect -----

void GAME_CNetworkModeStep_PlayerRoomSelect::ShowList() {
  listState = 2;
  refreshTimer = kRefreshFrames;
  // An event queued before the list opens must not be taken as a choice from it.
  Work()->ClearEvents();
  UI(kOpenRoomListMenu);
}

int GAME_CNetworkModeStep_PlayerRoomSelect::Phase0(uint32_t entry) {
  DrawWaitPanel("NTTSK_Searching");
  if (entry) {
    // Only codes from GAME_kServerFailed up count as a failure here; a smaller non-zero result
    // still goes on to the polling below, which runs on the calls without entry.
    if (GAME_StartPlayerSearch(Work()->playerSearch) >= GAME_kServerFailed) {
      SetError(kSearchError);
      GoPhase(3);
    }
    return 1;
  }
  if (Net().Status(kNetSearchDone)) {
    joinState = 0;
    chosenResult = -1;
    ShowList();
    GoPhase(1);
  } else if (Net().Status(kNetSearchFailed)) {
    SetError(kSearchError);
    GoPhase(3);
  }
  return 1;
}

// Serves the first try and the retries alike: chosenResult and seatKind are kept, so a retry asks
// for the same room and seat. False means the step is already on its way to Phase3.
bool GAME_CNetworkModeStep_PlayerRoomSelect::Join() {
  if (GAME_PrepareJoin(chosenResult, seatKind == kJoinAsPlayer, seatKind == kJoinAsSpectator) != 0) {
    SetError(kConnectError);
    GoPhase(3);
    return false;
  }
  listState = 3;
  joinState = 1;
  return true;
}

// Back to the list after a join that did not happen, with the error that says why.
void GAME_CNetworkModeStep_PlayerRoomSelect::BackToList(uint32_t error) {
  joinState = 0;
  listState = 2;
  Work()->ClearEvents();
  UI(kReleaseInput);
  // With listState back at 2, the next Phase1 call finds this error and shows it before it reads
  // any list event.
  SetError(error);
}

// The join states are tested before the list states, so nothing is read from the list while a join
// runs or waits for its retry.
int GAME_CNetworkModeStep_PlayerRoomSelect::Phase1(uint32_t) {
  if (joinState == 4) {
    DrawWaitPanel("NTTSK_ReconnectingWait");
    // From 300 the count reaches 0 on the 300th call, which joins again; the cancel button is
    // tested on the 299 calls before that.
    if (--retryTimer <= 0) {
      Join();
    } else if (GAME_IsKeyOnAny(GAME_GetGameWork().ControllingPad, kJoinWaitCancelButton)) {
      BackToList(kReconnectCancelled);
    }
    return 1;
  }
  if (joinState == 1) {
    DrawWaitPanel("NTTSK_Connecting");
    if (Net().Status(kNetJoinDone)) {
      listState = 0;
      joinState = 0;
      GoPhase(2);
    } else if (Net().Status(kNetJoinFailed)) {
      const uint32_t reason = GAME_GetNetworkServer()->lastReason;
      // Busy is the one refusal that is tried again; the others return to the list with an error
      // made from the reason.
      if (reason == GAME_kRefusedBusy) {
        joinState = 4;
        retryTimer = kRetryFrames;
      } else {
        BackToList(GAME_JoinRefusalError(reason));
      }
    }
    return 1;
  }
  if (listState == 1) {
    DrawWaitPanel("NTTSK_Searching");
    if (Net().Status(kNetSearchDone)) {
      ShowList();
    } else if (Net().Status(kNetSearchFailed)) {
      SetError(kSearchError);
      GoPhase(3);
    }
    return 1;
  }
  if (listState != 2) return 1;
  if (--refreshTimer < 0) refreshTimer = kRefreshFrames;
  if (Work()->pendingError != W::kNoError) {
    if (!Work()->IsErrorClosed()) Work()->ShowError(0);
    return 1;
  }
  while (Pop(event)) {
    switch (event.code) {
      case kJoinAsPlayer:
      case kJoinAsSpectator: {
        const int position = event.arg1;
        const GAME_CNetworkServer& server = *GAME_GetNetworkServer();
        // The row on screen is mapped through resultOrder to the server's result: if
        // resultOrder[2] is 7, choosing row 2 joins result 7. A row outside the table gives -1.
        chosenResult = position >= 0 && uint32_t(position) < GAME_CNetworkServer::kOrderSize
                           ? server.resultOrder[position]
                           : -1;
        seatKind = event.code;
        Join();
        return 1;
      }
      case kListBack:
        GoPhase(4);
        return 1;
      case kHostInformation:  // the platform shows no player information
        break;
      case kSortList:
        GAME_SortSearchResults();
        break;
      case kSearchAgain:
        if (GAME_StartPlayerSearch(Work()->playerSearch) >= GAME_kServerFailed) {
          SetError(kSearchError);
          GoPhase(3);
          return 1;
        }
        // The next calls poll this search, and ShowList opens the menu again once it is done.
        listState = 1;
        return 1;
      default:
        UI(kReleaseInput);
        break;
    }
  }
  return 1;
}

int GAME_CNetworkModeStep_PlayerRoomSelect::Phase2(uint32_t) {
  const GAME_CNetworkSession& session = *GAME_GetNetworkSession();
  // A join reported as done still counts as failed when the session has no own member. A watcher
  // skips the room and goes straight to the match.
  if (!session.Self()) {
    SetError(kConnectError);
    GoPhase(3);
  } else {
    ChangeStep(session.IsWatcher() ? W::kPlayerMatchBattle : W::kPlayerRoom);
  }
  return 1;
}

int GAME_CNetworkModeStep_PlayerRoomSelect::Phase3(uint32_t) {
  if (ErrorAnswered()) GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop();
  return 1;
}

int GAME_CNetworkModeStep_PlayerRoomSelect::Phase4(uint32_t) {
  // The player backed out of the list, so there is no message to wait for as in Phase3.
  GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop();
  return 1;
}
