#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program/test/program_run_fixture.h"

namespace {

// The replay theater in the real program, headless and unpaced, played by a scripted pad:
// from the main menu's Tutorial up five entries to Replay Theater; the theater syncs the
// script once its list (the sample data's one replay) takes keys; confirm on the first row
// loads the replay, and its playback is a battle that hashes its frames.
class ReplayTheaterRunTest : public ProgramRunTest {
 protected:
  static constexpr uint32_t kFrames = 12000;
};

TEST_F(ReplayTheaterRunTest, TheMenuLeadsIntoTheTheaterWhichPlaysTheSampleReplay) {
  std::ofstream(PathOf("walk.txt")) << ToTheMainMenuEntry(-5, 30, kFrames) << "sync menu\n"
                                    << "30 a\n32 -\n"
                                    << "sync\n1 -\n";
  ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=hashes.txt", kFrames), 0);
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(Read("hashes.txt").empty()) << "no playback: the theater did not play the sample replay";
}

}  // namespace
