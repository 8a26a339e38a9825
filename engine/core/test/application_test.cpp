/*
 * Drives the application object through whole main-loop runs on the null backend, with a scripted
 * task standing in for a game. The task is added to the application's own task list before the
 * loop starts, and each pass it may post messages that the loop handles in turn. A run's length is
 * therefore fixed by the task's frame counter, which is compared with the application's. The other
 * ways out are covered too: a close message, a process signal and a pass that updates no task.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "engine/core/application.h"
#include "engine/core/text_ring.h"
#include "host/app/window.h"

namespace {

// Counts passes and posts the given messages on chosen frames.
struct ScriptTask : VX_TaskNode {
  // Raised before the comparisons in Update, so it is at least 1 there and a quitAt or closeAt
  // left at 0 never fires.
  uint32_t frames = 0;
  uint32_t quitAt = 0;
  uint32_t closeAt = 0;
  uint32_t Update() override {
    ++frames;
    if (frames == 2) {
      host::PostMsg({host::MsgKind::SysKeyDown, host::kVkMenu});
      host::PostMsg({host::MsgKind::SysKeyDown, host::kVkF10});
      host::PostMsg({host::MsgKind::Char, 'k'});
    }
    if (frames == quitAt) host::PostQuit(0);
    if (frames == closeAt) host::PostMsg({host::MsgKind::Close, 0});
    return 0;
  }
};

struct ScriptFactory : VX_TaskNodeFactory {
  // Borrowed: the task list deletes the node, so this may be read only while the application that
  // owns the list still lives and the task has not been killed.
  ScriptTask* made = nullptr;
  VX_TaskNode* Create() override { return made = new ScriptTask; }
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::SelectBackend(host::Backend::Null);
    params.name.Assign("KESTRION");
    params.width = 1280;
    params.height = 768;
  }
  VX_AppWindowParams params;
};

TEST_F(ApplicationTest, RunsAFrameEachIdlePassUntilQuit) {
  VXWin_CApplication app;
  ASSERT_EQ(app.CreateAppWindow(params), 1);
  // The ring takes characters only after a reset, so this must come before the loop in which the
  // task posts its 'k'.
  VX_TextRing::Get().Reset();
  ScriptFactory factory;
  app.TaskList().AddTask(&factory, 0x1000000);
  // The quit is posted inside the tenth pass, which still counts, so the application and the task
  // both end on 10.
  factory.made->quitAt = 10;
  EXPECT_EQ(app.MainLoop(), 0);
  EXPECT_EQ(app.Frame(), 10u);
  EXPECT_EQ(factory.made->frames, 10u);
  EXPECT_EQ(VX_TextRing::Get().Count(), 1u);  // the system keys were dropped, the character kept
  EXPECT_EQ(VX_TextRing::Get().Pop(), 'k');
  VX_TextRing::Get().Disable();
  app.DestroyAppWindow();
}

// The window outlives the loop, so the renderer on it can go down first.
TEST_F(ApplicationTest, ClosingQuitsAndLeavesTheWindowToTheShutDown) {
  VXWin_CApplication app;
  ASSERT_EQ(app.CreateAppWindow(params), 1);
  ScriptFactory factory;
  app.TaskList().AddTask(&factory, 1);
  factory.made->closeAt = 3;
  EXPECT_EQ(app.MainLoop(), 0);
  EXPECT_EQ(host::HasWindow(), 1);
  EXPECT_EQ(app.Frame(), 3u);
  app.DestroyAppWindow();
}

// A program started again in the same process (a tool running one game after another)
// runs its own loop: the quit the last window's destruction asked for went with it.
TEST_F(ApplicationTest, AWindowMadeAfterAnotherRunsUntilItsOwnQuit) {
  // Both runs must reach frame 5; a quit left over from the first would end the second one early.
  for (uint32_t run = 0; run < 2; ++run) {
    VXWin_CApplication app;
    ASSERT_EQ(app.CreateAppWindow(params), 1);
    ScriptFactory factory;
    app.TaskList().AddTask(&factory, 1);
    factory.made->quitAt = 5;
    EXPECT_EQ(app.MainLoop(), 0);
    EXPECT_EQ(app.Frame(), 5u) << "run " << run;
    app.DestroyAppWindow();
  }
}

TEST_F(ApplicationTest, QuitSignalsCloseTheWindow) {
  for (int signal : {SIGINT, SIGTERM}) {
    VXWin_CApplication app;
    ASSERT_EQ(app.CreateAppWindow(params), 1);
    ScriptFactory factory;
    app.TaskList().AddTask(&factory, 1);
    // Only a backstop: if the signal did nothing, the loop would still end at frame 1000 and the
    // frame check would fail instead of the test hanging.
    factory.made->quitAt = 1000;
    ASSERT_EQ(::raise(signal), 0);
    EXPECT_EQ(app.MainLoop(), 0);
    EXPECT_EQ(app.Frame(), 0u) << "the close came before the first idle pass";
    app.DestroyAppWindow();
  }
}

TEST_F(ApplicationTest, APassWithNoTaskEndsTheProgram) {
  VXWin_CApplication app;
  ASSERT_EQ(app.CreateAppWindow(params), 1);
  EXPECT_EQ(app.MainLoop(), 0);
  // The pass that finds nothing to update is itself counted, hence 1 and not 0.
  EXPECT_EQ(app.Frame(), 1u);
  // Here the loop's own ending takes the window down, so the test has no window left to destroy.
  EXPECT_EQ(host::HasWindow(), 0);
}

TEST_F(ApplicationTest, MouseRestHidesTheCursorAndMovementShowsIt) {
  VXWin_CApplication app;
  ASSERT_EQ(app.CreateAppWindow(params), 1);
  app.HandleMessage({host::MsgKind::MouseHover, 0});
  EXPECT_EQ(app.CursorShown(), 0);
  app.HandleMessage({host::MsgKind::MouseMove, 0});
  EXPECT_EQ(app.CursorShown(), 1);
  app.DestroyAppWindow();
}

}  // namespace
