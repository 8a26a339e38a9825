// The six ranking fonts by factory id: each font's grid, where characters land, the
// glyph's left inset, its drawn width and the step to the next glyph.
#include <gtest/gtest.h>

#include <memory>

#include "game/ui/ranking_fonts.h"

namespace {

// Each call makes a new font owned by the caller, which outlives the local factory. The result is
// null if the product is not a KS_CFontBase.
std::unique_ptr<KS_CFontBase> Font(uint32_t id) {
  KS_CFontFactory_Ranking factory(id);
  return std::unique_ptr<KS_CFontBase>(dynamic_cast<KS_CFontBase*>(factory.Create()));
}

// Ids 6 and 99, past the six fonts, get the same grid as id 0. The cells per row cannot be derived
// from the texture: fonts 2 and 5 have 512 / 32 = 16 columns of room but use 12.
TEST(RankingFonts, GridsByFactoryId) {
  struct Case {
    uint32_t id;
    KS_CellGrid grid;
  } const cases[] = {{0, {128, 64, 16, 32, 8}},   {1, {128, 128, 16, 32, 8}}, {2, {512, 512, 32, 32, 12}},
                     {3, {256, 256, 32, 64, 8}},  {4, {128, 128, 16, 32, 8}}, {5, {512, 512, 32, 32, 12}},
                     {6, {128, 64, 16, 32, 8}},   {99, {128, 64, 16, 32, 8}}};
  for (const Case& c : cases) {
    auto font = Font(c.id);
    ASSERT_TRUE(font) << c.id;
    const KS_CellGrid& g = font->Grid();
    EXPECT_EQ(g.textureWidth, c.grid.textureWidth) << c.id;
    EXPECT_EQ(g.textureHeight, c.grid.textureHeight) << c.id;
    EXPECT_EQ(g.cellWidth, c.grid.cellWidth) << c.id;
    EXPECT_EQ(g.cellHeight, c.grid.cellHeight) << c.id;
    EXPECT_EQ(g.cellsPerRow, c.grid.cellsPerRow) << c.id;
  }
}

// Characters a font lacks share one fallback cell: 12 in fonts 0 and 1, 27 in fonts 3 and 4, 119
// in fonts 2 and 5. In font 1 that is also the comma's cell. Font 2 places lower case after upper
// case, so 'z' is 36 + 25 = 61, while fonts 3 and 4 ignore case.
TEST(RankingFonts, CharacterMaps) {
  struct Case {
    uint32_t id;
    char c;
    uint32_t cell;
  } const cases[] = {
      {0, '0', 0},  {0, '9', 9},   {0, ',', 10},  {0, '.', 11},  {0, 'a', 12},  {0, ' ', 12},
      {1, '7', 7},  {1, 'a', 16},  {1, 'j', 25},  {1, 'k', 12},  {1, '-', 10},  {1, '.', 11}, {1, ',', 12},
      {2, '0', 0},  {2, 'A', 10},  {2, 'Z', 35},  {2, 'a', 36},  {2, 'z', 61},  {2, '\x10', 62}, {2, '\x17', 69},
      {2, '+', 70}, {2, '-', 71},  {2, '.', 78},  {2, ',', 79},  {2, '"', 90},  {2, '\'', 91}, {2, '\\', 94},
      {2, '_', 95}, {2, '\x18', 96}, {2, '\x1d', 101}, {2, ' ', 119}, {2, '\x08', 119},
      {3, 'a', 0},  {3, 'Z', 25},  {3, '\'', 26}, {3, '1', 27},  {3, ' ', 27},
      {4, 'm', 12}, {4, 'M', 12},  {4, '.', 27},
      {5, '?', 89}, {5, '#', 92},  {5, '$', 93},  {5, '~', 119},
  };
  for (const Case& c : cases) EXPECT_EQ(Font(c.id)->CharToCell(uint8_t(c.c)), c.cell) << c.id << " '" << c.c << "'";
}

// In every row the step is the inset plus the drawn width, as 3 + 26 = 29 for 'A' in font 2.
TEST(RankingFonts, InsetsDrawnWidthsAndAdvances) {
  struct Case {
    uint32_t id;
    char c;
    int32_t inset, drawn, advance;
  } const cases[] = {
      {0, '5', 0, 16, 16},  {1, '5', 0, 16, 16}, {1, '.', 5, 6, 11}, {2, 'A', 3, 26, 29},
      {3, 'a', 0, 32, 32},  {4, 'a', 0, 16, 16}, {5, 'A', 5, 22, 27}, {5, '.', 5, 22, 27},
  };
  for (const Case& c : cases) {
    auto font = Font(c.id);
    EXPECT_EQ(font->GetBearing(uint8_t(c.c)), c.inset) << c.id << " '" << c.c << "'";
    // GetAdvance answers the drawn width and GetCellWidth the step to the next glyph, so the two
    // must not be swapped by their names.
    EXPECT_EQ(font->GetAdvance(uint8_t(c.c)), c.drawn) << c.id << " '" << c.c << "'";
    EXPECT_EQ(font->GetCellWidth(uint8_t(c.c)), c.advance) << c.id << " '" << c.c << "'";
  }
}

}  // namespace
