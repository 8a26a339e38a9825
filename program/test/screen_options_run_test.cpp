// The screen options opened and left without a change write nothing: a window of a size
// the options' list lacks keeps it, and "DisplaySetting.cfg" stays byte for byte as it
// was. The real program on the offscreen renderer (the list comes from its display), by
// keyboard: the main menu's Option, Screen Setting, back out of both.
#include "program/test/person_controls.h"

namespace {

using namespace person_controls;

class ScreenOptionsRunTest : public PersonControlsTest {};

TEST_F(ScreenOptionsRunTest, LeavingWithoutAChangeWritesNothing) {
  UseWindow(1111, 777);
  const std::string config = "documents/TORVANE/KSVRX/Config/DisplaySetting.cfg";
  const std::string before = Read(config);
  Walk w(kKeyboard);
  Entry(ToTheMenu(w), -2).Tap(kKeyboard.down, 40, 2).Tap(kKeyboard.decide);  // Option, Screen Setting
  w.Tap(kKeyboard.cancel, 60).Tap(kKeyboard.cancel, 60).Tap("-", 100).End();
  std::ofstream(PathOf("walk.txt")) << w.Text();
  ASSERT_EQ(Run("KS_UNPACED=1 KS_PAD_SCRIPT=walk.txt KS_TRACE=trace.txt", kFrameLimit), 0);
  EXPECT_EQ(Log(), "");
  ExpectSteps(Lines("trace.txt"), {"scene MainMenu", "focus Main Option", "focus Display Setting"});
  EXPECT_EQ(Read(config), before);
}

}  // namespace
