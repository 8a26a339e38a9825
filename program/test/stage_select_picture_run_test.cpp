// The stage choice of the character select as a person sees it: the real program on the
// offscreen renderer, a scripted pad walking into versus and through the character select,
// and two pictures: the stage choice just after the second fighter is confirmed (that
// portrait's select flash running) and after the stage is confirmed (the preview greyed).
// KS_WRITE_EXPECTED=1 writes the expected pictures from a run instead of comparing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"

namespace {

// Frames of the character select's running phase: side 2 confirms its fighter (the stage
// choice begins) about ten frames before the first picture; the stage is confirmed by the
// second.
constexpr uint32_t kFlashFrame = 160, kConfirmedFrame = 240;
constexpr uint32_t kBackdrop = 0x182028;

class StageSelectPictureRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UseWindow(1280, 768);
  }
};

int Brightness(uint32_t p) { return Channel(p, 0) + Channel(p, 8) + Channel(p, 16); }

TEST_F(StageSelectPictureRunTest, TheSelectFlashLightsThePortraitAloneAndTheStageChoiceShows) {
  std::ofstream(PathOf("pad.txt")) << ThroughTheMenuToVersus("a", kFrameLimit, 40, 200);
  const std::string shots = "CharSelect:" + std::to_string(kFlashFrame) + ":flash.png,CharSelect:" +
                            std::to_string(kConfirmedFrame) + ":confirmed.png";
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_UNPACED=1 KS_SCREEN_SHOTS=" + shots, kFrameLimit), 0);
  EXPECT_EQ(Log(), "");
  PngPicture flash, confirmed;
  ASSERT_TRUE(ReadPng(PathOf("flash.png"), &flash)) << "the stage choice was not shown";
  ASSERT_TRUE(ReadPng(PathOf("confirmed.png"), &confirmed)) << "the stage choice did not last";
  ASSERT_EQ(flash.width, 1280u);
  ASSERT_EQ(flash.height, 768u);
  // Side 2's portrait (fighter 4, 40 pixels right of its place) shines through the flash...
  EXPECT_GT(Brightness(At(flash, 1040, 300)), Brightness(At(confirmed, 1040, 300)) + 60)
      << std::hex << At(flash, 1040, 300) << " " << At(confirmed, 1040, 300);
  // ...while the rest of the flash's 800-pixel square, clear in the portrait, adds nothing.
  for (const auto& [x, y] : {std::pair{880, 90}, std::pair{1240, 740}, std::pair{740, 610}}) {
    EXPECT_TRUE(Near(At(flash, x, y), kBackdrop, 4)) << x << "," << y << ": " << std::hex << At(flash, x, y);
    EXPECT_EQ(At(flash, x, y) & 0xFFFFFF, At(confirmed, x, y) & 0xFFFFFF) << x << "," << y;
  }
  const std::string data = std::string(KS_TEST_SOURCE_DIR) + "/data/";
  ExpectLikeExpectedPicture(ShrinkPicture(flash, {0, 0, 1280, 768}, 4), data + "stage_select_flash.png", 2.0);
  ExpectLikeExpectedPicture(ShrinkPicture(confirmed, {0, 0, 1280, 768}, 4), data + "stage_select_confirmed.png", 2.0);
}

}  // namespace
