/*
 * Runs an object's body on its own thread and moves its state from idle to running, perhaps to
 * stop requested, and then to ended. Stop changes the state, wakes the body and waits on a
 * condition variable that the thread entry signals; Join then reclaims the thread. The task thread
 * builds on this with a locked queue and an event that wakes it for new work or a stop.
 */
#include "engine/core/thread_object.h"

#include <chrono>
#include <system_error>

#include "engine/core/fatal_error.h"

namespace {

// The stack the platform thread asked for, in KB; our threads take the system default.
constexpr int kThreadStackKb = 64;

thread_local const VXSTEAM_ThreadObject* currentThreadObject = nullptr;

}  // namespace

VXSTEAM_ThreadObject::~VXSTEAM_ThreadObject() {
  Stop();
  Join();
}

int VXSTEAM_ThreadObject::Create(uint32_t) {
  if (state_.load(std::memory_order_acquire) == kRunning || state_.load() == kStopRequested) return 0;
  // A thread that has ended is still joinable, and assigning over a joinable std::thread would
  // terminate the program.
  Join();
  result_.store(0, std::memory_order_release);
  // Set before the thread starts; set afterwards, it could overwrite the kEnded of a body that
  // finishes quickly.
  state_.store(kRunning, std::memory_order_release);
  try {
    thread_ = std::thread(&VXSTEAM_ThreadObject::ThreadEntry, this);
  } catch (const std::system_error&) {
    state_.store(kIdle, std::memory_order_release);
    VX_FatalError("VXSTEAM_ThreadObject::Thread create error %d KB\n", kThreadStackKb);
    return 0;
  }
  return 1;
}

bool VXSTEAM_ThreadObject::CurrentIsStopping() {
  return currentThreadObject && currentThreadObject->IsStopping();
}

void VXSTEAM_ThreadObject::ThreadEntry() {
  currentThreadObject = this;
  uint32_t result = Run();
  // Stored before the state, so whoever sees kEnded also reads the finished result.
  result_.store(result, std::memory_order_release);
  {
    // The lock keeps this change from falling between the waiter's check and its sleep, where the
    // notify would be lost.
    std::lock_guard<std::mutex> lock(endMutex_);
    state_.store(kEnded, std::memory_order_release);
  }
  endCv_.notify_all();
}

void VXSTEAM_ThreadObject::Stop() {
  uint32_t expected = kRunning;
  // Only a running body is asked; when idle, ended or already asked, Stop returns at once without
  // waiting.
  if (!state_.compare_exchange_strong(expected, kStopRequested, std::memory_order_acq_rel)) return;
  Wake();
  std::unique_lock<std::mutex> lock(endMutex_);
  bool ended = endCv_.wait_for(lock, std::chrono::milliseconds(stopTimeoutMs_),
                               [this] { return state_.load(std::memory_order_acquire) == kEnded; });
  // The ending thread needs this mutex, so it is released before the warning is shown.
  lock.unlock();
  if (!ended) VX_Warning("Thread Delete Time Out\n");
}

void VXSTEAM_ThreadObject::Join() {
  if (thread_.joinable()) thread_.join();
}

int VXSTEAM_CAsyncTaskInterface::IsDone() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return done_;
}

int VXSTEAM_CAsyncTaskInterface::IsQueued() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queued_;
}

VXSTEAM_CAsyncTaskThread::~VXSTEAM_CAsyncTaskThread() {
  Stop();
  Join();
}

void VXSTEAM_CAsyncTaskThread::AddTask(VXSTEAM_CAsyncTaskInterface* task) {
  {
    // Lock order is queue first, then task. The task is marked before the worker can take it, so
    // its done mark cannot be overwritten here.
    std::lock_guard<std::mutex> lock(mutex_);
    {
      std::lock_guard<std::mutex> taskLock(task->mutex_);
      task->queued_ = 1;
      task->done_ = 0;
    }
    queue_.push_back(task);
  }
  work_.Set();
}

int VXSTEAM_CAsyncTaskThread::IsBusy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return busy_ != 0;
}

uint32_t VXSTEAM_CAsyncTaskThread::Run() {
  // A stop is noticed between tasks: the current one finishes, and those still in the queue are
  // not run.
  while (!IsStopping()) {
    VXSTEAM_CAsyncTaskInterface* task = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!queue_.empty()) {
        task = queue_.front();
        queue_.pop_front();
      }
      busy_ = task ? 1 : 0;
    }
    if (!task) {
      work_.Wait(kIdleWaitMs);
      continue;
    }
    task->Run();
    // Marking done is the last use of the task, since its owner may destroy it after that.
    std::lock_guard<std::mutex> taskLock(task->mutex_);
    task->queued_ = 0;
    task->done_ = 1;
  }
  return 0;
}

int VX_ComInit() { return 1; }
