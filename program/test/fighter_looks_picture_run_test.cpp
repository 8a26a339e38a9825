// The fighters as people see them at a versus battle's start: the real program on the
// offscreen renderer, two people through the main menu's Versus and the character select,
// each confirming with the pad's and the keyboard's first button, which choose colour 3.
// Two roster fighters (the ones the pointers start on) each wear their own look; one
// fighter against itself wears another colour on the second side, the one the character
// select moves a taken colour on to (3 is taken, 0 follows). Each picture matches its
// expected one (KS_WRITE_EXPECTED=1 writes it from a run instead of comparing).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/fighter_looks.h"

namespace {

// The battle frame of the picture: the entry poses are over, the fight about to start.
constexpr uint32_t kStartShot = 128;
// The colour both people's first button confirms, and the one a taken colour 3 moves on to.
constexpr uint32_t kChosenColour = 3, kMovedOnColour = 0;
constexpr int kSuitTolerance = 20;

// The pixels of a colour in one half of the screen below the HUD.
uint32_t PixelsOf(const PngPicture& p, uint32_t rgb, int half) {
  uint32_t count = 0;
  for (int y = int(p.height) * 300 / 768; y < int(p.height); ++y)
    for (int x = half * int(p.width) / 2; x < (half + 1) * int(p.width) / 2; ++x)
      count += Near(At(p, x, y), rgb, kSuitTolerance);
  return count;
}

uint32_t Suit(const char* code, uint32_t colour) {
  return kit::SchemeOf(kit::LookOf(code), colour)[kit::kSuit - 1] & 0xFFFFFF;
}

class FighterLooksPictureRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
  }
  // The battle's start after the pick: the left side's suit in its half, the right side's in
  // the other, and not the left side's look there; the picture like the expected one.
  struct Side {
    const char* code;
    uint32_t colour;
  };
  void ExpectStart(FighterPick pick, Side left, Side right, const char* expected) {
    std::ofstream(PathOf("pad.txt")) << ThroughTheMenuToVersus("a", kFrameLimit, 40, 0xFFFFFFFFu,
                                                               VersusSides::kTwoPeople, pick)
                                     << "sync\n";
    ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SHOTS=" + std::to_string(kStartShot) + ":start.png",
                  kFrameLimit),
              0);
    EXPECT_EQ(Log(), "");
    const PngPicture start = Picture("start.png");
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(PixelsOf(start, Suit(left.code, left.colour), 0), 200u) << left.code << " is not on the left";
    EXPECT_GT(PixelsOf(start, Suit(right.code, right.colour), 1), 200u) << right.code << " is not on the right";
    EXPECT_LT(PixelsOf(start, Suit(left.code, left.colour), 1), 50u) << "the right side looks like the left";
    ExpectLikeExpectedPicture(ShrinkPicture(start, {0, 0, start.width, start.height}, 4),
                              std::string(KS_TEST_SOURCE_DIR) + "/data/" + expected, 2.0);
  }
};

TEST_F(FighterLooksPictureRunTest, TwoRosterFightersEachWearTheirOwnLook) {
  ExpectStart(FighterPick::kWhereThePointersStart, {"dv", kChosenColour}, {"kd", kChosenColour},
              "versus_two_fighters.png");
}

TEST_F(FighterLooksPictureRunTest, AFighterAgainstItselfWearsAnotherColourOnTheSecondSide) {
  ExpectStart(FighterPick::kMirror, {"dv", kChosenColour}, {"dv", kMovedOnColour}, "versus_mirror.png");
}

}  // namespace
