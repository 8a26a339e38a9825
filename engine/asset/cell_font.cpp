/*
 * Finds the glyph for the next character of a text: GetGlyph reads one character, asks the derived
 * font for its cell and metrics, and turns the cell into texture coordinates. It returns the
 * position after the character, ready for the next call, or null at the end.
 */
#include "engine/asset/cell_font.h"

namespace {

constexpr uint32_t kUnmappedCell = 119;
constexpr char kPunctuation[] = "+-*/%=:;.,<>()[]&@!?\"'#$\\_";
constexpr uint32_t kFirstPunctuationCell = 70;
// Control codes that name symbol cells: 16 to 23 and 24 to 29 in runs, then single codes.
constexpr struct {
  uint32_t code, cell;
} kControlCells[] = {{8, 102}, {9, 103}, {5, 104}, {6, 105}, {7, 106}};

}  // namespace

const void* KS_CFontBase::GetGlyph(const void* text, VX_GlyphInfo* out, uint32_t flags) const {
  if (!text) return nullptr;
  uint32_t c = VX_TextUnit(text, flags, 0);
  if (c == 0) return nullptr;
  if (uint32_t n = VX_LineBreakUnits(text, flags, 1)) {
    *out = VX_GlyphInfo();
    out->lineBreak = 1;
    return VX_TextAdvance(text, flags, n);
  }
  uint32_t units = 1;
  if (c >= 128) {
    if (!(flags & kTextWide)) {
      // A lead byte whose second byte would be the terminator ends the text.
      if (!VX_TextUnit(text, flags, 1)) return nullptr;
      units = 2;
    }
    // Characters from 128 up are laid out as a space, and narrow text steps over both bytes.
    c = ' ';
  }
  const KS_CellGrid& g = grid_;
  uint32_t cell = CharToCell(c);
  uint32_t perRow = g.cellsPerRow ? g.cellsPerRow : 1;
  uint32_t column = cell % perRow, row = cell / perRow;
  *out = VX_GlyphInfo();
  out->bearing = GetBearing(c);
  out->width = GetCellWidth(c);
  out->advance = GetAdvance(c);
  out->height = g.cellHeight;
  if (g.textureWidth && g.textureHeight) {
    // In the system font's default grid 'a' is cell 36, column 0 and row 3: u runs from 0 to
    // 20/256 and v from 72/256 to 96/256.
    float x = static_cast<float>(g.cellWidth * column + out->bearing);
    out->leftU = x / g.textureWidth;
    out->rightU = (x + out->advance) / g.textureWidth;
    out->topV = static_cast<float>(g.cellHeight * row) / g.textureHeight;
    out->bottomV = static_cast<float>(g.cellHeight * (row + 1)) / g.textureHeight;
  }
  return VX_TextAdvance(text, flags, units);
}

// The codes fill cells 0 to 106 without a gap. The 26 punctuation marks take 70 to 95, so one more
// would collide with code 24 at cell 96. A space has no entry and gets kUnmappedCell.
uint32_t KS_CFont_SystemFont::CharToCell(uint32_t c) const {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return 10 + c - 'A';
  if (c >= 'a' && c <= 'z') return 36 + c - 'a';
  if (c >= 16 && c <= 23) return 62 + c - 16;
  if (c >= 24 && c <= 29) return 96 + c - 24;
  for (uint32_t i = 0; kPunctuation[i]; ++i)
    if (static_cast<uint8_t>(kPunctuation[i]) == c) return kFirstPunctuationCell + i;
  for (const auto& e : kControlCells)
    if (e.code == c) return e.cell;
  return kUnmappedCell;
}
