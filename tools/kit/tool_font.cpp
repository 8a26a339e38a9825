/*
 * Builds a font and its picture together, and turns a font into bytes. MakeToolFont sizes the
 * sheet first and then calls DrawGlyph once per glyph, because the texture coordinates are
 * fractions of the final sheet size. WriteToolFont is independent of that path: it serializes
 * whatever fields it is given, and the type picks the header form and whether pixel rectangles
 * follow.
 */
#include "tools/kit/tool_font.h"

#include <algorithm>

namespace kit {

Bytes WriteToolFont(const ToolFontData& font) {
  ByteWriter w;
  w.U32(font.type);
  if (font.type == 4)
    w.U32(static_cast<uint32_t>(font.height));
  else
    w.F32(font.height);
  w.Zeros(12);
  if (font.type == 4) {
    w.U16(font.firstCode);
    w.U16(font.lastCode);
    w.Zeros(4);
  } else {
    // The map's length is stored as its last code, so 33 entries write 32. An empty map also
    // writes 0, which stands for one entry, so a single zero entry follows to keep the data in
    // step.
    w.U16(static_cast<uint16_t>(font.codeMap.empty() ? 0 : font.codeMap.size() - 1));
    for (uint16_t e : font.codeMap) w.U16(e);
    if (font.codeMap.empty()) w.U16(0);
    w.U32(static_cast<uint32_t>(font.glyphs.size()));
  }
  for (const ToolGlyph& g : font.glyphs) {
    w.F32(g.leftU);
    w.F32(g.topV);
    w.F32(g.rightU);
    w.F32(g.bottomV);
    w.U16(static_cast<uint16_t>(g.bearing));
    w.U16(static_cast<uint16_t>(g.advance));
    w.U16(static_cast<uint16_t>(g.width));
    w.U16(0);
  }
  // The rectangles come after the last glyph record, not between records: four integers and 16
  // zero bytes, 32 bytes per glyph.
  if (font.type == kToolFontTag) {
    for (const ToolGlyph& g : font.glyphs) {
      for (int32_t p : g.pixels) w.I32(p);
      w.Zeros(16);
    }
  }
  return w.Take();
}

namespace {

constexpr uint32_t kCellsPerRow = 16;

// Places glyph `slot` in its cell, draws it and fills its record.
ToolGlyph DrawGlyph(GlyphSheet& sheet, uint32_t slot, char16_t c, uint32_t cw, uint32_t ch) {
  uint32_t x = (slot % kCellsPerRow) * cw, y = (slot / kCellsPerRow) * ch;
  ToolGlyph g;
  g.advance = static_cast<int16_t>(cw);
  g.width = static_cast<int16_t>(cw > 2 ? cw - 2 : cw);
  g.pixels[0] = static_cast<int32_t>(x);
  g.pixels[1] = static_cast<int32_t>(x + cw);
  g.pixels[2] = static_cast<int32_t>(y);
  g.pixels[3] = static_cast<int32_t>(y + ch);
  g.leftU = float(x) / sheet.width;
  g.rightU = float(x + cw) / sheet.width;
  g.topV = float(y) / sheet.height;
  g.bottomV = float(y + ch) / sheet.height;
  if (slot == 0) return g;
  // Keeps the hole inside the drawn block; the fallback modulus 1 avoids dividing by zero in tiny
  // cells. For 'A' (65) in an 8 x 16 cell, holeX is 1 + 65 % 6 = 6 and holeY is 1 + 9 % 14 = 10.
  uint32_t holeX = 1 + c % (cw > 2 ? cw - 2 : 1), holeY = 1 + (c / 7) % (ch > 2 ? ch - 2 : 1);
  for (uint32_t py = 1; py + 1 < ch; ++py)
    for (uint32_t px = 1; px + 1 < cw; ++px)
      if (px != holeX || py != holeY) sheet.pixels[(y + py) * sheet.width + x + px] = 0xFFFFFFFF;
  return g;
}

}  // namespace

ToolFontKit MakeToolFont(uint32_t type, const std::u16string& characters, uint32_t cellWidth, uint32_t cellHeight) {
  ToolFontKit kit;
  ToolFontData& font = kit.font;
  font.type = type;
  font.height = static_cast<float>(cellHeight);
  char16_t lo = characters.empty() ? u' ' : *std::min_element(characters.begin(), characters.end());
  char16_t hi = characters.empty() ? u' ' : *std::max_element(characters.begin(), characters.end());
  // A range font spans every code from one below the lowest character (its empty glyph).
  uint32_t slots = type == 4 ? uint32_t(hi - lo + 2) : uint32_t(characters.size() + 1);
  GlyphSheet& sheet = kit.sheet;
  sheet.width = kCellsPerRow * cellWidth;
  sheet.height = ((slots + kCellsPerRow - 1) / kCellsPerRow) * cellHeight;
  sheet.pixels.assign(size_t(sheet.width) * sheet.height, 0);
  if (type == 4) {
    font.firstCode = static_cast<uint16_t>(lo - 1);
    font.lastCode = hi;
    for (uint32_t s = 0; s < slots; ++s) {
      char16_t code = static_cast<char16_t>(font.firstCode + s);
      bool drawn = s > 0 && characters.find(code) != std::u16string::npos;
      // A code in the range that was not asked for shares the empty cell 0. For "AC" the range is
      // 64 to 67, and 'B' in slot 2 gets the empty glyph.
      font.glyphs.push_back(DrawGlyph(sheet, drawn ? s : 0, code, cellWidth, cellHeight));
    }
    return kit;
  }
  // Codes left at 0 show the empty glyph. A repeated character gets a second glyph, and its map
  // entry points at the later one.
  font.codeMap.assign(size_t(hi) + 1, 0);
  font.glyphs.push_back(DrawGlyph(sheet, 0, 0, cellWidth, cellHeight));
  for (size_t i = 0; i < characters.size(); ++i) {
    font.codeMap[characters[i]] = static_cast<uint16_t>(i + 1);
    font.glyphs.push_back(DrawGlyph(sheet, uint32_t(i + 1), characters[i], cellWidth, cellHeight));
  }
  return kit;
}

}  // namespace kit
