// A person at the keyboard: back leaves the character select and start pauses a battle
// (the keys once lost there), and the control tips name the keys or the pad's buttons. The
// whole table of walks, by keyboard and by pad, is the long test
// long/person_controls_table_test.cpp.
#include "program/test/person_controls.h"

namespace {

using namespace person_controls;

TEST_F(PersonControlsTest, TheKeyboardsBackLeavesTheSelectAndItsStartPausesTheBattle) {
  Play(StartAndBackRow(), kKeyboard);
}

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
