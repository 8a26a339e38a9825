// The platform's replay transfers: the upload of the player's replay file "ks.rep" (shared
// so others can fetch it) and the download of another player's replay by its share
// handle. Each is a singleton with one reused task on the first platform-task thread;
// a new transfer is refused while the task runs. Main thread.
#pragma once
#include <memory>

#include "engine/core/networker.h"
#include "game/online/storage_task.h"

// What the replay, storage and title objects share: their one task and its polling.
class VXSTEAM_CTaskHolder {
 protected:
  explicit VXSTEAM_CTaskHolder(const char* name) : name_(name) {}
  int Create();
  // Queues the prepared task; false when no task or thread exists or the task runs.
  bool Queue();
  bool Running() const { return task_ && task_->IsQueued(); }
  // −1 never started, −100 running, 100 failed, 0 done.
  int Result() const;
  // The busy flag and the result, each with the progress.
  int BusyWithProgress(float* progress) const;
  int ResultWithProgress(float* progress) const;
  const char* name_;
  std::unique_ptr<VXSTEAM_CStorageTask> task_;
  bool started_ = false;
};

class VXSTEAM_CReplayUploader : public VX_CReplayUploader, VXSTEAM_CTaskHolder {
 public:
  static constexpr const char* kFileName = "ks.rep";
  static VXSTEAM_CReplayUploader* Get();
  int CreateTask() override { return Create(); }
  int Upload(const uint32_t* request, const void* data, uint32_t size) override;
  int IsBusy(float* progress) override { return BusyWithProgress(progress); }
  // A failed upload answers 100, as the other transfers do.
  int Poll(float* progress) override { return ResultWithProgress(progress); }
  host::online::ShareHandle SharedHandle() const;

 private:
  VXSTEAM_CReplayUploader() : VXSTEAM_CTaskHolder("ReplayUploader") {}
};

class VXSTEAM_CReplayDownloader : public VX_CReplayDownloader, VXSTEAM_CTaskHolder {
 public:
  static VXSTEAM_CReplayDownloader* Get();
  int CreateTask() override { return Create(); }
  int Download(const uint32_t* request) override;
  int IsBusy(float* progress) override { return BusyWithProgress(progress); }
  int Poll(float* progress) override { return ResultWithProgress(progress); }
  int CopyData(void* destination, uint32_t* size) override;

 private:
  VXSTEAM_CReplayDownloader() : VXSTEAM_CTaskHolder("ReplayDownloader") {}
};
