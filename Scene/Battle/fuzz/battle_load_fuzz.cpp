// The battle load task over arbitrary file bytes. An input is a 16-bit length n, then the
// HUD image pack (n bytes, possibly compressed) and the fighter HUD pictures (the rest);
// stage 0's other files are small archives. The stage set is read through the reader
// thread, inflated where a pack says so, and released: a loaded set holds exactly the
// sizes its targets report, a failed one names a file, and no slot is left behind. The
// files are host's memory files, so an input touches no disk.
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Scene/Battle/battle_load_task.h"
#include "engine/core/engine_controllers.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "game/framework/game_work.h"
#include "host/fs/file.h"

namespace {

constexpr uint32_t kHudTarget = 20, kPicturesTarget = 21;
constexpr int kFrameLimit = 1000000;
// How long a frame waits at most for the reader to finish what it was handed.
constexpr uint32_t kReadWaitMs = 1000;
constexpr uint8_t kArchive[32] = {'F', 'P', 'A', 'C', 32};

class Harness {
 public:
  Harness() {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeVersus;
    work.StageId = 0;
    work.BattleSlot[0].Fighter = 2;
    work.BattleSlot[1].Fighter = 4;
    BATTLE_CLoadTask probe;
    probe.ListStageFiles();
    for (const GAME_LoadTarget& target : probe.targets) paths_.push_back(target.path.c_str());
    for (const std::string& path : paths_)
      if (!path.empty()) files_.push_back({path, kArchive, sizeof kArchive});
    hud_ = Find(paths_[kHudTarget]);
    pictures_ = Find(paths_[kPicturesTarget]);
    host::fs::SetMemoryFiles(&files_);
    VX_FileRequestQueue::Get()->Create(VX_FileRequestQueue::kRecordCount);
    StartReaderAsBatch();
    tasks_.AddTask(&controller_, VX_CFileController::kPriority);
  }
  ~Harness() { host::fs::SetMemoryFiles(nullptr); }
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  void Run(const uint8_t* data, size_t size) {
    const size_t hud = size < 2 ? 0 : std::min<size_t>(size - 2, data[0] | data[1] << 8);
    const uint8_t* rest = data + (size < 2 ? size : 2);
    // No read runs between inputs, so the two files can take this input's bytes.
    files_[hud_] = {files_[hud_].gamePath, rest, hud};
    files_[pictures_] = {files_[pictures_].gamePath, rest + hud, size - size_t(rest - data) - hud};

    auto* task = static_cast<BATTLE_CLoadTask*>(tasks_.AddTask(&loader_, BATTLE_CLoadTask::kPriority));
    task->StartLoad(BATTLE_CLoadTask::kStageSet);
    Step([&] { return task->state == BATTLE_CLoadTask::kDone || task->state == BATTLE_CLoadTask::kFailed; });
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    if (task->state == BATTLE_CLoadTask::kDone) {
      for (uint32_t i = 0; i < BATTLE_CLoadTask::kStageTargets; ++i) {
        const GAME_LoadTarget& target = task->targets[i];
        if (target.size && slots->GetSize(target.slot) != target.size) abort();
      }
    } else if (!task->failedPath.text[0]) {
      abort();
    }
    task->RequestRelease();
    Step([&] { return tasks_.Find(VX_TaskSerchEngine_PriorityEqual(BATTLE_CLoadTask::kPriority)) == nullptr; });
    for (uint32_t n = BATTLE_CLoadTask::kFirstSlot; n <= BATTLE_CLoadTask::kLastSlot; ++n)
      if (slots->GetBuffer(n)) abort();
    VX_FileRequestQueue::Get()->ErrorCode = 0;
  }

 private:
  // The reader and decode threads start as batch threads (they take the scheduling of the
  // thread that starts them), which never take the core from this one when woken: a frame
  // hands out all its requests before they read, as it would with a core of their own,
  // and no input pays a switch of threads for every request.
  void StartReaderAsBatch() {
    const sched_param normal{};
    if (pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal) != 0) abort();
    controller_.Init(VXWin_CFileReader_Thread::Get(), VX_CFileController::kHandleCount);
    if (pthread_setschedparam(pthread_self(), SCHED_OTHER, &normal) != 0) abort();
  }

  size_t Find(const std::string& path) const {
    for (size_t i = 0; i < files_.size(); ++i)
      if (files_[i].gamePath == path) return i;
    abort();
  }

  template <typename Done>
  void Step(Done done) {
    for (int frame = 0; !done(); ++frame) {
      if (frame == kFrameLimit) abort();
      tasks_.Run();
      // The reader thread reads while this one sleeps, as a frame's wait for vsync would let it.
      VXWin_CFileReader_Thread::Get()->WaitIdle(kReadWaitMs);
    }
  }

  std::vector<std::string> paths_;
  std::vector<host::fs::MemoryFile> files_;
  size_t hud_ = 0, pictures_ = 0;
  VX_CFileCtrlFactory controller_;
  SCENE_CLoadTask_Factory loader_;
  VX_TaskList tasks_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness harness;
  harness.Run(data, size);
  return 0;
}
