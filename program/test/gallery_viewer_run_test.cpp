// The gallery's image viewer as a person sees it: the real program on the offscreen
// renderer and the sample's own save (its first arcade illustration and the new save's two
// movies open), a scripted pad from the title into the gallery (up six entries from
// Tutorial), decide on the first item: its first page fills the screen, its page counter
// small (at 0.4 scale); decide again turns to its second page. Each picture matches its
// expected one (KS_WRITE_EXPECTED=1 writes it from a run instead of comparing). The first
// movie plays letterboxed over the screen after the pad walks down to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/gallery_packs.h"

namespace {

// The first movie is flag 362, cell 420, row 60: rows 1 to 60 less the five header rows the
// cursor passes over.
constexpr int kDownsToTheMovie = 54;

class GalleryViewerRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
  }
  // The pad's way into the gallery and then the steps given, with the gallery's frame of
  // the picture.
  PngPicture Shot(const std::string& inGallery, uint32_t frame, uint32_t earlierFrame = 0) {
    std::ofstream(PathOf("pad.txt")) << ToTheMainMenuEntry(-6, 30) << "sync menu\n" << inGallery;
    std::string shot = "GALLERY:" + std::to_string(frame) + ":shot.png";
    if (earlierFrame) shot = "GALLERY:" + std::to_string(earlierFrame) + ":earlier.png," + shot;
    EXPECT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SCREEN_SHOTS=" + shot, kFrameLimit), 0);
    EXPECT_EQ(Log(), "");
    PngPicture p;
    EXPECT_TRUE(ReadPng(PathOf("shot.png"), &p)) << "the gallery was not shown";
    return p;
  }
  static void ExpectLike(const PngPicture& p, const char* expected) {
    ExpectLikeExpectedPicture(ShrinkPicture(p, {0, 0, p.width, p.height}, 4),
                              std::string(KS_TEST_SOURCE_DIR) + "/data/" + expected, 2.0);
  }
  // The smallest box around the near-white pixels of a region (empty when there are none).
  static PngRegion WhiteBox(const PngPicture& p, const PngRegion& r) {
    uint32_t x0 = r.x + r.width, x1 = 0, y0 = r.y + r.height, y1 = 0;
    for (uint32_t y = r.y; y < r.y + r.height; ++y)
      for (uint32_t x = r.x; x < r.x + r.width; ++x)
        if (Near(At(p, int(x), int(y)), 0xFFFFFF, 40))
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 < x0) return {r.x, r.y, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  // The middle of the window shows the page's disc in the page's own colour.
  static void ExpectPage(const PngPicture& p, uint32_t page) {
    const uint32_t colour = kit::GalleryPageColour(0, page);
    EXPECT_TRUE(Near(At(p, int(p.width / 2), int(p.height / 2)), colour, 16))
        << std::hex << At(p, int(p.width / 2), int(p.height / 2)) << " is not page " << page << "'s " << colour;
  }
};

TEST_F(GalleryViewerRunTest, DecideOnAnUnlockedIllustrationShowsItsFirstPage) {
  const PngPicture shown = Shot("20 a\n22 -\n", 160);
  ASSERT_FALSE(HasFailure());
  ExpectPage(shown, 0);
  // The page counter "1/2" at (1100, 64) of the screen, in letters at 0.4 scale: about 20
  // pixels wide and 8 high in the window (at full scale more than 50 by 20).
  const PngRegion box = WhiteBox(shown, {960, 0, 280, 140});
  EXPECT_NEAR(int(box.x + box.width / 2), 1100, 4);
  EXPECT_GT(box.width, 10u);
  EXPECT_LT(box.width, 30u) << "the counter is not at 0.4 scale";
  EXPECT_LT(box.height, 12u) << "the counter is not at 0.4 scale";
  ExpectLike(shown, "gallery_viewer_page1.png");
}

TEST_F(GalleryViewerRunTest, DecideAgainTurnsToTheSecondPage) {
  const PngPicture turned = Shot("20 a\n22 -\n120 a\n122 -\n", 220);
  ASSERT_FALSE(HasFailure());
  ExpectPage(turned, 1);
}

TEST_F(GalleryViewerRunTest, AnUnlockedMoviePlaysOverBlackAndCancelSkipsItBackToTheGrid) {
  // Down to the movie, decide; 20 frames to black, 20 more before the movie's picture;
  // cancel skips it at once and the grid is back. The run is unpaced: the movie keeps the
  // frames' time, so it is still playing when cancel comes however slow the machine is.
  const PngPicture after = Shot(Taps("down", kDownsToTheMovie, 20) + "260 a\n262 -\n360 b\n362 -\n", 420, 340);
  ASSERT_FALSE(HasFailure());
  PngPicture during;
  ASSERT_TRUE(ReadPng(PathOf("earlier.png"), &during)) << "no picture while the movie plays";
  // The letterbox bars stay black over the grid; between them a grey frame of the sample
  // movie fills the width (which frame depends on how far the decoder has got).
  for (int y : {4, 24, int(during.height) - 5}) {
    EXPECT_TRUE(Near(At(during, int(during.width / 2), y), 0, 8)) << "row " << y << " is not black";
    EXPECT_TRUE(Near(At(during, 8, y), 0, 8)) << "row " << y << " is not black at its left";
  }
  for (int x : {8, int(during.width / 2), int(during.width) - 9}) {
    const uint32_t p = At(during, x, int(during.height / 2));
    const int level = int((p >> 8) & 0xFF);
    EXPECT_GT(level, 20) << "the movie's picture is black at x " << x;
    EXPECT_TRUE(Near(p, uint32_t(level * 0x010101), 8)) << std::hex << p << " is not a grey frame at x " << std::dec << x;
  }
  EXPECT_GT(LitPixels(CutPicture(after, {180, 115, 300, 40})), 100u) << "the grid's rate line is not back";
}

}  // namespace
