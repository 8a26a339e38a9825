// Fonts turn characters into glyphs (a UV rectangle on the font's texture with its
// metrics) and measure texts. A text is 8-bit, or UTF-16 with kTextWide; callers walk it
// with GetGlyphEx until that answers null. Line breaks come back as glyphs marked
// IsLineBreak; every other character, whatever its metrics, is a glyph of its own. Fonts
// are made by factories and kept in VX_FontTable and the text queue.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/ptr_table.h"

constexpr uint32_t kTextFixedPitch = 0x10000;
constexpr uint32_t kTextWide = 0x20000;
// UTF-16 only: a carriage return not followed by a line feed answers a break glyph
// with the carriage-return flag set.
constexpr uint32_t kTextLoneReturn = 0x40000;

constexpr uint32_t kFontMaxSubFonts = 4;
// The UTF-16 escape that selects a sub-font: escape, digit "1" to "4", code.
constexpr uint16_t kSubFontEscape = 0x337B;

struct VX_GlyphInfo {
  float leftU = 0, rightU = 0, topV = 0, bottomV = 0;
  int32_t bearing = 0;
  int32_t width = 0;
  int32_t advance = 0;  // the fixed advance
  uint32_t height = 0;
  uint32_t carriageReturn = 0;
  uint32_t wordBreak = 0;
  uint32_t subFont = 0;  // 0 the main font, n sub-font n
  int32_t pixelRect[4] = {};  // left, right, top, bottom
  uint32_t lineBreak = 0;     // the character was a line break

  // The state the text renderer prepares before each query.
  void Init() {
    *this = VX_GlyphInfo();
    carriageReturn = 1;
  }
  bool IsLineBreak() const { return lineBreak != 0; }
};

class VX_CFontBase {
 public:
  virtual ~VX_CFontBase() = default;
  virtual float GetHeight() const = 0;
  // Width of the widest line and height of all lines; answers the glyphs measured
  // (line breaks not counted).
  virtual uint32_t Measure(const void* text, int32_t* width, int32_t* height, int32_t spacing, int32_t lineExtra,
                           uint32_t flags) const;
  // The text after the character, or null at the end of the text.
  virtual const void* GetGlyph(const void* text, VX_GlyphInfo* out, uint32_t flags) const = 0;
  // Measure with sub-font escapes; count answers the glyphs of the given sub-font.
  virtual uint32_t MeasureEx(const void* text, int32_t* width, int32_t* height, int32_t spacing, int32_t lineExtra,
                             uint32_t flags, uint32_t subFont, uint32_t* count) const;
  virtual const void* GetGlyphEx(const void* text, VX_GlyphInfo* out, uint32_t flags) const {
    return GetGlyph(text, out, flags);
  }

  // Sub-fonts beside the main one (0 to 4); non-zero only for tool fonts that have them.
  uint32_t GetSubFontCount() const { return subFontCount_; }
  // The texture list a sub-font's glyphs are drawn from (0 the main font).
  uint32_t GetTextureList(uint32_t subFont) const { return subFont <= kFontMaxSubFonts ? textureLists_[subFont] : 0; }
  void SetTextureList(uint32_t subFont, uint32_t list) {
    if (subFont <= kFontMaxSubFonts) textureLists_[subFont] = list;
  }

 protected:
  // Line height for measuring, given the caller's extra line spacing.
  virtual int32_t LineHeight(int32_t lineExtra) const = 0;

  uint32_t subFontCount_ = 0;

 private:
  uint32_t Walk(const void* text, int32_t* width, int32_t* height, int32_t spacing, int32_t lineExtra, uint32_t flags,
                int withSubFonts, uint32_t subFont, uint32_t* count) const;

  uint32_t textureLists_[kFontMaxSubFonts + 1] = {};
};

using VX_CFontBaseFactory = VX_Factory<VX_CFontBase>;

// The fonts loaded for the run (capacity 32, set by the renderer start-up).
class VX_FontTable : public VX_PtrTable<VX_CFontBase> {
 public:
  static VX_FontTable& Get();
};

// The code unit at index (a byte, or a UTF-16 unit with kTextWide) and the text moved
// on by n units.
uint32_t VX_TextUnit(const void* text, uint32_t flags, uint32_t index);
const void* VX_TextAdvance(const void* text, uint32_t flags, uint32_t units);
// Units of the line break at the text, 0 when none: a line feed; in UTF-16 also
// carriage return + line feed and backslash + "n"; backslash + "n" in 8-bit text too
// when asked.
uint32_t VX_LineBreakUnits(const void* text, uint32_t flags, int backslashIn8Bit);
// Characters after which a wrapped line may break.
inline int VX_IsWordBreak(uint32_t code) {
  return code == ' ' || code == '.' || code == ',' || code == '?' || code == '!';
}
