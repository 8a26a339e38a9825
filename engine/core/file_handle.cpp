/*
 * Moves requested records to the filer under free handles, then finishes those the filer has
 * completed and recycles their handles.
 */
#include "engine/core/file_handle.h"

#include "engine/core/file_request.h"
#include "engine/core/filer.h"

void VX_ServeFileRequests(VX_FileRequestQueue* queue, VX_CFiler* filer, VX_LooseList* busy, VX_LooseList* free) {
  queue->ResetScan();
  uint32_t index;
  while (free->head && queue->NextRequested(&index)) {
    // A refused record uses up no handle and keeps its state.
    if (!filer->Enqueue(index)) continue;
    VX_FileRequest::SetState(queue, index, VX_FileRequest::kTaken);
    auto* handle = static_cast<VX_CFileHandleNode*>(free->PopFront());
    handle->index = index;
    busy->PushBack(handle);
  }
  for (VX_ListNode* node = busy->head; node;) {
    // Read before the handle is relinked into the free list, which changes its next pointer.
    VX_ListNode* next = node->next;
    auto* handle = static_cast<VX_CFileHandleNode*>(node);
    if (filer->IsFinished(handle->index)) {
      VX_FileRequest::Finish(queue, handle->index);
      busy->Unlink(handle);
      free->PushBack(handle);
    }
    node = next;
  }
}
