/*
 * Checks where an error report goes: the log file, a message box and, for fatal ones, a quit
 * message. A hook records the boxes instead of showing them, and the message queue is read
 * directly to see which quits were posted. Reports from a worker thread reach the log at once, but
 * their box waits until the main thread delivers it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/fatal_error.h"
#include "host/app/dialog.h"
#include "host/app/window.h"

namespace {

// Opens the file afresh on each call, relative to the working directory. A file that is not there
// reads as an empty string.
std::string ReadLog() {
  std::ifstream in("assert.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Box {
  std::string text, caption;
};

class FatalErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::SelectBackend(host::Backend::Null);
    // The hook holds a pointer to this fixture, so TearDown must remove it before the fixture is
    // destroyed.
    host::SetMessageBoxHook([this](const char* t, const char* c) { boxes.push_back({t, c}); });
    VX_SetMainThread();
    VX_ResetErrorLog();
    host::Msg m;
    // Empties the queue, so that a quit left by an earlier test is not counted in this one.
    while (host::PeekMsg(m)) {
    }
  }
  void TearDown() override { host::SetMessageBoxHook(nullptr); }
  std::vector<Box> boxes;
};

TEST_F(FatalErrorTest, FirstReportTruncatesLaterReportsAppend) {
  VX_FatalError("first %d\n", 1);
  VX_Warning("second\n");
  EXPECT_EQ(ReadLog(), "first 1\nsecond\n");
  VX_ResetErrorLog();
  // The percent sign arrives as an argument and must be logged as it is. The message has no line
  // end, and the log adds one.
  VX_LogError("new run %s", "100%");
  VX_LogError("%s", "InitFade");
  EXPECT_EQ(ReadLog(), "new run 100%\nInitFade\n");
  // Four reports but two boxes: the plain log calls show none.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[1].caption, "Continue");
}

TEST_F(FatalErrorTest, FatalPostsQuitMarksTheRunFailedAndLongMessagesAreCut) {
  // 2000 characters are cut to 1023, and the line end is still added after the cut.
  std::string longText(2000, 'x');
  VX_Warning("only a warning\n");
  EXPECT_EQ(VX_FatalErrorReported(), 0);
  VX_ResetErrorLog();
  EXPECT_EQ(VX_FatalError("%s", longText.c_str()), 0);
  EXPECT_EQ(VX_FatalErrorReported(), 1);
  EXPECT_EQ(ReadLog(), std::string(1023, 'x') + "\n");
  host::Msg m;
  ASSERT_EQ(host::PeekMsg(m), 1);
  EXPECT_EQ(m.kind, host::MsgKind::Quit);
}

TEST_F(FatalErrorTest, ManyFatalReportsLeaveOneQuitWaiting) {
  // Posted before the reports, it must still come out first: keeping to one quit may not drop or
  // overtake other messages.
  host::PostMsg({host::MsgKind::Char, 'a'});
  for (int i = 0; i < 1000; ++i) VX_FatalError("pool full\n");
  EXPECT_EQ(boxes.size(), 1000u);
  host::Msg m;
  ASSERT_EQ(host::PeekMsg(m), 1);
  EXPECT_EQ(m.kind, host::MsgKind::Char);
  ASSERT_EQ(host::PeekMsg(m), 1);
  EXPECT_EQ(m.kind, host::MsgKind::Quit);
  EXPECT_EQ(host::PeekMsg(m), 0);
  // Once the waiting quit has been taken, a new fatal report has to post another.
  VX_FatalError("after the quit was taken\n");
  ASSERT_EQ(host::PeekMsg(m), 1);
  EXPECT_EQ(m.kind, host::MsgKind::Quit);
}

TEST_F(FatalErrorTest, WorkerReportsAreShownByTheMainThread) {
  // Joined before the log is read, so the text must have been written by the worker itself and not
  // at delivery.
  std::thread([] { VX_FatalError("from worker\n"); }).join();
  EXPECT_EQ(ReadLog(), "from worker\n");
  EXPECT_TRUE(boxes.empty());
  VX_DeliverDeferredReports();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "from worker\n");
  host::Msg m;
  ASSERT_EQ(host::PeekMsg(m), 1);
  EXPECT_EQ(m.kind, host::MsgKind::Quit);
}

}  // namespace
