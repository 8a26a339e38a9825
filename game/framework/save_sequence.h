// The save sequence: the one state machine behind every save, load and replay dialog. It
// posts requests to the save-data manager, waits for their results, and asks and tells
// the player through message window 0; it never touches a file itself. While it is not
// idle it holds the UI focus under the name "SaveSequence". Main thread only.
#pragma once
#include <cstdint>

enum : uint32_t {
  SVSQ_Null = 0,
  SVSQ_Checking = 1,
  SVSQ_AskWrite = 2,
  SVSQ_AskWriteOnStorageChanged = 3,
  SVSQ_AskNewDataCreate = 4,
  SVSQ_DeviceSelecter = 5,
  SVSQ_Saving = 6,
  SVSQ_SaveDone = 10,
  SVSQ_AskRetry = 11,
  SVSQ_AskCancel = 14,
  SVSQ_Loading = 15,
  SVSQ_LoadDone = 16,
  SVSQ_AskRetryOnLoadError = 18,
  SVSQ_ReplayChecking = 28,
  SVSQ_ReplayAskDelete = 35,
  SVSQ_ReplayDeleting = 36,
  SVSQ_ReplayDeleteDone = 37,
  SVSQ_ReplayDeleteError = 38,
  SVSQ_ReplayLoading = 39,
  SVSQ_ReplayLoadError = 40,
  SVSQ_ReplayAskWrite = 42,
  SVSQ_ReplaySaving = 43,
  SVSQ_ReplaySaveDone = 44,
  SVSQ_ReplaySaveError = 45,
  SVSQ_ReplayDeviceSelecter2 = 47,
  SVSQ_ReplayHDDControl = 48,
  SVSQ_ReplayAskSaveStop2 = 49,
  SVSQ_StartupCheck = 50,
};

class CSaveSequence {
 public:
  // Frames a successful write stays in the waiting state at least.
  static constexpr uint32_t kMinSavingFrames = 61;

  static CSaveSequence* GetInstance();

  void RequestStartupLoad();
  // A start's check of the player's storage: a PC keeps no storage per pad, so the
  // sequence leaves idle for one update and answers 1 in `result`.
  void RequestStartupCheck(int32_t pad);
  void RequestAutoSaveCheck();
  void RequestSystemSave();
  void RequestSave();
  void SetSystemSaveFlag(uint32_t flag) { storageChanged = flag; }
  void RequestReplayList(uint32_t mode);
  void RequestReplayDelete(int32_t index);
  void RequestReplayLoad(int32_t index);
  void RequestReplaySave(int32_t index);
  void RequestReplayDeviceSelect() { SetState(SVSQ_ReplayDeviceSelecter2); }
  void RequestReplayStorageControl() { SetState(SVSQ_ReplayHDDControl); }
  void RequestReplayExit();

  int IsBusy() const { return state != SVSQ_Null; }
  uint32_t GetResult() const { return result; }
  int IsReplayChecking() const { return state == SVSQ_ReplayChecking; }
  uint32_t GetReplayOutcome() const { return replayOutcome; }
  void ClearReplayOutcome() { replayOutcome = 0; }

  void Reset();
  void SetState(uint32_t next);
  void Update();

  // The text key a state's window shows: its own name.
  static const char* StateName(uint32_t state);

  uint32_t state = 0;
  uint32_t previousState = 0;
  uint32_t lastSeenState = 0;
  uint32_t returnState = 0;
  uint32_t frameCounter = 0;
  uint32_t askBeforeWriting = 0;
  uint32_t skipCancel = 0;
  uint32_t loadMode = 0;
  uint32_t padWord = 0;
  uint32_t reserved[2] = {};
  uint32_t result = 0;
  uint32_t storageChanged = 0;
  int32_t replayIndex = 0;
  uint32_t replayOutcome = 0;

 private:
  enum Window { kNoWindow, kWaiting, kQuestion, kOneButton, kThreeButtons };

  void StartSystemFlow(uint32_t ask, uint32_t skip, uint32_t load);
  void Finish();
  void GoToReturnState();
  void OpenWindow(Window kind);
  // Work of the current state; entered is true on its first update.
  void Step(bool entered);
  // The answer of a waiting state's request once it is idle; -1 while it is busy.
  int64_t RequestDone() const;

  uint32_t posted_ = 0;  // the waiting state's request has been accepted
  int32_t ticket_ = 0;   // of the window this state opened: only its answer counts
};

// Hands a loaded replay's list header to the replay record; answers 0 when the index names
// no replay of the list, the loaded header does not verify or the record is refused
// (ReplayData::Verify), which is logged.
int GAME_TakeLoadedReplay(int32_t index);
