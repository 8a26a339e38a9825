/*
 * Runs a player room and the fights begun in it. PlayerRoom checks the room first in each pass,
 * then starts a fight if one is due or handles menu events; team modes branch into TeamStyles,
 * which shares TakeSharedEvent. PlayerTrainingWait runs training while the room stays open, and
 * PlayerMatchBattle takes fighters through character select and watchers through the host's
 * settings. In both, the error phase sets exitRequest and lets the scenes end before it moves on.
 * PlayerRoom and PlayerMatchBattle pass losses on in pendingError, PlayerTrainingWait in
 * battleFlags.
 */
#include "game/online/network_steps_room.h"

#include "engine/core/application.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_base.h"
#include "game/framework/system_manager.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/network_steps_entry.h"
#include "game/online/networker_steam.h"
#include "game/online/replay_data.h"
#include "game/online/room_membership.h"
#include "game/online/team_battle.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/vs_info_scene.h"

namespace {

using W = GAME_CNetworkModeWork;

// Room menu events.
enum : uint32_t {
  kReady = 21, kWithdraw = 22, kLeave = 23, kMemberInformation = 24, kGiveSeat = 26, kKick = 27, kInvite = 28,
  kSlot42 = 29, kTrainingWait = 30, kMatchStyle = 31, kTeamRule = 32, kTeamStart = 33, kMessage = 70,
};
// The room's fight mark: the host fixed the fighters and the match begins.
constexpr uint8_t kFightMark = GAME_CRoomBlock::kLocked;
constexpr uint8_t kBothReady = GAME_CRoomBlock::kSide0Ready | GAME_CRoomBlock::kSide1Ready;
// Two fighters and at least one more member taking part, so that someone can fill the seat given
// up.
constexpr int kGiveSeatMembers = 3;

GAME_CNetworkSession& Session() { return *GAME_GetNetworkSession(); }
const GAME_CNetSequence& RoomNet() { return *GAME_GetNetSequence(); }

// Either the fight mark alone or both ready bits together will do; comparing with the whole mask
// keeps a single ready side from counting.
bool FightShown() {
  const uint8_t flags = Session().room.flagByte;
  return (flags & kFightMark) || (flags & kBothReady) == kBothReady;
}

// Watchers do not count: with three members present, one of them a watcher, the result is 2 and
// kGiveSeat is refused.
int MembersTakingPart() {
  int n = 0;
  for (const GAME_CMemberRecord& m : Session().room.members)
    n += m.IsPresent() && !m.Has(GAME_CMemberState::kWatcher);
  return n;
}

}  // namespace

// ----- PlayerRoom -----

int GAME_CNetworkModeStep_PlayerRoom::Phase0(uint32_t) {
  // Back in the room after a match or a wait: the host idle again, the leave and round words
  // cleared. The room's notices stay on: without them a member would take no room snapshot,
  // and neither a kick nor a silent host would ever be noticed here.
  GAME_BackInRoom();
  Work()->ClearEvents();
  Work()->matchKind = W::kNoMatch;
  UI(kOpenRoomInnerMenu);
  GoPhase(1);
  return 1;
}

// The most exact cause is tested first: a kicked player may also be out of the room, and the last
// test would then report it as broken up. Returns 1 and leaves pendingError untouched when all is
// well.
int GAME_CheckPlayerRoom() {
  const GAME_CNetSequence& net = RoomNet();
  uint32_t error = 0;
  if (net.Status(kNetRemovedByHost)) error = W::kRoomKicked;
  else if (net.Status(kNetHostTimedOut)) error = W::kRoomHostLost;
  else if (!Session().IsInRoom()) error = W::kRoomBrokenUp;
  if (error) GAME_GetNetworkModeWork()->pendingError = error;
  return error ? 0 : 1;
}

// Works on the event just popped and returns true when it is dealt with. kLeave also changes the
// phase, so callers must check phase before popping more.
bool GAME_CNetworkModeStep_PlayerRoom::TakeSharedEvent() {
  GAME_CNetworkSession& session = Session();
  switch (event.code) {
    case kLeave:
      GAME_LeaveOrCloseRoom();
      GoPhase(2);
      return true;
    case kMemberInformation:  // the platform shows no player information
    case kSlot42:
      return true;
    case kKick:
      if (session.IsInRoom() && GAME_IsNetBattleActive()) GAME_KickMember(event.arg1);
      return true;
    case kInvite:
      GAME_GetNetworkServer()->OpenInvitationOverlay();
      return true;
    case kMatchStyle:
      GAME_CycleTeamMode(event.arg1 == 1 ? 0 : 1);
      return true;
    case kMessage:
      // The signal goes out as one byte, so arg1 has to stay within 0 to 255; 256 would be sent as
      // 0.
      GAME_SendSignal(uint8_t(event.arg1));
      return true;
    default:
      return false;
  }
}

int GAME_CNetworkModeStep_PlayerRoom::Phase1(uint32_t) {
  if (!GAME_CheckPlayerRoom()) {
    GoPhase(3);
    return 1;
  }
  GAME_CNetworkSession& session = Session();
  if (GAME_IsNetBattleActive()) GAME_RefillFighterSeats();
  if (session.room.teamMode != 0) return TeamStyles();
  // The own state is set only once a fight is shown. If SetOwnState refuses, the menu goes on
  // being served and the next pass tries again.
  if (FightShown() && session.SetOwnState(kMemberCharacterSelect)) {
    ChangeStep(W::kPlayerMatchBattle);
    return 1;
  }
  while (Pop(event)) {
    if (TakeSharedEvent()) {
      if (phase != 1) return 1;
      continue;
    }
    const GAME_CMemberRecord* self = session.Self();
    switch (event.code) {
      case kReady:
      case kWithdraw:
        if (self && self->IsFighter()) {
          // kReady and kWithdraw share this toggle: the own bit in the flag byte, not the event
          // code, decides. A set bit sends 1 to take the mark back, a clear one sends 0.
          const uint8_t own = self->FighterSide() ? GAME_CRoomBlock::kSide1Ready : GAME_CRoomBlock::kSide0Ready;
          GAME_SendReadyRequest(session.room.flagByte & own ? 1 : 0);
        }
        break;
      case kGiveSeat:
        if (MembersTakingPart() >= kGiveSeatMembers && self && self->IsFighter()) GAME_SendStepDown();
        break;
      case kTrainingWait:
        Work()->matchKind = W::kPlayerRoomMatch;
        ChangeStep(W::kPlayerTrainingWait);
        return 1;
      default:
        UI(kReleaseInput);
        break;
    }
  }
  return 1;
}

// Team battles: the members choose their teams (or withdraw), the host starts the
// series, and the team steps take over once the host's order to select came.
int GAME_CNetworkModeStep_PlayerRoom::TeamStyles() {
  GAME_CNetworkSession& session = Session();
  // Team mode two begins when the team choice is complete; the other team mode goes by the same
  // flags as a single fight.
  const bool fight = session.IsTeamModeTwo() ? GAME_TeamBattle_TeamChoiceComplete() != 0 : FightShown();
  if (fight && session.SetOwnState(kMemberCharacterSelect)) {
    ChangeStep(W::kTeamBtlChrSel);
    return 1;
  }
  while (Pop(event)) {
    if (TakeSharedEvent()) {
      if (phase != 1) return 1;
      continue;
    }
    const GAME_CMemberRecord* self = session.Self();
    // Without an own record these two codes fall through to the last branch, which just releases
    // the input.
    if ((event.code == kReady || event.code == kWithdraw) && self)
      GAME_SendTeamChoice(uint8_t(event.arg1), self->st.teamFlags != 0);
    else if (event.code == kTeamStart)
      GAME_TeamBattle_Start();
    else if (event.code == kTeamRule && session.IsTeamModeTwo())
      GAME_CycleRoomCounter();
    else
      UI(kReleaseInput);
  }
  return 1;
}

int GAME_CNetworkModeStep_PlayerRoom::Phase2(uint32_t entry) {
  if (entry) StopLocalVibration();
  DrawWaitPanel("NTTSK_Finishing");
  if (Session().IsInRoom()) return 1;
  // event still holds the kLeave popped in Phase1, so nothing may pop into it or clear it before
  // this test.
  if (event.code == kLeave) GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop();
  else ChangeStep(W::kPlayerTop);
  return 1;
}

int GAME_CNetworkModeStep_PlayerRoom::Phase3(uint32_t entry) {
  if (entry) StopLocalVibration();
  if (Session().IsInRoom()) return 1;
  if (ErrorAnswered()) GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop();
  return 1;
}

// ----- Scenes the room's fights run in -----

namespace {

// An error value for pendingError, not a UI event; kGiveSeat having the same number means nothing.
enum : uint32_t { kWatchedMatchFinished = 26 };
enum : uint32_t { kAnotherRound = 68, kBackToRoom = 69, kMatchUIClosed = 63, kQuitMatch = 64 };

// Relies on the order of the result codes: kServerFailed and everything above it count as signed
// off.
bool SignedOff() { return VXSTEAM_CNetworker::Get()->SignOnTest() >= GAME_kServerFailed; }

}  // namespace

// ----- PlayerTrainingWait -----

int GAME_CNetworkModeStep_PlayerTrainingWait::Phase0(uint32_t entry) {
  // Takes two passes: the entry pass clears the old state and drops the UI scene, the next one
  // sets up the players and starts character select.
  GAME_CNetworkSession& session = Session();
  if (entry) {
    Work()->exitRequest = 0;
    Work()->ClearEvents();
    UI(kDropUIScene);
    if (GAME_IsNetBattleActive()) GAME_SetTrainingWaitMark(1);
    Work()->SnapshotRoomMembers();
    anotherRound = 0;
    return 1;
  }
  GAME_CGameWork& game = GAME_GetGameWork();
  game.ResetPlayers();
  game.GameMode = kModeTraining;
  // The side the player chose for network play takes the local pad.
  session.ReadSideOption();
  // Option 2 means side 1, anything else side 0. With option 2 and ControllingPad 0, side 1 gets
  // pad 0 and side 0 gets pad 1, so the two sides do not share a pad.
  const int side = session.sideOption == 2 ? 1 : 0;
  game.PadOfSide[side] = game.ControllingPad;
  game.PadOfSide[side ^ 1] = game.ControllingPad == 0 ? 1 : 0;
  game.CurrentSide = side;
  game.SetPlayerHuman(side);
  StartScene<SCENE_CCharSelectFactory>();
  // Must be cleared before Phase1, where a left-over kMatchmakingStopped would end the training at
  // once.
  Work()->battleFlags = 0;
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_PlayerTrainingWait::Phase1(uint32_t) {
  W* work = Work();
  if (GAME_IsNetBattleActive()) GAME_RefillFighterSeats();
  if (SignedOff()) work->battleFlags |= W::kMatchmakingStopped | W::kSignedOff;
  else if (!Session().IsInRoom()) work->battleFlags |= W::kMatchmakingStopped;
  // A lost connection skips the event loop and wins over the player's choice: even with
  // anotherRound set by an earlier pass, phase 3 follows instead of phase 2.
  bool leave = (work->battleFlags & W::kMatchmakingStopped) != 0;
  while (!leave && Pop(event)) {
    if (event.code == kAnotherRound) anotherRound = 1;
    if (event.code == kAnotherRound || event.code == kBackToRoom) leave = true;
    else UI(kReleaseInput);
  }
  work->AnnounceRoomMembers();
  if (leave) GoPhase(work->battleFlags & W::kMatchmakingStopped ? 3 : 2);
  return 1;
}

int GAME_CNetworkModeStep_PlayerTrainingWait::Phase2(uint32_t entry) {
  if (entry) {
    StopLocalVibration();
    Work()->exitRequest = 1;
  }
  if (AnySceneAlive()) return 1;
  // Another round goes back to phase 0 with the training wait mark still on; it is taken off only
  // when returning to the room.
  if (anotherRound) {
    anotherRound = 0;
    GoPhase(0);
    return 1;
  }
  if (GAME_IsNetBattleActive()) GAME_SetTrainingWaitMark(0);
  ChangeStep(W::kReturnRoom);
  return 1;
}

int GAME_CNetworkModeStep_PlayerTrainingWait::Phase3(uint32_t entry) {
  if (entry) {
    StopLocalVibration();
    Work()->exitRequest = 1;
  }
  DrawWaitPanel("NTTSK_NetChecking");
  if (AnySceneAlive()) return 1;
  if ((Work()->battleFlags & W::kSignedOff) || !Session().IsInRoom()) ChangeStep(W::kDisconnect);
  return 1;
}

// ----- PlayerMatchBattle -----

int GAME_CNetworkModeStep_PlayerMatchBattle::Phase0(uint32_t entry) {
  GAME_CNetworkSession& session = Session();
  // Tested on every pass, not just on entry, because the wait for kMatchUIClosed can last several
  // passes and the room may go meanwhile.
  if (!session.IsInRoom()) {
    Work()->pendingError = W::kRoomBrokenUp;
    GoPhase(3);
    return 1;
  }
  GAME_CGameWork& game = GAME_GetGameWork();
  if (entry) {
    if (session.IsWatcher()) GAME_GetNetSequence()->ResetExchange();
    else session.ResetMatch();
    Work()->exitRequest = 0;
    Work()->ClearEvents();
    UI(kDropUIScene);
    game.GameMode = kModeNetwork;
    Work()->SnapshotRoomMembers();
    game.SetPlayerHuman(0);
    game.SetPlayerHuman(1);
  }
  while (Pop(event)) {
    if (event.code != kMatchUIClosed) continue;
    session.AssignBattlePads(game);
    if (session.IsWatcher()) {
      GoPhase(5);
    } else {
      StartScene<SCENE_CCharSelectFactory>();
      GoPhase(1);
    }
    return 1;
  }
  return 1;
}

// A watcher who joined a running match waits for the host's battle settings.
int GAME_CNetworkModeStep_PlayerMatchBattle::Phase5(uint32_t) {
  // The host's state decides: kMemberInBattle lets the settings be captured and applied, and the
  // watcher comes in at the versus scene without character select. The leaving, back-in-room and
  // idle states mean the match is over; any other state keeps waiting.
  DrawWaitPanel("NTTSK_BattleSettingWait");
  GAME_CNetworkSession& session = Session();
  const GAME_CMemberRecord* host = session.Host();
  uint32_t error = 0;
  if (RoomNet().Status(kNetHostTimedOut)) {
    error = W::kRoomHostLost;
  } else if (!session.IsInRoom() || !host) {
    error = GAME_RoomGoneError();
  } else if (host->st.state == kMemberInBattle) {
    GetReplayData()->CaptureSettings();
    GetReplayData()->ApplySettings();
    StartScene<SCENE_CVSInfoFactory>();
    GoPhase(1);
  } else if (host->st.state == kMemberLeavingBattle || host->st.state == kMemberBackInRoom ||
             host->st.state == kMemberIdle) {
    error = kWatchedMatchFinished;
  }
  if (error) {
    Work()->pendingError = error;
    GoPhase(3);
  }
  return 1;
}

int GAME_CNetworkModeStep_PlayerMatchBattle::Phase1(uint32_t) {
  GAME_CNetworkSession& session = Session();
  W* work = Work();
  if (RoomNet().Status(kNetHostTimedOut)) {
    work->pendingError = W::kRoomHostLost;
    GoPhase(3);
    return 1;
  }
  const GAME_CMemberRecord* self = session.Self();
  if (!session.IsInRoom() || !self) {
    work->pendingError = GAME_RoomGoneError();
    GoPhase(3);
    return 1;
  }
  if (!session.FightersPresent()) {
    // With a fighter gone the room may still go on. If the mark is started, Phase3 polls it and
    // then returns through phase 2 to the room; if it cannot be, the room is left and reported as
    // broken up.
    if (GAME_StartNoOpMark() != 0) {
      GAME_LeaveOrCloseRoom();
      work->pendingError = W::kRoomBrokenUp;
    } else {
      waitingForDroppedMember = 1;
      work->pendingError = W::kFighterLeft;
    }
    GoPhase(3);
    return 1;
  }
  if (RoomNet().IsInputStarved()) {
    work->pendingError = W::kWatchingEnded;
    GoPhase(3);
    return 1;
  }
  // Read after the own record has been checked for null, and before events, so a quit popped late
  // cannot replace a finished match.
  if (self->requestedState == kMemberBackInRoom) {
    GAME_RotateSeats(work->LastWinner());  // books the result and turns the seats on the host
    GoPhase(2);
    return 1;
  }
  work->AnnounceRoomMembers();
  while (Pop(event)) {
    if (event.code == kQuitMatch) {
      GAME_LeaveOrCloseRoom();
      GoPhase(4);
      return 1;
    }
    UI(kReleaseInput);
  }
  return 1;
}

// Sends the notice once, then waits until st.state in the own record says kMemberBackInRoom; the
// requestedState that brought Phase1 here is not enough. If the room goes meanwhile, phase 3
// reports it.
int GAME_CNetworkModeStep_PlayerMatchBattle::Phase2(uint32_t entry) {
  if (entry) GAME_SendBackToRoom();
  GAME_CNetworkSession& session = Session();
  const GAME_CMemberRecord* self = session.Self();
  if (session.IsInRoom() && self) {
    if (self->st.state == kMemberBackInRoom) ChangeStep(W::kReturnRoom);
    return 1;
  }
  GAME_LeaveOrCloseRoom();
  Work()->pendingError = GAME_RoomGoneError();
  GoPhase(3);
  return 1;
}

int GAME_CNetworkModeStep_PlayerMatchBattle::Phase3(uint32_t entry) {
  GAME_CNetworkSession& session = Session();
  if (entry) {
    if (GAME_IsNetBattleActive() && session.Self()) session.Self()->st.state = kMemberLeavingBattle;
    Work()->exitRequest = 1;
  }
  if (Work()->pendingError != W::kNoError) {
    if (!Work()->IsErrorClosed()) {
      Work()->ShowError(1);
      return 1;
    }
  }
  DrawWaitPanel("NTTSK_NetChecking");
  if (AnySceneAlive()) return 1;
  if (!session.IsInRoom()) {
    GAME_LeaveRoomReset();
    ChangeStep(W::kReturnPlayerTop);
    return 1;
  }
  // Only a pending mark holds the player here; any other result, a failure included, ends the
  // wait. The room still stands, so phase 2 leads back into it.
  if (waitingForDroppedMember) {
    if (GAME_PollNoOpMark() == GAME_kServerPending) return 1;
    waitingForDroppedMember = 0;
  }
  GoPhase(2);
  return 1;
}

// Reached by the player's own quit, with the leave already requested in Phase1, so no error is
// shown. The reset waits until both the scenes and the room are gone.
int GAME_CNetworkModeStep_PlayerMatchBattle::Phase4(uint32_t entry) {
  if (entry) Work()->exitRequest = 1;
  DrawWaitPanel("NTTSK_Finishing");
  if (AnySceneAlive() || Session().IsInRoom()) return 1;
  GAME_LeaveRoomReset();
  ChangeStep(W::kReturnPlayerTop);
  return 1;
}
