/*
 * Runs one read or write of a user file at a time on the single reused task. Write and Read fill
 * that task from the request words, queue it and remember the caller's buffer; Poll uses that
 * buffer to tell whose transfer is being asked about, then hands out the share handle and the byte
 * count.
 */
#include "game/online/user_managed_storage.h"

VXSTEAM_CUserManagedStorage* VXSTEAM_CUserManagedStorage::Get() {
  static VXSTEAM_CUserManagedStorage storage;
  return &storage;
}

// Each word holds two characters, low half first: i = 3 takes the high half of word 6. A zero
// character or the 32nd ends the name, and only each character's low byte is kept.
std::string VXSTEAM_CUserManagedStorage::RequestFileName(const uint32_t* request) {
  std::string name;
  for (int i = 0; i < 32; ++i) {
    const uint16_t c = uint16_t(request[5 + i / 2] >> (16 * (i & 1)));
    if (c == 0) break;
    name += char(c & 0xFF);
  }
  return name;
}

void VXSTEAM_CUserManagedStorage::Prepare(const uint32_t* request, uint32_t size) {
  Create();
  task_->file = RequestFileName(request);
  task_->owner = request[2] | uint64_t(request[3]) << 32;
  task_->handle = request[22] | uint64_t(request[23]) << 32;
  task_->size = size;
}

int VXSTEAM_CUserManagedStorage::Write(const uint32_t* request, const void* data, uint32_t size) {
  if (Running()) return -100;
  Prepare(request, size);
  task_->kind = VXSTEAM_CStorageTask::kWrite;
  const auto* p = static_cast<const uint8_t*>(data);
  // Null data gives an empty write whatever size says, so the task's size is taken again from the
  // bytes held.
  task_->data.assign(p, p + (p ? size : 0));
  task_->size = uint32_t(task_->data.size());
  awaited_ = data;
  sizeOut_ = nullptr;
  return Queue() ? 0 : 100;
}

int VXSTEAM_CUserManagedStorage::Read(const uint32_t* request, void* buffer, uint32_t size, uint32_t* sizeOut) {
  if (Running()) return -100;
  Prepare(request, size);
  task_->kind = VXSTEAM_CStorageTask::kRead;
  task_->buffer = static_cast<uint8_t*>(buffer);
  awaited_ = buffer;
  sizeOut_ = sizeOut;
  return Queue() ? 0 : 100;
}

int VXSTEAM_CUserManagedStorage::Poll(const void* buffer) {
  const int result = Result();
  if (result == -1) return -1;
  // A caller with another buffer gets 0 and collects nothing; null skips this check.
  if (buffer && buffer != awaited_) return 0;
  if (result == -100) return -100;
  shareHandle = task_->shareHandle;
  if (sizeOut_) {
    *sizeOut_ = task_->bytesRead;
    // Cleared so that a later Poll can't write through the caller's pointer again.
    sizeOut_ = nullptr;
  }
  return result;
}
