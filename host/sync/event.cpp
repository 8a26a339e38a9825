/*
 * Builds both waitable objects from a mutex, a condition variable and a predicate. A successful
 * wait consumes the signal or one count under the same lock that saw it, so two waiters cannot
 * take the same one.
 */
#include "host/sync/event.h"

#include <chrono>

namespace host {
namespace {

template <typename Pred>
int WaitOn(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t milliseconds, Pred ready) {
  if (milliseconds == kWaitForever) {
    cv.wait(lock, ready);
    return 1;
  }
  return cv.wait_for(lock, std::chrono::milliseconds(milliseconds), ready) ? 1 : 0;
}

}  // namespace

void AutoResetEvent::Set() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A flag, not a count: two sets before a wait release one waiter.
    signalled_ = true;
  }
  cv_.notify_one();
}

void AutoResetEvent::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  signalled_ = false;
}

int AutoResetEvent::Wait(uint32_t milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!WaitOn(cv_, lock, milliseconds, [this] { return signalled_; })) return 0;
  signalled_ = false;
  return 1;
}

int Semaphore::Release(int32_t n) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Subtracting avoids overflow in count_ + n. With count 3, maximum 5 and n 3, 3 > 2 refuses
    // and leaves the count unchanged.
    if (n <= 0 || count_ > maximum_ - n) return 0;
    count_ += n;
  }
  cv_.notify_all();
  return 1;
}

int Semaphore::Wait(uint32_t milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!WaitOn(cv_, lock, milliseconds, [this] { return count_ > 0; })) return 0;
  --count_;
  return 1;
}

}  // namespace host
