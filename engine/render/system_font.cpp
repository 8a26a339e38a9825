/*
 * Builds the glyph sheet of a fixed-pitch font from dot patterns and lays out text as quads that
 * sample it. Both halves place glyph g by the same rule, 16 cells to a row, so a quad's texture
 * coordinates meet the cell that the sheet filled. Each line is measured before it is placed,
 * since alignment needs its width.
 */
#include "engine/render/system_font.h"

#include "engine/asset/font.h"
#include "engine/core/dot_glyphs.h"

namespace {

constexpr uint32_t kFirstCode = 32;
constexpr uint32_t kLastCode = 126;
constexpr uint32_t kBoxGlyph = 95;
constexpr uint32_t kCellsPerRow = kSystemFontSheetWidth / kSystemFontCellWidth;


// Code 65 gives glyph 33; a code outside 32 to 126, such as a tab, gives the box in cell 95.
uint32_t GlyphOf(uint32_t code) { return code >= kFirstCode && code <= kLastCode ? code - kFirstCode : kBoxGlyph; }

// Width in cells of the line that starts at index i, and the index of its end.
uint32_t LineLength(const void* text, uint32_t flags, uint32_t i, uint32_t* end) {
  uint32_t n = 0;
  // A carriage return is stepped over but adds no cell, so it does not shift a centred or
  // right-aligned line.
  for (uint32_t c; (c = VX_TextUnit(text, flags, i)) != 0 && c != 10; ++i) n += c == 13 ? 0 : 1;
  *end = i;
  return n;
}

}  // namespace

std::vector<uint32_t> VX_SystemFontSheet() {
  std::vector<uint32_t> pixels(kSystemFontSheetWidth * kSystemFontSheetHeight, 0x00FFFFFF);
  for (uint32_t g = 0; g < 96; ++g) {
    // The added 1 leaves an empty column and row at the cell's left and top. Glyph 33 sits in
    // column 1 of row 2, so its dots start at (9, 33).
    uint32_t x0 = (g % kCellsPerRow) * kSystemFontCellWidth + 1;
    uint32_t y0 = (g / kCellsPerRow) * kSystemFontCellHeight + 1;
    for (uint32_t row = 0; row < kDotGlyphRows; ++row)
      for (uint32_t dot = 0; dot < 5; ++dot)
        if (kDotGlyphs[g][row] & (0x10 >> dot))
          for (uint32_t dy = 0; dy < 2; ++dy) pixels[(y0 + 2 * row + dy) * kSystemFontSheetWidth + x0 + dot] = 0xFFFFFFFF;
  }
  return pixels;
}

uint32_t VX_LayoutSystemText(const void* text, uint32_t flags, int32_t x, int32_t y, uint32_t color,
                             VX_SpriteVertex* out, uint32_t maxQuads) {
  if (!text) return 0;
  const uint32_t align = flags & 0xFF;
  uint32_t quads = 0, i = 0;
  for (int32_t lineY = y;; lineY += kSystemFontCellHeight) {
    uint32_t end = 0;
    uint32_t cells = LineLength(text, flags, i, &end);
    int32_t width = static_cast<int32_t>(cells * kSystemFontCellWidth);
    // Three cells are 24 pixels wide: centred on x = 100 they start at 88, right-aligned at 76.
    int32_t penX = align == 1 ? x - width / 2 : align == 2 ? x - width : x;
    for (; i < end; ++i) {
      uint32_t c = VX_TextUnit(text, flags, i);
      if (c == 13) continue;
      // A space makes no quad but still moves the pen. Once maxQuads is reached the rest of the
      // text is walked without writing.
      if (c != ' ' && quads < maxQuads) {
        uint32_t g = GlyphOf(c);
        float u0 = float((g % kCellsPerRow) * kSystemFontCellWidth) / kSystemFontSheetWidth;
        float v0 = float((g / kCellsPerRow) * kSystemFontCellHeight) / kSystemFontSheetHeight;
        float u1 = u0 + float(kSystemFontCellWidth) / kSystemFontSheetWidth;
        float v1 = v0 + float(kSystemFontCellHeight) / kSystemFontSheetHeight;
        const float px[4] = {float(penX), float(penX + 8), float(penX), float(penX + 8)};
        const float py[4] = {float(lineY), float(lineY), float(lineY + 16), float(lineY + 16)};
        const float pu[4] = {u0, u1, u0, u1};
        const float pv[4] = {v0, v0, v1, v1};
        for (int k = 0; k < 4; ++k) {
          VX_SpriteVertex& v = out[4 * quads + k];
          v = VX_SpriteVertex();
          v.x = px[k];
          v.y = py[k];
          v.uv[0][0] = pu[k];
          v.uv[0][1] = pv[k];
          v.color = color;
        }
        ++quads;
      }
      penX += kSystemFontCellWidth;
    }
    if (VX_TextUnit(text, flags, i) == 0) break;
    ++i;  // past the line feed
  }
  return quads;
}
