// Glyph sheets of fixed-cell fonts drawn with the 5 x 7 dot letters, so the sample's cell
// fonts (the system font, the ranking fonts, digit sheets) show readable text: cell g holds
// the letter glyphs[g], as large as fits between the cell's insets.
#pragma once
#include <cstdint>
#include <string>

#include "tools/kit/hip.h"

namespace kit {

struct DotSheetShape {
  uint32_t width, height;          // the sheet
  uint32_t cellWidth, cellHeight;  // one cell
  uint32_t cellsPerRow;
  uint32_t inset = 0;  // left and right, inside the cell
};

// A transparent sheet with white letters; a blank (or a cell beyond the sheet) stays empty.
HipImage DotCellSheet(const DotSheetShape& shape, const std::u16string& glyphs);

// Writes the text in letters of `dot`-pixel dots (white unless another ink is given) from
// (x, y), six dots a letter.
void DrawDotText(HipImage& image, const std::u16string& text, uint32_t x, uint32_t y, uint32_t dot,
                 uint32_t ink = 0xFFFFFFFFu);

// The letters of the cell map most fonts share: digits, capitals, small letters from cell
// 36, the symbols "+-*/%=:;.,<>()[]&@!?\"'#$\_" from cell 70.
std::u16string FullCellMapGlyphs();

}  // namespace kit
