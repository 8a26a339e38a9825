// The character select on the real renderer: the program boots on the kit's sample data, a
// scripted pad picks Versus for two people (the second on the keyboard's second-player
// keys) and moves both pointers on the character select, and the picture drawn a fixed
// number of the screen's frames later is read back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Scene/Battle/bg_manager.h"
#include "game/framework/game_work.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/screen_shot_fixture.h"
#include "game/modes/challenge_mode.h"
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
    script << ToTheMainMenuEntry(2, 9, 4000) << "40 left\n42 -\n43 key:20\n45 -\n48 a\n50 -\n"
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

// Challenge mode's select with the pointer on PK, the sample fighter with a mission new in
// the running update: the panel's "Version Update" band (screen y 518 to 556) and "Clear"
// band (568 to 606) stand clear of the fighter's name plate, which ends above them, and
// the screen matches the expected picture, shrunk by 4.
TEST_F(CharSelectScreenTest, TheChallengePanelsLinesStandClearOfTheNamePlate) {
  std::ostringstream script;
  script << ToTheMainMenuEntry(6, 29) << "sync select\n1 left+up\n10 left\n16 -\n20 left+up\n34 -\n";
  const CharSelectController& select = GAME_CETCManager::GetInstance()->charSelectController;
  const GAME_CChallengeState* state = GetChallengeState();
  PngPicture picture;
  ASSERT_NO_FATAL_FAILURE(ScreenShotTest::Shoot(
      script.str(),
      [&] {
        return GAME_GetGameWork().SceneId == kCharSelectScene && select.frameCounter >= kShownFrame &&
               select.fighter[0] == 4 && state->updateFade == 8;
      },
      "challenge_select.png", &picture, {},
      [&] { return GAME_GetGameWork().SceneId == kCharSelectScene && select.frameCounter + kDrawnFrames >= kShownFrame; }));
  ASSERT_EQ(picture.width, 1280u);
  ASSERT_EQ(picture.height, 768u);
  // Left of the portrait, which slides right against the computer: the plate above the
  // bands, none of it in them, and the tag's letters in the upper band.
  constexpr uint32_t kShadeOf4 = 0x64609B;
  EXPECT_GT(PixelsNear(picture, {64, 464, 90, 28}, kShadeOf4, 12), 2000u) << "no name plate above the panel's lines";
  EXPECT_EQ(PixelsNear(picture, {0, 498, 156, 110}, kShadeOf4, 12), 0u) << "the name plate reaches into the panel's lines";
  EXPECT_GT(PixelsNear(picture, {100, 522, 280, 30}, 0xFFFFFF, 12), 300u) << "no \"Version Update\" tag";
  const PngPicture shrunk = ShrinkPicture(picture, {0, 0, picture.width, picture.height}, 4);
  ExpectLikeExpectedPicture(shrunk, std::string(KS_TEST_SOURCE_DIR) + "/data/challenge_select.png", 2.0);
}

}  // namespace
