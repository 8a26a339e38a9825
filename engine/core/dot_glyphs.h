// A 5 x 7 dot font of printable ASCII (codes 32 to 126, then a box for anything else):
// seven rows of five dots a glyph, bit 4 the leftmost dot. The system font draws its sheet
// from it, and the content kit the glyph images of its fonts.
#pragma once
#include <cstdint>

constexpr uint32_t kDotGlyphRows = 7;
constexpr uint32_t kDotGlyphCount = 96;
constexpr uint32_t kDotGlyphFirst = 32;
constexpr uint32_t kDotGlyphBox = 95;

extern const uint8_t kDotGlyphs[kDotGlyphCount][kDotGlyphRows];

// The rows of a character's glyph (the box for one outside printable ASCII).
inline const uint8_t* DotGlyphOf(uint32_t code) {
  return kDotGlyphs[code >= kDotGlyphFirst && code < kDotGlyphFirst + kDotGlyphBox ? code - kDotGlyphFirst : kDotGlyphBox];
}
