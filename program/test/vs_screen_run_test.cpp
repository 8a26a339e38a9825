// The VS screen as a person sees it: the real program on the offscreen renderer, a
// scripted pad confirming through the menus into a versus match and walking the character
// select, and a picture of the VS screen while the battle loads behind it. The panels show each side's art drawn into the
// off-screen targets over the side's colour; the whole matches the expected picture.
// KS_WRITE_EXPECTED=1 writes the expected picture from a run instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/config_files.h"

namespace {

constexpr uint32_t kShotFrame = 60;
// The versus sides' fighters (2 and 4) and their theme colours.
constexpr uint32_t kSideOneColour = 0x9DA8F7, kSideTwoColour = 0xFFFC00;


class VSScreenRunTest : public ProgramRunTest {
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

TEST_F(VSScreenRunTest, EachSidesArtShowsOverItsColourWhileTheBattleLoads) {
  // Confirms through the title and the menu into versus for two people and walks the
  // character select; nothing is pressed after it, so no press skips the VS screen.
  std::ofstream(PathOf("pad.txt")) << ThroughTheMenuToVersus("a", kFrameLimit, 40, 200);
  const std::string shots = "VSInfo:" + std::to_string(kShotFrame) + ":vs.png";
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_UNPACED=1 KS_SCREEN_SHOTS=" + shots, kFrameLimit), 0);
  EXPECT_EQ(Log(), "");
  PngPicture vs;
  ASSERT_TRUE(ReadPng(PathOf("vs.png"), &vs)) << "the VS screen was not shown";
  ASSERT_EQ(vs.width, 1280u);
  ASSERT_EQ(vs.height, 720u);
  // Beside the art, each panel is its target cleared to the side's colour.
  EXPECT_TRUE(Near(At(vs, 60, 360), kSideOneColour)) << std::hex << At(vs, 60, 360);
  EXPECT_TRUE(Near(At(vs, 1220, 360), kSideTwoColour)) << std::hex << At(vs, 1220, 360);
  // The art itself, drawn into the targets, covers the panels' middles.
  EXPECT_FALSE(Near(At(vs, 320, 300), kSideOneColour));
  EXPECT_FALSE(Near(At(vs, 960, 300), kSideTwoColour));
  ExpectLikeExpectedPicture(ShrinkPicture(vs, {0, 0, 1280, 720}, 8),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/vs_screen.png", 3.0);
}

}  // namespace
