/*
 * A first-in, first-out list of pads behind one lock; taking a pad out makes OpenNext its owner
 * until the table accepts it.
 */
#include "engine/platform/prepared_pad_queue.h"

#include "engine/platform/input_device_table.h"
#include "engine/platform/input_pad.h"

VX_PreparedPadQueue::~VX_PreparedPadQueue() {
  for (VXDX_CInputPad* pad : pads_) delete pad;
}

void VX_PreparedPadQueue::Push(VXDX_CInputPad* pad) {
  std::lock_guard<std::mutex> hold(lock_);
  pads_.push_back(pad);
}

uint32_t VX_PreparedPadQueue::Count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<uint32_t>(pads_.size());
}

int VX_PreparedPadQueue::OpenNext(VX_InputDeviceTable& table, uint32_t* index) {
  VXDX_CInputPad* pad = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (pads_.empty()) return -1;
    pad = pads_.front();
    pads_.pop_front();
  }
  // The lock is already released, so a slow open does not hold up a thread that pushes.
  if (!pad->OpenPrepared() || !table.AddObject(pad, index)) {
    delete pad;
    return 0;
  }
  return 1;
}
