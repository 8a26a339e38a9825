/*
 * Runs one storage operation at a time: StartRead or StartWrite prepares the task's buffer, Queue
 * hands the task to thread 0, and Poll reports the end. The task is reused, so nothing in it may
 * change while it is queued.
 */
#include "game/online/ranking_file_store.h"

#include <cstring>

#include "game/online/ranking_board_file.h"
#include "game/online/ranking_thread_manager.h"
#include "host/online/platform.h"

VXSTEAM_CRankingFileStore::VXSTEAM_CRankingFileStore()
    : task_(std::make_unique<VXSTEAM_CStorageTask>("ReplayUploader")) {}

bool VXSTEAM_CRankingFileStore::Queue(VXSTEAM_CStorageTask::Kind kind, uint32_t size) {
  VXSTEAM_CAsyncTaskThread* thread = VXSTEAM_CRankingThreadManager::Get()->GetThread(0);
  if (!thread || task_->IsQueued()) return false;
  task_->kind = kind;
  task_->file = RankingBoardFile::kName;
  task_->owner = host::online::GetUserId();
  task_->size = size;
  state_ = kStarted;
  thread->AddTask(task_.get());
  state_ = kWaiting;
  return true;
}

bool VXSTEAM_CRankingFileStore::StartRead(uint32_t size) {
  if (task_->IsQueued()) return false;
  task_->data.assign(size, 0);
  task_->buffer = task_->data.data();
  return Queue(VXSTEAM_CStorageTask::kRead, size);
}

bool VXSTEAM_CRankingFileStore::StartWrite(const uint8_t* data, uint32_t size) {
  if (task_->IsQueued()) return false;
  // Null data gives an empty write, which is what StartDelete relies on.
  task_->data.assign(data, data + (data ? size : 0));
  task_->buffer = nullptr;
  return Queue(VXSTEAM_CStorageTask::kWrite, uint32_t(task_->data.size()));
}

int VXSTEAM_CRankingFileStore::Poll() {
  if (state_ == kIdle) return 100;
  if (task_->IsQueued() || !task_->IsDone()) return -100;
  // The outcome is reported once: with the state idle again, a further Poll answers 100 even after
  // a success.
  state_ = kIdle;
  return task_->error ? 100 : 0;
}
