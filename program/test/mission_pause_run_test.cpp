// A lesson and a challenge mission paused and left as a person would, through the real
// program, from the pad alone: the main menu's Tutorial, class B's first lesson and, in its
// battle, start, down to "Return to Main Menu" and yes; back on the main menu, Challenge, the
// sample's "VS" and its first mission, and in that battle the same. Back on the main menu
// again, Tutorial opens its class select, whose picture (the second the tutorial shows) ends
// the run. (The keyboard enters
// both: tutorial_lesson_run_test.cpp and challenge_run_test.cpp.)
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "program/test/program_run_fixture.h"

namespace {

// Battle frames: the lesson's coach is answered until this one, and the fight then runs.
constexpr uint32_t kCoachAnswered = 400;
constexpr uint32_t kPause = 500, kDecide = 600, kYes = 700;
// Rows above "Return to Main Menu" in the pause menu of a lesson (position reset, sample
// play, command list, key configuration, hide, restart, tutorial select) and of a challenge
// (position reset, demo play, mission spec, change mission, command list, key
// configuration, hide, challenge select).
constexpr int kLessonRowsAbove = 7, kChallengeRowsAbove = 8;

class MissionPauseRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
  }

  // A press every `every` frames from `from` up to `until`.
  static std::string Every(const char* button, uint32_t every, uint32_t from, uint32_t until) {
    std::string out;
    for (uint32_t f = from; f < until; f += every) out += std::to_string(f) + ' ' + button + '\n' + std::to_string(f + 2) + " -\n";
    return out;
  }
  // Start at kPause, `rows` down to Return to Main Menu, decide, up to yes and decide.
  static std::string PauseAndLeave(int rows) {
    return std::to_string(kPause) + " start\n" + std::to_string(kPause + 2) + " -\n" + Taps("down", rows, kPause + 40) +
           std::to_string(kDecide) + " a\n" + std::to_string(kDecide + 2) + " -\n" + Taps("up", 1, kYes - 20) +
           std::to_string(kYes) + " a\n" + std::to_string(kYes + 2) + " -\n";
  }
};

TEST_F(MissionPauseRunTest, ALessonAndAMissionArePausedAndLeftToTheMainMenuFromThePad) {
  std::ostringstream script;
  script << ToTheMainMenuEntry(0, 9);  // the main menu's cursor starts on Tutorial
  script << "# class B, its first lesson, Start\nsync menu\n70 down\n72 -\n90 a\n92 -\n150 a\n152 -\n210 a\n212 -\n"
         << PressesEvery40(300, 2000) << "sync\n1 -\n"
         << "# the coach's guide, then the fight: start, Return to Main Menu, yes\n"
         << Every("a", 30, 100, kCoachAnswered) << PauseAndLeave(kLessonRowsAbove);
  script << "# down six entries to Challenge, the pointer to VS, its first mission\nsync menu\n"
         << ChooseMainMenuEntry(6, 29) << "sync select\n1 left+up\n10 left\n16 -\n40 a\n42 -\n100 a\n102 -\n"
         << PressesEvery40(160, 2000) << "sync\n1 -\n" << PauseAndLeave(kChallengeRowsAbove);
  script << "# up six entries to Tutorial\nsync menu\n" << ChooseMainMenuEntry(-6, 29);
  std::ofstream(PathOf("pad.txt")) << script.str();
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_HASH_LOG=hashes.txt KS_SCREEN_SHOTS=TutorialUI:60:first.png,TutorialUI:60:back.png",
                kFrameLimit),
            0)
      << Log();
  EXPECT_EQ(Log(), "");
  // Each battle ran its frames up to the pause and none while paused or afterwards.
  EXPECT_EQ(Lines("hashes.txt.previous").size(), size_t(kPause)) << "the lesson was not paused where start was pressed";
  EXPECT_EQ(Lines("hashes.txt").size(), size_t(kPause)) << "the mission was not paused where start was pressed";
  const PngPicture back = Picture("back.png");
  ASSERT_FALSE(HasFailure()) << "the main menu did not lead into the tutorial again";
  EXPECT_EQ(back.width, 1280u);
}

}  // namespace
