#include "game/framework/input_device_check.h"

#include "engine/platform/input_pad.h"

InputDeviceCheck* InputDeviceCheck::Get() {
  static InputDeviceCheck check;
  return &check;
}

InputDeviceCheck::~InputDeviceCheck() {
  Stop();
  delete spare_;
}

int InputDeviceCheck::Start() {
  Stop();
  stopping_.store(0, std::memory_order_release);
  thread_ = std::thread([this] { ThreadMain(); });
  return 1;
}

void InputDeviceCheck::Stop() {
  if (!thread_.joinable()) return;
  stopping_.store(1, std::memory_order_release);
  semaphore_.Release();
  thread_.join();
  busy_.store(0, std::memory_order_release);
}

int InputDeviceCheck::Wake(uint32_t firstPad) {
  firstPad_.store(firstPad, std::memory_order_release);
  return semaphore_.Release();
}

void InputDeviceCheck::ThreadMain() {
  for (;;) {
    semaphore_.Wait();
    if (stopping_.load(std::memory_order_acquire)) return;
    busy_.store(1, std::memory_order_release);
    Enumerate(firstPad_.load(std::memory_order_acquire));
    busy_.store(0, std::memory_order_release);
  }
}

// A side without a pad wakes the thread every frame: a look that finds nothing allocates
// nothing, the pad it tried stays for the next look.
void InputDeviceCheck::Enumerate(uint32_t firstPad) {
  for (uint32_t n = firstPad;; ++n) {
    if (!spare_) spare_ = new VXDX_CInputPad;
    if (!spare_->Prepare(n)) return;
    prepared_.Push(spare_);
    spare_ = nullptr;
  }
}
