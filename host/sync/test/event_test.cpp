/*
 * Checks that waits consume what they take, using zero timeouts to poll without blocking, plus one
 * wake across threads.
 */
#include "host/sync/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace host {
namespace {

TEST(AutoResetEvent, SignalWakesOneWaitAndResets) {
  AutoResetEvent ev;
  EXPECT_EQ(ev.Wait(0), 0);
  ev.Set();
  EXPECT_EQ(ev.Wait(0), 1);
  EXPECT_EQ(ev.Wait(0), 0);
}

TEST(AutoResetEvent, WakesWaiterOnAnotherThread) {
  AutoResetEvent ev;
  std::atomic<int> woke{0};
  std::thread t([&] { woke = ev.Wait(5000); });
  // Passes whichever thread runs first, since the signal stays set until a wait takes it.
  ev.Set();
  t.join();
  EXPECT_EQ(woke.load(), 1);
}

TEST(Semaphore, CountsAndRefusesPastMaximum) {
  Semaphore sem(0, 1);
  EXPECT_EQ(sem.Wait(0), 0);
  EXPECT_EQ(sem.Release(), 1);
  EXPECT_EQ(sem.Release(), 0);
  EXPECT_EQ(sem.Wait(0), 1);
  EXPECT_EQ(sem.Wait(0), 0);
}

}  // namespace
}  // namespace host
