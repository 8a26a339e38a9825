// The HUD's bitmap fonts: the factory's ids, each font's grid and metrics, the character
// tables, and the glyph rectangles and pen advances the cell-font base makes of them.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "game/hud/cockpit_fonts.h"

namespace {

std::unique_ptr<KS_CFontBase> Make(uint32_t id) {
  KS_CFontFactory_Cockpit factory(id);
  return std::unique_ptr<KS_CFontBase>(static_cast<KS_CFontBase*>(factory.Create()));
}

TEST(CockpitFonts, TheFactoryMakesEachFontWithItsGridAndMetrics) {
  struct Case {
    uint32_t id;
    const std::type_info& type;
    KS_CellGrid grid;
    int32_t margin, drawn, advance;
  } const cases[] = {
      {0, typeid(KS_CFont_BEAT), {256, 256, 32, 32, 8}, 3, 26, 29},
      {1, typeid(KS_CFont_GagePoint), {256, 64, 32, 32, 8}, 1, 30, 31},
      {2, typeid(KS_CFont_Score), {256, 16, 16, 16, 10}, 0, 16, 16},
      {3, typeid(KS_CFont_Time), {512, 128, 64, 64, 5}, 12, 40, 52},
      {4, typeid(KS_CFont_Combo), {512, 256, 96, 96, 5}, 0, 96, 96},
      {5, typeid(KS_CFont_Combo), {512, 256, 96, 96, 5}, 0, 96, 96},
      {6, typeid(KS_CFont_GagePoint15), {256, 32, 16, 32, 11}, 0, 16, 16},
      {7, typeid(KS_CFont_SparringTime), {256, 128, 32, 64, 8}, 0, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::unique_ptr<KS_CFontBase> font = Make(c.id);
    ASSERT_NE(font, nullptr);
    const KS_CFontBase& made = *font;
    EXPECT_EQ(typeid(made), c.type);
    const KS_CellGrid& g = font->Grid();
    EXPECT_EQ(g.textureWidth, c.grid.textureWidth);
    EXPECT_EQ(g.textureHeight, c.grid.textureHeight);
    EXPECT_EQ(g.cellWidth, c.grid.cellWidth);
    EXPECT_EQ(g.cellHeight, c.grid.cellHeight);
    EXPECT_EQ(g.cellsPerRow, c.grid.cellsPerRow);
    EXPECT_EQ(font->GetHeight(), float(c.grid.cellHeight));
    EXPECT_EQ(font->GetBearing('1'), c.margin);
    EXPECT_EQ(font->GetAdvance('1'), c.drawn) << "slot 8: the drawn width";
    EXPECT_EQ(font->GetCellWidth('1'), c.advance) << "slot 9: the advance";
    EXPECT_EQ(font->GetTextureList(0), 0u) << "the texture comes with the registration";
  }
  EXPECT_NE(Make(4), Make(5)) << "two instances";
  for (uint32_t id : {8u, 100u, 0xFFFFFFFFu}) EXPECT_EQ(Make(id), nullptr) << id;
}

TEST(CockpitFonts, CharacterTables) {
  struct Case {
    uint32_t id;
    uint32_t character, cell;
  } const cases[] = {
      {0, 'a', 0},  {0, 'A', 0},  {0, 'z', 25},  {0, 'Z', 25},  {0, '&', 26}, {0, '!', 27}, {0, '=', 28},
      {0, '\\', 29}, {0, '"', 30}, {0, '0', 32},  {0, '5', 37},  {0, '9', 41}, {0, '.', 42}, {0, ',', 43},
      {0, '/', 44}, {0, '%', 45}, {0, '-', 46},  {0, '$', 48},  {0, '@', 49}, {0, '#', 50}, {0, ' ', 50},
      {1, '0', 0},  {1, '9', 9},  {1, '$', 10},  {1, 'x', 11},  {6, '$', 10}, {6, '-', 11},
      {2, '7', 7},  {2, 'x', 0},  {3, ':', 0},   {4, '4', 4},   {7, '$', 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Make(c.id)->CharToCell(c.character), c.cell) << c.id << " '" << char(c.character) << "'";
  }
  std::unique_ptr<KS_CFontBase> beat = Make(0);
  for (uint32_t c = 0; c < 256; ++c) {
    EXPECT_NE(beat->CharToCell(c), 31u) << c;
    EXPECT_NE(beat->CharToCell(c), 47u) << c;
  }
}

TEST(CockpitFonts, GlyphRectanglesAndPenAdvances) {
  VX_GlyphInfo g;
  // BEAT '5': cell 37, row 4, column 5; the drawn part starts 3 texels into the cell.
  std::unique_ptr<KS_CFontBase> beat = Make(0);
  ASSERT_NE(beat->GetGlyph("5", &g, 0), nullptr);
  EXPECT_FLOAT_EQ(g.leftU, (3.0f + 32 * 5) / 256);
  EXPECT_FLOAT_EQ(g.rightU, (3.0f + 26 + 32 * 5) / 256);
  EXPECT_FLOAT_EQ(g.topV, 32.0f * 4 / 256);
  EXPECT_FLOAT_EQ(g.bottomV, 32.0f * 5 / 256);
  EXPECT_EQ(g.height, 32u);

  // Score draws any non-digit as the '0' glyph.
  std::unique_ptr<KS_CFontBase> score = Make(2);
  VX_GlyphInfo zero;
  score->GetGlyph("0", &zero, 0);
  score->GetGlyph("?", &g, 0);
  EXPECT_EQ(g.leftU, zero.leftU);
  EXPECT_EQ(g.topV, zero.topV);

  // Time advances 64 texels a digit (12 + 52), or its 40 drawn texels when packed.
  std::unique_ptr<KS_CFontBase> time = Make(3);
  int32_t width = 0, height = 0;
  EXPECT_EQ(time->Measure("99", &width, &height, 0, 0, 0), 2u);
  EXPECT_EQ(width, 128);
  EXPECT_EQ(height, 64);
  time->Measure("99", &width, nullptr, 0, 0, kTextFixedPitch);
  EXPECT_EQ(width, 80);
  time->Measure("9\n99", &width, &height, 2, 4, 0);
  EXPECT_EQ(width, 132) << "extra spacing per glyph";
  EXPECT_EQ(height, 120) << "two lines of the cell height less the reduction";

  // GagePoint15's cell 11 is the first of its second row, below the texture's height.
  std::unique_ptr<KS_CFontBase> gage = Make(6);
  gage->GetGlyph("x", &g, 0);
  EXPECT_FLOAT_EQ(g.leftU, 0.0f);
  EXPECT_FLOAT_EQ(g.topV, 1.0f);
  EXPECT_FLOAT_EQ(g.bottomV, 2.0f);

  // Mend: a lead byte just before the terminator ends the text; with its second byte it
  // is one blank glyph.
  EXPECT_EQ(score->Measure("12\xA0", &width, nullptr, 0, 0, 0), 2u);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(score->Measure("1\xA0\x41" "2", &width, nullptr, 0, 0, 0), 3u);
  const uint16_t wide[] = {'1', 0xA0, 0};
  EXPECT_EQ(score->Measure(wide, &width, nullptr, 0, 0, kTextWide), 2u);
}

}  // namespace
