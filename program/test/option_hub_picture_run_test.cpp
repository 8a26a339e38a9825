// The option hub as a person sees it: the real program on the offscreen renderer, a
// scripted pad from the main menu's Tutorial up two entries into Options, whose window
// lists its eight rows and whose help line names what the chosen row holds; and the
// display settings it opens, with their preview of the battle's HUD.
// The picture matches its expected one (KS_WRITE_EXPECTED=1 writes it from a run instead).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"

namespace {

class OptionHubPictureRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
  }

  // Into the hub (up two entries from Tutorial, decide), then the keys `inTheHub`; the main
  // menu's frame `frame` against the expected picture `expected`.
  void ExpectScreen(const std::string& inTheHub, uint32_t frame, const std::string& expected, const char* what) {
    std::ofstream(PathOf("pad.txt")) << ToTheMainMenuEntry(-2, 10, 12000) << inTheHub;
    const std::string shots = "KS_SCREEN_SHOTS=MainMenu:" + std::to_string(frame) + ":screen.png";
    ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 " + shots, kFrameLimit), 0) << Log();
    PngPicture p;
    ASSERT_TRUE(ReadPng(PathOf("screen.png"), &p)) << what << " was not shown";
    ExpectLikeExpectedPicture(ShrinkPicture(p, {0, 0, p.width, p.height}, 2),
                              std::string(KS_TEST_SOURCE_DIR) + "/data/" + expected, 2.0);
  }
};

TEST_F(OptionHubPictureRunTest, TheHubShowsItsRowsAndHelpLine) {
  ExpectScreen("40 down\n42 -\n", 200, "option_hub.png", "the option hub");
}

// The display settings preview the battle's HUD over their window: the top bars with the
// clock, the bottom gauges and the two fighters between the names and the values, each a
// picture of its own (a missing one would show as the renderer's placeholder square).
TEST_F(OptionHubPictureRunTest, TheDisplaySettingsPreviewTheBattleHud) {
  ExpectScreen("40 down\n42 -\n60 down\n62 -\n80 a\n82 -\n", 300, "display_settings_hud_preview.png",
               "the display settings");
}

// Sound and language opens over the hub: its own title heads the upper window, the hub's
// rows and title stay under it.
TEST_F(OptionHubPictureRunTest, TheSoundWindowCoversTheHub) {
  ExpectScreen(Taps("down", 3, 40) + "60 a\n62 -\n", 200, "option_sound_over_hub.png", "the sound and language window");
}

// The key configuration opens over the hub and the main menu, both of them behind it.
TEST_F(OptionHubPictureRunTest, TheKeyConfigurationCoversTheHub) {
  ExpectScreen(Taps("down", 5, 40) + "70 a\n72 -\n", 200, "option_key_config_over_hub.png", "the key configuration");
}

}  // namespace
