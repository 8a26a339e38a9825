// The game's remote-storage jobs over the platform's transfer objects: the player's user
// files by index ("DCARD.UMS", "DISCONNECT.UMS", "DISCONNECTP.UMS"), the disconnect
// counter (read, counted up to 5 and written back; deleted after a finished match) and
// the title-storage read into the environment's title block. The platform variant builds
// the request headers and hands out the transfer objects. Main thread; a job is started
// once and then polled each frame.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/networker.h"

class GAME_COnlineStorageTransfer {
 public:
  enum : uint32_t { kJobIdle = 0, kJobReading = 1, kJobWriting = 2, kJobDone = 3 };
  enum : uint32_t { kJobCount = 0, kJobDelete = 1, kJobTitle = 2 };
  enum : uint32_t { kFileCard = 0, kFileDisconnect = 1, kFileDisconnectP = 2, kFileTitle = 3 };
  static constexpr uint32_t kCounterLimit = 5;
  static constexpr uint32_t kRequestWords = 24;

  virtual ~GAME_COnlineStorageTransfer() = default;
  virtual VX_CReplayUploader* GetUploader() = 0;
  virtual VX_CReplayDownloader* GetDownloader() = 0;
  virtual VX_CUserManagedStorage* GetUserStorage() = 0;
  virtual VX_CTitleManagedStorage* GetTitleStorage() = 0;
  virtual void BuildUploadRequest(uint32_t* request, uint32_t value) = 0;
  // From a board entry: its owner and the handle of its attached file.
  virtual void BuildDownloadRequest(uint32_t* request, uint64_t owner, uint64_t handle, uint32_t size,
                                    uint32_t value) = 0;
  // For a member: the player's own files, or another member's by its owner and handle.
  virtual void BuildUserRequest(uint32_t* request, uint32_t index, bool own, uint64_t owner, uint64_t handle,
                                uint32_t value) = 0;
  virtual const uint32_t* BuildTitleRequest(const uint32_t* request) { return request; }

  // The player's own user file n.
  int WriteUserFile(uint32_t index, const void* data, uint32_t size);
  int ReadUserFile(uint32_t index, void* buffer, uint32_t size, uint32_t* sizeOut);
  int PollUserStorage(const void* buffer);

  // The disconnect counter of file 1 (flag clear) or 2 (flag set): counted up by one
  // (up to 5) when the file held a counter, and written back.
  void StartCounterUp(int flag);
  int PollCounterUp();
  void StartCounterDelete(int flag);
  int PollCounterDelete();

  // Title storage into the environment's title block: 100 when nothing arrived (the
  // block is reset to its defaults), else what the block's loader made of it.
  int StartTitleRead();
  int PollTitleRead();

  static const char* FileName(uint32_t index);

  // The disconnect counter (0 to 5) the battle start reports.
  uint32_t counter = 0;
  uint32_t jobState[3] = {};
  uint32_t* sizeWord = nullptr;
  uint8_t titleStorage = 0;

 private:
  int StepCounter();
  uint32_t request_[kRequestWords] = {};
  uint32_t counterIndex_ = kFileDisconnect;
  uint32_t counterBuffer_ = 0;  // the task writes here, never into counter
  uint32_t counterRead_ = 0;
  bool issued_[3] = {};
};

class GAMESTEAM_COnlineStorageTransfer : public GAME_COnlineStorageTransfer {
 public:
  static constexpr uint32_t kUploadTag = 0x58565255;    // "URVX"
  static constexpr uint32_t kDownloadTag = 0x58565244;  // "DRVX"

  VX_CReplayUploader* GetUploader() override;
  VX_CReplayDownloader* GetDownloader() override;
  VX_CUserManagedStorage* GetUserStorage() override;
  VX_CTitleManagedStorage* GetTitleStorage() override;
  void BuildUploadRequest(uint32_t* request, uint32_t value) override;
  void BuildDownloadRequest(uint32_t* request, uint64_t owner, uint64_t handle, uint32_t size,
                            uint32_t value) override;
  void BuildUserRequest(uint32_t* request, uint32_t index, bool own, uint64_t owner, uint64_t handle,
                        uint32_t value) override;
};

// Created on first use.
GAME_COnlineStorageTransfer* GetOnlineStorageTransfer();
