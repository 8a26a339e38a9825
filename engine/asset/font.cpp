/*
 * Reads 8-bit and UTF-16 text by code unit and measures it with a font's glyph metrics. Measure
 * and MeasureEx share Walk, which pulls glyphs from the font until it answers null and differs
 * between them only in the glyph query and the sub-font count.
 */
#include "engine/asset/font.h"

#include <algorithm>

uint32_t VX_TextUnit(const void* text, uint32_t flags, uint32_t index) {
  if (flags & kTextWide) return static_cast<const uint16_t*>(text)[index];
  return static_cast<const uint8_t*>(text)[index];
}

const void* VX_TextAdvance(const void* text, uint32_t flags, uint32_t units) {
  if (flags & kTextWide) return static_cast<const uint16_t*>(text) + units;
  return static_cast<const uint8_t*>(text) + units;
}

// The second unit is read only after a carriage return or backslash, so a zero-terminated text is
// not read past its terminator. A lone carriage return answers 0.
uint32_t VX_LineBreakUnits(const void* text, uint32_t flags, int backslashIn8Bit) {
  uint32_t c = VX_TextUnit(text, flags, 0);
  if (c == 10) return 1;
  int wide = (flags & kTextWide) != 0;
  if (c == 13 && wide && VX_TextUnit(text, flags, 1) == 10) return 2;
  if (c == '\\' && (wide || backslashIn8Bit) && VX_TextUnit(text, flags, 1) == 'n') return 2;
  return 0;
}

// Null outputs are skipped. Lines start at 1, so an empty or null text is one line high and a
// trailing break adds another.
uint32_t VX_CFontBase::Walk(const void* text, int32_t* width, int32_t* height, int32_t spacing, int32_t lineExtra,
                            uint32_t flags, int withSubFonts, uint32_t subFont, uint32_t* count) const {
  // A font's metrics are outside data: sums run in 64 bits and the answers saturate.
  int64_t line = 0, widest = 0, lines = 1;
  uint32_t glyphs = 0, ofSubFont = 0;
  const void* p = text;
  VX_GlyphInfo g;
  while (p) {
    const void* next = withSubFonts ? GetGlyphEx(p, &g, flags) : GetGlyph(p, &g, flags);
    if (!next) break;
    p = next;
    if (g.IsLineBreak()) {
      if (line > widest) widest = line;
      line = 0;
      ++lines;
      continue;
    }
    // Spacing follows the last glyph too: three glyphs of advance 16 with spacing 2 measure 54 at
    // fixed pitch.
    line += (flags & kTextFixedPitch) ? int64_t(g.advance) + spacing : int64_t(g.bearing) + g.width + spacing;
    ++glyphs;
    if (g.subFont == subFont) ++ofSubFont;
  }
  // The last line has no break to record its width.
  if (line > widest) widest = line;
  auto saturate = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  if (width) *width = saturate(widest);
  if (height) *height = saturate(int64_t(LineHeight(lineExtra)) * lines);
  if (count) *count = ofSubFont;
  return glyphs;
}

uint32_t VX_CFontBase::Measure(const void* text, int32_t* width, int32_t* height, int32_t spacing, int32_t lineExtra,
                               uint32_t flags) const {
  return Walk(text, width, height, spacing, lineExtra, flags, 0, 0, nullptr);
}

uint32_t VX_CFontBase::MeasureEx(const void* text, int32_t* width, int32_t* height, int32_t spacing,
                                 int32_t lineExtra, uint32_t flags, uint32_t subFont, uint32_t* count) const {
  return Walk(text, width, height, spacing, lineExtra, flags, 1, subFont, count);
}

VX_FontTable& VX_FontTable::Get() {
  static VX_FontTable table;
  return table;
}
