// The screens before an arcade fight as a person sees them: the real program on the
// offscreen renderer, a scripted pad taking Arcade and choosing fighter 2, then pressing
// nothing; pictures of the player profile (the fighter's portrait, pictures, art and story)
// and of the stage information (the opponent's portrait, plate and art, the stage's name,
// the fight number and the row of fights so far) against expected ones.
// KS_WRITE_EXPECTED=1 writes the expected pictures from a run instead of comparing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/config_files.h"

namespace {

constexpr uint32_t kMatchScreensFrameLimit = 20000;
constexpr uint32_t kShotFrame = 60;
// Fighter 2's shade, which its art is drawn in.
constexpr uint32_t kShadeOf2 = 0x5270AD;


class MatchScreensRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    kit::DisplaySettings settings;
    settings.height = 720;
    settings.window = true;
    settings.antiAliasing = settings.lightBloom = false;
    ASSERT_TRUE(kit::WriteDisplaySettings(PathOf("documents"), settings));
  }
};

TEST_F(MatchScreensRunTest, TheProfileAndTheStageInformationShowTheRunsFighters) {
  std::ostringstream script;
  script << ToTheMainMenuEntry(1, 9, 4000) << "40 left\n42 -\n48 a\n50 -\n"
         << "sync select\n1 left+up\n10 left\n16 -\n40 a\n42 -\n";
  std::ofstream(PathOf("pad.txt")) << script.str();
  const std::string shots = "Profile:" + std::to_string(kShotFrame) + ":profile.png,StageInfo:" +
                            std::to_string(kShotFrame) + ":stageinfo.png";
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_UNPACED=1 KS_SEED=1 KS_SCREEN_SHOTS=" + shots, kMatchScreensFrameLimit), 0);
  PngPicture profile, stage;
  ASSERT_TRUE(ReadPng(PathOf("profile.png"), &profile)) << "the profile was not shown";
  ASSERT_TRUE(ReadPng(PathOf("stageinfo.png"), &stage)) << "the stage information was not shown";
  ASSERT_EQ(profile.width, 1280u);
  ASSERT_EQ(profile.height, 720u);
  // The profile's portrait (top left) is fighter 2's.
  EXPECT_TRUE(Near(At(profile, 90, 80), kShadeOf2)) << std::hex << At(profile, 90, 80);
  EXPECT_FALSE(Near(At(stage, 640, 360), kShadeOf2)) << "the stage information shows the opponent";
  ExpectLikeExpectedPicture(ShrinkPicture(profile, {0, 0, 1280, 720}, 8),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/profile_screen.png", 3.0);
  ExpectLikeExpectedPicture(ShrinkPicture(stage, {0, 0, 1280, 720}, 8),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/stage_info_screen.png", 3.0);
}

}  // namespace
