// Writes font-tool data: a code range (type 4), a code map (type 5) or the tagged map
// that adds pixel rectangles, and draws a glyph sheet that matches it, so tests can
// draw real text. The writer does not enforce the reader's limits.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

constexpr uint32_t kToolFontTag = 0x41535720;

struct ToolGlyph {
  float leftU = 0, topV = 0, rightU = 0, bottomV = 0;
  int16_t bearing = 0;
  int16_t advance = 0;
  int16_t width = 0;
  int32_t pixels[4] = {};  // left, right, top, bottom (tagged data only)
};

struct ToolFontData {
  uint32_t type = 4;  // 4, 5 or kToolFontTag; anything else is written as given
  float height = 16;
  uint16_t firstCode = 32;   // type 4
  uint16_t lastCode = 32;    // type 4
  std::vector<uint16_t> codeMap;  // types 5 and tagged: entries for codes 0..size-1
  std::vector<ToolGlyph> glyphs;
};

Bytes WriteToolFont(const ToolFontData& font);

// A glyph sheet: ARGB pixels, rows top first.
struct GlyphSheet {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// A font for the characters of `characters` (glyph 0 is the empty glyph, then one glyph
// per character in order) on a sheet of cells cellWidth x cellHeight, 16 cells a row.
// Each glyph is drawn as a solid white block of its width inside its cell with a one-pixel
// hole at a spot that depends on the character, so glyphs tell apart in pictures.
struct ToolFontKit {
  ToolFontData font;
  GlyphSheet sheet;
};
ToolFontKit MakeToolFont(uint32_t type, const std::u16string& characters, uint32_t cellWidth, uint32_t cellHeight);

}  // namespace kit
