// Where task threads wait for platform call results. The main thread's RunCallbacks hands
// every result to the board; a task waits for its call in 50 ms pauses, at most 30 s, so
// a result that never comes ends the task instead of holding its thread for ever. A task
// thread asked to stop stops waiting at once.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>

#include "host/online/platform.h"

class CallResultBoard : public host::online::PlatformListener {
 public:
  static constexpr uint32_t kPauseMs = 50;
  static constexpr uint32_t kLimitMs = 30000;
  static constexpr size_t kKept = 64;

  static CallResultBoard* Get();
  // False when the call is 0 or its result has not come within the limit.
  bool Wait(host::online::CallId call, host::online::ClientEvent* out, uint32_t limitMs = kLimitMs);
  void OnPlatformEvent(const host::online::ClientEvent& event) override;

 private:
  CallResultBoard();
  std::mutex mutex_;
  std::deque<host::online::ClientEvent> results_;
};
