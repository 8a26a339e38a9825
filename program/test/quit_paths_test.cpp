#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "program/test/program_run_fixture.h"

namespace {

// The program at the title is ended by a close of its window or by a signal: it takes the
// renderer down before the window, as on a quit, and exits 0 with nothing in the log.
class QuitPathsTest : public ProgramRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(QuitPathsTest, EndsCleanlyWithStatusZero) {
  const int status = Run(std::string("KS_FRAMES_END=") + GetParam(), 300);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Log(), "");
}

INSTANTIATE_TEST_SUITE_P(Each, QuitPathsTest, ::testing::Values("close", "SIGINT", "SIGTERM"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
