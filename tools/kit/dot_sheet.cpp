/*
 * Draws dot letters into HIP images, either one glyph centred in each cell of a new sheet or a run
 * of text on an existing image. Both ways go through Letter, which clips at the right and bottom
 * edges, so callers may pass text that runs over.
 */
#include "tools/kit/dot_sheet.h"

#include <algorithm>

#include "engine/core/dot_glyphs.h"

namespace kit {

namespace {

constexpr uint32_t kInk = 0xFFFFFFFFu;
constexpr uint32_t kDotColumns = 5;

void Letter(HipImage& image, char16_t c, uint32_t x0, uint32_t y0, uint32_t dot, uint32_t ink = kInk) {
  const uint8_t* rows = DotGlyphOf(c);
  for (uint32_t row = 0; row < kDotGlyphRows; ++row)
    for (uint32_t d = 0; d < kDotColumns; ++d) {
      // Bit 0x10 is the leftmost dot; a clear bit leaves the pixel beneath as it was.
      if (!(rows[row] & (0x10 >> d))) continue;
      for (uint32_t y = y0 + dot * row; y < y0 + dot * (row + 1) && y < image.height; ++y)
        for (uint32_t x = x0 + dot * d; x < x0 + dot * (d + 1) && x < image.width; ++x)
          image.pixels[size_t(y) * image.width + x] = ink;
    }
}

}  // namespace

HipImage DotCellSheet(const DotSheetShape& s, const std::u16string& glyphs) {
  HipImage image;
  image.width = s.width;
  image.height = s.height;
  image.pixels.assign(size_t(s.width) * s.height, 0);
  // The widths are unsigned, so insets wider than the cell must give 0 here instead of wrapping to
  // a huge number.
  const uint32_t drawn = s.cellWidth > 2 * s.inset ? s.cellWidth - 2 * s.inset : 0;
  // One dot column of room on each side, one row above and below.
  const uint32_t dot = std::min(drawn / (kDotColumns + 1), s.cellHeight / (kDotGlyphRows + 2));
  if (!dot || !s.cellsPerRow) return image;
  for (uint32_t g = 0; g < glyphs.size(); ++g) {
    if (glyphs[g] == u' ') continue;
    const uint32_t column = g % s.cellsPerRow, row = g / s.cellsPerRow;
    if ((row + 1) * s.cellHeight > s.height || (column + 1) * s.cellWidth > s.width) break;
    // With a 42-wide cell, an inset of 3 and dots of 6, the letter starts at 3 + (36 - 30) / 2 =
    // 6.
    const uint32_t x = column * s.cellWidth + s.inset + (drawn - kDotColumns * dot) / 2;
    const uint32_t y = row * s.cellHeight + (s.cellHeight - kDotGlyphRows * dot) / 2;
    Letter(image, glyphs[g], x, y, dot);
  }
  return image;
}

void DrawDotText(HipImage& image, const std::u16string& text, uint32_t x, uint32_t y, uint32_t dot, uint32_t ink) {
  for (size_t i = 0; i < text.size(); ++i) Letter(image, text[i], x + uint32_t(i) * (kDotColumns + 1) * dot, y, dot, ink);
}

std::u16string FullCellMapGlyphs() {
  // Cells 62 to 69 stay blank between the small letters and the symbols: c lands in cell 38, + in
  // cell 70.
  std::u16string glyphs(70, u' ');
  for (char16_t c = u'0'; c <= u'9'; ++c) glyphs[c - u'0'] = c;
  for (char16_t c = u'A'; c <= u'Z'; ++c) glyphs[10 + c - u'A'] = c;
  for (char16_t c = u'a'; c <= u'z'; ++c) glyphs[36 + c - u'a'] = c;
  glyphs += u"+-*/%=:;.,<>()[]&@!?\"'#$\\_";
  return glyphs;
}

}  // namespace kit
