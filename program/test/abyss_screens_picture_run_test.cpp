// The abyss screens as a person sees them: the real program on the offscreen renderer, a
// save with money and the starter items, a scripted pad from the title into Abyss (the
// main menu's seventh entry below the first): the course select, the abyss menu after the
// character select, its shop, and the descent screen once start is chosen, first its opening fly
// over the map, then the depth meter, the elevator and the parameter window. Each picture
// matches its expected one (KS_WRITE_EXPECTED=1 writes it from a run instead of comparing).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/save_files.h"

namespace {

// Save offsets: the purse of the save and the abyss block's starter slots.
constexpr uint32_t kMoney = 930144, kAbyss = 930284;
constexpr uint32_t kEnglish = 1;

class AbyssScreensPictureRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
    std::vector<std::pair<uint32_t, uint32_t>> words = {{kMoney, 5000}};
    for (uint32_t slot : {0u, 9u, 18u, 27u}) words.push_back({kAbyss + 84 + 4 * slot, 2});
    Put("Save/kssave.dat", kit::WriteDefaultSave(0, kEnglish, words));
  }
  void ExpectLike(const char* file, const char* expected) const {
    PngPicture p;
    ASSERT_TRUE(ReadPng(PathOf(file), &p)) << expected << " was not shown";
    ExpectLikeExpectedPicture(ShrinkPicture(p, {0, 0, p.width, p.height}, 4),
                              std::string(KS_TEST_SOURCE_DIR) + "/data/" + expected, 2.0);
  }
};

TEST_F(AbyssScreensPictureRunTest, TheCourseSelectTheAbyssMenuAndTheDescentShowTheirPictures) {
  std::ostringstream script;
  script << ToTheMainMenuEntry(7) << "sync menu\n"
         // Course 1; the character select's first fighter.
         << "60 a\n62 -\nsync select\n" << PressesEvery40(40, 280)
         // The abyss menu: the shop opened, its first item bought, the cursor a row down, the
         // shop closed again, then down to start, decide.
         << "sync menu\n80 a\n82 -\n104 a\n106 -\n124 down\n126 -\n160 b\n162 -\n200 down\n202 -\n220 a\n222 -\n";
  std::ofstream(PathOf("pad.txt")) << script.str();
  // The course select's and the abyss menu's 50th frames (two scenes of one name), the shop
  // with its item icons, counts and the bought item's mark, then the abyss menu's scene on
  // its descent: the map's fly-over and the descent proper.
  const std::string shots =
      "ABYSS:50:course.png,ABYSS:50:menu.png,ABYSS:130:shop.png,ABYSS:380:intro.png,ABYSS:820:descent.png";
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SCREEN_SHOTS=" + shots, kFrameLimit), 0) << Log();
  ExpectLike("course.png", "abyss_course_select.png");
  ExpectLike("menu.png", "abyss_menu.png");
  ExpectLike("shop.png", "abyss_shop.png");
  ExpectLike("intro.png", "abyss_descent_intro.png");
  ExpectLike("descent.png", "abyss_descent.png");
}

}  // namespace
