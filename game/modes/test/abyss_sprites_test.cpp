// The abyss screens' placement numbers, written out by hand: the icon sheet's cells, the
// three digit fonts' cells, the meter's scale against the map's scroll, the course panels'
// left edges, and which music piece each screen mode plays from which pack.
#include <gtest/gtest.h>

#include <string>

#include "game/framework/music_table.h"
#include "game/modes/abyss_course_menu.h"
#include "game/modes/abyss_music.h"
#include "game/modes/abyss_sprites.h"

namespace {

// Icon numbers do not follow the sheet's order. Along the top row the cells hold icons 5, 0, 1, 2,
// 3, 7, 4 and 8, and icon 6 sits alone in the second row at x 32.
TEST(AbyssSprites, TheItemIconsSitInTheirSheetCells) {
  const struct {
    int icon;
    float x, y;
  } cells[] = {{0, 32, 0}, {1, 64, 0}, {2, 96, 0}, {3, 128, 0}, {4, 192, 0},
               {5, 0, 0},  {6, 32, 32}, {7, 160, 0}, {8, 224, 0}};
  for (const auto& c : cells) {
    const AbyssCell cell = AbyssItemIconCell(c.icon);
    EXPECT_EQ(cell.x, c.x) << c.icon;
    EXPECT_EQ(cell.y, c.y) << c.icon;
    EXPECT_EQ(cell.width, 32.0f) << c.icon;
    EXPECT_EQ(cell.height, 32.0f) << c.icon;
  }
  // A number outside 0 to 8 gives a cell of zero width instead of a neighbouring icon.
  EXPECT_EQ(AbyssItemIconCell(9).width, 0.0f) << "no tenth icon";
  EXPECT_EQ(AbyssItemIconCell(-1).width, 0.0f);
}

// A digit's x is its value times the font's cell width: 3 x 50 = 150, 9 x 40 = 360, 5 x 24 = 120.
// The ':' checked at the end is the character right after '9', so it tests the upper limit.
TEST(AbyssSprites, DigitsSitInTheirFontsCells) {
  const struct {
    AbyssDigitFont font;
    char code;
    float x, width, height;
  } cells[] = {
      {AbyssDigitFont::kReward, '0', 0, 50, 64},   {AbyssDigitFont::kReward, '3', 150, 50, 64},
      {AbyssDigitFont::kReward, '9', 450, 50, 64}, {AbyssDigitFont::kDepth, '0', 0, 40, 44},
      {AbyssDigitFont::kDepth, '1', 40, 40, 44},   {AbyssDigitFont::kDepth, '9', 360, 40, 44},
      {AbyssDigitFont::kDrop, '0', 0, 24, 32},     {AbyssDigitFont::kDrop, '5', 120, 24, 32},
      {AbyssDigitFont::kDrop, '9', 216, 24, 32},
  };
  for (const auto& c : cells) {
    const AbyssCell cell = AbyssDigitCell(c.font, c.code);
    EXPECT_EQ(cell.x, c.x) << c.code;
    EXPECT_EQ(cell.y, 0.0f) << c.code;
    EXPECT_EQ(cell.width, c.width) << c.code;
    EXPECT_EQ(cell.height, c.height) << c.code;
  }
  EXPECT_EQ(AbyssDigitCell(AbyssDigitFont::kDepth, ' ').width, 0.0f) << "a blank of \"%5d\" draws nothing";
  EXPECT_EQ(AbyssDigitCell(AbyssDigitFont::kDrop, ':').width, 0.0f);
}

TEST(AbyssSprites, TheMeterRuns1024PixelsPer100DepthsAndFollowsTheMapsScroll) {
  EXPECT_EQ(AbyssMeterOffset(0), 0.0f);
  EXPECT_EQ(AbyssMeterOffset(100), 1024.0f);
  EXPECT_FLOAT_EQ(AbyssMeterOffset(10), 102.4f);
  // The map at depth d is scrolled to -(d x 1,280 / 1,000) x 10.
  EXPECT_FLOAT_EQ(AbyssDepthOfScroll(-(50.0f * 1280.0f / 1000.0f) * 10.0f), 50.0f);
  // Turns a scroll position back into a depth: 1280 pixels of scroll divided by 12.8 pixels per
  // depth gives 100.
  EXPECT_FLOAT_EQ(AbyssDepthOfScroll(-1280.0f), 100.0f) << "the intro's first frame";
  EXPECT_FLOAT_EQ(AbyssDepthOfScroll(0.0f), 0.0f);
}

// The first argument is the index of the last panel, so the row is 512 + 270 x last pixels wide.
// With last = 3 that is 1322, the row starts at 640 - 661 + 1 = -20, and panel 3 stands at -20 + 3
// x 270 = 790.
TEST(AbyssSprites, TheCoursePanelsStand270ApartAroundTheMiddle) {
  EXPECT_EQ(AbyssCourseMenu::PanelLeft(0, 0), 385);  // 640 - 512 / 2 + 1
  EXPECT_EQ(AbyssCourseMenu::PanelLeft(1, 0), 250);  // 640 - 782 / 2 + 1
  EXPECT_EQ(AbyssCourseMenu::PanelLeft(1, 1), 520);
  EXPECT_EQ(AbyssCourseMenu::PanelLeft(3, 0), -20);  // 640 - 1322 / 2 + 1
  EXPECT_EQ(AbyssCourseMenu::PanelLeft(3, 3), 790);
}

// Modes 0 to 2 share piece 0, and mode 6 gives -1, which is not an index into the pieces. A
// further piece needs its own entry in packs, or the last loop would read past the array.
TEST(AbyssMusic, EachScreenPlaysItsPieceFromItsPack) {
  const int32_t byMode[7] = {0, 0, 0, 1, 2, 3, -1};
  for (uint32_t mode = 0; mode < 7; ++mode) EXPECT_EQ(AbyssMusicOfMode(mode), byMode[mode]) << mode;
  EXPECT_EQ(kAbyssMusicSlot, 290u);
  const char* packs[4] = {"40_dorama.pac", "88_fuan.pac", "14_moriagari.pac", "82_memory.pac"};
  for (uint32_t n = 0; n < kAbyssMusicPieces; ++n) EXPECT_STREQ(GAME_MusicTable(kAbyssMusicTracks[n]), packs[n]) << n;
}

}  // namespace
