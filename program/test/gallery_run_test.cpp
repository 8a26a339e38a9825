#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program/test/program_run_fixture.h"

namespace {

// The gallery in the real program, headless and unpaced, played by a scripted pad: from the
// main menu's Tutorial up six entries to Gallery; the gallery syncs the script as the menu
// does once it has built; the pad browses the grid (down, right, a group's locked item of
// price 0 refused without a window) and cancels back to the menu, whose cursor is still on
// Gallery; up seven entries to Versus for two people, whose battle only a pad that went all
// that way can start.
class GalleryRunTest : public ProgramRunTest {
 protected:
  static constexpr uint32_t kFrames = 12000;
  static std::string Presses(uint32_t from) { return PressesEvery40(from, kFrames); }
};

TEST_F(GalleryRunTest, TheMenuLeadsIntoTheGalleryAndCancelLeadsBack) {
  std::ofstream(PathOf("walk.txt")) << ToTheMainMenuEntry(-6, 30, kFrames)
                                    << "sync menu\n"
                                    << Taps("down", 3, 1) << Taps("right", 2, 20) << "40 a\n42 -\n"
                                    << "80 b\n82 -\n"
                                    << "sync menu\n"
                                    << ChooseMainMenuEntry(-7, 40)
                                    << "80 left\n82 -\n83 key:20\n85 -\n88 a\n90 -\n"
                                    << WalkTheCharacterSelect(VersusSides::kTwoPeople) << Presses(200) << "sync\n1 -\n";
  ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=hashes.txt", kFrames), 0);
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(Read("hashes.txt").empty()) << "no battle: the walk through the gallery went astray";
}

}  // namespace
