/*
 * Runs a room's team series as three steps: fighter and order selection, then the information
 * screen and the fight in turn until the own member record goes back to the room. Phase 0 of a
 * step checks the room and resets what the last step left, phase 1 reads the shared session again
 * each frame and lets the own state choose the next step. Phase 2 waits for the server to confirm
 * the way back, and phase 3 winds down after an error. An error travels in the work's
 * pendingError, which has to be set before phase 3 is entered.
 */
#include "game/online/network_steps_team.h"

#include "engine/core/application.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_base.h"
#include "game/framework/system_manager.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/room_membership.h"
#include "game/online/team_battle.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/team_btl_info_scene.h"

namespace {

using W = GAME_CNetworkModeWork;

// Pending errors and UI events of the team steps.
enum : uint32_t {
  kTeamErrCannotGoOn = 29,
};
enum : uint32_t { kTeamUIClosed = 63, kTeamQuitMatch = 64, kTeamMessage = 70 };

GAME_CNetworkSession& TeamSession() { return *GAME_GetNetworkSession(); }
GAME_CNetSequence& TeamNet() { return *GAME_GetNetSequence(); }


bool OwnStateIs(const GAME_CMemberRecord& self, uint16_t a, uint16_t b) { return self.st.state == a || self.st.state == b; }
// Counts a state that is only requested as well, so a change on its way is acted on before the
// record's state shows it.
bool EitherStateIs(const GAME_CMemberRecord& self, uint16_t a, uint16_t b) {
  return OwnStateIs(self, a, b) || self.requestedState == a || self.requestedState == b;
}

// In stage select the stage chooser's mark must still be held by a present team member.
bool StageChooserGone(const GAME_CNetworkSession& s) {
  // Outside stage select a missing mark means nothing, so the series goes on.
  if (s.Self()->st.state != kMemberStageSelect) return false;
  // The match entries are looked up by the member's own index, not by the position in this loop. A
  // present member on neither team does not count, even with a mark.
  for (const GAME_CMemberRecord& m : s.room.members)
    if (m.IsPresent() && (m.st.teamChoice == kTeam1 || m.st.teamChoice == kTeam2) && s.match.entries[m.index].stageChooser)
      return false;
  return true;
}

// Every new step of the series starts this way.
void EnterTeamStep() {
  W* work = GAME_GetNetworkModeWork();
  // Phase 3, and phase 4 of the fight, leave this at 1, so a new step has to start from 0.
  work->exitRequest = 0;
  work->ClearEvents();
  // Has to come after ClearEvents: character select's phase 0 waits for the closed event that
  // follows this command, and clearing later could throw it away.
  GAME_SendNetworkUICommand(GAME_CNetworkModeStep::kDropUIScene);
  GAME_GetGameWork().GameMode = kModeNetwork;
}

void CarryNoHealth() {
  W* work = GAME_GetNetworkModeWork();
  work->carriedHealth[0] = work->carriedHealth[1] = W::kHealthFull;
}

}  // namespace

// ----- What the three steps share -----

bool GAME_CNetworkModeStep_TeamBase::RoomHolds() {
  const GAME_CNetworkSession& s = TeamSession();
  uint32_t error = 0;
  // Tested first, so a lost host is reported as that even when the room has gone with it.
  if (TeamNet().Status(kNetHostTimedOut)) error = W::kRoomHostLost;
  else if (!s.IsInRoom() || !s.Self()) error = GAME_RoomGoneError();
  if (!error) return true;
  Work()->pendingError = error;
  GoPhase(3);
  return false;
}

bool GAME_CNetworkModeStep_TeamBase::EnterInRoom() {
  // Callers dereference Self() right after this check, so they must return as soon as it fails.
  if (TeamSession().IsInRoom() && TeamSession().Self()) return true;
  Work()->pendingError = W::kRoomBrokenUp;
  GoPhase(3);
  return false;
}

void GAME_CNetworkModeStep_TeamBase::GiveUpSeries(uint32_t error) {
  // Non-zero means no mark was started and there is nothing to wait for: the room is left at once
  // and the caller's error gives way to kRoomBrokenUp.
  if (GAME_StartNoOpMark() != 0) {
    GAME_LeaveOrCloseRoom();
    Work()->pendingError = W::kRoomBrokenUp;
  } else {
    // Holds phase 3 until the mark is answered; without it the step would ask to go back to the
    // room too early.
    leavePending = 1;
    Work()->pendingError = error;
  }
  GoPhase(3);
}

void GAME_CNetworkModeStep_TeamBase::EndSeries() {
  GAME_TeamBattle_ResetTeams();  // the host's alone; members take the reset from its snapshot
  ChangeStep(W::kReturnRoom);
}

int GAME_CNetworkModeStep_TeamBase::Phase2(uint32_t entry) {
  // Sent on entry alone; the later frames just poll the own state.
  if (entry) GAME_SendBackToRoom();
  return WaitBackInRoom();
}

int GAME_CNetworkModeStep_TeamBase::WaitBackInRoom() {
  GAME_CNetworkSession& s = TeamSession();
  if (s.IsInRoom() && s.Self()) {
    if (s.Self()->st.state == kMemberBackInRoom) EndSeries();
    return 1;
  }
  // Also reached when the room still stands but the own record is gone, so the room is left
  // explicitly.
  GAME_LeaveOrCloseRoom();
  Work()->pendingError = GAME_RoomGoneError();
  GoPhase(3);
  return 1;
}

int GAME_CNetworkModeStep_TeamBase::Phase3(uint32_t entry) {
  if (entry) Work()->exitRequest = 1;
  // The gates below run in a fixed order: the error answered, the scenes gone, the room checked,
  // the mark answered. Each early return repeats the phase on the next frame.
  if (!ErrorAnswered()) return 1;
  DrawWaitPanel("NTTSK_NetChecking");
  if (AnySceneAlive()) return 1;
  // Checked before leavePending, so losing the room also ends the wait for the mark.
  if (!TeamSession().IsInRoom()) {
    GAME_LeaveRoomReset();
    ChangeStep(W::kReturnPlayerTop);
    return 1;
  }
  if (leavePending) {
    // Any answer but pending ends the wait, whether or not the mark succeeded.
    if (GAME_PollNoOpMark() == GAME_kServerPending) return 1;
    leavePending = 0;
  }
  GoPhase(2);
  return 1;
}

// ----- TeamBtlChrSel -----

int GAME_CNetworkModeStep_TeamBtlChrSel::Phase0(uint32_t entry) {
  if (!EnterInRoom()) return 1;
  GAME_CNetworkSession& s = TeamSession();
  GAME_CGameWork& game = GAME_GetGameWork();
  if (entry) {
    s.ResetMatch();
    EnterTeamStep();
    game.SetPlayerHuman(0);
    game.SetPlayerHuman(1);
    leavePending = 0;
    for (GAME_CMemberRecord& m : s.room.members) m.st.battleWord = 0;
    // The first fight of a series starts without a handicap, whatever the last series left.
    CarryNoHealth();
    s.Self()->matchCount = 0;
  }
  while (Pop(event)) {
    // The scene may start only once the network UI has reported itself closed; until then other
    // events just give the menu input back.
    if (event.code != kTeamUIClosed) {
      UI(kReleaseInput);
      continue;
    }
    GAME_TeamBattle_AssignPads(game);
    StartScene<SCENE_CCharSelectFactory>();
    GoPhase(1);
    return 1;
  }
  return 1;
}

int GAME_CNetworkModeStep_TeamBtlChrSel::Phase1(uint32_t) {
  if (!RoomHolds()) return 1;
  GAME_CNetworkSession& s = TeamSession();
  GAME_CMemberRecord& self = *s.Self();
  if (!StageChooserGone(s)) {
    const bool host = GAME_IsNetBattleActive() != 0;
    // The host moves the room on one order at a time and returns after each, so the new state is
    // read on a later frame. Other members skip both branches and follow their state.
    if (host && self.st.state == kMemberCharacterSelect && GAME_TeamBattle_CharacterSelectComplete()) {
      GAME_TeamBattle_OrderStage();
      return 1;
    }
    if (host && self.st.state == kMemberTeamOrder && GAME_TeamBattle_OrderComplete()) {
      GAME_TeamBattle_OrderTeams();
      GAME_SendPhaseOrder(kNetOrderTeamSet);
      return 1;
    }
    if (GAME_TeamBattle_TeamsPopulated()) {
      if (EitherStateIs(self, kMemberTeamSet, kMemberTeamNext)) {
        ChangeStep(W::kTeamBtlInfo);
        return 1;
      }
      Work()->AnnounceRoomMembers();
      while (Pop(event)) {
        // The signal number is cut to 8 bits: 0x105 would be sent as 5.
        if (event.code == kTeamMessage) GAME_SendSignal(uint8_t(event.arg1));
        else UI(kReleaseInput);
      }
      return 1;
    }
  }
  // Reached when the stage chooser has gone or the teams are no longer populated.
  GiveUpSeries(kTeamErrCannotGoOn);
  return 1;
}

// ----- TeamBtlInfo -----

int GAME_CNetworkModeStep_TeamBtlInfo::Phase0(uint32_t entry) {
  if (!EnterInRoom()) return 1;
  if (entry) {
    EnterTeamStep();
    leavePending = 0;
  }
  GAME_CMemberRecord& self = *TeamSession().Self();
  // A request left from the last fight must be met and cleared here. TeamBtl's phase 1 leaves on
  // that same request, so a stale one would end the next fight at once.
  if (self.requestedState == kMemberTeamMatchDone) {
    if (self.st.state != kMemberTeamMatchDone) return 1;
    self.requestedState = 0;
  }
  GAME_SendTeamNextReady();
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_TeamBtlInfo::Phase1(uint32_t) {
  if (!RoomHolds()) return 1;
  const GAME_CMemberRecord& self = *TeamSession().Self();
  if (!GAME_TeamBattle_TeamsPopulated()) {
    GiveUpSeries(kTeamErrCannotGoOn);
    return 1;
  }
  if (self.requestedState == kMemberBackInRoom || OwnStateIs(self, kMemberBackInRoom, kMemberIdle)) {
    GoPhase(2);
    return 1;
  }
  // Either state starts the fight step, so a machine that never saw the wait state still follows.
  if (OwnStateIs(self, kMemberBattleWait, kMemberInBattle)) {
    ChangeStep(W::kTeamBtl);
    return 1;
  }
  Work()->AnnounceRoomMembers();
  while (Pop(event)) UI(kReleaseInput);
  return 1;
}

// ----- TeamBtl -----

void GAME_CNetworkModeStep_TeamBtl::SetHandicap(bool on) {
  GAME_CMatchBlock& match = TeamSession().match;
  const W* work = Work();
  // The rule needs both the switch and the carry-over setting, but the rates below are written
  // either way. Turning it off gives rule 0 and full health for both sides.
  match.ruleWord = on && GAME_CNetSequence::IsHealthCarriedOver() ? GAME_CMatchBlock::kHealthRateRule : 0;
  for (int side = 0; side < 2; ++side) match.healthRate[side] = on ? work->carriedHealth[side] : W::kHealthFull;
}

int GAME_CNetworkModeStep_TeamBtl::Phase0(uint32_t entry) {
  if (!EnterInRoom()) return 1;
  if (entry) {
    EnterTeamStep();
    Work()->SnapshotRoomMembers();
    GAME_GetGameWork().SetPlayerHuman(0);
    GAME_GetGameWork().SetPlayerHuman(1);
    leavePending = 0;
    SetHandicap(true);
  }
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_TeamBtl::Phase1(uint32_t) {
  if (!RoomHolds()) return 1;
  GAME_CNetworkSession& s = TeamSession();
  const GAME_CMemberRecord& self = *s.Self();
  if (!s.FightersPresent()) {
    GiveUpSeries(W::kFighterLeft);
    return 1;
  }
  if (TeamNet().IsInputStarved()) {
    // No leavePending here: once the message is answered and the scenes are gone, phase 3 goes
    // straight on to phase 2.
    Work()->pendingError = W::kWatchingEnded;
    GoPhase(3);
    return 1;
  }
  if (self.requestedState == kMemberBackInRoom || self.requestedState == kMemberTeamMatchDone ||
      OwnStateIs(self, kMemberBackInRoom, kMemberIdle)) {
    GoPhase(2);
    return 1;
  }
  Work()->AnnounceRoomMembers();
  while (Pop(event)) {
    if (event.code == kTeamQuitMatch) {
      GAME_LeaveOrCloseRoom();
      GoPhase(4);
      return 1;
    }
    UI(kReleaseInput);
  }
  return 1;
}

int GAME_CNetworkModeStep_TeamBtl::Phase2(uint32_t entry) {
  if (entry) {
    SetHandicap(false);
    GAME_SendTeamMatchDone();
  }
  const GAME_CNetworkSession& s = TeamSession();
  // The series goes on when the own state reaches match done; if it reaches back in room instead,
  // WaitBackInRoom ends the series.
  if (s.IsInRoom() && s.Self() && s.Self()->st.state == kMemberTeamMatchDone) {
    ChangeStep(W::kTeamBtlInfo);
    StartScene<SCENE_CTeamBtlInfoFactory>();
    return 1;
  }
  return WaitBackInRoom();
}

int GAME_CNetworkModeStep_TeamBtl::Phase3(uint32_t entry) {
  if (entry) {
    SetHandicap(false);
    GAME_CMemberRecord* self = TeamSession().Self();
    if (self && GAME_IsNetBattleActive()) self->st.state = kMemberLeavingBattle;
  }
  // Remembers the word from before the base call to catch the frame it drops: 1 before and 0 after
  // means the mark was answered, and the carried health is reset once.
  const uint32_t waited = leavePending;
  GAME_CNetworkModeStep_TeamBase::Phase3(entry);
  if (waited && !leavePending) CarryNoHealth();
  return 1;
}

int GAME_CNetworkModeStep_TeamBtl::Phase4(uint32_t entry) {
  if (entry) {
    SetHandicap(false);
    Work()->exitRequest = 1;
  }
  DrawWaitPanel("NTTSK_Finishing");
  // The quit path shows no error, but both the scenes and the room must be gone before the reset.
  if (AnySceneAlive() || TeamSession().IsInRoom()) return 1;
  GAME_LeaveRoomReset();
  ChangeStep(W::kReturnPlayerTop);
  return 1;
}
