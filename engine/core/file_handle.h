// The file controller's hand-over between the request records and the filer, once per
// frame: requested records go to the filer, each under a handle taken from the free list
// and kept on the busy list; handles whose request the filer is done with are finished and
// return to the free list. A record that finds no free handle, or that the filer refuses,
// stays requested for a later frame. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/loose_list.h"

class VX_CFiler;
class VX_FileRequestQueue;

class VX_CFileHandleNode : public VX_ListNode {
 public:
  uint32_t index = 0;
};

void VX_ServeFileRequests(VX_FileRequestQueue* queue, VX_CFiler* filer, VX_LooseList* busy, VX_LooseList* free);
