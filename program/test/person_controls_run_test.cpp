// A person at the keyboard reaches every screen, pauses a battle and finds the way back:
// the rows of the default run, walked with player 1's keys alone (the rest of the table,
// and the whole table with a pad's buttons, is the long test
// long/person_controls_table_test.cpp).
#include "program/test/person_controls.h"

namespace {

using namespace person_controls;

// Two suites, so that ctest runs them side by side.
class KeyboardWalk : public PersonControlsTest, public ::testing::WithParamInterface<Row> {};
class KeyboardWalkToScreens : public PersonControlsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(KeyboardWalk, ReachesTheScreenAndComesBack) { Play(GetParam(), kKeyboard); }
TEST_P(KeyboardWalkToScreens, ReachesTheScreenAndComesBack) { Play(GetParam(), kKeyboard); }

std::string NameOf(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Rows, KeyboardWalk, ::testing::ValuesIn(LeanBattleRows()), NameOf);
INSTANTIATE_TEST_SUITE_P(Rows, KeyboardWalkToScreens, ::testing::ValuesIn(LeanScreenRows()), NameOf);

// The replay theater's control tips on the real renderer, reached by keyboard and by pad:
// the keys' names (the arrows, "Enter", "Back Space") or the pad's glyphs (the cross, A,
// B), each line like its expected picture and the two unlike each other.
class ControlTipsPicture : public PersonControlsTest {
 protected:
  void SetUp() override {
    PersonControlsTest::SetUp();
    UsePictureWindow();
  }
  // The tips line of the list's 120th frame, in the 1280 x 720 window.
  PngPicture TipsOf(const Device& d) {
    Walk w(d);
    Entry(ToTheMenu(w), 10).Sync("menu");
    std::ofstream(PathOf("walk.txt")) << w.Text();
    EXPECT_EQ(Run("KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=walk.txt KS_SCREEN_SHOTS=ReplayTheater:120:tips.png", kFrameLimit), 0);
    EXPECT_EQ(Log(), "");
    const PngPicture shot = Picture("tips.png");
    if (shot.width < 1280 || shot.height < 640) return shot;
    return CutPicture(shot, {560, 552, 680, 64});
  }
};

TEST_F(ControlTipsPicture, TheTipsNameTheKeysOrThePadsButtonsOfTheDeviceUsedLast) {
  const PngPicture keyboard = TipsOf(kKeyboard), pad = TipsOf(kPad);
  ASSERT_FALSE(HasFailure());
  ExpectLikeExpectedPicture(keyboard, std::string(KS_TEST_SOURCE_DIR) + "/data/control_tips_keyboard.png", 2.0);
  ExpectLikeExpectedPicture(pad, std::string(KS_TEST_SOURCE_DIR) + "/data/control_tips_pad.png", 2.0);
  EXPECT_GT(MeanColourDifference(keyboard, pad), 4.0) << "the pad's tips show the keyboard's keys";
}

}  // namespace
