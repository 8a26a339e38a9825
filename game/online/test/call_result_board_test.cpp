/*
 * Checks that a task blocked on a call result is released when its thread is stopped. The task
 * signals an event from the worker and then waits; the main thread waits for that event, stops the
 * worker and reads what the wait returned.
 */
#include "game/online/call_result_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/fatal_error.h"
#include "engine/core/thread_object.h"
#include "host/app/dialog.h"
#include "host/sync/event.h"

namespace {

// A task waiting for a call result nobody will hand over (the main thread has stopped).
class UnansweredCall : public VXSTEAM_CAsyncTaskInterface {
 public:
  void Run() override {
    waiting.Set();
    answered = CallResultBoard::Get()->Wait(0x7fff'0001, &result);
  }
  host::AutoResetEvent waiting;
  host::online::ClientEvent result{};
  // Starts true, so the false expected at the end can only come from Wait.
  bool answered = true;
};

TEST(CallResultBoard, AWaitEndsWhenItsTaskThreadIsStoppedSoShuttingDownNeverWaitsOutTheLimit) {
  std::vector<std::string> boxes;
  host::SetMessageBoxHook([&](const char* text, const char*) { boxes.push_back(text); });
  VX_SetMainThread();
  UnansweredCall task;
  {
    VXSTEAM_CAsyncTaskThread thread;
    ASSERT_EQ(thread.Create(4), 1);
    thread.AddTask(&task);
    // Without this, Stop could come before the task has entered Run.
    task.waiting.Wait();
    thread.Stop();
    EXPECT_EQ(thread.GetState(), VXSTEAM_ThreadObject::kEnded) << "ended within the stop wait";
  }
  host::SetMessageBoxHook({});
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_FALSE(task.answered);
  EXPECT_FALSE(VXSTEAM_ThreadObject::CurrentIsStopping()) << "no thread object runs here";
}

}  // namespace
