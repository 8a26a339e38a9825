// The training menu as a person uses it: the real program on the offscreen renderer, the
// scripted pad through the main menu and the character select into a training battle, then
// start opens the menu, the page button turns to page 1, down and right switch health
// recovery on, the page goes back, decide opens the command list of the player's fighter,
// down scrolls it, cancel closes it and cancel again leaves the menu. The pictures of the
// open menu (the setting shown switched on) and of the command list match the expected ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"

namespace {

// Battle frames: the fight starts (pausing allowed) during frame 113; start at 150 halts the
// battle on the frame before it, which every frame of the menu shows again.
constexpr uint32_t kStart = 150;
constexpr uint32_t kHaltedOn = kStart - 1;
// Showings of that frame: the menu at rest on page 1, then the command list.
constexpr uint32_t kMenuShown = 60, kListShown = 110;
// Battle frames after the menu closed: the battle went on, and the run ends there.
constexpr uint32_t kGoneOn = 30;

// Pixels near a colour in a rectangle of the 1280 x 768 layout (the window is 720 high).
uint32_t Count(const PngPicture& p, int left, int top, int right, int bottom, uint32_t rgb, int tolerance = 24) {
  uint32_t n = 0;
  const double rows = double(p.height) / 768.0;
  for (int y = int(top * rows); y < int(bottom * rows); ++y)
    for (int x = left; x < right; ++x) n += Near(p.argb[size_t(y) * p.width + size_t(x)], rgb, tolerance);
  return n;
}

class TrainingMenuRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    UsePictureWindow();
  }

  static std::string Script() {
    std::ostringstream script;
    script << ToTheMainMenuEntry(5, 25) << "60 left\n62 -\n64 a\n66 -\n";  // Training, and side one on the side panel
    script << WalkTheCharacterSelect(VersusSides::kAgainstTheComputer);
    for (uint32_t frame = 200; frame < kFrameLimit; frame += 40) script << frame << " a\n" << frame + 2 << " -\n";
    const uint32_t s = kStart;
    script << "sync\n" << s << " start\n" << s + 2 << " -\n";
    script << s + 20 << " rb\n" << s + 22 << " -\n";       // page 1
    script << s + 30 << " down\n" << s + 32 << " -\n";     // "TRI_HitPoint"
    script << s + 40 << " right\n" << s + 42 << " -\n";    // on
    script << s + 70 << " lb\n" << s + 72 << " -\n";       // page 0, line 1: "TRI_CommandList"
    script << s + 80 << " a\n" << s + 82 << " -\n";        // the command list
    script << s + 95 << " down\n" << s + 97 << " -\n";     // scrolls
    script << s + 130 << " b\n" << s + 132 << " -\n";      // closes the list
    script << s + 160 << " b\n" << s + 162 << " -\n";      // leaves the menu
    script << s + 200 << " right\n" << s + 400 << " -\n";  // the battle goes on
    return script.str();
  }
};

TEST_F(TrainingMenuRunTest, StartOpensTheMenuItsSettingsChangeAndTheCommandListOpensFromIt) {
  std::ofstream(PathOf("pad.txt")) << Script();
  const std::string shots = std::to_string(kHaltedOn) + "+" + std::to_string(kMenuShown) + ":menu.png," +
                            std::to_string(kHaltedOn) + "+" + std::to_string(kListShown) + ":list.png," +
                            std::to_string(kHaltedOn + kGoneOn) + ":after.png";
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SHOTS=" + shots, kFrameLimit), 0);
  EXPECT_EQ(Log(), "");
  const PngPicture menu = Picture("menu.png"), list = Picture("list.png"), after = Picture("after.png");
  ASSERT_FALSE(HasFailure()) << "the battle did not go on after the menu closed";

  // The open menu on page 1: health recovery's value, switched on, in green.
  EXPECT_GT(Count(menu, 480, 200, 580, 240, 0x4DFF4D, 40), 30u) << "no value switched on";
  EXPECT_EQ(Count(after, 480, 200, 580, 240, 0x4DFF4D, 40), 0u) << "the menu is still shown after it closed";
  // The command list: the first move's bar, teal for kind A.
  EXPECT_GT(Count(list, 170, 200, 1030, 242, 0x004040, 24), 5000u) << "no command list";
  EXPECT_LT(Count(menu, 170, 200, 1030, 242, 0x004040, 24), 500u);
  ExpectLikeExpectedPicture(ShrinkPicture(menu, {0, 0, menu.width, menu.height}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/training_menu.png", 2.0);
  ExpectLikeExpectedPicture(ShrinkPicture(list, {0, 0, list.width, list.height}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/training_command_list.png", 2.0);
}

}  // namespace
