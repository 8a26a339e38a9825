// Worker threads owned by objects: VXSTEAM_ThreadObject runs its Run body on a thread of
// its own and stops it on request; VXSTEAM_CAsyncTaskThread runs queued task objects one
// at a time, oldest first, for slow platform work. A class deriving from the thread object
// must call Stop and Join in its own destructor, before its members go away.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "host/sync/event.h"

class VXSTEAM_ThreadObject {
 public:
  enum : uint32_t { kIdle = 0, kRunning = 1, kStopRequested = 2, kEnded = 3 };
  static constexpr uint32_t kStopTimeoutMs = 3000;

  VXSTEAM_ThreadObject() = default;
  virtual ~VXSTEAM_ThreadObject();
  VXSTEAM_ThreadObject(const VXSTEAM_ThreadObject&) = delete;
  VXSTEAM_ThreadObject& operator=(const VXSTEAM_ThreadObject&) = delete;

  // The thread body; polls IsStopping and answers its result.
  virtual uint32_t Run() = 0;
  // Wakes a body that waits, so it sees a stop request.
  virtual void Wake() {}

  // Starts the body on a new thread (the argument is unused). Answers 1, or 0 when the
  // object's thread is still running or no thread can be made (reported as fatal).
  int Create(uint32_t argument);
  int IsStopping() const { return state_.load(std::memory_order_acquire) == kStopRequested; }
  // True on a thread object's own thread once its stop was asked for, so work deep in its
  // body (a wait for an answer) can give up; false on every other thread.
  static bool CurrentIsStopping();
  // Asks a running body to stop and waits for it up to the stop timeout; when it has not
  // ended by then a warning is shown and the caller goes on.
  void Stop();
  // Waits, without limit, until the thread has ended.
  void Join();

  uint32_t GetState() const { return state_.load(std::memory_order_acquire); }
  uint32_t GetResult() const { return result_.load(std::memory_order_acquire); }
  void SetStopTimeout(uint32_t milliseconds) { stopTimeoutMs_ = milliseconds; }

 private:
  void ThreadEntry();

  std::atomic<uint32_t> state_{kIdle};
  std::atomic<uint32_t> result_{0};
  std::thread thread_;
  std::mutex endMutex_;
  std::condition_variable endCv_;
  uint32_t stopTimeoutMs_ = kStopTimeoutMs;
};

// A task for an asynchronous task thread. The owner keeps it alive until IsDone.
class VXSTEAM_CAsyncTaskInterface {
 public:
  virtual ~VXSTEAM_CAsyncTaskInterface() = default;
  // Does the work on the task thread; must not touch game state.
  virtual void Run() = 0;

  int IsDone() const;
  int IsQueued() const;

 private:
  friend class VXSTEAM_CAsyncTaskThread;
  mutable std::mutex mutex_;
  uint8_t done_ = 0;
  uint8_t queued_ = 0;
};

class VXSTEAM_CAsyncTaskThread : public VXSTEAM_ThreadObject {
 public:
  // Seconds an idle thread sleeps before it looks at its queue again on its own.
  static constexpr uint32_t kIdleWaitMs = 10000;

  VXSTEAM_CAsyncTaskThread() = default;
  ~VXSTEAM_CAsyncTaskThread() override;

  // Queues the task (marked queued, not done) and wakes the thread.
  void AddTask(VXSTEAM_CAsyncTaskInterface* task);
  int IsBusy() const;

  uint32_t Run() override;
  void Wake() override { work_.Set(); }

 private:
  mutable std::mutex mutex_;
  std::deque<VXSTEAM_CAsyncTaskInterface*> queue_;
  uint32_t busy_ = 0;
  host::AutoResetEvent work_;
};

// Per-thread COM start-up of the original platform; nothing to do here.
int VX_ComInit();
