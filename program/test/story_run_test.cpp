// The story board and its first entry as a person sees them: the real program on the
// offscreen renderer and the sample's own save, a scripted pad from the title into the main
// menu's Story entry, the easy-mode question the first visit asks (answered with its cursor's
// "Cancel"), the category select (story), the board, and decide on its first entry, the
// previous title's story, whose adventure scene shows its first line of dialogue between the
// two portraits; and the tips category's lesson board. Each picture matches its expected one
// (KS_WRITE_EXPECTED=1 writes it from a run instead of comparing).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"

namespace {

// Frames of the story menus' scene and of the adventure scene: the board slid in and
// waiting; the first line typed out whole.
constexpr uint32_t kBoardShot = 90, kDialogueShot = 150;
// Frame of the story menus' scene: the tips board slid in after the category's choice.
constexpr uint32_t kTipsShot = 150;

class StoryRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
  }
  // From the title up seven entries from Tutorial to Story, and decide; the easy-mode
  // question's "Cancel". The category select takes keys next.
  static std::string ToTheCategorySelect() {
    return ToTheMainMenuEntry(-7, 30) + "sync ask\n20 a\n22 -\nsync menu\n";
  }
  static void ExpectLike(const PngPicture& p, const char* expected) {
    ExpectLikeExpectedPicture(ShrinkPicture(p, {0, 0, p.width, p.height}, 4),
                              std::string(KS_TEST_SOURCE_DIR) + "/data/" + expected, 2.0);
  }
};

TEST_F(StoryRunTest, TheBoardsFirstEntryLeadsIntoItsDialogue) {
  // Confirm the story category; on the board the cursor rests on the first entry a while,
  // then decides it.
  std::ofstream(PathOf("pad.txt")) << ToTheCategorySelect() << "10 a\n12 -\n"
                                   << "sync menu\n120 a\n122 -\n";
  const std::string shots = "StoryUI:" + std::to_string(kBoardShot) +
                            ":board.png,Adventure:" + std::to_string(kDialogueShot) + ":dialogue.png";
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SCREEN_SHOTS=" + shots, kFrameLimit), 0);
  EXPECT_EQ(Log(), "");
  const PngPicture board = Picture("board.png"), dialogue = Picture("dialogue.png");
  ASSERT_FALSE(HasFailure()) << "the board or the dialogue was not shown";
  ExpectLike(board, "story_board.png");
  ExpectLike(dialogue, "story_dialogue.png");
}

TEST_F(StoryRunTest, TheTipsBoardsFirstLessonReadsOnItsRow) {
  // On the category select, right to the tips category and confirm: the lesson board, its
  // first lesson's title on its row under the cursor.
  std::ofstream(PathOf("pad.txt")) << ToTheCategorySelect() << "20 right\n22 -\n60 a\n62 -\n";
  const std::string shots = "StoryUI:" + std::to_string(kTipsShot) + ":tips.png";
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SCREEN_SHOTS=" + shots, kFrameLimit), 0);
  EXPECT_EQ(Log(), "");
  const PngPicture tips = Picture("tips.png");
  ASSERT_FALSE(HasFailure()) << "the tips board was not shown";
  ExpectLike(tips, "story_tips_board.png");
}

}  // namespace
