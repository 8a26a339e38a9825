// The pad-enumeration thread: woken through its semaphore whenever a side has no pad, it
// looks for newly attached joystick-style pads and prepares them; the main thread opens
// the prepared pads and puts them in the input device table, which this thread never
// touches. The busy word is 1 while it enumerates. Stopping raises the quit flag, wakes
// the thread and joins it.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

#include "engine/platform/prepared_pad_queue.h"
#include "host/sync/event.h"

class InputDeviceCheck {
 public:
  static InputDeviceCheck* Get();
  virtual ~InputDeviceCheck();

  // Starts the thread (a running one is stopped first); answers 1 when it started.
  int Start();
  void Stop();
  int IsRunning() const { return thread_.joinable(); }
  int IsBusy() const { return busy_.load(std::memory_order_acquire); }
  // Asks for one enumeration that numbers new pads from firstPad on; 0 when one is
  // already pending.
  int Wake(uint32_t firstPad);
  // The pads prepared so far, for the main thread to open.
  VX_PreparedPadQueue& Prepared() { return prepared_; }

 private:
  void ThreadMain();
  void Enumerate(uint32_t firstPad);

  std::thread thread_;
  host::Semaphore semaphore_{0, 1};
  std::atomic<uint32_t> busy_{0};
  std::atomic<uint32_t> stopping_{0};
  std::atomic<uint32_t> firstPad_{0};
  VX_PreparedPadQueue prepared_;
  VXDX_CInputPad* spare_ = nullptr;  // the thread's, between looks
};
