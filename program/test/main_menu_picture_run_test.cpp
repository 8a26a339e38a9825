// The main menu as a person sees it: the real program on the offscreen renderer, a scripted
// pad through the title into the menu, which has come in and rests on Tutorial: every entry
// reads its name, the chosen one's description line below. The picture matches its expected
// one (KS_WRITE_EXPECTED=1 writes it from a run instead).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"

namespace {

class MainMenuPictureRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
  }
};

TEST_F(MainMenuPictureRunTest, EveryEntryReadsItsName) {
  std::ofstream(PathOf("pad.txt")) << ToTheMainMenu();
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SCREEN_SHOTS=MainMenu:200:screen.png", kFrameLimit), 0)
      << Log();
  EXPECT_EQ(Log(), "");
  PngPicture p;
  ASSERT_TRUE(ReadPng(PathOf("screen.png"), &p)) << "the main menu was not shown";
  ExpectLikeExpectedPicture(ShrinkPicture(p, {0, 0, p.width, p.height}, 2),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/main_menu.png", 2.0);
}

}  // namespace
