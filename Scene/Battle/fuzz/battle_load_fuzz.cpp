// The battle load task over arbitrary file bytes. An input is a 16-bit length n, then the
// HUD image pack (n bytes, possibly compressed) and the fighter HUD pictures (the rest);
// stage 0's other files are small archives. The stage set is read through the reader
// thread, inflated where a pack says so, and released: a loaded set holds exactly the
// sizes its targets report, a failed one names a file, and no slot is left behind. The
// files live in a temporary folder that is the working folder only while an input runs,
// so the fuzzer's own relative paths keep their meaning.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Scene/Battle/battle_load_task.h"
#include "engine/core/engine_controllers.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "game/framework/game_work.h"

namespace {

constexpr uint32_t kHudTarget = 20, kPicturesTarget = 21;
constexpr int kFrameLimit = 1000000;

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) abort();
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

// The working folder is the given one for the object's lifetime.
class Inside {
 public:
  explicit Inside(const std::string& folder) {
    if (!getcwd(previous_, sizeof previous_) || chdir(folder.c_str()) != 0) abort();
  }
  ~Inside() {
    if (chdir(previous_) != 0) abort();
  }
  Inside(const Inside&) = delete;
  Inside& operator=(const Inside&) = delete;

 private:
  char previous_[4096];
};

class Harness {
 public:
  Harness() {
    char folder[] = "/tmp/ks_battle_load_fuzz_XXXXXX";
    if (!mkdtemp(folder)) abort();
    folder_ = folder;
    const Inside inside(folder_);
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeVersus;
    work.StageId = 0;
    work.BattleSlot[0].Fighter = 2;
    work.BattleSlot[1].Fighter = 4;
    BATTLE_CLoadTask probe;
    probe.ListStageFiles();
    const uint8_t archive[32] = {'F', 'P', 'A', 'C', 32};
    for (const GAME_LoadTarget& target : probe.targets)
      if (target.path.text[0]) WriteBytes(target.path.c_str(), archive, sizeof archive);
    hudPath_ = probe.targets[kHudTarget].path.c_str();
    picturesPath_ = probe.targets[kPicturesTarget].path.c_str();
    VX_FileRequestQueue::Get()->Create(VX_FileRequestQueue::kRecordCount);
    controller_.Init(VXWin_CFileReader_Thread::Get(), VX_CFileController::kHandleCount);
    tasks_.AddTask(&controller_, VX_CFileController::kPriority);
  }
  ~Harness() { std::filesystem::remove_all(folder_); }

  void Run(const uint8_t* data, size_t size) {
    const Inside inside(folder_);
    const size_t hud = size < 2 ? 0 : std::min<size_t>(size - 2, data[0] | data[1] << 8);
    const uint8_t* rest = data + (size < 2 ? size : 2);
    WriteBytes(hudPath_, rest, hud);
    WriteBytes(picturesPath_, rest + hud, size - (rest - data) - hud);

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
  template <typename Done>
  void Step(Done done) {
    for (int frame = 0; !done(); ++frame) {
      if (frame == kFrameLimit) abort();
      tasks_.Run();
      std::this_thread::yield();
    }
  }

  std::string folder_, hudPath_, picturesPath_;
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
