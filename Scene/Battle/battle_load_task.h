// The battle load task: reads the stage set or the fighter set of a battle through the
// file reader into the battle's preloaded-file slots 58 to 120, in batches of about 30 MiB,
// largest file first, and inflates compressed packs in place. The battle scene (or a screen
// shown before it) adds it at priority 0x8000001, calls StartLoad and waits for state 3.
// Every file must be a packed archive once read (and inflated). A file that is missing,
// cannot be read or is refused is skipped, with one log line, when the battle can do
// without it (voices, sound effects, music, 3-D effects, the lens flare); any other ends
// the set in state 5 (failed) with the file's path in `failedPath` and the file-error word
// raised for it, once no read is in flight; the battle scene fails it the same way when a
// pack it read cannot be set up (FailStep). Each refused file is logged once, by its path.
// RequestRelease ends the task and frees the slots, after pausing the reader while reads
// are in flight.
// Main thread only; the slot buffers are written by the reader thread while requested.
#pragma once
#include <cstdint>

#include "engine/core/loose_list.h"
#include "engine/core/name_buffer.h"
#include "engine/core/task_list.h"

class GAME_LoadTarget : public VX_ListNode {
 public:
  VX_String256 path;     // relative to the working folder, beginning with "data/"
  uint32_t slot = 0;     // preloaded-file slot
  uint32_t size = 0;     // bytes to allocate; after an inflation the inflated size
  uint32_t request = 0;  // index of its file request
  uint32_t optional = 0; // 1: a file the battle can do without
  uint32_t taken = 0;    // 1 once its read was taken in (inflated, or its failure kept)
};

class BATTLE_CLoadTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x8000001;
  static constexpr uint32_t kTargetCount = 61;
  static constexpr uint32_t kStageTargets = 26;
  static constexpr uint32_t kFighterTargets = 35;
  static constexpr uint32_t kFirstSlot = 58;
  static constexpr uint32_t kLastSlot = 120;
  static constexpr uint32_t kLastStageSlot = 73;
  static constexpr uint32_t kBatchBytes = 0x1E00000;
  // The size the reader answers for a file it cannot open.
  static constexpr uint32_t kUnsized = 0xFFFFFFFFu;

  enum : uint32_t { kIdle = 0, kStartRequested = 1, kLoading = 2, kDone = 3, kCancelling = 4, kFailed = 5 };
  enum : uint32_t { kStageSet = 0, kFighterSet = 1 };

  BATTLE_CLoadTask() = default;
  ~BATTLE_CLoadTask() override;
  BATTLE_CLoadTask(const BATTLE_CLoadTask&) = delete;
  BATTLE_CLoadTask& operator=(const BATTLE_CLoadTask&) = delete;

  // Asks for the set (kStageSet or kFighterSet) to be read from the next update; answers
  // the argument.
  uint32_t StartLoad(uint32_t set);
  // Ends the task: at once when no read is in flight, else once the reader has paused.
  void RequestRelease();
  uint32_t Update() override;
  void Prepare();
  void StepLoading();
  // Frees preloaded-file slots 58 to 120.
  void FreeSlots();
  // Fill the targets of a set: path, slot, optional flag and the size the reader reports.
  void ListStageFiles();
  void ListFighterFiles();
  // A set-up step could not use the file (its path, or "" when it used none): the load
  // ends as a failed read does (state 5, `failedPath` naming the file, the file-error word
  // raised for it), logged once as "<path>: <reason>".
  void FailStep(const char* path, const char* reason);
  // The path of the current set's file in a slot; "" when the set lists none there.
  const char* PathOfSlot(uint32_t slot) const;

  GAME_LoadTarget targets[kTargetCount];
  VX_LooseList pending;   // still to request, largest first
  VX_LooseList inFlight;  // the batch being read
  uint32_t readEnabled = 1;
  uint32_t state = kIdle;
  uint32_t mode = kStageSet;
  // A batch ends with the file that brings it to this many bytes.
  uint64_t batchBytes = kBatchBytes;
  VX_String256 failedPath;

 private:
  // Target index's path is "data/" + folder + file (null file: no such pack, unsized).
  void ListTarget(uint32_t index, uint32_t slot, const char* folder, const char* file, uint32_t optional = 0);
  void ListEventFiles();
  void ListTutorialFiles();
  void ListChallengeFiles();
  // Skips missing optional files; answers 0 (failed) when a required one is missing.
  int CheckSizes(uint32_t count);
  // A file that could not be used: skipped when optional, else the load fails.
  void Refuse(GAME_LoadTarget* target, const char* reason, uint32_t error);
  // Goes on without an optional file: logged, its slot freed, its file error answered.
  void Skip(GAME_LoadTarget* target, const char* reason);
  int AllocateSlots(uint32_t count);
  void InsertPending(GAME_LoadTarget* target);
  void CheckBatch();
  void IssueBatch();
  void Offer(GAME_LoadTarget* target);
  void FinishCancel();
  // Frees the request records of the list's targets and empties the list.
  void ReleaseRequests(VX_LooseList* list);
  // Logs the failure; the first one is kept and raises the file-error word.
  void Fail(const GAME_LoadTarget& target, const char* reason, uint32_t error);
};

class SCENE_CLoadTask_Factory : public VX_TaskNodeFactory {
 public:
  VX_TaskNode* Create() override { return new BATTLE_CLoadTask; }
};

// Frees slots 58 to 73 once the stage set lives in textures and models.
void BATTLE_FreeStageSlots();
