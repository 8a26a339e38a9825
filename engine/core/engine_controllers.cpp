/*
 * Runs file and network service as per-frame tasks. The file controller owns a fixed set of handle
 * nodes that move between its free and busy lists, and the network tasks forward to a networker
 * they do not own.
 */
#include "engine/core/engine_controllers.h"

#include "engine/core/file_request.h"
#include "engine/core/filer.h"
#include "engine/core/networker.h"

VX_CFileController::VX_CFileController(VX_CFiler* filer, uint32_t handles) : filer_(filer) { Init(handles); }

VX_CFileController::~VX_CFileController() {
  // Handles may be on either list, so both are emptied.
  DeleteAll(&busy_);
  DeleteAll(&free_);
}

void VX_CFileController::Init(uint32_t handles) {
  for (uint32_t i = 0; i < handles; ++i) free_.PushBack(new VX_CFileHandleNode);
}

uint32_t VX_CFileController::Update() {
  if (filer_) VX_ServeFileRequests(VX_FileRequestQueue::Get(), filer_, &busy_, &free_);
  return 0;
}

uint32_t VX_CFileController::Count(const VX_LooseList& list) {
  uint32_t n = 0;
  for (const VX_ListNode* node = list.head; node; node = node->next) ++n;
  return n;
}

void VX_CFileController::DeleteAll(VX_LooseList* list) {
  while (VX_ListNode* node = list->PopFront()) delete node;
}

int VX_CFileCtrlFactory::Init(VX_CFiler* filer, uint32_t handles) {
  filer_ = filer;
  handles_ = handles;
  // The filer gets as many slots as each created controller gets handles.
  return filer ? filer->Start(handles) : 0;
}

uint32_t VX_CNetworkReceiver::Update() {
  if (networker_) networker_->Receive();
  return 0;
}

uint32_t VX_CNetworkSender::Update() {
  // Checked first, so without a networker the packet queue is neither ticked nor flushed.
  if (!networker_) return 0;
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  queue->ResendTick();
  networker_->Send();
  queue->FlushSent();
  return 0;
}
