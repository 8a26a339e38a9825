// What the engine's network tasks need of online play: the networker that moves
// peer-to-peer packets between the packet queue and the platform (Send, slot 3;
// Receive, slot 4), the voice-chat manager interface, and the remote-storage transfers
// (replay upload and download, user files, title storage) that the platform layer
// implements. The online subsystem derives its platform classes from these. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/net_packet_queue.h"

class VX_CNetworker {
 public:
  virtual ~VX_CNetworker() = default;
  virtual int Start(uint32_t flags) = 0;
  virtual int Stop() = 0;
  // Sends every message waiting in the packet queue's send buffer.
  virtual int Send() = 0;
  // Reads the packets waiting on the channel into the packet queue's receive buffer.
  virtual int Receive() = 0;
};

class VX_CVoiceChatManager {
 public:
  virtual ~VX_CVoiceChatManager() = default;
  virtual int Start() = 0;
  virtual int Stop() = 0;
  virtual int Update() = 0;
};

// Polled results: −1 idle (no task), −100 pending, 0 done, 100 failed.
class VX_CReplayUploader {
 public:
  virtual ~VX_CReplayUploader() = default;
  virtual int CreateTask() = 0;
  virtual int Release() { return 0; }
  // Starts an upload of the data under the request header; −100 while one runs.
  virtual int Upload(const uint32_t* request, const void* data, uint32_t size) = 0;
  virtual int IsBusy(float* progress) = 0;
  virtual int Poll(float* progress) = 0;
};

class VX_CReplayDownloader {
 public:
  virtual ~VX_CReplayDownloader() = default;
  virtual int CreateTask() = 0;
  virtual int Release() { return 0; }
  virtual int Download(const uint32_t* request) = 0;
  virtual int IsBusy(float* progress) = 0;
  virtual int Poll(float* progress) = 0;
  // Copies at most the bytes read; lowers *size to the number copied.
  virtual int CopyData(void* destination, uint32_t* size) = 0;
};

class VX_CUserManagedStorage {
 public:
  virtual ~VX_CUserManagedStorage() = default;
  virtual int CreateTask() = 0;
  virtual int Release() { return 0; }
  // Writes the file the 96-byte request names; size 0 deletes it. −100 while busy.
  virtual int Write(const uint32_t* request, const void* data, uint32_t size) = 0;
  // Reads the file into the buffer; the bytes read go to *sizeOut when it finishes.
  virtual int Read(const uint32_t* request, void* buffer, uint32_t size, uint32_t* sizeOut) = 0;
  virtual int IsBusy() = 0;
  // The result of the operation on that data or buffer (null for any); 0 while the task
  // works on another one.
  virtual int Poll(const void* buffer) = 0;
  virtual uint32_t BytesRead() = 0;
  // The platform's handle of the file the last finished transfer wrote or read (0 none).
  virtual uint64_t ResultHandle() const { return 0; }
};

class VX_CTitleManagedStorage {
 public:
  virtual ~VX_CTitleManagedStorage() = default;
  virtual int CreateTask() = 0;
  virtual int Release() = 0;
  virtual int Start(const uint32_t* request, void* buffer, uint32_t size) = 0;
  virtual int IsBusy() = 0;
  virtual int Poll() = 0;
  virtual uint32_t BytesRead() = 0;
};

// The title storage of a platform that has none: busy for 180 polls, then done with
// nothing read.
class VX_CTitleManagedStorageNULL : public VX_CTitleManagedStorage {
 public:
  static constexpr uint32_t kBusyPolls = 180;
  static VX_CTitleManagedStorageNULL* Get();
  int CreateTask() override { return 0; }
  int Release() override { return 0; }
  int Start(const uint32_t*, void*, uint32_t) override {
    frames_ = 0;
    return 0;
  }
  int IsBusy() override {
    if (frames_ < kBusyPolls) ++frames_;
    return frames_ < kBusyPolls;
  }
  int Poll() override { return IsBusy() ? -100 : 0; }
  uint32_t BytesRead() override { return 0; }

 private:
  uint32_t frames_ = kBusyPolls;
};
