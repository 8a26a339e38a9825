/*
 * Drives ranked play through three steps, each a machine of numbered phases. RankRoomSelect runs a
 * list machine and an own-room machine side by side; each reads the other's state, and whichever
 * brings two players together leads to RankRoom. There ready marks pass through the room flag byte
 * until storage is synchronised and RankMatchBattle starts character select, then watches for the
 * end of the match or the loss of a side. Failures travel as pendingError in the shared mode work.
 * RankRoom and RankMatchBattle go back only once IsInRoom is false.
 */
#include "game/online/network_steps_ranked_room.h"

#include "engine/core/application.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_base.h"
#include "game/framework/system_manager.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/room_membership.h"
#include "game/online/search_results.h"
#include "game/online/server_messages.h"
#include "game/ui/char_select_scene.h"

namespace {

using W = GAME_CNetworkModeWork;

// Ranked room list and pre-battle window events.
enum : uint32_t {
  kRrChallenge = 43, kRrListLeave = 44, kRrHostInformation = 45, kRrSortList = 46, kRrSearchAgain = 47,
  kRrLeaveRoom = 48, kRrOpponentInformation = 55, kRrToggleReady = 56, kRrToggleMark = 57, kRrCountdownOver = 58,
  kRrUploadRefused = 59, kRrUIClosed = 63, kRrQuitMatch = 64,
};
enum : int32_t { kRrOpenSearchResults = 12, kRrOpenPreBattleWindow = 13 };

GAME_CNetworkSession& RankSession() { return *GAME_GetNetworkSession(); }
const GAME_CNetSequence& RankRoomNet() { return *GAME_GetNetSequence(); }
void SetRankError(uint32_t error) { GAME_GetNetworkModeWork()->pendingError = error; }

// The range test needs the reasons from kRefusedRoomFull to kRefusedNoSpectatorSeat to stay
// contiguous: a new reason numbered between them would be reported as a full room.
uint32_t RankJoinRefusalError(uint32_t reason) {
  if (reason >= GAME_kRefusedRoomFull && reason <= GAME_kRefusedNoSpectatorSeat) return W::kRankMemberFull;
  return reason == GAME_kRefusedBusy ? W::kRankStarted : W::kRankConnectError;
}

// The own side's marks in the room flag byte: ready, and the second (upload-refused) mark.
uint8_t OwnRankReadyBit(const GAME_CMemberRecord& self) {
  return self.FighterSide() ? GAME_CRoomBlock::kSide1Ready : GAME_CRoomBlock::kSide0Ready;
}
uint8_t OwnRankMarkBit(const GAME_CMemberRecord& self) {
  return self.FighterSide() ? GAME_CRoomBlock::kSide1Option : GAME_CRoomBlock::kSide0Option;
}

}  // namespace

// ----- RankRoomSelect -----

void GAME_CNetworkModeStep_RankRoomSelect::Reinitialise() {
  // A previous state of 0 matches no real state, so the next pass counts as entering, which is
  // what starts the search. The search window is left alone, so a retry keeps its filters.
  listState = kListStart, previousListState = 0;
  roomState = kRoomIdle, previousRoomState = 0;
  errorFlag = leaveFlag = 0;
  chosen = -1;
  hostCountdown = kHostFrames;
  refreshTimer = kRefreshFrames;
}

int GAME_CNetworkModeStep_RankRoomSelect::Phase0(uint32_t) {
  Reinitialise();
  GoPhase(1);
  return 1;
}

// entering is true only for the first pass in a state: that pass issues the request, later ones
// poll the sequence for its outcome.
void GAME_CNetworkModeStep_RankRoomSelect::RunList() {
  const bool entering = listState != previousListState;
  previousListState = listState;
  const GAME_CNetSequence& net = RankRoomNet();
  switch (listState) {
    case kListStart:
    case kListRefresh:
      DrawWaitPanel("NTTSK_Searching");
      if (entering) {
        if (GAME_StartRankedListSearch(window) != 0) {
          SetRankError(W::kRankSearchError);
          errorFlag = 1;
        }
      } else if (net.Status(kNetSearchDone)) {
        refreshTimer = kRefreshFrames;
        Work()->ClearEvents();
        UI(kRrOpenSearchResults);
        listState = kListShown;
      } else if (net.Status(kNetSearchFailed)) {
        SetRankError(W::kRankSearchError);
        errorFlag = 1;
      }
      return;
    case kListShown:
      if (entering) {
        // Input queued while the search ran is dropped, since a stale challenge row would be
        // looked up in the new order.
        Work()->ClearEvents();
        UI(kReleaseInput);
      }
      if (--refreshTimer < 0) refreshTimer = kRefreshFrames;  // the platform refreshes nothing
      while (Pop(event)) {
        switch (event.code) {
          case kRrChallenge: {
            // arg1 is a row of the shown list, and resultOrder turns it into a result: if row 0
            // holds 3, chosen becomes 3. A negative row, or one from kOrderSize up, gives -1.
            const int position = event.arg1;
            chosen = position >= 0 && uint32_t(position) < GAME_CNetworkServer::kOrderSize
                         ? GAME_GetNetworkServer()->resultOrder[position]
                         : -1;
            listState = kListChosen;
            return;
          }
          case kRrListLeave:
            leaveFlag = 1;
            return;
          case kRrHostInformation:  // the platform shows no player information
            break;
          case kRrSortList:
            GAME_SortSearchResults();
            break;
          case kRrSearchAgain:
            GAME_GetNetworkServer()->ClearResults();
            listState = kListRefresh;
            return;
          default:
            UI(kReleaseInput);
            break;
        }
      }
      return;
    case kListChosen:
      // The join waits for the own room to be closed, so the player does not host one room while
      // joining another. RunOwnRoom reacts to kListChosen.
      if (roomState == kRoomFinished) listState = kListJoin;
      return;
    case kListJoin:
      DrawWaitPanel("NTTSK_Connecting");
      if (entering) {
        if (GAME_PrepareJoin(chosen, 1, 0) != 0) {
          SetRankError(W::kRankSearchError);
          listState = kListError;
        }
      } else if (net.Status(kNetJoinDone)) {
        GoPhase(2);
      } else if (net.Status(kNetJoinFailed)) {
        SetRankError(RankJoinRefusalError(GAME_GetNetworkServer()->lastReason));
        listState = kListError;
      }
      return;
    case kListError:
      // A failed join starts the step over: a fresh search, the own room idle and its full
      // countdown ahead.
      if (Work()->IsErrorClosed()) Reinitialise();
      else Work()->ShowError(0);
      return;
    default:
      return;
  }
}

// Runs after RunList in Phase1 and without it in Phases 3 and 4, so the own room is still closed
// on the way out. A create under way is not cut short: with leaveFlag set it goes through
// kRoomHosting and kRoomClose to kRoomFinished.
void GAME_CNetworkModeStep_RankRoomSelect::RunOwnRoom() {
  const bool entering = roomState != previousRoomState;
  previousRoomState = roomState;
  const GAME_CNetSequence& net = RankRoomNet();
  switch (roomState) {
    case kRoomIdle:
      // No room is open yet, so there is nothing to close. The countdown drops only in passes with
      // the list shown: from 300 it reaches 0 on the 300th such pass, and the room is created
      // next.
      if (leaveFlag || errorFlag || listState == kListChosen) roomState = kRoomFinished;
      else if (listState == kListShown && --hostCountdown <= 0) roomState = kRoomCreate;
      return;
    case kRoomCreate:
      if (entering) {
        if (GAME_CreateRankedRoom(window) != 0) {
          SetRankError(W::kRankCreateError);
          errorFlag = 1;
          roomState = kRoomFinished;
        }
      } else if (net.Status(kNetCreateDone)) {
        roomState = kRoomHosting;
      } else if (net.Status(kNetCreateFailed)) {
        SetRankError(W::kRankCreateError);
        errorFlag = 1;
        roomState = kRoomFinished;
      }
      return;
    case kRoomHosting:
      // Tested before kNetMemberJoined, so a challenger arriving once the player has chosen a room
      // or is leaving is not taken into a match.
      if (listState == kListChosen || leaveFlag || errorFlag) {
        roomState = kRoomClose;
      } else if (net.Status(kNetMemberJoined)) {
        GAME_PlayMatchFoundCue();
        GoPhase(2);
      }
      return;
    case kRoomClose:
      if (entering) {
        // A close that cannot start or fails still counts as finished; otherwise kListChosen and
        // the leaving phases would wait without end.
        if (GAME_StartCloseRoom() != 0) roomState = kRoomFinished;
      } else if (net.Status(kNetCloseDone) || net.Status(kNetCloseFailed)) {
        roomState = kRoomFinished;
      }
      return;
    default:
      return;
  }
}

int GAME_CNetworkModeStep_RankRoomSelect::Phase1(uint32_t) {
  RunList();
  RunOwnRoom();
  // Either machine may just have gone to phase 2; returning here keeps a flag from replacing that
  // with the error or leave phase.
  if (phase != 1) return 1;
  if (errorFlag) GoPhase(3);
  else if (leaveFlag) GoPhase(4);
  return 1;
}

int GAME_CNetworkModeStep_RankRoomSelect::Phase2(uint32_t) {
  ChangeStep(W::kRankRoom);
  return 1;
}

// On the way out only the own room is looked after: the list would start joins.
int GAME_CNetworkModeStep_RankRoomSelect::Phase3(uint32_t) {
  RunOwnRoom();
  if (Work()->pendingError != W::kNoError) {
    if (!Work()->IsErrorClosed()) Work()->ShowError(0);
    return 1;
  }
  DrawWaitPanel("NTTSK_Finishing");
  if (roomState == kRoomFinished) ChangeStep(W::kRankTop);
  return 1;
}

int GAME_CNetworkModeStep_RankRoomSelect::Phase4(uint32_t) {
  RunOwnRoom();
  if (roomState == kRoomFinished) ChangeStep(W::kRankTop);
  return 1;
}

// ----- RankRoom -----

int GAME_CNetworkModeStep_RankRoom::Phase0(uint32_t) {
  GAME_BackInRoom();  // the room's words back to rest, its notices on
  Work()->ClearEvents();
  UI(kRrOpenPreBattleWindow);
  confirmFlag = requestFlag = startFlag = 0;
  GAME_CNetworkSession& s = RankSession();
  const GAME_CMemberRecord* self = s.Self();
  if (!self || !self->IsFighter()) {
    SetRankError(W::kRankLostBattler);
    GAME_LeaveOrCloseRoom();
    GoPhase(3);
    return 1;
  }
  if (const GAME_CMemberRecord* opponent = s.Fighter(self->FighterSide() ? 0 : 1))
    GAME_NoteRecentOpponent(opponent->profile.name, sizeof opponent->profile.name);
  GetOnlineStorageTransfer()->GetUserStorage()->CreateTask();
  GoPhase(1);
  return 1;
}

// The timeouts are tested first because they give a more exact error than a missing room or
// member. leave is set where the room may still stand after a member is gone, since Phase3 waits
// for IsInRoom to become false.
bool GAME_CNetworkModeStep_RankRoom::RoomHolds() {
  const GAME_CNetworkSession& s = RankSession();
  uint32_t error = 0;
  bool leave = false;
  if (RankRoomNet().Status(kNetHostTimedOut)) error = W::kRankLostBattler;
  else if (RankRoomNet().Status(kNetMemberTimedOut)) error = W::kRankLostBattler, leave = true;
  else if (!s.IsInRoom()) error = W::kRankLeaveBattler;
  else if (!s.Self() || !s.OppositeFighter()) error = W::kRankLeaveBattler, leave = true;
  if (!error) return true;
  SetRankError(error);
  if (leave) GAME_LeaveOrCloseRoom();
  GoPhase(3);
  return false;
}

// Needs the own record to exist, which RoomHolds has just checked in the same pass. The flag byte
// is copied once, so two ready toggles in one pass send the same request twice, not an on and an
// off.
void GAME_CNetworkModeStep_RankRoom::TakeEvents() {
  const GAME_CNetworkSession& s = RankSession();
  const GAME_CMemberRecord& self = *s.Self();
  const uint8_t flags = s.room.flagByte;
  while (Pop(event)) {
    switch (event.code) {
      case kRrLeaveRoom:
        GAME_LeaveOrCloseRoom();
        GoPhase(2);
        return;
      case kRrOpponentInformation:  // the platform shows no player information
        break;
      case kRrToggleReady:
        GAME_SendReadyRequest(flags & OwnRankReadyBit(self) ? 1 : 0);
        break;
      case kRrToggleMark:
        GAME_SendSideOption(flags & OwnRankMarkBit(self) ? 1 : 0);
        break;
      case kRrCountdownOver:
        confirmFlag = 1;
        break;
      case kRrUploadRefused:
        requestFlag = 1;
        break;
      default:
        UI(kReleaseInput);
        break;
    }
  }
  // The request is repeated every pass until the own mark shows in the flag byte, and requestFlag
  // then clears. Phase1 does not start the match while it is set.
  if (requestFlag) {
    if (flags & OwnRankMarkBit(self)) requestFlag = 0;
    else GAME_SendSideOption(0);
  }
  // confirmFlag stays set, so a ready mark withdrawn after the countdown is requested again on the
  // next pass.
  if (confirmFlag && !(flags & OwnRankReadyBit(self))) GAME_SendReadyRequest(0);
}

int GAME_CNetworkModeStep_RankRoom::Phase1(uint32_t) {
  if (!RoomHolds()) return 1;
  if (!startFlag) {
    // Once SetOwnState succeeds, startFlag latches: events are no longer read, so the player
    // cannot back out, yet RoomHolds still runs and ends the exchange if the opponent is lost.
    if (!requestFlag && RankSession().SetOwnState(kMemberCharacterSelect)) {
      startFlag = 1;
    } else {
      TakeEvents();
      return 1;
    }
  }
  DrawWaitPanel("NTTSK_Synchronizing");
  if (GAME_GetNetSequence()->StepStorageExchange()) ChangeStep(W::kRankMatchBattle);
  return 1;
}

void GAME_CNetworkModeStep_RankRoom::Leave() {
  W* work = GAME_GetNetworkModeWork();
  if (work->lobbyBattle()) {
    work->battleFlags |= W::kGoToVersusInfo;
    work->ChangeStep(W::kRankBattleWait);
  } else {
    work->ChangeStep(W::kRankTop);
  }
}

int GAME_CNetworkModeStep_RankRoom::Phase2(uint32_t entry) {
  if (entry) StopLocalVibration();
  DrawWaitPanel("NTTSK_Finishing");
  if (!RankSession().IsInRoom()) Leave();
  return 1;
}

int GAME_CNetworkModeStep_RankRoom::Phase3(uint32_t entry) {
  if (entry) StopLocalVibration();
  // The room has to be gone first, because Leave changes step as soon as the error is answered.
  if (RankSession().IsInRoom()) return 1;
  if (ErrorAnswered()) Leave();
  return 1;
}

// ----- RankMatchBattle -----

int GAME_CNetworkModeStep_RankMatchBattle::Phase0(uint32_t entry) {
  // A stale matchDecided would make Phase1 skip its loss checks. Events are cleared before the UI
  // is told to drop its scene, so a kRrUIClosed sent in answer is kept.
  if (entry) {
    RankSession().ResetMatch();
    Work()->exitRequest = 0;
    Work()->matchDecided = 0;
    Work()->ClearEvents();
    UI(kDropUIScene);
  }
  while (Pop(event)) {
    if (event.code != kRrUIClosed) {
      UI(kReleaseInput);
      continue;
    }
    GAME_CGameWork& game = GAME_GetGameWork();
    RankSession().AssignBattlePads(game);
    game.GameMode = kModeNetwork;
    game.SetPlayerHuman(0);
    game.SetPlayerHuman(1);
    StartScene<SCENE_CCharSelectFactory>();
    GoPhase(1);
    return 1;
  }
  return 1;
}

int GAME_CNetworkModeStep_RankMatchBattle::Phase1(uint32_t) {
  const GAME_CNetworkSession& s = RankSession();
  const GAME_CMemberRecord* self = s.Self();
  // A match that is over is left as such, even when the opponent was quicker to go.
  if (self && (self->requestedState == kMemberBackInRoom || self->st.state == kMemberBackInRoom)) {
    GAME_LeaveOrCloseRoom();
    GoPhase(2);
    return 1;
  }
  // Once the battle has been fought to its end, the opponent going first is no fault: the
  // own result is seen through and the room left after it, as after any match.
  if (Work()->matchDecided) {
    // This path only waits; the leave request comes from the check above, once the own state
    // becomes kMemberBackInRoom.
    if ((!s.IsInRoom() || !self) && !AnySceneAlive()) GoPhase(2);
    return 1;
  }
  uint32_t error = 0;
  bool leave = false;
  if (RankRoomNet().Status(kNetHostTimedOut)) error = W::kRankLostBattler;
  else if (RankRoomNet().Status(kNetMemberTimedOut)) error = W::kRankLostBattler, leave = true;
  else if (!s.IsInRoom() || !self) error = W::kRankLeaveBattler;
  else if (!s.OppositeFighter()) error = W::kRankLeaveBattler, leave = true;
  if (error) {
    SetRankError(error);
    if (leave) GAME_LeaveOrCloseRoom();
    GoPhase(3);
    return 1;
  }
  while (Pop(event)) {
    if (event.code == kRrQuitMatch) {
      GAME_LeaveOrCloseRoom();
      GoPhase(4);
      return 1;
    }
    UI(kReleaseInput);
  }
  return 1;
}

void GAME_CNetworkModeStep_RankMatchBattle::AfterRoom() {
  GAME_LeaveRoomReset();
  W* work = GAME_GetNetworkModeWork();
  if (work->matchKind == W::kNoMatch) {
    work->ChangeStep(W::kReturnRankTop);
  } else {
    work->battleFlags |= W::kGoToVersusInfo;
    work->ChangeStep(W::kRankBattleWait);
  }
}

int GAME_CNetworkModeStep_RankMatchBattle::Phase2(uint32_t) {
  if (!RankSession().IsInRoom()) AfterRoom();
  return 1;
}

int GAME_CNetworkModeStep_RankMatchBattle::Phase3(uint32_t entry) {
  if (entry) Work()->exitRequest = 1;
  if (!Work()->IsErrorClosed()) {
    Work()->ShowError(1);
    return 1;
  }
  DrawWaitPanel("NTTSK_NetChecking");
  if (AnySceneAlive()) return 1;
  GAME_CNetworkSession& s = RankSession();
  if (!s.IsInRoom()) AfterRoom();
  else if (!s.IsLeaving()) GAME_LeaveOrCloseRoom();
  return 1;
}

// The player's own quit: Phase1 has already asked to leave, so this waits for scenes and room to
// go. Unlike AfterRoom it does not look at matchKind and goes to kReturnRankTop either way.
int GAME_CNetworkModeStep_RankMatchBattle::Phase4(uint32_t entry) {
  if (entry) Work()->exitRequest = 1;
  DrawWaitPanel("NTTSK_Finishing");
  if (AnySceneAlive() || RankSession().IsInRoom()) return 1;
  GAME_LeaveRoomReset();
  ChangeStep(W::kReturnRankTop);
  return 1;
}
