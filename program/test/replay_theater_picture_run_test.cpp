// The replay theater as a person sees it: the real program on the offscreen renderer, a
// scripted pad from the main menu's Tutorial up five entries into the theater, whose list
// shows the sample data's one replay under the header bands over the theater's backdrop.
// The picture matches its expected one (KS_WRITE_EXPECTED=1 writes it from a run instead).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"

namespace {

class ReplayTheaterPictureRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
  }
};

TEST_F(ReplayTheaterPictureRunTest, TheTheaterListsTheSampleReplay) {
  std::ofstream(PathOf("pad.txt")) << ToTheMainMenuEntry(-5, 30, 12000);
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SCREEN_SHOTS=ReplayTheater:90:theater.png",
                kFrameLimit),
            0)
      << Log();
  PngPicture p;
  ASSERT_TRUE(ReadPng(PathOf("theater.png"), &p)) << "the theater was not shown";
  ExpectLikeExpectedPicture(ShrinkPicture(p, {0, 0, p.width, p.height}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/replay_theater.png", 2.0);
}

}  // namespace
