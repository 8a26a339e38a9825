#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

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

namespace {

using QuitSignalsTest = ProgramRunTest;

// SIGTERM sent again and again from the program's start-up (once it wrote its settings file)
// until it has ended: during its start-up, at the title and while it ends. The first one taken ends it as a close
// would; none ends it abruptly, and it exits with status 0.
TEST_F(QuitSignalsTest, SignalsUntilTheEndStillEndItWithStatusZero) {
  const std::string command = "cd '" + root_ +
                              "' && exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KS_RENDERER=null "
                              "KS_UNPACED=1 KS_FRAMES=600 XDG_DOCUMENTS_DIR='" + root_ + "/documents' '" KS_PROGRAM
                              "' > out.txt 2>&1";
  const char* const arguments[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(arguments), environ), 0);
  // From the settings file the program writes at start-up on: it has long been running then.
  const std::string settings = PathOf("documents/TORVANE/KSVRX/Config/DisplaySetting.cfg");
  int status = 0;
  for (int tries = 0; tries < 30000 && !std::filesystem::exists(settings) && waitpid(pid, &status, WNOHANG) == 0; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(std::filesystem::exists(settings)) << "the program did not start";
  int sent = 0;
  for (int tries = 0; tries < 60000 && waitpid(pid, &status, WNOHANG) == 0; ++tries, ++sent) {
    ::kill(pid, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << " after " << sent << " signals";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Log(), "");
  EXPECT_GT(sent, 1);
}

}  // namespace
