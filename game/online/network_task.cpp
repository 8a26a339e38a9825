/*
 * Drives network mode from one frame update. The global mode work holds the current step id and a
 * changed flag, and a pointer table filled in the constructor turns the id into a step object.
 * Invitations and sign-off are looked at before the step runs, so they can redirect the same
 * frame, while a change made by the step itself waits for the next one. Ids without an object run
 * nothing, and two of them end the task.
 */
#include "game/online/network_task.h"

#include "Scene/Consumer/cons_MainMenu.h"
#include "game/framework/scene_base.h"
#include "engine/core/application.h"
#include "game/framework/system_manager.h"
#include "game/online/net_sequence.h"
#include "game/online/networker_steam.h"

GAME_CNetworkTask::GAME_CNetworkTask() {
  using W = GAME_CNetworkModeWork;
  steps_[W::kStart] = &start;
  steps_[W::kUpdateInfo] = &updateInfo;
  steps_[W::kCreateUI] = &createUI;
  steps_[W::kReturnRankTop] = &returnRankTop;
  steps_[W::kReturnPlayerTop] = &returnPlayerTop;
  steps_[W::kReturnRoom] = &returnRoom;
  steps_[W::kReturnRankRoom] = &returnRankRoom;
  steps_[W::kTopmenu] = &topmenu;
  steps_[W::kRankTop] = &rankTop;
  steps_[W::kRankCharaSelect] = &rankCharaSelect;
  steps_[W::kRankQuick] = &rankQuick;
  steps_[W::kRankBattleWait] = &rankBattleWait;
  steps_[W::kRankRoomSelect] = &rankRoomSelect;
  steps_[W::kRankRoom] = &rankRoom;
  steps_[W::kPlayerTop] = &playerTop;
  steps_[W::kPlayerQuick] = &playerQuick;
  steps_[W::kPlayerCustom] = &playerCustom;
  steps_[W::kPlayerCreate] = &playerCreate;
  steps_[W::kPlayerRoomSelect] = &playerRoomSelect;
  steps_[W::kPlayerRoom] = &playerRoom;
  steps_[W::kPlayerTrainingWait] = &playerTrainingWait;
  steps_[W::kRankMatchBattle] = &rankMatchBattle;
  steps_[W::kPlayerMatchBattle] = &playerMatchBattle;
  steps_[W::kFriendMatch] = &friendMatch;
  steps_[W::kInviteStart] = &inviteStart;
  steps_[W::kInviteUpdateInfo] = &inviteUpdateInfo;
  steps_[W::kInviteCreateUI] = &inviteCreateUI;
  steps_[W::kInviteConnect] = &inviteConnect;
  steps_[W::kRankingBoard] = &rankingBoard;
  steps_[W::kEnd] = &end;
  // One object serves all three ids, so StepOf gives the same pointer for each.
  steps_[W::kDisconnect] = steps_[W::kDisconnectQuiet] = steps_[W::kDisconnectToMenu] = &disconnect;
  steps_[W::kInviteBreak] = &inviteBreak;
  steps_[W::kInviteSignChange] = &inviteSignChange;
  steps_[W::kAdhocTopMenu] = &adhocTopMenu;
  steps_[W::kTeamBtlChrSel] = &teamBtlChrSel;
  steps_[W::kTeamBtlInfo] = &teamBtlInfo;
  steps_[W::kTeamBtl] = &teamBtl;
  GAME_GetNetworkModeWork()->ChangeStep(W::kStart);
}

// The work is global and outlives the task, so its id must not keep naming a step whose object is
// gone.
GAME_CNetworkTask::~GAME_CNetworkTask() { GAME_GetNetworkModeWork()->ChangeStep(GAME_CNetworkModeWork::kNone); }

// The table has kLastStepId + 1 entries, so the last id is still valid and a larger one never
// reads past the end.
GAME_CNetworkModeStep* GAME_CNetworkTask::StepOf(uint32_t id) { return id <= kLastStepId ? steps_[id] : nullptr; }

void GAME_CNetworkTask::TakeInvitation() {
  VXSTEAM_CNetworker* networker = VXSTEAM_CNetworker::Get();
  GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
  // An invitation in this state is taken in the top menu alone; in other steps it stays as it is.
  if (work->stepId == GAME_CNetworkModeWork::kTopmenu &&
      networker->GetInviteState() == VXSTEAM_CNetworker::kInviteAccepted) {
    work->ChangeStep(GAME_CNetworkModeWork::kFriendMatch);
    networker->SetInviteState(VXSTEAM_CNetworker::kInviteTaken);
  }
  // An invitation taken just above now reads as kInviteTaken and leaves here, so it is not handled
  // twice.
  if (networker->GetInviteState() != VXSTEAM_CNetworker::kInviteAcceptedBusy) return;
  if (GAME_CanAcceptInvitation()) {
    work->ChangeStep(GAME_CNetworkModeWork::kFriendMatch);
    networker->SetInviteState(VXSTEAM_CNetworker::kInviteTaken);
    GAME_SendNetworkUICommand(GAME_CNetworkModeStep::kCloseAllMenus);
  } else {
    // Dropped rather than kept, or the same invitation would be tried again on the next frame.
    networker->ClearInvite();
  }
}

void GAME_CNetworkTask::CheckSignOff() {
  GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
  switch (work->stepId) {
    // End is on its way out already: catching it would show a second message after the
    // one that sent it there (offline, the refused sign-in's).
    case GAME_CNetworkModeWork::kStart:
    case GAME_CNetworkModeWork::kEnd:
    // Asking for a disconnect step again on each frame could keep starting it over.
    case GAME_CNetworkModeWork::kDisconnect:
    case GAME_CNetworkModeWork::kDisconnectQuiet:
    case GAME_CNetworkModeWork::kDisconnectToMenu:
      return;
    default:
      break;
  }
  if (work->matchKind != 0 || !GAME_IsSignOffCheckAllowed()) return;
  // A result of 99 keeps the step, 100 and above disconnects.
  if (VXSTEAM_CNetworker::Get()->SignOnTest() >= 100) work->ChangeStep(GAME_CNetworkModeWork::kDisconnect);
}

uint32_t GAME_CNetworkTask::Update() {
  GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
  TakeInvitation();
  CheckSignOff();
  // Dispatched before the step runs, so its phase sees this frame's messages. kDisconnectToMenu
  // still dispatches.
  if (work->stepId != GAME_CNetworkModeWork::kDisconnect && work->stepId != GAME_CNetworkModeWork::kDisconnectQuiet)
    GAME_GetNetSequence()->DispatchMessages();
  // Copied and cleared before the phase runs: a ChangeStep made inside RunPhase sets the flag
  // anew, and clearing it afterwards would lose that step's Enter.
  const uint32_t changed = work->stepChanged;
  work->stepChanged = 0;
  if (GAME_CNetworkModeStep* step = StepOf(work->stepId)) {
    if (changed) step->Enter();
    step->RunPhase();
  }
  // The id is read again because the phase may just have changed it.
  if (work->stepId == GAME_CNetworkModeWork::kTaskEndToMainMenu) {
    // Without an application no menu is added, but the task still ends.
    if (VXWin_CApplication* application = VX_GetSystemManager()->application) {
      SCENE_CMainMenuFactory menu;
      application->TaskList().AddTask(&menu, SCENE_CBase::kPriority);
    }
    Kill();
  } else if (work->stepId == GAME_CNetworkModeWork::kTaskEnd) {
    Kill();
  }
  return 0;
}
