// The engine's controller tasks that serve the file reader and the network once per
// frame: the file controller (early in the frame) hands requested files to the filer and
// finishes the ones it has read; the network receiver (before the scenes) and sender
// (after them) drive the networker, doing nothing while none is set. Each holds only
// what its factory gave it; none ends itself. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/file_handle.h"
#include "engine/core/loose_list.h"
#include "engine/core/task_list.h"

class VX_CFiler;
class VX_CNetworker;

class VX_CFileController : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x1004000;
  static constexpr uint32_t kHandleCount = 40;

  VX_CFileController(VX_CFiler* filer, uint32_t handles);
  ~VX_CFileController() override;
  // Fills the free list with the handle nodes.
  void Init(uint32_t handles);
  uint32_t Update() override;

  uint32_t FreeHandles() const { return Count(free_); }
  uint32_t BusyHandles() const { return Count(busy_); }

 private:
  static uint32_t Count(const VX_LooseList& list);
  static void DeleteAll(VX_LooseList* list);

  VX_CFiler* filer_;
  VX_LooseList busy_;
  VX_LooseList free_;
};

class VX_CFileCtrlFactory : public VX_TaskNodeFactory {
 public:
  // Keeps the filer and the handle count and starts the filer with that many slots.
  int Init(VX_CFiler* filer, uint32_t handles);
  VX_TaskNode* Create() override { return new VX_CFileController(filer_, handles_); }

 private:
  VX_CFiler* filer_ = nullptr;
  uint32_t handles_ = 0;
};

class VX_CNetworkReceiver : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x1010000;
  explicit VX_CNetworkReceiver(VX_CNetworker* networker) : networker_(networker) {}
  uint32_t Update() override;
  void SetNetworker(VX_CNetworker* networker) { networker_ = networker; }

 private:
  VX_CNetworker* networker_;
};

class VX_CNetworkSender : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x30000000;
  explicit VX_CNetworkSender(VX_CNetworker* networker) : networker_(networker) {}
  uint32_t Update() override;
  void SetNetworker(VX_CNetworker* networker) { networker_ = networker; }

 private:
  VX_CNetworker* networker_;
};

template <typename Node>
class VX_NetworkTaskFactory : public VX_TaskNodeFactory {
 public:
  explicit VX_NetworkTaskFactory(VX_CNetworker* networker = nullptr) : networker_(networker) {}
  VX_TaskNode* Create() override { return new Node(networker_); }

 private:
  VX_CNetworker* networker_;
};

using VX_CNetworkReceiverFactory = VX_NetworkTaskFactory<VX_CNetworkReceiver>;
using VX_CNetworkSenderFactory = VX_NetworkTaskFactory<VX_CNetworkSender>;
