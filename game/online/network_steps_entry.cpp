/*
 * Brings a player from sign-in to a network menu. Start waits for the sign-in result, UpdateInfo
 * matches the saved points with the online profile, CreateUI waits for the UI scene, and Topmenu
 * turns the chosen event into the next step. A second state machine runs inside phase 1 of
 * UpdateInfo: StepSync runs one state per frame, and the handlers move on by writing syncState.
 * Transfers start on a state's first frame and are polled on later ones, where -100 means still
 * running and 100 or more means failure.
 */
#include "game/online/network_steps_entry.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/network_ui.h"
#include "game/online/networker_steam.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/profile_transfer.h"
#include "game/ui/etc_static.h"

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
  GAME_ShowInitializingPanel();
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
  GAME_ShowInitializingPanel();
  ChangeStep(W::kUpdateInfo);
  return 1;
}

int GAME_CNetworkModeStep_Start::Phase3(uint32_t) {
  if (ErrorAnswered()) ChangeStep(W::kEnd);
  return 1;
}

// ----- UpdateInfo -----

namespace {

// A question of the synchronisation: its text and its third button (none when empty).
struct SyncQuestion {
  const char* text;
  const char* third;
};

SyncQuestion QuestionOf(uint32_t state) {
  using U = GAME_CNetworkModeStep_UpdateInfo;
  // kAskReturn has no case of its own and falls to the default, here and in AnswerLeadsTo. A new
  // question state therefore needs a case in both.
  switch (state) {
    case U::kAskCreate: return {"NTTSK_UpdateDCodeAskCreate", ""};
    case U::kAskRetry: return {"NTTSK_UpdateDCodeAskRetry", "NTTSK_SelectMsgCreateNew"};
    case U::kAskRecreate: return {"NTTSK_UpdateDCodeAskRecreate", ""};
    case U::kAskRestore: return {"NTTSK_UpdateDCodeAskRestore", "NTTSK_SelectMsgCreateNew"};
    default: return {"NTTSK_UpdateDCodeAskReturn", ""};
  }
}

// Where a question's button 1, 2 or 3 leads.
uint32_t AnswerLeadsTo(uint32_t state, int32_t button) {
  using U = GAME_CNetworkModeStep_UpdateInfo;
  // Questions without a third button yield 1 or 2, so anything but 1 is a refusal there. For
  // kAskRetry, button 1 leads to kDownload, 2 to kAskReturn and 3 to kAskRecreate. Refusing
  // kAskReturn starts a new download, so confirming it is the one answer that gives up.
  switch (state) {
    case U::kAskCreate: return button == 1 ? U::kUploadNew : U::kAskReturn;
    case U::kAskRetry: return button == 1 ? U::kDownload : button == 2 ? U::kAskReturn : U::kAskRecreate;
    case U::kAskRecreate: return button == 1 ? U::kUploadNew : U::kDownload;
    case U::kAskRestore: return button == 1 ? U::kComparePoints : button == 2 ? U::kAskReturn : U::kAskRecreate;
    default: return button == 1 ? U::kGivenUp : U::kDownload;
  }
}

int64_t ProfileClock() { return int64_t(std::time(nullptr)); }

// The own profile file's share handle becomes the one the lobbies publish.
void PublishOwnProfileHandle() {
  VXSTEAM_CNetworker::Get()->SetProfileHandle(GetOnlineStorageTransfer()->GetUserStorage()->ResultHandle());
}

}  // namespace

int GAME_CNetworkModeStep_UpdateInfo::Phase0(uint32_t) {
  GAME_ShowInitializingPanel();
  VX_CUserManagedStorage* storage = GetOnlineStorageTransfer()->GetUserStorage();
  // The busy state is read before CreateTask, so the flag tells of storage work that was already
  // running when the step was entered.
  waitingForStorage = storage->IsBusy() ? 1 : 0;
  storage->CreateTask();
  GAME_ResetProfilePair(GAME_GetNetworkSession()->GetStatusBlock());
  syncState = kDownload;
  previousSyncState = 0;
  GoPhase(1);
  return 1;
}

int GAME_CNetworkModeStep_UpdateInfo::Phase1(uint32_t) {
  // Only work left from before the step is waited for. Once the flag is cleared, a busy storage no
  // longer holds up StepSync, which has to run each frame to poll its own transfers.
  if (waitingForStorage && GetOnlineStorageTransfer()->GetUserStorage()->IsBusy()) {
    GAME_ShowInitializingPanel();
    return 1;
  }
  waitingForStorage = 0;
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

void GAME_CNetworkModeStep_UpdateInfo::StepSync() {
  // previousSyncState is updated before the handler runs, so a state set by the handler counts as
  // entered on the next frame. Phase 0 stores 0, which no state uses, so the first kDownload
  // counts as entered too.
  const bool entering = syncState != previousSyncState;
  previousSyncState = syncState;
  switch (syncState) {
    case kDownload:
      return Download(entering);
    case kUploadNew:
    case kUploadUpdated:
      return Upload(entering);
    case kAskCreate:
    case kAskRetry:
    case kAskRecreate:
    case kAskRestore:
    case kAskReturn:
      return Ask(entering);
    case kComparePoints:
      return ComparePoints();
    case kRegister:
      if (entering) {
        // Idleness is tested only on later frames, so a sequence that was idle before the request
        // is not taken for a finished save.
        CSaveDataManager::GetInstance()->SetProfileRegistered();
        CSaveSequence::GetInstance()->RequestAutoSaveCheck();
      } else if (IsSaveSequenceIdle()) {
        syncState = kDone;
      }
      return;
    // The first frame records the error and later ones show it until it is closed. Phase 1 then
    // turns kGivenUp into the kEnd step.
    case kFailed:
      if (entering)
        Work()->pendingError = W::kInitError;
      else if (Work()->IsErrorClosed())
        syncState = kGivenUp;
      else
        Work()->ShowError(1);
      return;
    default:
      return;
  }
}

bool GAME_CNetworkModeStep_UpdateInfo::CountDown(bool entering) {
  if (entering) {
    // The first frame sets 3000 and reports false. The next 3000 frames count from 2999 down to 0
    // and allow a poll; the one after reaches -1 and fails the transfer.
    counter = kTransferLimit;
    return false;
  }
  if (--counter >= 0) return true;
  syncState = kFailed;
  return false;
}

void GAME_CNetworkModeStep_UpdateInfo::Download(bool entering) {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  const bool local = IsLocalMode();
  if (local)
    GAME_ShowInitializingPanel();
  else
    DrawWaitPanel("NTTSK_UpdateDCodeDown");
  if (entering) {
    GAME_ResetProfilePair(session->GetStatusBlock());
    GAME_CProfileKey own;
    own.playerId = session->playerId;
    // One byte less than the shorter array is copied, so sizes of 16 and 32 would give 15. Neither
    // array is overrun, and the last byte of own.name is not written here.
    std::memcpy(own.name, session->name, std::min(sizeof own.name, sizeof session->name) - 1);
    GAME_StartProfileFetch(session->GetStatusBlock(), own, true, 0, ProfileClock());
  }
  if (!CountDown(entering)) return;
  const int poll = session->OwnProfileState();
  if (poll == -100) return;
  // In local mode the end of the fetch is enough, whatever its result: no question is asked and no
  // points are compared.
  if (local) {
    syncState = kDone;
    return;
  }
  const bool registered = CSaveDataManager::GetInstance()->IsProfileRegistered();
  // A card was found. With a registered save the points are compared at once; otherwise the player
  // has to agree before ComparePoints may touch the save.
  if (poll < 100) {
    syncState = registered ? kComparePoints : kAskRestore;
    PublishOwnProfileHandle();
  } else {
    syncState = registered ? kAskRetry : kAskCreate;
  }
}

void GAME_CNetworkModeStep_UpdateInfo::Upload(bool entering) {
  DrawWaitPanel("NTTSK_UpdateDCodeUp");
  GAME_CPlayerProfile* profile = GAME_GetNetworkSession()->OwnProfileBlock();
  GAME_COnlineStorageTransfer* storage = GetOnlineStorageTransfer();
  if (entering) {
    // A new card is built from scratch, whereas kUploadUpdated must keep the points that
    // ComparePoints has just put in the profile.
    if (syncState == kUploadNew) profile->MakeFresh(ProfileClock());
    profile->Stamp(ProfileClock());
    const int started =
        storage->WriteUserFile(GAME_COnlineStorageTransfer::kFileCard, profile->bytes, GAME_CPlayerProfile::kSize);
    if (started >= 100) {
      syncState = kFailed;
      return;
    }
  }
  if (!CountDown(entering)) return;
  const int poll = storage->PollUserStorage(profile->bytes);
  if (poll == -100) return;
  if (poll >= 100) {
    syncState = kFailed;
    return;
  }
  // The card just written is the own card from here on, also when the download found none:
  // rooms show it and searches read it.
  GAME_GetNetworkSession()->GetStatusBlock()->transfer.state = GAME_CProfileTransfer::kValid;
  PublishOwnProfileHandle();
  // A new card still has to be compared with the save, which may lead to a second upload as
  // kUploadUpdated. That state does not compare again, so the two cannot loop.
  if (syncState == kUploadNew)
    syncState = kComparePoints;
  else
    syncState = CSaveDataManager::GetInstance()->IsProfileRegistered() ? kDone : kRegister;
}

void GAME_CNetworkModeStep_UpdateInfo::Ask(bool entering) {
  const SyncQuestion question = QuestionOf(syncState);
  MsgWindow* window = GetMessageWindow(0);
  if (entering) {
    GAME_CMessageBoxParam request;
    request.text.Assign(question.text);
    MsgWindow_SetYesNo(&request);
    if (*question.third) {
      MsgWindow_SetButton(&request, 2, question.third, 3);
      request.buttonCount = 3;
    }
    MsgWindow_Open(window, request);
    return;
  }
  // Values outside 1 to 3 leave the state as it is, so the same question is polled again next
  // frame.
  const int32_t answer = MsgWindow_GetResultIfText(window, question.text);
  if (answer >= 1 && answer <= 3) syncState = AnswerLeadsTo(syncState, answer);
}

void GAME_CNetworkModeStep_UpdateInfo::ComparePoints() {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  GAME_CPlayerProfile* profile = GAME_GetNetworkSession()->OwnProfileBlock();
  const uint64_t saved = save->GetExperience();
  const uint64_t online = profile->GetPoints();
  // The larger total wins. With 500 saved and 800 online the save is raised to 800; with the
  // numbers swapped the profile is raised and uploaded. SetExperience takes the low 32 bits first
  // and the high 32 bits second.
  if (saved < online) {
    save->SetExperience(uint32_t(online), uint32_t(online >> 32));
    syncState = kRegister;
  } else if (online < saved) {
    profile->SetPoints(saved);
    syncState = kUploadUpdated;
  } else {
    syncState = save->IsProfileRegistered() ? kDone : kRegister;
  }
}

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
  // The Return steps override this phase, so the note is not repeated when the UI is rebuilt after
  // a battle.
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
    // Codes 0 to 4 index kNext in phase 2, so code 3 leads to kFriendMatch. A larger code must not
    // get through, and event has to stay unchanged between the two phases.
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
