// The board data file's store: reads, writes and deletes "ksrd.dat" of the player's own
// remote storage with one storage task on the first platform-task thread. Main thread:
// start an operation, then Poll until it answers 0 (done) or 100 (failed). An owner lives
// until its last operation has finished (the thread holds the task until then).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/online/storage_task.h"

class VXSTEAM_CRankingFileStore {
 public:
  VXSTEAM_CRankingFileStore();
  // False while an operation runs or when no task thread exists.
  bool StartRead(uint32_t size);
  bool StartWrite(const uint8_t* data, uint32_t size);
  bool StartDelete() { return StartWrite(nullptr, 0); }
  // −100 while running, 100 when the last operation failed, 0 when done.
  int Poll();
  // What the last read brought (also after a failed read, which may have read part).
  const uint8_t* Data() const { return task_->data.data(); }
  uint32_t BytesRead() const { return task_->bytesRead; }
  // Whether the last read failed because there was no file.
  bool FileMissing() const { return task_->fileMissing; }

 private:
  bool Queue(VXSTEAM_CStorageTask::Kind kind, uint32_t size);
  std::unique_ptr<VXSTEAM_CStorageTask> task_;
  enum { kIdle, kStarted, kWaiting } state_ = kIdle;
};
