// The gallery's grid and the legion map as a person sees them: the real program on the
// offscreen renderer, a scripted pad from the title into the main menu, then into the
// gallery (up six entries from Tutorial), or by keyboard into legion (up three: a new game,
// the road map, the first fighter) as far as its map. The rate line, the map's nodes and
// lines and its turn line stand over the menu backdrop, and each picture matches its
// expected one (KS_WRITE_EXPECTED=1 writes it from a run instead of comparing).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/person_controls.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/gallery_packs.h"

namespace {

// The rate line, the road map's first nodes and the turn line's caption (the window is
// 720 pixels high: the screen's 768 rows are drawn into it).
constexpr PngRegion kRateLine{180, 115, 300, 40}, kRoadNodes{240, 330, 800, 60}, kTurnLine{80, 30, 330, 55},
                   kHelpLine{90, 605, 910, 56};

class ExtraModeScreensRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
  }
  // Runs the script to the first shot of `scene` at `frame` and reads it.
  PngPicture Shot(const std::string& script, const std::string& scene, uint32_t frame) {
    std::ofstream(PathOf("pad.txt")) << script;
    const std::string shot = scene + ':' + std::to_string(frame) + ":shot.png";
    EXPECT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SCREEN_SHOTS=" + shot, kFrameLimit), 0);
    EXPECT_EQ(Log(), "");
    PngPicture p;
    EXPECT_TRUE(ReadPng(PathOf("shot.png"), &p)) << scene << " was not shown";
    return p;
  }
  static uint64_t Lit(const PngPicture& p, const PngRegion& r) { return LitPixels(CutPicture(p, r)); }
  static void ExpectLike(const PngPicture& p, const char* expected) {
    ExpectLikeExpectedPicture(ShrinkPicture(p, {0, 0, p.width, p.height}, 4),
                              std::string(KS_TEST_SOURCE_DIR) + "/data/" + expected, 2.0);
  }
};

// The grid's pictures: the cursor on the sample save's open first item, its thumbnail
// marked new, the locked cells' shades with their prices, the group headers and the
// scroll bar.
TEST_F(ExtraModeScreensRunTest, TheGalleryShowsItsRateAndItsCells) {
  const PngPicture gallery = Shot(ToTheMainMenuEntry(-6, 30), "GALLERY", 60);
  ASSERT_FALSE(HasFailure());
  EXPECT_GT(Lit(gallery, kRateLine), 100u) << "no completion rate";
  ExpectLike(gallery, "gallery_grid.png");
}

// A person opens a picture: the sample save's first item, under the grid's first cursor,
// opens in the image viewer, its first page's disc in the middle of the window.
TEST_F(ExtraModeScreensRunTest, TheSampleSavesPictureOpensFromTheGrid) {
  const PngPicture page = Shot(ToTheMainMenuEntry(-6, 30) + "sync menu\n20 a\n22 -\n", "GALLERY", 160);
  ASSERT_FALSE(HasFailure());
  const uint32_t middle = At(page, int(page.width / 2), int(page.height / 2));
  EXPECT_TRUE(Near(middle, kit::GalleryPageColour(0, 0), 16)) << std::hex << middle << " is not the first page";
}

// Reached by keyboard, its help line names the keys of the legion's layout (the arrows,
// Enter, Y for the rules, X for the roster, Home for the map menu), seen at full size; Y
// opens the rule pages, whose line over their window names the page and close keys.
TEST_F(ExtraModeScreensRunTest, TheLegionMapShowsItsNodesTheTurnAndTheKeyboardsKeys) {
  using namespace person_controls;
  Walk w(kKeyboard);
  IntoLegion(w).Sync("select").Presses(kKeyboard.decide, 400).Sync("menu").Sync("menu").Tap(kKeyboard.rules, 250);
  std::ofstream(PathOf("pad.txt")) << w.Text();
  // The title leaves for the character select before its frame 300; the map reaches it,
  // and the rules open after it.
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SCREEN_SHOTS=LEGION:300:map.png,LEGION:520:rules.png",
                kFrameLimit),
            0);
  EXPECT_EQ(Log(), "");
  const PngPicture map = Picture("map.png"), rules = Picture("rules.png");
  ASSERT_FALSE(HasFailure());
  EXPECT_GT(Lit(map, kRoadNodes), 300u) << "no nodes";
  EXPECT_GT(Lit(map, kTurnLine), 300u) << "no turn line";
  ExpectLike(map, "legion_map.png");
  const std::string data = std::string(KS_TEST_SOURCE_DIR) + "/data/";
  ExpectLikeExpectedPicture(CutPicture(map, kHelpLine), data + "legion_map_help_keyboard.png", 2.0);
  ExpectLikeExpectedPicture(CutPicture(rules, kHelpLine), data + "legion_rules_help_keyboard.png", 2.0);
}

// The sound page: the plate on its shade, the row cursor on the first row, the rows.
TEST_F(ExtraModeScreensRunTest, TheSoundPageShowsItsPlateAndCursor) {
  const PngPicture page = Shot(ToTheMainMenuEntry(-6, 30) + "sync menu\n10 key:d1\n12 -\n", "GALLERY", 100);
  ASSERT_FALSE(HasFailure());
  ExpectLike(page, "gallery_sound_page.png");
}

// The legion title: its menu over the backdrop with the gold sparkle of the winner effect.
TEST_F(ExtraModeScreensRunTest, TheLegionTitleSparkles) {
  const PngPicture title = Shot(ToTheMainMenuEntry(-3), "LEGION", 90);
  ASSERT_FALSE(HasFailure());
  ExpectLike(title, "legion_title.png");
}

}  // namespace
