/*
 * Carries out a requested top-mode switch over several frames, one phase per Update call, with
 * each phase setting the state that the next call runs. The request travels in RequestedTopMode of
 * the game work, which an accepted invitation also writes; Switch reads it at the end and clears
 * it. Message window 1 carries the invitation question and window 0 the file errors, and later
 * calls poll for the answers. The phases must keep their order, since the reader has to stop
 * before its queue is reset.
 */
#include "game/framework/mode_controller.h"

#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/asset/particle_manager.h"
#include "engine/core/file_request.h"
#include "engine/core/filer.h"
#include "engine/platform/sound_request.h"
#include "game/arcade/credit_task.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/shared_services.h"
#include "game/framework/system_manager.h"
#include "game/framework/top_mode_scenes.h"
#include "game/modes/play_count_settle.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/online/achievement_unlocker.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"
#include "game/online/networker_steam.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kSceneMask = 0x8000000;
constexpr uint32_t kModeMask = 0x2000000;
constexpr uint32_t kNetworkTaskPriority = 0x1020000;
constexpr uint32_t kNetworkMatch = 4;

// Indexed by the queue's error code, 1 to 3; 0 stands for no error in pendingFileError, so entry 0
// only keeps the numbers aligned.
const char* const kFileErrorTexts[] = {"", "NTER_FileOpenErr", "NTER_FileBreakErr", "NTER_FileReadErr"};

// The key is also how the answer is found: MsgWindow_GetResultIfText is later asked with the same
// key, so both places must change together.
void ShowMessage(int window, const char* key, int yesNo, const char* file = "") {
  GAME_CMessageBoxParam request;
  request.text.Assign(key);
  request.fileName.Assign(file);
  if (yesNo) MsgWindow_SetYesNo(&request);
  MsgWindow_Open(GetMessageWindow(window), request);
}

}  // namespace

void GAME_CConsumerControllerTask::CheckInvitation() {
  VXSTEAM_CNetworker* networker = VXSTEAM_CNetworker::Get();
  GAME_CGameWork& work = GAME_GetGameWork();
  // An invitation waits while the network UI is being built.
  if (work.NetworkUIBuilding) return;
  switch (networker->GetInviteState()) {
    case VXSTEAM_CNetworker::kInviteReceived:
      if (!GetInstallManager()->ForbidsInvitation() && !CSaveSequence::GetInstance()->IsBusy()) {
        if (GAME_CanAcceptInvitation()) {
          ShowMessage(1, "MSGW_AskGotoInvite", 1);
          networker->SetInviteState(VXSTEAM_CNetworker::kInviteAsking);
          break;
        }
        ShowMessage(1, GAME_GetNetworkSession()->IsInRoom() ? "MSGW_InviteErrorSessionDoing" : "MSGW_InviteError", 0);
      } else {
        ShowMessage(1, "MSGW_InviteError", 0);
      }
      // Leaving kInviteReceived makes the notice appear once instead of on each Update.
      networker->SetInviteState(VXSTEAM_CNetworker::kInviteRefused);
      break;
    case VXSTEAM_CNetworker::kInviteAcceptedOutside:
      networker->SetInviteState(VXSTEAM_CNetworker::kInviteAccepted);
      // Update looks at the request after this check, so an idle controller can start the switch
      // in the same call. During a switch the 5 replaces the number that Switch has yet to read.
      work.RequestedTopMode = 5;
      break;
    case VXSTEAM_CNetworker::kInviteAsking:
      if (MsgWindow_GetResultIfText(GetMessageWindow(1), "MSGW_AskGotoInvite") == 1) {
        MsgWindow_Close(GetMessageWindow(1));
        // With a network match or a matchKind set, no top mode is requested here; the busy state
        // alone records the acceptance.
        if (work.GameMode == kNetworkMatch || GAME_GetNetworkModeWork()->matchKind) {
          networker->SetInviteState(VXSTEAM_CNetworker::kInviteAcceptedBusy);
        } else {
          networker->SetInviteState(VXSTEAM_CNetworker::kInviteAccepted);
          work.RequestedTopMode = 5;
        }
      } else if (MsgWindow_GetResultIfText(GetMessageWindow(1), "MSGW_AskGotoInvite") == 2) {
        MsgWindow_Close(GetMessageWindow(1));
        networker->ClearInvite();
      }
      break;
    default:
      break;
  }
}

void GAME_CConsumerControllerTask::Pause() {
  VX_CFiler* reader = VX_GetSystemManager()->GetFileReader();
  // Update has only asked for the pause, so this phase repeats until the reader reports it; with
  // no reader it goes straight on.
  if (reader && !reader->IsPaused()) return;
  VX_FileRequestQueue::Get()->Reset();
  VX_ParticleManager::Get().KillAll();
  VX_Sound::StopAll();
  VX_Sound::SetMasterVolume(0);
  VX_Sound::FadeAll(100, 1);
  GAME_FadeReset(-1);
  ETCStatic_SetBreakState();
  GAME_CETCManager::GetInstance()->ReleaseAllObjects();
  // The controller's own priority, 0x1002002, has neither the bit of kSceneMask nor that of
  // kModeMask. The same holds for kNetworkTaskPriority, which Switch waits for separately.
  tasks_->KillMatching(VX_TaskSerchEngine_PriorityMask(kSceneMask));
  GAME_CAdvModeInfo::GetInstance()->Close();
  tasks_->KillMatching(VX_TaskSerchEngine_PriorityMask(kModeMask));
  // RequestedTopMode has to survive this reset, because Switch still reads it.
  GAME_GetGameWork().ResetModeState();
  if (GAME_CCreditTask* credit = GAME_CCreditTask::Get()) {
    credit->ClearSide(0);
    credit->ClearSide(1);
  }
  state = kFileErrors;
  ProcessPlayCountSettleRequest();
}

void GAME_CConsumerControllerTask::ShowFileErrors() {
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  const uint32_t code = queue->ErrorCode;
  // One notice at a time: an open window refuses another question, so a later error waits
  // until the shown one is answered.
  if (!pendingFileError && code >= 1 && code <= 3) {
    // The notice names the file, so the person knows which one to put right.
    ShowMessage(0, kFileErrorTexts[code], 0, queue->ErrorFile.c_str());
    pendingFileError = code;
    // The notice took its file name from the queue, so the error is cleared only afterwards;
    // pendingFileError keeps the code for the poll below.
    queue->ClearError();
    return;
  }
  if (!pendingFileError) {
    state = kSwitching;
    return;
  }
  if (MsgWindow_GetResultIfText(GetMessageWindow(0), kFileErrorTexts[pendingFileError]) == 1) {
    MsgWindow_Close(GetMessageWindow(0));
    // The next call reads the queue again: a further error gets its own notice, otherwise the
    // state becomes kSwitching.
    pendingFileError = 0;
  }
}

void GAME_CConsumerControllerTask::Switch() {
  if (tasks_->Find(VX_TaskSerchEngine_PriorityMask(kSceneMask)) ||
      tasks_->Find(VX_TaskSerchEngine_PriorityEqual(kNetworkTaskPriority)))
    return;
  GAME_CGameWork& work = GAME_GetGameWork();
  const uint32_t mode = work.RequestedTopMode;
  if (mode == 1 || mode == 6 || mode == 2) work.ResetPlayers();
  if (mode == 1) {
    TitleLoopState& title = GAME_CETCManager::GetInstance()->titleLoopState;
    title.state = 3;
    title.objectHandle = 1;
    title.stateFrames = 0;
  }
  if (mode == 5) {
    work.GiveSide0ToControllingPad();
    work.GameMode = kNetworkMatch;
    work.SetPlayerHuman(0);
    work.SetPlayerHuman(1);
  }
  GAME_CreateTopModeScene(tasks_, mode);
  if (GAME_CETCObjParam* loading =
          GAME_CETCManager::GetInstance()->CreateObjectByName("NowLoadingMain", 0, GAME_CETCManager::kPersistentLayer))
    loading->kind = ETCObjectStatic_CBase::kLoadingIndicator;
  // Cleared last, since a number left here would make kIdle begin another switch.
  work.RequestedTopMode = 0;
  state = kIdle;
}

uint32_t GAME_CConsumerControllerTask::Update() {
  if (AchievementUnlocker* unlocker = AchievementUnlocker::Get()) unlocker->Deliver();
  CheckInvitation();
  GAME_CGameWork& work = GAME_GetGameWork();
  switch (state) {
    case kIdle:
      // A request that meets the lock or a busy save manager is not lost: the number stays and is
      // tested again on the next call.
      if (!work.TopModeLock && !CSaveDataManager::GetInstance()->IsRequestBusy() && work.RequestedTopMode) {
        if (VX_CFiler* reader = VX_GetSystemManager()->GetFileReader()) reader->Pause();
        state = kPausing;
      }
      break;
    case kPausing:
      Pause();
      break;
    case kFileErrors:
      ShowFileErrors();
      break;
    case kSwitching:
      Switch();
      break;
    default:
      break;
  }
  return 0;
}
