/*
 * Loads tool fonts of three layouts and a fixed-grid cell font, then tests which glyph a character
 * gets, its texture coordinates and the measured size of text. A tool font has to accept its data
 * through SetData before glyphs can be looked up; GetGlyph returns the position after the
 * character it read, or null at the end of the text, and Measure returns how many characters it
 * counted. The two families differ on purpose in how they treat a written backslash-n and two-byte
 * characters, so both are tested on such text. Two fonts are written byte by byte to pin their
 * layouts independently of the kit.
 */
#include <gtest/gtest.h>

#include "engine/asset/cell_font.h"
#include "engine/asset/tool_font.h"
#include "tools/kit/byte_writer.h"
#include "tools/kit/tool_font.h"

namespace {

// The bytes are declared before the font, so they outlive it on destruction.
struct LoadedFont {
  kit::Bytes bytes;
  VX_CFont_Tool font;
};

// A failed ASSERT returns from this helper only; the calling test goes on.
void Load(LoadedFont& f, uint32_t type, const std::u16string& chars, uint32_t cw = 10, uint32_t ch = 16) {
  f.bytes = kit::WriteToolFont(kit::MakeToolFont(type, chars, cw, ch).font);
  ASSERT_EQ(f.font.SetData(f.bytes.data(), f.bytes.size()), 1);
}

// Gives the number of lines as total height over font height, which works because no extra line
// spacing is passed: 32 / 16 = 2.
int32_t Lines(const VX_CFontBase& font, const void* text, uint32_t flags) {
  int32_t w = 0, h = 0;
  font.Measure(text, &w, &h, 0, 0, flags);
  return h / static_cast<int32_t>(font.GetHeight());
}

TEST(ToolFont, RefusesUnknownTypesAndDataThatDoesNotFit) {
  LoadedFont f;
  Load(f, 4, u"ABC");
  kit::Bytes bad = f.bytes;
  // The first byte holds the type, and 3 is none of the accepted ones.
  bad[0] = 3;
  VX_CFont_Tool font;
  EXPECT_EQ(font.SetData(bad.data(), bad.size()), 0);
  for (uint32_t type : {4u, 5u, kit::kToolFontTag}) {
    kit::Bytes good = kit::WriteToolFont(kit::MakeToolFont(type, u"AB", 8, 8).font);
    EXPECT_EQ(font.SetData(good.data(), good.size()), 1) << type;
    // The size is checked to the byte: one less than the full font is refused.
    EXPECT_EQ(font.SetData(good.data(), good.size() - 1), 0) << type;
    EXPECT_EQ(font.SetData(good.data(), 20), 0) << type;
  }
  kit::ToolFontData huge;
  huge.type = 5;
  huge.codeMap = {0, 1};
  huge.glyphs.resize(1);
  kit::Bytes lying = kit::WriteToolFont(huge);
  // The map has two entries, so the glyph count starts at 22 + 2 * 2 = 26. It now claims at least
  // 255 glyphs where the data holds one.
  lying[26] = 0xFF;  // glyph count far beyond the data
  EXPECT_EQ(font.SetData(lying.data(), lying.size()), 0);
  VX_CFontFactory_Tool factory(bad.data(), bad.size());
  EXPECT_EQ(factory.Create(), nullptr);
}

TEST(ToolFont, FindsGlyphsByRangeAndByMap) {
  LoadedFont range;
  Load(range, 4, u"!\"#");  // codes 33..35, first code 32
  // Glyph = code - 32 inside the range, so 33 gives 1 and 35 gives 3; codes on either side fall
  // back to glyph 0.
  EXPECT_EQ(range.font.GetGlyphIndex(31), 0u);
  EXPECT_EQ(range.font.GetGlyphIndex(33), 1u);
  EXPECT_EQ(range.font.GetGlyphIndex(35), 3u);
  EXPECT_EQ(range.font.GetGlyphIndex(36), 0u);

  LoadedFont map;
  Load(map, 5, u"ZA");
  EXPECT_EQ(map.font.GetGlyphIndex('Z'), 1u);
  EXPECT_EQ(map.font.GetGlyphIndex('A'), 2u);
  EXPECT_EQ(map.font.GetGlyphIndex('B'), 0u);
  EXPECT_EQ(map.font.GetGlyphIndex('z'), 0u);
  // A map entry past the glyph count falls back to the empty glyph.
  kit::ToolFontData d = kit::MakeToolFont(5, u"A", 8, 8).font;
  d.codeMap['A'] = 9;
  kit::Bytes b = kit::WriteToolFont(d);
  VX_CFont_Tool font;
  ASSERT_EQ(font.SetData(b.data(), b.size()), 1);
  EXPECT_EQ(font.GetGlyphIndex('A'), 0u);
}

TEST(ToolFont, InsetsUvsByHalfATexelOrUsesPixelRectangles) {
  kit::ToolFontKit k = kit::MakeToolFont(kit::kToolFontTag, u"A", 10, 16);
  kit::Bytes b = kit::WriteToolFont(k.font);
  VX_CFont_Tool font;
  ASSERT_EQ(font.SetData(b.data(), b.size()), 1);
  VX_GlyphInfo g;
  const char text[] = "A";
  ASSERT_EQ(font.GetGlyph(text, &g, 0), text + 1);
  // Until a texture size is set, the stored coordinates are pulled in by half a texel of a
  // 1024-wide sheet on each side.
  EXPECT_FLOAT_EQ(g.leftU, k.font.glyphs[1].leftU + 0.5f / 1024);
  EXPECT_FLOAT_EQ(g.bottomV, k.font.glyphs[1].bottomV - 0.5f / 1024);
  EXPECT_EQ(g.advance, 10);
  EXPECT_EQ(g.height, 16u);
  // With a texture size, a tagged font takes its coordinates from the pixel rectangle instead,
  // without the inset: glyph 1 spans pixels 10 to 20.
  font.SetTextureSize(float(k.sheet.width), float(k.sheet.height));
  font.GetGlyph(text, &g, 0);
  EXPECT_FLOAT_EQ(g.leftU, 10.0f / k.sheet.width);
  EXPECT_FLOAT_EQ(g.rightU, 20.0f / k.sheet.width);
  EXPECT_EQ(g.pixelRect[3], 16);
  const char unknown[] = "q";
  font.GetGlyph(unknown, &g, 0);
  EXPECT_EQ(g.leftU, 0.0f);
  EXPECT_EQ(g.rightU, 0.0f);
}

TEST(ToolFont, MeasuresLinesAndBreaksPerEncoding) {
  LoadedFont f;
  Load(f, 5, u"abcdn\\", 10, 16);
  int32_t w = 0, h = 0;
  // The line break is not among the 4 characters counted, and both lines, the last included, get
  // the extra height of 4.
  EXPECT_EQ(f.font.Measure("ab\ncd", &w, &h, 2, 4, 0), 4u);
  EXPECT_EQ(w, 2 * (8 + 2));  // bearing 0 + width 8 + spacing 2 per glyph
  EXPECT_EQ(h, 2 * (16 + 4));
  f.font.Measure("ab\ncd", &w, &h, 2, 0, kTextFixedPitch);
  // Fixed pitch uses the advance of 10 in place of bearing plus width.
  EXPECT_EQ(w, 2 * (10 + 2));
  EXPECT_EQ(Lines(f.font, "ab\\ncd", 0), 1);  // 8-bit backslash-n is text for tool fonts
  EXPECT_EQ(Lines(f.font, u"ab\\ncd", kTextWide), 2);
  EXPECT_EQ(Lines(f.font, u"ab\r\ncd", kTextWide), 2);
  EXPECT_EQ(Lines(f.font, "", 0), 1);

  VX_GlyphInfo g;
  const char16_t lone[] = u"\rX";
  EXPECT_EQ(f.font.GetGlyph(lone, &g, kTextWide | kTextLoneReturn), lone + 1);
  EXPECT_EQ(g.carriageReturn, 1u);
  EXPECT_FALSE(g.IsLineBreak());  // a lone carriage return is an empty character, not a break
  // The lone return counts as a character, hence 5, yet the text stays on one line.
  EXPECT_EQ(f.font.Measure(u"ab\rcd", nullptr, nullptr, 0, 0, kTextWide | kTextLoneReturn), 5u);
  EXPECT_EQ(Lines(f.font, u"ab\rcd", kTextWide | kTextLoneReturn), 1);
  // The literal is split because A, c and d are hex digits and would otherwise be read as part of
  // the \x90 escape.
  EXPECT_EQ(Lines(f.font, "ab\x90" "Acd", 0), 1);  // an 8-bit two-byte character is the empty glyph
  const char wide8[] = "\x90\x41z";
  EXPECT_EQ(f.font.GetGlyph(wide8, &g, 0), wide8 + 2);
  EXPECT_EQ(g.rightU, 0.0f);
  const char tail[] = "\x90";
  // A lead byte right before the terminator moves on by one byte only, so the next call still
  // finds the terminator and returns null.
  EXPECT_EQ(f.font.GetGlyph(tail, &g, 0), tail + 1);
  EXPECT_EQ(f.font.GetGlyph(tail + 1, &g, 0), nullptr);
}

// A type-4 font written byte by byte: codes 32 to 34, glyph 0 (the space) of advance and
// width 0, "!" and "\"" of width 7 and 9.
kit::Bytes HandWrittenRangeFont() {
  kit::Bytes b = {4, 0, 0, 0, 20, 0, 0, 0};  // type 4, height 20
  b.resize(20, 0);                           // 8-19 not read
  b.insert(b.end(), {32, 0, 34, 0});         // first code 32, last code 34
  b.insert(b.end(), {0, 0, 0, 0});           // 24-27 not read
  // A glyph record is 24 bytes: four floats for left, top, right and bottom, then bearing,
  // advance, width and a zero as 16-bit values.
  auto glyph = [&b](float left, int16_t bearing, int16_t advance, int16_t width) {
    const float uv[4] = {left, 0.0f, left + 0.25f, 0.5f};
    const uint8_t* f = reinterpret_cast<const uint8_t*>(uv);
    b.insert(b.end(), f, f + 16);
    for (int16_t v : {bearing, advance, width, int16_t(0)}) b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
  };
  glyph(0.0f, 0, 0, 0);
  glyph(0.25f, 1, 8, 7);
  glyph(0.5f, 0, 10, 9);
  return b;
}

TEST(ToolFont, EveryCharacterButALineBreakAddsItsAdvance) {
  const kit::Bytes bytes = HandWrittenRangeFont();
  ASSERT_EQ(bytes.size(), 28u + 3 * 24);
  VX_CFont_Tool font;
  ASSERT_EQ(font.SetData(bytes.data(), bytes.size()), 1);
  EXPECT_EQ(font.GetHeight(), 20.0f);
  EXPECT_EQ(font.GetGlyphIndex(' '), 0u);
  EXPECT_EQ(font.GetGlyphIndex('"'), 2u);
  int32_t w = 0, h = 0;
  // The space is glyph 0, of advance 0: still a character of the line.
  EXPECT_EQ(font.Measure("! \"", &w, &h, 0, 0, 0), 3u);
  // Proportional width adds bearing and width for "!" and the quote, and the advance 0 for the
  // space: 8 + 0 + 9 = 17.
  EXPECT_EQ(w, 1 + 7 + 0 + 9);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(font.Measure("! \"", &w, &h, 1, 0, kTextFixedPitch), 3u);
  // Fixed pitch adds the spacing of 1 to each advance, the space included: 9 + 1 + 11 = 21.
  EXPECT_EQ(w, (8 + 1) + (0 + 1) + (10 + 1));
  EXPECT_EQ(font.Measure(u"! \"", &w, &h, 0, 0, kTextWide), 3u);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(font.Measure("!\n\"", &w, &h, 0, 0, 0), 2u);
  EXPECT_EQ(h, 40);
  VX_GlyphInfo g;
  const char space[] = " ";
  ASSERT_EQ(font.GetGlyph(space, &g, 0), space + 1);
  EXPECT_FALSE(g.IsLineBreak());
  EXPECT_EQ(g.height, 20u);
  EXPECT_EQ(g.wordBreak, 1u);
  const char bang[] = "!";
  font.GetGlyph(bang, &g, 0);
  EXPECT_FLOAT_EQ(g.leftU, 0.25f + 0.5f / 1024);
  EXPECT_FLOAT_EQ(g.bottomV, 0.5f - 0.5f / 1024);
}

TEST(ToolFont, SwitchesToSubFontsThroughTheEscape) {
  LoadedFont f, sub;
  Load(f, 5, u"ab", 10, 16);
  sub.bytes = kit::WriteToolFont(kit::MakeToolFont(4, u"ab", 20, 32).font);
  // The escape and the digit after it select a sub-font for the next character only; the last b
  // belongs to the main font again.
  const char16_t text[] = {u'a', kSubFontEscape, u'2', u'b', u'b', 0};
  VX_GlyphInfo g;
  // Without the sub-font the escape is an ordinary (unknown) character.
  EXPECT_EQ(f.font.GetGlyphEx(text + 1, &g, kTextWide), text + 2);
  // There is no slot 4, so the data is refused even though the font itself is good.
  EXPECT_EQ(f.font.SetSubFontData(4, sub.bytes.data(), sub.bytes.size()), 0);
  ASSERT_EQ(f.font.SetSubFontData(1, sub.bytes.data(), sub.bytes.size()), 1);
  EXPECT_EQ(f.font.GetSubFontCount(), 2u);
  // Escape, digit and character are consumed in one call. The digit 2 reaches the font stored in
  // slot 1, and subFont reports 2 as well.
  EXPECT_EQ(f.font.GetGlyphEx(text + 1, &g, kTextWide), text + 4);
  EXPECT_EQ(g.subFont, 2u);
  EXPECT_EQ(g.height, 32u);
  EXPECT_EQ(g.advance, 20);
  EXPECT_EQ(f.font.GetSubGlyphIndex(1, 'b'), 2u);
  // Plain GetGlyph never switches.
  EXPECT_EQ(f.font.GetGlyph(text + 1, &g, kTextWide), text + 2);
  // MeasureEx counts all 3 characters but hands back how many belong to the font asked for: a and
  // the last b for font 0, the escaped b for font 2.
  uint32_t n0 = 0, n2 = 0;
  EXPECT_EQ(f.font.MeasureEx(text, nullptr, nullptr, 0, 0, kTextWide, 0, &n0), 3u);
  f.font.MeasureEx(text, nullptr, nullptr, 0, 0, kTextWide, 2, &n2);
  EXPECT_EQ(n0, 2u);
  EXPECT_EQ(n2, 1u);
  // 8-bit text ignores the escape.
  const char narrow[] = "ab";
  f.font.MeasureEx(narrow, nullptr, nullptr, 0, 0, 0, 2, &n2);
  EXPECT_EQ(n2, 0u);
}

TEST(CellFont, MapsCharactersToCellsOfTheGrid) {
  KS_CFont_SystemFont font{KS_CellGrid()};
  // Digits fill cells 0 to 9, capitals 10 to 35 and small letters 36 to 61; the tilde shares cell
  // 119 with the space.
  struct {
    uint32_t c, cell;
  } cases[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'Z', 35},  {'a', 36},  {'z', 61}, {16, 62},
               {'+', 70}, {'_', 95}, {'@', 87}, {'"', 90},  {'\\', 94}, {24, 96}, {29, 101},
               {8, 102},  {7, 106},  {' ', 119}, {'~', 119}};
  for (const auto& c : cases) EXPECT_EQ(font.CharToCell(c.c), c.cell) << c.c;

  VX_GlyphInfo g;
  const char text[] = "B";  // cell 11: column 11, row 0
  ASSERT_EQ(font.GetGlyph(text, &g, 0), text + 1);
  // Cells are 20 by 24 on a 256 sheet, 12 to a row: cell 11 starts at 11 * 20 = 220, and cell 38 =
  // 3 * 12 + 2 at (40, 72).
  EXPECT_FLOAT_EQ(g.leftU, 220.0f / 256);
  EXPECT_FLOAT_EQ(g.rightU, 240.0f / 256);
  EXPECT_FLOAT_EQ(g.topV, 0.0f);
  EXPECT_FLOAT_EQ(g.bottomV, 24.0f / 256);
  const char c[] = "c";  // cell 38: column 2, row 3
  font.GetGlyph(c, &g, 0);
  EXPECT_FLOAT_EQ(g.leftU, 40.0f / 256);
  EXPECT_FLOAT_EQ(g.topV, 72.0f / 256);
  EXPECT_EQ(g.advance, 20);
  EXPECT_EQ(g.height, 24u);
  const char space[] = " ";  // only tool fonts mark where a wrapped line may break
  font.GetGlyph(space, &g, 0);
  EXPECT_EQ(g.wordBreak, 0u);
  const char high[] = "\xA0\x41";  // a two-byte character draws as a space
  EXPECT_EQ(font.GetGlyph(high, &g, 0), high + 2);
  // The space is cell 119 = 9 * 12 + 11, hence row 9.
  EXPECT_FLOAT_EQ(g.topV, 9 * 24.0f / 256);
  const char tail[] = "a\xA0";  // a lead byte just before the terminator ends the text
  EXPECT_EQ(font.GetGlyph(tail + 1, &g, 0), nullptr);
  EXPECT_EQ(font.Measure(tail, nullptr, nullptr, 0, 0, 0), 1u);

  // Here a backslash followed by n breaks the line in 8-bit text, which a tool font shows as two
  // characters.
  EXPECT_EQ(Lines(font, "ab\\ncd", 0), 2);
  EXPECT_EQ(Lines(font, "ab\ncd\nef", 0), 3);
  int32_t w = 0, h = 0;
  font.Measure("ab", &w, &h, 0, 4, 0);
  EXPECT_EQ(h, 20);  // the cell height less the extra
  EXPECT_EQ(w, 40);
}

// The tagged variant written byte by byte: a float height, a code map up to "C" and a
// pixel rectangle per glyph after the glyph records.
TEST(ToolFont, HandWrittenTaggedFontWithPixelRectangles) {
  kit::ByteWriter b;
  b.Raw(kit::Bytes{0x20, 0x57, 0x53, 0x41});
  b.F32(18.7f);
  b.Zeros(12);
  b.U16('C');
  for (uint32_t code = 0; code <= 'C'; ++code) b.U16(code == 'A' ? 1 : code == 'C' ? 2 : 0);
  // The 22 bytes up to the highest code are followed by 'C' + 1 map entries, since code 0 has one
  // too: 22 + 2 * 68 = 158.
  ASSERT_EQ(b.Size(), 24u + 2 * 'C');
  b.U32(3);
  auto glyph = [&b](float left, float top, int16_t bearing, int16_t advance, int16_t width) {
    b.F32(left);
    b.F32(top);
    b.F32(left + 0.125f);
    b.F32(top + 0.25f);
    for (int16_t v : {bearing, advance, width, int16_t(0)}) b.U16(uint16_t(v));
  };
  glyph(0, 0, 0, 0, 0);
  glyph(0.25f, 0, 1, 12, 10);
  glyph(0.5f, 0.5f, -1, 9, 8);
  // Each rectangle record is 32 bytes, four integers and 16 bytes of zeros, and its order is left,
  // right, top, bottom.
  for (int32_t g = 0; g < 3; ++g) {
    for (int32_t v : {32 * g, 32 * g + 16, 4, 22}) b.I32(v);  // left, right, top, bottom
    b.Zeros(16);
  }
  const kit::Bytes bytes = b.Take();

  VX_CFont_Tool font;
  ASSERT_EQ(font.SetData(bytes.data(), bytes.size()), 1);
  // The stored 18.7 is cut to a whole number, not rounded.
  EXPECT_EQ(font.GetHeight(), 18.0f);
  EXPECT_EQ(font.GetGlyphIndex('A'), 1u);
  EXPECT_EQ(font.GetGlyphIndex('B'), 0u);
  EXPECT_EQ(font.GetGlyphIndex('C'), 2u);
  EXPECT_EQ(font.GetGlyphIndex('D'), 0u);  // above the highest mapped code
  VX_GlyphInfo g;
  const char c[] = "C";
  font.GetGlyph(c, &g, 0);
  EXPECT_EQ(g.bearing, -1);
  EXPECT_EQ(g.advance, 9);
  EXPECT_EQ(g.width, 8);
  EXPECT_FLOAT_EQ(g.leftU, 0.5f + 0.5f / 1024);
  EXPECT_FLOAT_EQ(g.bottomV, 0.75f - 0.5f / 1024);
  // From here on glyph 2 uses its rectangle, x 64 to 80 and y 4 to 22, over the 256 by 128 sheet
  // instead of the stored coordinates.
  font.SetTextureSize(256, 128);
  font.GetGlyph(c, &g, 0);
  EXPECT_EQ(g.pixelRect[0], 64);
  EXPECT_FLOAT_EQ(g.leftU, 64.0f / 256);
  EXPECT_FLOAT_EQ(g.rightU, 80.0f / 256);
  EXPECT_FLOAT_EQ(g.bottomV, 22.0f / 128);
  int32_t w = 0, h = 0;
  EXPECT_EQ(font.Measure("AC", &w, &h, 0, 2, 0), 2u);
  // A negative bearing shortens the line: 11 + 7 = 18.
  EXPECT_EQ(w, (1 + 10) + (-1 + 8));
  EXPECT_EQ(h, 18 + 2);
}

}  // namespace
