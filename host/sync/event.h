// Waitable objects in the shape the engine's threads use: an auto-reset event and a
// counting semaphore. Waits take a timeout in milliseconds and answer 1 when signalled,
// 0 on timeout. Safe to use from any thread.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace host {

constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

class AutoResetEvent {
 public:
  // Wakes one waiter, or the next one to wait when none is waiting.
  void Set();
  void Reset();
  int Wait(uint32_t milliseconds = kWaitForever);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool signalled_ = false;
};

class Semaphore {
 public:
  Semaphore(int32_t initial, int32_t maximum) : count_(initial), maximum_(maximum) {}
  // Raises the count by n without passing the maximum; answers 0 when it would.
  int Release(int32_t n = 1);
  int Wait(uint32_t milliseconds = kWaitForever);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int32_t count_;
  int32_t maximum_;
};

}  // namespace host
