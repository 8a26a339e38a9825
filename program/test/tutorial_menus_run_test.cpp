// The tutorial's menus as a person sees them: the real program on the offscreen renderer, the
// scripted pad through the title into the main menu, decide on its first entry (Tutorial),
// then the class select over the tutorial backdrop with the total clear line, and decide on
// class A: its lesson list opens over the class select and hides its rows. Back to the class
// select and down to class C: its three lessons make a window shorter than the four-row class
// select, whose title, peeking out above, lies under the lesson list's veil. All three match
// their expected pictures (KS_WRITE_EXPECTED=1 writes them from a run instead of comparing).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"

namespace {

// Frames of the tutorial scene: the class select at rest (the fade-in over), class A
// decided some frames after the select takes keys, its lesson list at rest, then back, class
// C decided and its lesson list at rest.
constexpr uint32_t kClassesShown = 60, kLessonsShown = 170, kClassCLessonsShown = 330;
constexpr uint32_t kDecideClassA = 70, kBackToClasses = 180, kDecideClassC = 230;
// Places on the 1280 x 720 picture: "Total Clear" at the top right, the class select's four
// rows, the help line, the right ends of class A's lesson rows, and the strip above class C's
// shorter lesson list where the class select's title would peek out.
constexpr PngRegion kTotalClear{920, 70, 270, 35}, kClassRows{120, 295, 380, 140}, kHelpLine{100, 615, 720, 30},
    kLessonRowEnds{520, 335, 180, 65}, kAboveClassCLessons{110, 240, 300, 16};

class TutorialMenusRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
  }

  static std::string Script() {
    std::string script = ToTheMainMenuEntry(0, 9);  // the main menu's cursor starts on Tutorial
    const auto tap = [&script](uint32_t frame, const char* button) {
      script += std::to_string(frame) + ' ' + button + '\n' + std::to_string(frame + 2) + " -\n";
    };
    script += "sync menu\n";
    tap(kDecideClassA, "a");
    tap(kBackToClasses, "b");
    tap(kBackToClasses + 20, "down");
    tap(kBackToClasses + 30, "down");
    tap(kDecideClassC, "a");
    return script;
  }
};

TEST_F(TutorialMenusRunTest, ClassSelectAndLessonListsShowOverTheBackdropWithTheTotalClearLine) {
  std::ofstream(PathOf("pad.txt")) << Script();
  const std::string shots = "TutorialUI:" + std::to_string(kClassesShown) + ":classes.png,TutorialUI:" +
                            std::to_string(kLessonsShown) + ":lessons.png,TutorialUI:" +
                            std::to_string(kClassCLessonsShown) + ":lessons_c.png";
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SCREEN_SHOTS=" + shots, kFrameLimit), 0);
  EXPECT_EQ(Log(), "");
  const PngPicture classes = Picture("classes.png"), lessons = Picture("lessons.png"), lessonsC = Picture("lessons_c.png");
  ASSERT_FALSE(HasFailure()) << "the tutorial's menus were not shown";
  ASSERT_EQ(classes.width, 1280u);
  ASSERT_EQ(classes.height, 720u);

  // Letters where the total clear line, the class rows and the help line stand.
  const auto lit = [](const PngPicture& p, const PngRegion& r) { return LitPixels(CutPicture(p, r)); };
  EXPECT_GT(lit(classes, kTotalClear), 800u) << "no total clear line";
  EXPECT_GT(lit(classes, kClassRows), 3500u) << "no class rows";
  EXPECT_GT(lit(classes, kHelpLine), 1500u) << "no help line";
  // The lesson rows reach further right than any class row.
  EXPECT_LT(lit(classes, kLessonRowEnds), 20u);
  EXPECT_GT(lit(lessons, kLessonRowEnds), 700u) << "class A's lesson list did not open";
  EXPECT_GT(lit(lessonsC, kLessonRowEnds), 300u) << "class C's lesson list did not open";
  EXPECT_EQ(lit(lessonsC, kAboveClassCLessons), 0u) << "the class select's title shows above class C's lessons";
  ExpectLikeExpectedPicture(ShrinkPicture(classes, {0, 0, classes.width, classes.height}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/tutorial_class_select.png", 2.0);
  ExpectLikeExpectedPicture(ShrinkPicture(lessons, {0, 0, lessons.width, lessons.height}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/tutorial_lesson_list.png", 2.0);
  ExpectLikeExpectedPicture(ShrinkPicture(lessonsC, {0, 0, lessonsC.width, lessonsC.height}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/tutorial_class_c_lesson_list.png", 2.0);
}

}  // namespace
