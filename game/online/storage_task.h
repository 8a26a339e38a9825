// One remote-storage transfer run on the first platform-task thread: a replay upload, a
// replay download, or a user file written, deleted or read (the player's own through the
// file calls, another player's through its share handle). The main thread fills the job,
// queues the task and polls it; the results are read once the task is done.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/thread_object.h"
#include "host/online/ids.h"
#include "host/online/platform.h"

class VXSTEAM_CStorageTask : public VXSTEAM_CAsyncTaskInterface {
 public:
  enum Kind : uint8_t { kUpload, kDownload, kWrite, kRead };
  static constexpr int kAttempts = 5;
  static constexpr uint32_t kPauseMs = 50;

  explicit VXSTEAM_CStorageTask(const char* name);
  void Run() override;

  // The job, set before queueing.
  Kind kind = kUpload;
  std::string file;
  host::online::UserId owner = 0;
  host::online::ShareHandle handle = host::online::kInvalidShareHandle;
  std::vector<uint8_t> data;      // what to write, or where a download lands
  uint8_t* buffer = nullptr;      // where a user-file read lands
  uint32_t size = 0;
  // An upload's monthly leaderboard to attach the shared file to (attach set).
  bool attach = false;
  host::online::BoardHandle attachBoard = 0;

  // The results, read after the task is done (progress at any time).
  char name[17] = {};
  uint8_t error = 0;
  std::atomic<float> progress{0.0f};
  host::online::ShareHandle shareHandle = host::online::kInvalidShareHandle;
  uint32_t bytesRead = 0;
  // A read found no file at all, as against a file it could not read.
  bool fileMissing = false;

 private:
  bool Write();
  bool ReadOwn(uint8_t* to);
  bool ReadShared(uint8_t* to);
  // Reads of `read` (destination, bytes left) into `to` until `size` bytes are in.
  bool ReadUntilFull(uint8_t* to, const std::function<int32_t(uint8_t*, uint32_t)>& read);
  bool Share();
  bool Attach();
};
