// The platform's user files of the player (player card, disconnect counters) and the
// reading of another player's card by its share handle. A singleton with one reused task
// on the first platform-task thread. Main thread.
#pragma once
#include "game/online/replay_transfer.h"

class VXSTEAM_CUserManagedStorage : public VX_CUserManagedStorage, VXSTEAM_CTaskHolder {
 public:
  static VXSTEAM_CUserManagedStorage* Get();
  // The file name a 96-byte request carries (32 UTF-16 characters from word 5).
  static std::string RequestFileName(const uint32_t* request);

  int CreateTask() override { return Create(); }
  int Write(const uint32_t* request, const void* data, uint32_t size) override;
  int Read(const uint32_t* request, void* buffer, uint32_t size, uint32_t* sizeOut) override;
  int IsBusy() override { return Running(); }
  int Poll(const void* buffer) override;
  uint32_t BytesRead() override { return task_ && task_->IsDone() ? task_->bytesRead : 0; }
  uint64_t ResultHandle() const override { return shareHandle; }

  // The share handle of the last finished transfer.
  host::online::ShareHandle shareHandle = host::online::kInvalidShareHandle;

 private:
  VXSTEAM_CUserManagedStorage() : VXSTEAM_CTaskHolder("ReplayUploader") {}
  void Prepare(const uint32_t* request, uint32_t size);
  const void* awaited_ = nullptr;
  uint32_t* sizeOut_ = nullptr;
};
