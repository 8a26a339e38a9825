/*
 * Drives real worker threads through queueing, stop time-out and join, using events to hold a body
 * at a known point. Recording tasks log into a shared journal whose contents show their order and
 * any overlap. A body blocked on its own event forces the stop to time out, and a message box hook
 * captures the warning.
 */
#include "engine/core/thread_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/fatal_error.h"
#include "host/app/dialog.h"
#include "host/sync/event.h"

namespace {

// Records the order tasks ran in; each task checks no other one runs beside it.
struct Journal {
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
};

class RecordingTask : public VXSTEAM_CAsyncTaskInterface {
 public:
  RecordingTask(Journal* journal, int id, host::AutoResetEvent* gate = nullptr)
      : journal_(journal), id_(id), gate_(gate) {}
  void Run() override {
    // fetch_add answers the count before the add, so anything but 0 means another body is between
    // its add and its subtract.
    if (journal_->running.fetch_add(1) != 0) journal_->overlapped = true;
    if (gate_) gate_->Wait();
    {
      std::lock_guard<std::mutex> lock(journal_->mutex);
      journal_->order.push_back(id_);
    }
    journal_->running.fetch_sub(1);
  }

 private:
  Journal* journal_;
  int id_;
  host::AutoResetEvent* gate_;
};

void WaitDone(const VXSTEAM_CAsyncTaskInterface& task) {
  while (!task.IsDone()) std::this_thread::yield();
}

TEST(AsyncTaskThread, RunsQueuedTasksOneAtATimeInQueueOrder) {
  Journal journal;
  host::AutoResetEvent gate;
  RecordingTask first(&journal, 1, &gate), second(&journal, 2), third(&journal, 3);
  // Declared after the tasks, the gate and the journal, so it is destroyed, and its thread joined,
  // before anything the tasks point to.
  VXSTEAM_CAsyncTaskThread thread;
  ASSERT_EQ(thread.Create(4), 1);
  thread.AddTask(&first);
  thread.AddTask(&second);
  thread.AddTask(&third);
  // The first body is held at its gate: nobody is done yet.
  EXPECT_EQ(first.IsDone(), 0);
  EXPECT_EQ(first.IsQueued(), 1);
  EXPECT_EQ(third.IsDone(), 0);
  gate.Set();
  // The queue is first in, first out, so the third being done means the other two are as well.
  WaitDone(third);
  EXPECT_EQ(first.IsDone(), 1);
  EXPECT_EQ(first.IsQueued(), 0);
  EXPECT_EQ(journal.order, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(journal.overlapped);
}

class BlockingBody : public VXSTEAM_ThreadObject {
 public:
  // The release event goes away before the base destructor runs, so the thread must have ended
  // here already.
  ~BlockingBody() override {
    Stop();
    Join();
  }
  uint32_t Run() override {
    release.Wait();
    return 7;
  }
  host::AutoResetEvent release;
};

TEST(ThreadObject, AStopThatTimesOutWarnsAndTheOwnerStillJoins) {
  std::vector<std::string> boxes;
  host::SetMessageBoxHook(
      [&](const char* text, const char* caption) { boxes.push_back(std::string(caption) + ":" + text); });
  VX_SetMainThread();
  {
    BlockingBody body;
    body.SetStopTimeout(1);
    body.Stop();  // idle: nothing happens
    EXPECT_EQ(body.GetState(), VXSTEAM_ThreadObject::kIdle);
    ASSERT_EQ(body.Create(4), 1);
    EXPECT_EQ(body.Create(4), 0);  // one thread per object
    // Nothing has set the release event and this body does not override Wake, so the 1 ms wait
    // runs out.
    body.Stop();
    EXPECT_EQ(boxes, std::vector<std::string>{"Continue:Thread Delete Time Out\n"});
    EXPECT_EQ(body.GetState(), VXSTEAM_ThreadObject::kStopRequested);
    body.release.Set();
    body.Join();
    EXPECT_EQ(body.GetState(), VXSTEAM_ThreadObject::kEnded);
    EXPECT_EQ(body.GetResult(), 7u);
    body.Stop();  // ended: nothing happens
  }
  host::SetMessageBoxHook({});
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
