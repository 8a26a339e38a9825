// The sample story's first page on the real renderer: the program boots on the kit's
// sample data with the opening cleared, a scripted pad picks Story on the main menu, the
// story category and the first fighter's story on the board, and once the adventure scene has shown the whole first message the picture is read back:
// the message window's panel and frame, the speaker's name plate, the message's letters in
// the speaker's colour, both speakers' portraits and the image pack's pictures between them,
// all before the script's 3-D background, against the expected picture (KS_WRITE_EXPECTED=1
// writes it).
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/screen_shot_fixture.h"
#include "game/modes/story/adv_mode_info.h"
#include "tools/kit/save_files.h"

namespace {

// Frames the whole first message stays shown before the picture (the page icon's fade-in).
constexpr uint32_t kStoryShownFrames = 20;
// The easy-mode question the story menus ask once: asked already.
constexpr uint32_t kStoryEasyModeAsked = 0x1;

class StoryScreenTest : public ScreenShotTest {
 protected:
  void Shoot(PngPicture* picture) {
    // The opening's clear opens the first fighter's story.
    constexpr uint32_t kOpeningCleared = kSaveStoryFlags + 120;
    Put("Save/kssave.dat", kit::WriteDefaultSave(0, 1, {{kOpeningCleared, 1}}));
    std::ostringstream script;
    // Story; the story category; two down to the first fighter's story and confirm.
    script << ToTheMainMenuEntry(8, 40, 4000)
           << "sync menu\n1 a\n3 -\nsync menu\n1 down\n3 -\n5 down\n7 -\n9 a\n11 -\n";
    const AdvMessageInfo& message = GAME_CAdvModeInfo::GetInstance()->message;
    uint32_t shown = 0;
    ScreenShotTest::Shoot(
        script.str(),
        [&] {
          CSaveDataManager::GetInstance()->SetFlag2(kStoryEasyModeAsked);
          const bool whole = std::strcmp(message.key, "S00_0000") == 0 && message.totalChars > 0 &&
                             message.shownChars >= message.totalChars;
          shown = whole ? shown + 1 : 0;
          return shown >= kStoryShownFrames;
        },
        "story_page.png", picture, {},
        // Drawn from the first message's start: its letters come in and stand drawn.
        [&] { return std::strcmp(message.key, "S00_0000") == 0; });
  }
};

TEST_F(StoryScreenTest, TheFirstMessageStandsInItsWindowWithTheSpeakersName) {
  PngPicture picture;
  ASSERT_NO_FATAL_FAILURE(Shoot(&picture));
  ASSERT_EQ(picture.width, 1280u);
  ASSERT_EQ(picture.height, 768u);
  // The panel spans the screen's width low down, framed by the common pack's window image;
  // the letters stand in the speaker's colour (white) on it from x 128; the name plate sits
  // above its top left.
  const PngRegion text = {128, 540, 900, 40}, frame = {0, 500, 1280, 230};
  EXPECT_GT(PixelsNear(picture, text, 0xFFFFFF, 40), 400u) << "no letters of the message";
  EXPECT_GT(PixelsNear(picture, frame, 0xC0D0E0, 24), 2000u) << "no window frame from the common pack";
  EXPECT_GT(PixelsNear(picture, {0, 400, 640, 120}, 0x304870, 24), 500u) << "no name plate";
  // The portraits stand 100 units before the camera (their own size), centred 380 pixels
  // either side of the middle and 60 above it: each 256 x 384 base in its tint, the face
  // painted into it; the picture's upper half above them in the middle.
  EXPECT_GT(PixelsNear(picture, {140, 140, 50, 80}, 0x3050A0, 16), 3500u) << "no portrait of VESS";
  EXPECT_GT(PixelsNear(picture, {200, 232, 120, 60}, 0xF0C8A0, 16), 5000u) << "no face on VESS's portrait";
  EXPECT_GT(PixelsNear(picture, {900, 140, 50, 80}, 0xA04050, 16), 3500u) << "no portrait of PIKE";
  EXPECT_GT(PixelsNear(picture, {530, 64, 220, 50}, 0x405070, 16), 9000u) << "no picture of the image pack";
  // The indexed sign below it in its palette's colours: green above, yellow below.
  EXPECT_GT(PixelsNear(picture, {600, 240, 80, 20}, 0x20A060, 16), 1400u) << "no indexed picture in its palette";
  EXPECT_GT(PixelsNear(picture, {600, 270, 80, 10}, 0xE0E040, 16), 700u) << "no second palette colour";
  // Behind them the background: its wall above the horizon, its floor's planks below the
  // window.
  EXPECT_GT(PixelsNear(picture, {0, 0, 120, 120}, 0x304C78, 16), 12000u) << "no background wall";
  EXPECT_GT(PixelsNear(picture, {0, 722, 60, 46}, 0x8A5A33, 24), 800u) << "no background floor";
  const PngPicture shrunk = ShrinkPicture(picture, {0, 0, picture.width, picture.height}, 4);
  ExpectLikeExpectedPicture(shrunk, std::string(KS_TEST_SOURCE_DIR) + "/data/story_page.png", 2.0);
}

}  // namespace
