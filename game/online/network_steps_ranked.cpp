/*
 * Finds a ranked opponent by searching for rooms and hosting one in turn, either behind a waiting
 * screen or behind a local battle. The menu steps choose the way; RankQuick and RankBattleWait
 * then call Matchmake again and again, which advances three linked states in the search member:
 * searchState, roomState and joining. Requests are started once and polled through the net
 * sequence, so a state must be set for its outcome to be noticed. When the player leaves or an
 * error ends the search, Unwind has to be called until it returns true before the step changes, or
 * an own room could stay open.
 */
#include "game/online/network_steps_ranked.h"

#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/application.h"
#include "game/framework/scene_base.h"
#include "game/framework/shared_services.h"
#include "game/framework/system_manager.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/networker_steam.h"
#include "game/online/search_results.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/vs_info_scene.h"

namespace {

using W = GAME_CNetworkModeWork;
using S = GAME_CRankedSearch;

// Ranked menu events.
enum : uint32_t {
  // RankTop tests for 36 to 41 as a range, which keeps out 42, the cancel that Choose looks for.
  kRkFighterChosen = 34, kRkFighterBack = 35,
  kRkQuickSearch = 36, kRkQuickSearchToo = 37, kRkWaitInVersus = 38, kRkWaitInTraining = 39, kRkRoomList = 40,
  kRkChangeFighter = 41, kRkCancelSearch = 42,
  kRkQuitToNewBattle = 65, kRkQuitWaiting = 66, kRkQuitAfterResult = 67,
};
// Network UI commands of these steps.
enum : int32_t { kRkOpenQuickCharSelect = 10, kRkOpenRankedTop = 11, kRkQuickSearchWait = 15 };
// The pause choice of a quit waiting battle: 65, 66, 67 in battle-flag bits 20-23.
constexpr uint32_t kRkPauseChoiceShift = 20, kRkPauseChoiceNewBattle = 2;

const GAME_CNetSequence& RankNet() { return *GAME_GetNetSequence(); }

}  // namespace

// ----- RankCharaSelect -----

int GAME_CNetworkModeStep_RankCharaSelect::Phase0(uint32_t) {
  Work()->ClearEvents();
  Work()->matchKind = W::kNoMatch;
  UI(kRkOpenQuickCharSelect);
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_RankCharaSelect::Phase1(uint32_t) {
  while (Pop(event)) {
    if (event.code == kRkFighterChosen || event.code == kRkFighterBack) {
      GoPhase(2);
      return 1;
    }
    UI(kReleaseInput);
  }
  return 1;
}

int GAME_CNetworkModeStep_RankCharaSelect::Phase2(uint32_t) {
  ChangeStep(event.code == kRkFighterChosen ? W::kRankTop : W::kTopmenu);
  return 1;
}

// ----- RankTop -----

int GAME_CNetworkModeStep_RankTop::Phase0(uint32_t) {
  Work()->ClearEvents();
  Work()->matchKind = W::kNoMatch;
  UI(kRkOpenRankedTop);
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_RankTop::Phase1(uint32_t) {
  while (Pop(event)) {
    if (event.code >= kRkQuickSearch && event.code <= kRkChangeFighter) {
      GoPhase(2);
      return 1;
    }
    UI(kReleaseInput);
  }
  return 1;
}

int GAME_CNetworkModeStep_RankTop::Phase2(uint32_t) {
  switch (event.code) {
    case kRkQuickSearch:
    case kRkQuickSearchToo:
      ChangeStep(W::kRankQuick);
      break;
    case kRkWaitInVersus:
      // StartWaitingBattle picks the game mode and the delay from matchKind, so it is set before
      // the step changes.
      Work()->matchKind = W::kRankWaitVersus;
      ChangeStep(W::kRankBattleWait);
      break;
    case kRkWaitInTraining:
      Work()->matchKind = W::kRankWaitTraining;
      ChangeStep(W::kRankBattleWait);
      break;
    case kRkRoomList:
      ChangeStep(W::kRankRoomSelect);
      break;
    // Phase1 lets only 36 to 41 through, so this is kRkChangeFighter.
    default:
      ChangeStep(W::kRankCharaSelect);
      break;
  }
  return 1;
}

// ----- Matchmaking shared by the quick search and the waiting battle -----

GAME_CNetworkModeStep_RankSearchBase::Outcome GAME_CNetworkModeStep_RankSearchBase::Fail(bool quiet, uint32_t error) {
  // The waiting battle gets kGoingOn even for a failure, so its caller sees no error and the local
  // battle is not disturbed.
  if (quiet) {
    ResetQuietly();
    return kGoingOn;
  }
  Work()->pendingError = error;
  return kFailed;
}

GAME_CNetworkModeStep_RankSearchBase::Outcome GAME_CNetworkModeStep_RankSearchBase::CloseFailed(bool quiet) {
  if (quiet) {
    // RankBattleWait finds this flag on its next Phase1 call and stops calling Matchmake.
    Work()->battleFlags |= W::kMatchmakingStopped;
    return kGoingOn;
  }
  // The room counts as hosted again, so Unwind tries once more to close it before the step leaves.
  search.roomState = S::kHosting;
  Work()->pendingError = W::kRankDeleteError;
  return kFailed;
}

// The search starts over; a room still hosted or being closed is kept in hand, so that it
// is not left open behind the search's back.
void GAME_CNetworkModeStep_RankSearchBase::ResetQuietly() {
  GAME_GetNetworkServer()->ClearResults();
  search.candidateCount = 0;
  // The level is not set back here, so the new search goes on with the range already reached.
  search.frames = 0;
  search.searchState = S::kSearchIdle;
  search.joining = 0;
  search.chosen = -1;
  if (search.roomState == S::kCreating) search.roomState = S::kNoRoom;
  search.DrawNextEventTime();
  search.DrawPhaseUpCount();
}

// Forgets the room without closing or leaving it, because the match just found is played in it.
void GAME_CNetworkModeStep_RankSearchBase::ClearStates() {
  search.searchState = S::kSearchIdle;
  search.roomState = S::kNoRoom;
  search.joining = 0;
}

// Takes outcomes in a fixed order: join, room closing, room creation, a member joining, search. A
// later test can thus act in the same call on a state set by an earlier one; a room just created
// is checked for a joined member at once. New searches and choices come last and need active.
GAME_CNetworkModeStep_RankSearchBase::Outcome GAME_CNetworkModeStep_RankSearchBase::Matchmake(bool quiet, bool active) {
  S& s = search;
  const GAME_CNetSequence& net = RankNet();
  if (s.joining == 1) {
    if (net.Status(kNetJoinDone)) {
      if (active) {
        ClearStates();
        return kMatched;
      }
      GAME_StartLeaveRoom();  // found while no waiting battle runs: given up
      s.joining = 0;
      s.searchState = S::kResultsIn;
    } else if (net.Status(kNetJoinFailed)) {
      // The old results are dropped together with the failed join. The quick search goes back to
      // choosing, while the waiting battle falls to kSearchIdle and searches anew.
      GAME_GetNetworkServer()->ClearResults();
      s.joining = 0;
      s.searchState = S::kResultsIn;
      if (quiet) ResetQuietly();
    }
  }
  if (s.roomState == S::kClosingToWiden) {
    if (net.Status(kNetCloseDone)) s.roomState = S::kNoRoom;
    else if (net.Status(kNetCloseFailed)) return CloseFailed(quiet);
  } else if (s.roomState == S::kClosingToJoin) {
    if (net.Status(kNetCloseDone)) {
      s.roomState = S::kNoRoom;
      // The close was started by Choose for the sake of this join, so the result stored in chosen
      // is used now. The 1 and 0 ask for a player's seat, not a spectator's.
      if (GAME_PrepareJoin(s.chosen, 1, 0) != 0) return Fail(quiet, W::kRankConnectError);
      s.joining = 1;
    } else if (net.Status(kNetCloseFailed)) {
      return CloseFailed(quiet);
    }
  }
  if (s.roomState == S::kCreating) {
    if (net.Status(kNetCreateDone)) {
      s.roomState = S::kHosting;
      s.searchState = S::kResultsIn;
    } else if (net.Status(kNetCreateFailed)) {
      s.roomState = S::kNoRoom;
      return Fail(quiet, W::kRankCreateError);
    }
  }
  // Someone entering the hosted room is a match just as a successful join is.
  if (s.roomState == S::kHosting && net.Status(kNetMemberJoined)) {
    if (active) {
      ClearStates();
      return kMatched;
    }
    // Found while no waiting battle runs: closed again, and opened afresh later.
    if (GAME_StartCloseRoom() != 0) return CloseFailed(quiet);
    s.roomState = S::kClosingToWiden;
    s.searchState = S::kResultsIn;
  }
  if (s.searchState == S::kSearching) {
    if (net.Status(kNetSearchDone)) {
      s.candidateCount = 0;
      s.searchState = S::kResultsIn;
      s.DrawNextEventTime();
    } else if (net.Status(kNetSearchFailed)) {
      return Fail(quiet, W::kRankSearchError);
    }
  }
  // Outcomes have been taken by now; an inactive search goes no further, so it neither counts its
  // delay down nor chooses a room.
  if (!active) return kGoingOn;
  if (s.searchState == S::kSearchIdle && quiet) {
    // The waiting battle's first search waits for its delay.
    if (s.startDelay > 0) {
      --s.startDelay;
      return kGoingOn;
    }
    // Set before the request; if that fails, Fail puts the state back to kSearchIdle and the next
    // active call tries again.
    s.searchState = S::kSearching;
    if (GAME_StartRankedSearch(s, s.level) != 0) return Fail(quiet, W::kRankSearchError);
    return kGoingOn;
  }
  if (s.searchState != S::kResultsIn) return kGoingOn;
  return Choose(quiet);
}

// Runs while results are in and decides between joining a result, hosting and waiting, searching
// again and widening the level.
GAME_CNetworkModeStep_RankSearchBase::Outcome GAME_CNetworkModeStep_RankSearchBase::Choose(bool quiet) {
  S& s = search;
  const int chosen = GAME_ChooseRankedResult(s);
  // The waiting battle pops its own events in Phase1, so the queue is left alone when quiet.
  if (!quiet && Pop(event) && event.code == kRkCancelSearch) return kCancelled;
  if (chosen < 0) {
    ++s.frames;
    // With nextEventTime 120, calls 1 to 120 without a result only make sure that a room is
    // hosted; call 121 goes on to search again or widen.
    if (s.frames <= s.nextEventTime) {
      if (s.roomState == S::kNoRoom) {
        if (GAME_CreateRankedRoom(s) != 0) return Fail(quiet, W::kRankCreateError);
        s.searchState = S::kWaitingOnRoom;
        s.roomState = S::kCreating;
      }
      return kGoingOn;
    }
    // With phaseUpCount 2, two expiries leave 1 and 0 and search again at the same level; the
    // third gives -1 and raises the level. That path leaves frames as it is, so the next call
    // without a result comes straight back here with the newly drawn count.
    if (--s.phaseUpCount < 0) {
      if (s.level < S::kTopLevel) {
        ++s.level;
        // The hosted room belongs to the old level. Once it is closed, a later call finds kNoRoom
        // and hosts again.
        if (s.roomState == S::kHosting) {
          if (GAME_StartCloseRoom() != 0) return CloseFailed(quiet);
          s.roomState = S::kClosingToWiden;
        }
      }
      // The count is drawn anew at the top level too, where only the searching goes on.
      s.DrawPhaseUpCount();
      return kGoingOn;
    }
    s.frames = 0;
    s.searchState = S::kSearching;
    if (GAME_StartRankedSearch(s, s.level) != 0) return Fail(quiet, W::kRankSearchError);
    return kGoingOn;
  }
  // While a room is still closing neither branch below applies; searchState stays kResultsIn and
  // the choice is made again on the next call.
  s.chosen = chosen;
  if (s.roomState == S::kHosting) {
    if (GAME_StartCloseRoom() != 0) return CloseFailed(quiet);
    // The own room has to be gone first; Matchmake starts the join when the close is done.
    s.roomState = S::kClosingToJoin;
    s.searchState = S::kWaitingOnRoom;
  } else if (s.roomState == S::kNoRoom) {
    if (GAME_PrepareJoin(chosen, 1, 0) != 0) return Fail(quiet, W::kRankConnectError);
    s.searchState = S::kWaitingOnRoom;
    s.joining = 1;
  }
  return kGoingOn;
}

// Lets a running request finish before undoing it: a join that succeeds is left again, and a room
// whose creation succeeds becomes hosted and is closed on a later call. A call that does any such
// work returns false, so true comes at the earliest on the call after. A failed close also counts
// as no room, which keeps the caller from waiting forever.
bool GAME_CNetworkModeStep_RankSearchBase::Unwind() {
  S& s = search;
  const GAME_CNetSequence& net = RankNet();
  if (s.joining == 1) {
    if (net.Status(kNetJoinDone)) {
      GAME_StartLeaveRoom();
      s.joining = 0;
    } else if (net.Status(kNetJoinFailed)) {
      s.joining = 0;
    }
    return false;
  }
  switch (s.roomState) {
    case S::kCreating:
      if (net.Status(kNetCreateDone)) s.roomState = S::kHosting;
      else if (net.Status(kNetCreateFailed)) s.roomState = S::kNoRoom;
      return false;
    case S::kHosting:
      s.roomState = GAME_StartCloseRoom() == 0 ? S::kClosingToStop : S::kNoRoom;
      return false;
    case S::kClosingToJoin:
    case S::kClosingToWiden:
    case S::kClosingToStop:
      if (net.Status(kNetCloseDone) || net.Status(kNetCloseFailed)) s.roomState = S::kNoRoom;
      return false;
    default:
      // A joined room given up is gone once its leave has ended.
      return !GAME_GetNetworkSession()->IsLeaving();
  }
}

// ----- RankQuick -----

int GAME_CNetworkModeStep_RankQuick::Phase0(uint32_t) {
  search.Reset();
  search.ReadEnvironment();
  // Matchmake polls the search only in this state, so it is set along with the request.
  search.searchState = S::kSearching;
  if (GAME_StartRankedSearch(search, 0) != 0) {
    Work()->pendingError = W::kRankSearchError;
    GoPhase(3);
    return 1;
  }
  UI(kRkQuickSearchWait);
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_RankQuick::Phase1(uint32_t) {
  switch (Matchmake(false, true)) {
    case kMatched: GoPhase(2); break;
    case kFailed: GoPhase(3); break;
    case kCancelled: GoPhase(4); break;
    default: break;
  }
  return 1;
}

int GAME_CNetworkModeStep_RankQuick::Phase2(uint32_t) {
  GAME_PlayMatchFoundCue();
  ChangeStep(W::kRankRoom);
  return 1;
}

int GAME_CNetworkModeStep_RankQuick::Phase3(uint32_t) {
  // Unwinding goes on while the error message is still up; the step changes only when the error is
  // gone and no room is left.
  const bool gone = Unwind();
  if (Work()->pendingError != W::kNoError) {
    ErrorAnswered();
    return 1;
  }
  DrawWaitPanel("NTTSK_Finishing");
  if (gone) ChangeStep(W::kRankTop);
  return 1;
}

int GAME_CNetworkModeStep_RankQuick::Phase4(uint32_t) {
  DrawWaitPanel("NTTSK_Finishing");
  if (Unwind()) ChangeStep(W::kRankTop);
  return 1;
}

// ----- RankBattleWait -----

int GAME_CNetworkModeStep_RankBattleWait::Phase0(uint32_t entry) {
  W* work = Work();
  // The entry call clears the old session and UI and resets the search; the battle itself starts
  // on the following call.
  if (entry) {
    GAME_GetNetworkSession()->ResetMatch();
    work->exitRequest = 0;
    work->ClearEvents();
    UI(kDropUIScene);
    search.Reset();
    search.ReadEnvironment();
    work->battleFlags &= ~W::kPauseChoiceMask;
    return 1;
  }
  StartWaitingBattle();
  GoPhase(1);
  return 1;
}

void GAME_CNetworkModeStep_RankBattleWait::StartWaitingBattle() {
  W* work = Work();
  GAME_CGameWork& game = GAME_GetGameWork();
  game.ResetPlayers();
  if (work->matchKind == W::kRankWaitTraining) {
    search.startDelay = search.DrawRange(kTrainingDelayMin, kTrainingDelayMax);
    game.GameMode = kModeTraining;
  } else {
    search.startDelay = search.DrawRange(kVersusDelayMin, kVersusDelayMax);
    game.GameMode = kModeArcade;
  }
  // Comes after both draws, so it overrides either of them.
  if (GetGlobalParam(kNoDelayParameter) != 0) search.startDelay = 0;
  // The side the player chose for network play takes the local pad.
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  session->ReadSideOption();
  // A sideOption of 2 means side 1, anything else side 0. With option 2 and controlling pad 0,
  // side 1 gets pad 0 and side 0 gets pad 1; with controlling pad 3 the other side gets pad 0.
  const int side = session->sideOption == 2 ? 1 : 0;
  game.PadOfSide[side] = game.ControllingPad;
  game.PadOfSide[side ^ 1] = game.ControllingPad == 0 ? 1 : 0;
  game.CurrentSide = side;
  game.SetPlayerHuman(side);
  if (work->battleFlags & W::kGoToVersusInfo) {
    // Back from a ranked room or match: the same fighters again, without a character select.
    game.RestorePlayers();
    game.CommitSelection(side);
    if (work->matchKind == W::kRankWaitTraining) {
      game.CommitSelectionNoFlag(side ^ 1);
      // Training brings back both slots that Phase2 saved; the versus battle sets up its arcade
      // opponent again instead.
      game.BattleSlot[0] = savedSlots[0];
      game.BattleSlot[1] = savedSlots[1];
    } else {
      game.CopySelectionToOpponent(side);
      game.SetupArcadeOpponent(side);
    }
    StartScene<SCENE_CVSInfoFactory>();
  } else {
    StartScene<SCENE_CCharSelectFactory>();
  }
  // Cleared last, because kGoToVersusInfo is still read above.
  work->battleFlags = 0;
}

int GAME_CNetworkModeStep_RankBattleWait::Phase1(uint32_t) {
  W* work = Work();
  while (Pop(event)) {
    uint32_t choice = 0;
    if (event.code == kRkQuitToNewBattle) choice = W::kPauseChoiceMask & (kRkPauseChoiceNewBattle << kRkPauseChoiceShift);
    else if (event.code == kRkQuitWaiting) choice = 1u << kRkPauseChoiceShift;
    else if (event.code == kRkQuitAfterResult) choice = 3u << kRkPauseChoiceShift;
    if (choice) {
      // The choice is only added to the flags, which works because its bits were cleared before
      // the battle began.
      work->battleFlags |= choice;
      // Both phases unwind, but only Phase4 looks at the choice, so a new battle is not started
      // once matchmaking has stopped.
      GoPhase(work->battleFlags & W::kMatchmakingStopped ? 3 : 4);
      return 1;
    }
    UI(kReleaseInput);
  }
  if (VXSTEAM_CNetworker::Get()->SignOnTest() >= GAME_kServerFailed)
    work->battleFlags |= W::kMatchmakingStopped | W::kSignedOff;
  if (work->battleFlags & W::kMatchmakingStopped) {
    // The local battle goes on without matchmaking. With these values Unwind sends no request and
    // only waits for a leave in progress.
    search.searchState = S::kSearchStopped;
    search.roomState = S::kRoomStopped;
    search.joining = 5;
    return 1;
  }
  if (Matchmake(true, (work->battleFlags & W::kWaitBattleRuns) != 0) != kMatched) return 1;
  MsgWindow_Close(GetMessageWindow(0));
  work->battleFlags |= W::kOpponentFound;
  GoPhase(2);
  return 1;
}

int GAME_CNetworkModeStep_RankBattleWait::Phase2(uint32_t) {
  W* work = Work();
  GAME_CGameWork& game = GAME_GetGameWork();
  // exitRequest guards the block, so log, players and slots are saved once, before the scenes are
  // told to end. StartWaitingBattle uses them when it returns to the same fighters.
  if ((work->battleFlags & W::kWaitBattleLeft) && !work->exitRequest) {
    game.PlayerRecord[game.CurrentSide & 1].Score.ClearLog();
    game.SavePlayers();
    savedSlots[0] = game.BattleSlot[0];
    savedSlots[1] = game.BattleSlot[1];
    work->exitRequest = 1;
  }
  if (!AnySceneAlive()) ChangeStep(W::kReturnRankRoom);
  return 1;
}

int GAME_CNetworkModeStep_RankBattleWait::Phase3(uint32_t entry) {
  if (entry) Work()->exitRequest = 1;
  const bool gone = Unwind();
  DrawWaitPanel("NTTSK_NetChecking");
  // Room and scenes end independently, and the step waits for both.
  if (!gone || AnySceneAlive()) return 1;
  ChangeStep(Work()->battleFlags & W::kSignedOff ? W::kDisconnect : W::kReturnRankTop);
  return 1;
}

int GAME_CNetworkModeStep_RankBattleWait::Phase4(uint32_t entry) {
  W* work = Work();
  if (entry) work->exitRequest = 1;
  DrawWaitPanel("NTTSK_Finishing");
  // Unwind stands first so that it runs on each call, even while a scene is still alive.
  if (!Unwind() || AnySceneAlive()) return 1;
  if (((work->battleFlags >> kRkPauseChoiceShift) & 0xF) == kRkPauseChoiceNewBattle) {
    // Removed before Phase0 runs again, so the old choice does not carry over into the new battle.
    work->battleFlags &= ~W::kPauseChoiceMask;
    GoPhase(0);
    return 1;
  }
  ChangeStep(W::kReturnRankTop);
  return 1;
}
