// The character select on the real renderer: the program boots on the kit's sample data, a
// scripted pad picks Versus for two people (the second on the keyboard's second-player
// keys) and moves both pointers on the character select, and the picture drawn a fixed
// number of the screen's frames later is read back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Scene/Battle/bg_manager.h"
#include "game/framework/game_work.h"
#include "game/framework/test/screen_shot_fixture.h"
#include "game/ui/etc_manager.h"

namespace {

// The screen's frame shown: both pointers have reached their fighters' portraits.
constexpr uint32_t kShownFrame = 150;
// The screen's frames drawn before the one shown; the boot and the menus are only built.
constexpr uint32_t kDrawnFrames = 30;
constexpr uint32_t kCharSelectScene = 7;

class CharSelectScreenTest : public ScreenShotTest {
 protected:
  // Boots, walks to the character select, moves the pointers (side 1's to fighter 2 with
  // the pad, side 2's to fighter 4 with the keyboard) and reads the picture back.
  void Shoot(PngPicture* picture) {
    std::ostringstream script;
    for (uint32_t frame = 40; frame < 4000; frame += 40) script << frame << " a\n" << frame + 2 << " -\n";
    script << "sync menu\n1 down\n3 -\n5 down\n7 -\n9 a\n11 -\n40 left\n42 -\n43 key:20\n45 -\n48 a\n50 -\n"
           << "sync select\n1 left+up\n10 left\n16 -\n20 key:1e+key:11\n42 key:1e\n68 -\n";
    const CharSelectController& select = GAME_CETCManager::GetInstance()->charSelectController;
    ScreenShotTest::Shoot(
        script.str(),
        [&] { return GAME_GetGameWork().SceneId == kCharSelectScene && select.frameCounter >= kShownFrame; },
        "char_select.png", picture, [&] {
          EXPECT_EQ(select.fighter[0], 2);
          EXPECT_EQ(select.fighter[1], 4);
          EXPECT_NE(BATTLE_CBGManager::GetInstance()->FindStage(0), nullptr) << "the screen's stage";
          uint32_t list = 0, texture = 0, paletteNo = 0;
          int32_t palettes = -1;
          EXPECT_TRUE(GAME_CETCManager::GetInstance()->GetTextureInfo("charpal23.hip", &list, &texture, &palettes,
                                                                      &paletteNo));
          EXPECT_GE(palettes, 0) << "the swatches' palettes";
        },
        [&] {
          return GAME_GetGameWork().SceneId == kCharSelectScene && select.frameCounter + kDrawnFrames >= kShownFrame;
        });
  }
};

// Each side's large portrait shows the fighter under its pointer (the sample's portraits
// are each in their fighter's own shade), and the whole screen matches the expected
// picture, shrunk by 4, within a small mean difference (KS_WRITE_EXPECTED=1 writes it).
TEST_F(CharSelectScreenTest, ThePortraitsFollowThePointersAndTheScreenMatchesTheExpectedPicture) {
  PngPicture picture;
  ASSERT_NO_FATAL_FAILURE(Shoot(&picture));
  ASSERT_EQ(picture.width, 1280u);
  ASSERT_EQ(picture.height, 768u);
  constexpr uint32_t kShadeOf2 = 0x5260AD, kShadeOf4 = 0x64609B, kPortrait = 20000;
  const PngRegion left = {0, 250, 320, 300}, right = {960, 250, 320, 300};
  EXPECT_GT(PixelsNear(picture, left, kShadeOf2, 12), kPortrait) << "side 1's portrait is not fighter 2's";
  EXPECT_GT(PixelsNear(picture, right, kShadeOf4, 12), kPortrait) << "side 2's portrait is not fighter 4's";
  const PngPicture shrunk = ShrinkPicture(picture, {0, 0, picture.width, picture.height}, 4);
  ExpectLikeExpectedPicture(shrunk, std::string(KS_TEST_SOURCE_DIR) + "/data/char_select.png", 2.0);
}

}  // namespace
