// A won arcade fight as a person plays it: the real program on the offscreen renderer, a
// scripted pad taking Arcade and fighter 2 on a save of one 30-second round, then in the
// battle walking in with a standing attack every 40 frames until the computer is down. The
// winner screen leads to the stage information of the second fight and its VS screen:
// pictures of both screens of both fights, the second against expected ones.
// KS_WRITE_EXPECTED=1 writes the expected pictures from a run instead of comparing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/config_files.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kNextFightFrameLimit = 30000;
constexpr uint32_t kShotFrame = 60;
// Save words: the arcade's rounds to win (0: one) and the round time (0: 30 seconds).
constexpr uint32_t kArcadeRoundsWord = 24, kRoundTimeWord = 36;
// The battle's frames with the pad attacking: the computer is down well before, and no
// press reaches the screens after it (a press there could skip them before the picture).
constexpr uint32_t kAttackUntil = 1100;

class ArcadeNextFightRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    // A small window: the battle on llvmpipe costs by the pixel.
    kit::DisplaySettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.window = true;
    settings.antiAliasing = settings.lightBloom = false;
    ASSERT_TRUE(kit::WriteDisplaySettings(PathOf("documents"), settings));
    ASSERT_TRUE(kit::WriteFile(PathOf("Save/kssave.dat"),
                               kit::WriteDefaultSave(0, 1, {{kArcadeRoundsWord, 0}, {kRoundTimeWord, 0}})));
  }
};

TEST_F(ArcadeNextFightRunTest, AWonFightLeadsToTheStageInformationAndTheVSScreenOfTheNext) {
  std::ostringstream script;
  script << ToTheMainMenuEntry(1, 9, 4000) << "40 left\n42 -\n48 a\n50 -\n"
         << "sync select\n1 left+up\n10 left\n16 -\n40 a\n42 -\n"
         << "sync\n1 right\n";
  for (uint32_t frame = 100; frame < kAttackUntil; frame += 40)
    script << frame << " right+y\n" << frame + 2 << " right\n";
  script << kAttackUntil << " -\n";
  std::ofstream(PathOf("pad.txt")) << script.str();
  const std::string at = ":" + std::to_string(kShotFrame) + ":";
  const std::string shots = "StageInfo" + at + "stage1.png,VSInfo" + at + "vs1.png,StageInfo" + at +
                            "stage2.png,VSInfo" + at + "vs2.png";
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SCREEN_SHOTS=" + shots, kNextFightFrameLimit), 0);
  PngPicture stage1, vs1, stage2, vs2;
  ASSERT_TRUE(ReadPng(PathOf("stage1.png"), &stage1)) << "the first fight's stage information was not shown";
  ASSERT_TRUE(ReadPng(PathOf("vs1.png"), &vs1)) << "the first fight's VS screen was not shown";
  ASSERT_TRUE(ReadPng(PathOf("stage2.png"), &stage2)) << "no stage information after the won fight";
  ASSERT_TRUE(ReadPng(PathOf("vs2.png"), &vs2)) << "no VS screen of the second fight";
  EXPECT_GT(MeanColourDifference(stage1, stage2), 1.0)
      << "the second fight's stage information shows the first's";
  EXPECT_GT(MeanColourDifference(vs1, vs2), 1.0)
      << "the second VS screen shows the first fight's opponent";
  ExpectLikeExpectedPicture(ShrinkPicture(stage2, {0, 0, 640, 360}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/stage_info_second_fight.png", 3.0);
  ExpectLikeExpectedPicture(ShrinkPicture(vs2, {0, 0, 640, 360}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/vs_screen_second_fight.png", 3.0);
  EXPECT_EQ(Log().find("the screen goes on"), std::string::npos) << Log();
}

}  // namespace
