#include <gtest/gtest.h>
#include <sys/wait.h>

#include "program/test/program_run_fixture.h"

namespace {

using HeadlessRunTest = ProgramRunTest;

TEST_F(HeadlessRunTest, RunsItsFramesAndQuitsWithoutAReport) {
  EXPECT_EQ(Run("", 30), 0);
  EXPECT_EQ(Log(), "");
}

}  // namespace
