// The story board on the real renderer: the program boots on the kit's sample data with
// the opening cleared, a scripted pad (KS_PAD_SCRIPT) picks Story on the main menu and the
// story category, and 40 frames after the board opened the picture is read back: the
// board's plate over the backdrop, its entries with their icons, the cursor on the
// previous title's story, the first story's new badge and the beginner badge, against the
// expected picture (KS_WRITE_EXPECTED=1 writes it).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/screen_shot_fixture.h"
#include "game/modes/story/story_menus.h"
#include "tools/kit/save_files.h"

namespace {

constexpr int32_t kBoardShownFrames = 40;
constexpr uint32_t kEasyModeAsked = 0x1;

class StoryBoardScreenTest : public ScreenShotTest {};

TEST_F(StoryBoardScreenTest, TheBoardShowsItsEntriesAndBadgesOverTheBackdrop) {
  Put("Save/kssave.dat", kit::WriteDefaultSave(0, 1, {{kSaveStoryFlags + 120, 1}}));
  std::ostringstream script;
  script << ToTheMainMenuEntry(8, 40, 4000) << "sync menu\n1 a\n3 -\n";
  const CStoryMainMenu* board = GetStoryMainMenu();
  PngPicture picture;
  ASSERT_NO_FATAL_FAILURE(ScreenShotTest::Shoot(
      script.str(),
      [&] {
        CSaveDataManager::GetInstance()->SetFlag2(kEasyModeAsked);
        return board->active && board->frameCount >= kBoardShownFrames;
      },
      "story_board.png", &picture, {},
      // Drawn from the board's tenth frame; the boot and the menus are only built.
      [&] { return board->active && board->frameCount >= 10; }));
  ASSERT_EQ(picture.width, 1280u);
  ASSERT_EQ(picture.height, 768u);
  // The beginner badge, off (grey), at the lower right.
  EXPECT_GT(PixelsNear(picture, {1000, 575, 90, 25}, 0x505050, 12), 300u) << "no beginner badge";
  const PngPicture shrunk = ShrinkPicture(picture, {0, 0, picture.width, picture.height}, 4);
  ExpectLikeExpectedPicture(shrunk, std::string(KS_TEST_SOURCE_DIR) + "/data/story_board.png", 3.0);
}

}  // namespace
