/*
 * Runs replay uploads and downloads as queued storage tasks. Upload and Download fill in the
 * request fields of their one reused task and queue it; callers then poll until the result leaves
 * -100, and only a result of 0 gives out the share handle or the bytes. Both test Running before
 * touching the task, because its fields must not change while it is queued.
 */
#include "game/online/replay_transfer.h"

#include <algorithm>
#include <cstring>

#include "game/online/ranking_platform.h"
#include "game/online/ranking_thread_manager.h"

int VXSTEAM_CTaskHolder::Create() {
  if (!task_) task_ = std::make_unique<VXSTEAM_CStorageTask>(name_);
  return 1;
}

bool VXSTEAM_CTaskHolder::Queue() {
  VXSTEAM_CAsyncTaskThread* thread = VXSTEAM_CRankingThreadManager::Get()->GetThread(0);
  if (!task_ || !thread || Running()) return false;
  started_ = true;
  thread->AddTask(task_.get());
  return true;
}

int VXSTEAM_CTaskHolder::Result() const {
  if (!task_ || !started_) return -1;
  if (!task_->IsDone()) return -100;
  return task_->error ? 100 : 0;
}

int VXSTEAM_CTaskHolder::BusyWithProgress(float* progress) const {
  if (progress) *progress = task_ ? task_->progress.load() : 0.0f;
  return Running();
}

int VXSTEAM_CTaskHolder::ResultWithProgress(float* progress) const {
  if (progress) *progress = task_ ? task_->progress.load() : 0.0f;
  return Result();
}

VXSTEAM_CReplayUploader* VXSTEAM_CReplayUploader::Get() {
  static VXSTEAM_CReplayUploader uploader;
  return &uploader;
}

int VXSTEAM_CReplayUploader::Upload(const uint32_t*, const void* data, uint32_t size) {
  if (Running()) return -100;
  Create();
  task_->kind = VXSTEAM_CStorageTask::kUpload;
  task_->file = kFileName;
  // The replay stands with the player's entry on the monthly board the last match went to.
  const VXSTEAM_CRankingWriter* writer = GAME_GetRankingWriter();
  task_->attach = writer != nullptr;
  task_->attachBoard = writer ? writer->MonthlyBoard() : 0;
  const auto* p = static_cast<const uint8_t*>(data);
  // The bytes are copied into the task, so the caller's buffer need not outlive this call; null
  // data gives an empty upload whatever the size says.
  task_->data.assign(p, p + (p ? size : 0));
  task_->size = uint32_t(task_->data.size());
  return Queue() ? 0 : 100;
}

host::online::ShareHandle VXSTEAM_CReplayUploader::SharedHandle() const {
  // A result of 0 implies that the task exists, so it needs no null test.
  return Result() == 0 ? task_->shareHandle : host::online::kInvalidShareHandle;
}

VXSTEAM_CReplayDownloader* VXSTEAM_CReplayDownloader::Get() {
  static VXSTEAM_CReplayDownloader downloader;
  return &downloader;
}

int VXSTEAM_CReplayDownloader::Download(const uint32_t* request) {
  if (Running()) return -100;
  Create();
  task_->kind = VXSTEAM_CStorageTask::kDownload;
  // The low word comes first: words 1 and 2 give 0x0000000200000001.
  task_->owner = request[2] | uint64_t(request[3]) << 32;
  task_->size = request[6];
  task_->handle = request[8] | uint64_t(request[9]) << 32;
  return Queue() ? 0 : 100;
}

int VXSTEAM_CReplayDownloader::CopyData(void* destination, uint32_t* size) {
  if (Result() != 0) {
    *size = 0;
    return 0;
  }
  *size = std::min(*size, task_->bytesRead);
  // The size is capacity on entry and count on return: with room for 1000 and 600 read, 600 are
  // copied.
  std::memcpy(destination, task_->data.data(), *size);
  return 1;
}
