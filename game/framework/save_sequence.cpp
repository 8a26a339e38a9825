/*
 * Drives the save, load and replay dialogs as a state machine that makes at most one transition
 * per update. A Request method stores its options and sets a first state. On a state's first
 * update Step swaps the message window and posts the state's request to the save-data manager;
 * later updates poll that request or the window's answer and choose the next state, until
 * SVSQ_Null ends the flow. What the caller needs afterwards stays in result, replayOutcome and the
 * manager's live save.
 */
#include "game/framework/save_sequence.h"

#include <cstring>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/fatal_error.h"
#include "engine/core/refusal_log.h"
#include "engine/core/save_util.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/online/replay_data.h"

namespace {

constexpr uint32_t kSystemSave = 0;
constexpr uint32_t kReplay = 1;

VX_String32 FocusName() {
  VX_String32 name;
  name.Assign("SaveSequence");
  return name;
}

CSaveDataManager* Manager() { return CSaveDataManager::GetInstance(); }

// Whether the state waits for a request and, if so, posts it.
bool IsWaitingState(uint32_t state) {
  switch (state) {
    case SVSQ_Checking:
    case SVSQ_DeviceSelecter:
    case SVSQ_Saving:
    case SVSQ_Loading:
    case SVSQ_ReplayChecking:
    case SVSQ_ReplayDeleting:
    case SVSQ_ReplayLoading:
    case SVSQ_ReplaySaving:
    case SVSQ_ReplayDeviceSelecter2:
    case SVSQ_ReplayHDDControl:
      return true;
    default:
      return false;
  }
}

// Answers nonzero once the manager has taken the request. The states must match those of
// IsWaitingState: one listed there but missing here would fall to the default, count as posted,
// and Step would read the result of an earlier request.
int PostFor(uint32_t state, int32_t replayIndex) {
  CSaveDataManager* m = Manager();
  switch (state) {
    case SVSQ_Checking:
      return m->RequestExistsCheck();
    case SVSQ_DeviceSelecter:
      return m->RequestDeviceSelect(kSystemSave);
    case SVSQ_Saving:
      return m->RequestWrite(kSystemSave, -1);
    case SVSQ_Loading:
      return m->RequestRead(kSystemSave, -1);
    case SVSQ_ReplayChecking:
      return m->RequestReplayScan(kReplay, -1);
    case SVSQ_ReplayDeleting:
      return m->RequestDelete(kReplay, replayIndex);
    case SVSQ_ReplayLoading:
      return m->RequestRead(kReplay, replayIndex);
    case SVSQ_ReplaySaving:
      return m->RequestWrite(kReplay, replayIndex);
    case SVSQ_ReplayDeviceSelecter2:
      return m->RequestDeviceSelect(kReplay);
    case SVSQ_ReplayHDDControl:
      return m->RequestStorageControl();
    default:
      return 1;
  }
}

}  // namespace

// Step calls this only after a good read, because it judges the record that read has filled. The
// list header is copied last, when the index, the header's checksum and the record have all
// passed.
int GAME_TakeLoadedReplay(int32_t index) {
  ReplayData* replay = GetReplayData();
  const uint8_t* listHeader = Manager()->GetReplayHeader(index);
  if (!listHeader || !SaveDataChecksumOK(replay->Header(), ReplayData::kHeaderSize)) return 0;
  // A file is listed on its header's sum alone; the record itself must hold before it plays.
  if (const char* refusal = replay->Refusal()) {
    // Named once by its file: a person may choose it again and again.
    VX_LogRefusal(SaveUtil::ReplayPath(Manager()->GetReplayName(index)).c_str(), "the replay is refused as broken: %s",
                  refusal);
    return 0;
  }
  std::memcpy(replay->listHeader, listHeader, ReplayData::kHeaderSize);
  return 1;
}

CSaveSequence* CSaveSequence::GetInstance() {
  static CSaveSequence sequence;
  return &sequence;
}

const char* CSaveSequence::StateName(uint32_t state) {
  switch (state) {
    case SVSQ_Null: return "SVSQ_Null";
    case SVSQ_Checking: return "SVSQ_Checking";
    case SVSQ_AskWrite: return "SVSQ_AskWrite";
    case SVSQ_AskWriteOnStorageChanged: return "SVSQ_AskWriteOnStorageChanged";
    case SVSQ_AskNewDataCreate: return "SVSQ_AskNewDataCreate";
    case SVSQ_DeviceSelecter: return "SVSQ_DeviceSelecter";
    case SVSQ_Saving: return "SVSQ_Saving";
    case SVSQ_SaveDone: return "SVSQ_SaveDone";
    case SVSQ_AskRetry: return "SVSQ_AskRetry";
    case SVSQ_AskCancel: return "SVSQ_AskCancel";
    case SVSQ_Loading: return "SVSQ_Loading";
    case SVSQ_LoadDone: return "SVSQ_LoadDone";
    case SVSQ_AskRetryOnLoadError: return "SVSQ_AskRetryOnLoadError";
    case SVSQ_ReplayChecking: return "SVSQ_ReplayChecking";
    case SVSQ_ReplayAskDelete: return "SVSQ_ReplayAskDelete";
    case SVSQ_ReplayDeleting: return "SVSQ_ReplayDeleting";
    case SVSQ_ReplayDeleteDone: return "SVSQ_ReplayDeleteDone";
    case SVSQ_ReplayDeleteError: return "SVSQ_ReplayDeleteError";
    case SVSQ_ReplayLoading: return "SVSQ_ReplayLoading";
    case SVSQ_ReplayLoadError: return "SVSQ_ReplayLoadError";
    case SVSQ_ReplayAskWrite: return "SVSQ_ReplayAskWrite";
    case SVSQ_ReplaySaving: return "SVSQ_ReplaySaving";
    case SVSQ_ReplaySaveDone: return "SVSQ_ReplaySaveDone";
    case SVSQ_ReplaySaveError: return "SVSQ_ReplaySaveError";
    case SVSQ_ReplayDeviceSelecter2: return "SVSQ_ReplayDeviceSelecter2";
    case SVSQ_ReplayHDDControl: return "SVSQ_ReplayHDDControl";
    case SVSQ_ReplayAskSaveStop2: return "SVSQ_ReplayAskSaveStop2";
    case SVSQ_StartupCheck: return "SVSQ_StartupCheck";
    default: return "";
  }
}

// IsBusy sees the new state at once, but its window and request wait for the next Update.
// previousState is where a no in SVSQ_AskCancel returns to.
void CSaveSequence::SetState(uint32_t next) {
  uint32_t old = state;
  previousState = state;
  state = next;
  frameCounter = 0;
  if (next == SVSQ_Null) {
    // A finished dialog never leaves its window holding the focus.
    MsgWindow_Close(GetMessageWindow(0));
    returnState = 0;
    Manager()->systemOptionsWord = 0;
    // Popped only when a busy state ends and pushed only when idle ends, so moves between two busy
    // states leave the focus stack balanced.
    if (old != SVSQ_Null) PopUIExclusiveName(FocusName());
  } else if (old == SVSQ_Null) {
    PushUIExclusiveName(FocusName());
  }
}

// The focus stack is the front end's to reset: a mode change empties it whole.
void CSaveSequence::Reset() {
  // Assigned directly rather than through SetState, so nothing is popped and no window is closed.
  // With lastSeenState equal to state, the next update is not taken for an entry.
  state = previousState = lastSeenState = returnState = frameCounter = 0;
  padWord = 0;
  result = 0;
  replayIndex = 0;
  replayOutcome = 0;
  posted_ = 0;
  ticket_ = 0;
}

// The options must be set before the check ends, since SVSQ_Checking chooses the next state by
// them. storageChanged is not touched, so a value from SetSystemSaveFlag still counts.
void CSaveSequence::StartSystemFlow(uint32_t ask, uint32_t skip, uint32_t load) {
  returnState = 0;
  askBeforeWriting = ask;
  skipCancel = skip;
  loadMode = load;
  SetState(SVSQ_Checking);
}

void CSaveSequence::RequestStartupLoad() { StartSystemFlow(0, 0, 1); }

void CSaveSequence::RequestStartupCheck(int32_t pad) {
  padWord = uint32_t(pad);
  result = 0;
  returnState = 0;
  SetState(SVSQ_StartupCheck);
}

void CSaveSequence::RequestAutoSaveCheck() {
  // With auto-save off no flow starts. A yes in SVSQ_AskCancel clears this setting, which keeps
  // later calls from raising the same dialogs.
  if (Manager()->Live().GetU32(kSaveAutoSave)) StartSystemFlow(0, 0, 0);
}

// Asking comes before a present save is overwritten, and the skip flag lets a no end the flow
// without the further question of SVSQ_AskCancel.
void CSaveSequence::RequestSystemSave() { StartSystemFlow(1, 1, 0); }
void CSaveSequence::RequestSave() { StartSystemFlow(0, 0, 0); }

void CSaveSequence::RequestReplayList(uint32_t mode) {
  // The mode outlives the scan: RequestReplayExit reads it later, and StartSystemFlow overwrites
  // it.
  loadMode = mode;
  SetState(SVSQ_ReplayChecking);
}

void CSaveSequence::RequestReplayDelete(int32_t index) {
  replayIndex = index;
  SetState(SVSQ_ReplayAskDelete);
}

void CSaveSequence::RequestReplayLoad(int32_t index) {
  replayIndex = index;
  SetState(SVSQ_ReplayLoading);
}

void CSaveSequence::RequestReplaySave(int32_t index) {
  replayIndex = index;
  // Index -1 is written without a question. Any other index asks first, and a no there ends the
  // flow with nothing written.
  SetState(index == -1 ? SVSQ_ReplaySaving : SVSQ_ReplayAskWrite);
}

void CSaveSequence::RequestReplayExit() {
  // With a nonzero mode the outcome is set at once and no dialog starts, so IsBusy does not
  // change.
  if (loadMode)
    replayOutcome = 1;
  else
    SetState(SVSQ_ReplayAskSaveStop2);
}

void CSaveSequence::Finish() { SetState(SVSQ_Null); }
// The methods here only ever set returnState to 0, which is SVSQ_Null, so unless it is set from
// outside this ends the flow as Finish does.
void CSaveSequence::GoToReturnState() { SetState(returnState); }

// Each window starts as a yes/no question and is then reworked for its kind. Step reads yes as 1,
// no as 2 and the storage button as 3.
void CSaveSequence::OpenWindow(Window kind) {
  GAME_CMessageBoxParam request;
  request.text.Assign("MSG_AutoSave");
  request.text2.Assign(StateName(state));
  MsgWindow_SetYesNo(&request);
  if (kind == kWaiting) {
    MsgWindow_ClearButtons(&request);
    request.flags = GAME_CMessageBoxParam::kWaiting;
  } else if (kind == kOneButton) {
    MsgWindow_SetOK(&request);
  } else if (kind == kThreeButtons) {
    request.buttonCount = 3;
    MsgWindow_SetButton(&request, 2, "MSGW_SelectStorage", 3);
  }
  ticket_ = MsgWindow_Open(GetMessageWindow(0), request);
}

int64_t CSaveSequence::RequestDone() const {
  // posted_ is tested first, as an idle manager may still hold an earlier request's result. In 64
  // bits, -1 stays distinct from any 32-bit unsigned result.
  if (!posted_ || Manager()->IsRequestBusy()) return -1;
  return Manager()->GetRequestResult();
}

void CSaveSequence::Update() {
  // The comparison and the store come before Step, which may change state: the next update must
  // see that change as an entry.
  bool entered = state != lastSeenState;
  lastSeenState = state;
  Step(entered);
  ++frameCounter;
}

void CSaveSequence::Step(bool entered) {
  CSaveDataManager* m = Manager();
  // While storage is controlled the screen behind the dialog stays dimmed.
  if (state == SVSQ_ReplayHDDControl) GAME_GetFadeController()->dimOnce = 1;
  if (entered) {
    // The finished flow closed its own window as it ended; the window may already hold the
    // next screen's question.
    if (state != SVSQ_Null) MsgWindow_Close(GetMessageWindow(0));
    ticket_ = 0;
    Window window = kQuestion;
    switch (state) {
      case SVSQ_Null:
      case SVSQ_StartupCheck:
      case SVSQ_DeviceSelecter:
      case SVSQ_ReplayDeviceSelecter2:
      case SVSQ_ReplayHDDControl:
      case SVSQ_SaveDone:
      case SVSQ_LoadDone:
        window = kNoWindow;
        break;
      case SVSQ_AskWriteOnStorageChanged:
        window = kThreeButtons;
        break;
      case SVSQ_AskCancel:
        if (skipCancel) window = kNoWindow;
        break;
      case SVSQ_ReplayDeleteDone:
      case SVSQ_ReplayDeleteError:
      case SVSQ_ReplayLoadError:
      case SVSQ_ReplaySaveDone:
      case SVSQ_ReplaySaveError:
        window = kOneButton;
        break;
      default:
        if (IsWaitingState(state)) window = kWaiting;
        break;
    }
    if (window != kNoWindow) OpenWindow(window);
    // A state can be entered again, as SVSQ_Saving is after SVSQ_AskRetry; without this its
    // request would not be posted a second time.
    posted_ = 0;
  }
  if (IsWaitingState(state) && !posted_) {
    // A request posted while another one runs is refused; try again next frame.
    posted_ = PostFor(state, replayIndex) != 0 ? 1 : 0;
    return;
  }
  // Read once, so one answer drives one transition. Values a case does not test leave the question
  // open.
  const int32_t answer = MsgWindow_GetResultIf(GetMessageWindow(0), ticket_);
  int64_t done = IsWaitingState(state) ? RequestDone() : -1;
  switch (state) {
    case SVSQ_StartupCheck:
      result = 1;
      Finish();
      break;
    case SVSQ_Checking:
      if (done < 0) return;
      result = static_cast<uint32_t>(done);
      // The order of these tests matters: any result but present is dealt with before a save is
      // loaded or written. After that loadMode wins over storageChanged, which wins over
      // askBeforeWriting. RequestSave on a present save goes straight to SVSQ_Saving with
      // storageChanged 0, but asks first with storageChanged 1.
      if (done == kSaveResultAbsent && m->savingBlocked) {
        // No save can be made: the person is asked only whether to play on without saving.
        SetState(SVSQ_AskCancel);
      } else if (done == kSaveResultAbsent) {
        askBeforeWriting = 1;
        SetState(SVSQ_AskNewDataCreate);
      } else if (done != kSaveResultPresent) {
        // Not knowing whether a save exists, offering to create one could replace it.
        VX_LogError("save data: the existence check ended with %u; the save is left alone", result);
        GoToReturnState();
      } else if (loadMode) {
        SetState(SVSQ_Loading);
      } else if (storageChanged) {
        SetState(SVSQ_AskWriteOnStorageChanged);
      } else {
        SetState(askBeforeWriting ? SVSQ_AskWrite : SVSQ_Saving);
      }
      break;
    case SVSQ_AskWrite:
    case SVSQ_AskNewDataCreate:
    case SVSQ_AskRetry:
      if (answer == 1) SetState(SVSQ_Saving);
      if (answer == 2) SetState(SVSQ_AskCancel);
      break;
    case SVSQ_AskWriteOnStorageChanged:
      if (answer == 1) SetState(SVSQ_Saving);
      if (answer == 2) SetState(SVSQ_AskCancel);
      if (answer == 3) SetState(SVSQ_DeviceSelecter);
      break;
    case SVSQ_DeviceSelecter:
      if (done < 0) return;
      // Whatever the selection answered, the check runs again. If it then finds a save,
      // storageChanged brings up the three-button question unless the flow is loading.
      askBeforeWriting = 1;
      storageChanged = 1;
      SetState(SVSQ_Checking);
      break;
    case SVSQ_Saving:
      // Success and failure are both held back. SetState zeroes frameCounter and the same Update
      // raises it to 1, so the n-th update here sees n: with a minimum of 61, a write finished by
      // the 5th update is acted on at the 61st.
      if (done < 0 || frameCounter < kMinSavingFrames) return;
      result = static_cast<uint32_t>(done);
      // A folder that cannot be written stays so: the person is asked whether to play on
      // without saving (answering no tries again).
      if (done == kSaveResultOk)
        SetState(SVSQ_SaveDone);
      else
        SetState(m->failure.lasting ? SVSQ_AskCancel : SVSQ_AskRetry);
      break;
    case SVSQ_SaveDone:
    case SVSQ_LoadDone:
      MsgWindow_Close(GetMessageWindow(0));
      storageChanged = 0;
      // A save loaded where none can be written: saving is off for this run.
      if (state == SVSQ_LoadDone && m->savingBlocked) m->Live().SetU32(kSaveAutoSave, 0);
      GoToReturnState();
      break;
    case SVSQ_AskCancel:
      // Tested before the answer because no window was opened in this case. The flag is used up by
      // one refusal.
      if (skipCancel) {
        skipCancel = 0;
        GoToReturnState();
      } else if (answer == 1) {
        m->Live().SetU32(kSaveAutoSave, 0);
        GoToReturnState();
      } else if (answer == 2) {
        // Goes back to the state that led here: SVSQ_Saving posts its write again, SVSQ_AskWrite
        // repeats its question.
        SetState(previousState);
      }
      break;
    case SVSQ_Loading:
      if (done < 0) return;
      result = static_cast<uint32_t>(done);
      // ApplyLoadedSave runs only after a good read. In the next test kSaveResultOk therefore
      // means the block was read but not accepted; a read failure that is not lasting offers
      // another try instead.
      if (done == kSaveResultOk && m->ApplyLoadedSave()) {
        SetState(SVSQ_LoadDone);
      } else if (done == kSaveResultOk || m->failure.lasting) {
        // A file that is no save (refused, or not a save's size) reads the same however
        // often it is read: the person is asked to make a new one, which keeps it aside.
        askBeforeWriting = 1;
        SetState(m->savingBlocked ? SVSQ_AskCancel : SVSQ_AskNewDataCreate);
      } else {
        SetState(SVSQ_AskRetryOnLoadError);
      }
      break;
    case SVSQ_AskRetryOnLoadError:
      if (answer == 1) SetState(SVSQ_Loading);
      if (answer == 2) SetState(SVSQ_AskCancel);
      break;
    case SVSQ_ReplayChecking:
      if (done < 0) return;
      if (done != kSaveResultOk) {
        // A scan cut short lists no replay rather than part of the folder.
        VX_LogError("save data: the replay folder scan ended with %u", static_cast<uint32_t>(done));
        m->ClearReplayList();
      }
      MsgWindow_Close(GetMessageWindow(0));
      // replayOutcome is left alone, so the 2 set by a finished delete is still there when this
      // closing scan makes the sequence idle.
      Finish();
      break;
    case SVSQ_ReplayAskDelete:
      if (answer == 1) SetState(SVSQ_ReplayDeleting);
      if (answer == 2) Finish();
      break;
    case SVSQ_ReplayDeleting:
      if (done < 0) return;
      SetState(done == kSaveResultOk ? SVSQ_ReplayDeleteDone : SVSQ_ReplayDeleteError);
      break;
    case SVSQ_ReplayDeleteDone:
      if (answer != 1) return;
      replayOutcome = 2;
      SetState(SVSQ_ReplayChecking);
      break;
    case SVSQ_ReplayDeleteError:
    case SVSQ_ReplayLoadError:
    case SVSQ_ReplaySaveError:
      if (answer == 1) SetState(SVSQ_ReplayChecking);
      break;
    case SVSQ_ReplayLoading:
      if (done < 0) return;
      // replayIndex must still be the index that was read, as its list header is joined to the
      // loaded record.
      if (done != kSaveResultOk || !GAME_TakeLoadedReplay(replayIndex)) {
        SetState(SVSQ_ReplayLoadError);
        return;
      }
      replayOutcome = 1;
      MsgWindow_Close(GetMessageWindow(0));
      PlayMenuSE_00();
      Finish();
      break;
    case SVSQ_ReplayAskWrite:
      if (answer == 1) SetState(SVSQ_ReplaySaving);
      if (answer == 2) Finish();
      break;
    case SVSQ_ReplaySaving:
      if (done < 0) return;
      SetState(done == kSaveResultOk ? SVSQ_ReplaySaveDone : SVSQ_ReplaySaveError);
      break;
    case SVSQ_ReplaySaveDone:
      if (answer != 1) return;
      replayOutcome = 1;
      Finish();
      break;
    case SVSQ_ReplayDeviceSelecter2:
      if (done < 0) return;
      if (done != 0)
        Finish();
      else
        SetState(SVSQ_ReplayChecking);
      break;
    case SVSQ_ReplayHDDControl:
      if (done >= 0) SetState(SVSQ_ReplayChecking);
      break;
    case SVSQ_ReplayAskSaveStop2:
      // A no ends the dialog with replayOutcome unchanged, which is how the caller tells the two
      // answers apart.
      if (answer == 1) replayOutcome = 1;
      if (answer == 1 || answer == 2) Finish();
      break;
    default:
      break;
  }
}
