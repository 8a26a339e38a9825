// The gallery's image viewer as a person sees it: the real program on the offscreen
// renderer, a save whose first arcade illustrations are unlocked, a scripted pad from the
// title into the gallery (up six entries from Tutorial), decide on the first item: its
// first page fills the screen; decide again turns to its second page. Each picture matches
// its expected one (KS_WRITE_EXPECTED=1 writes it from a run instead of comparing).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/gallery_packs.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kEnglish = 1;
// The gallery's unlock bytes begin at save byte 352; one word marks the first four items.
constexpr uint32_t kFirstMarks = 352, kFourUnlocked = 0x01010101;

class GalleryViewerRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
    Put("Save/kssave.dat", kit::WriteDefaultSave(0, kEnglish, {{kFirstMarks, kFourUnlocked}}));
  }
  // The pad's way into the gallery and then the steps given, with the gallery's frame of
  // the picture.
  PngPicture Shot(const std::string& inGallery, uint32_t frame) {
    std::ofstream(PathOf("pad.txt")) << PressesEvery40(40, 400) << "sync menu\n"
                                     << Taps("up", 6) << "30 a\n32 -\n"
                                     << "sync menu\n"
                                     << inGallery;
    const std::string shot = "GALLERY:" + std::to_string(frame) + ":shot.png";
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
  ExpectLike(shown, "gallery_viewer_page1.png");
}

TEST_F(GalleryViewerRunTest, DecideAgainTurnsToTheSecondPage) {
  const PngPicture turned = Shot("20 a\n22 -\n120 a\n122 -\n", 220);
  ASSERT_FALSE(HasFailure());
  ExpectPage(turned, 1);
}

}  // namespace
