// Hands pads found by the enumeration thread to the main thread. The thread only prepares
// pads (VXDX_CInputPad::Prepare) and pushes them; the main thread opens each one and puts
// it in the input device table, which no other thread ever touches.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>

class VXDX_CInputPad;
class VX_InputDeviceTable;

class VX_PreparedPadQueue {
 public:
  VX_PreparedPadQueue() = default;
  ~VX_PreparedPadQueue();
  VX_PreparedPadQueue(const VX_PreparedPadQueue&) = delete;
  VX_PreparedPadQueue& operator=(const VX_PreparedPadQueue&) = delete;

  // Any thread; the queue owns the pad from here on.
  void Push(VXDX_CInputPad* pad);
  uint32_t Count() const;
  // Main thread: opens the oldest waiting pad and adds it to the table. Answers 1 with its
  // index, 0 when it could not be opened or the table is full (the pad is dropped), -1
  // when nothing waits.
  int OpenNext(VX_InputDeviceTable& table, uint32_t* index);

 private:
  mutable std::mutex lock_;
  std::deque<VXDX_CInputPad*> pads_;
};
