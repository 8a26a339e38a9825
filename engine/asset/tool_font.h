// Fonts made by the font tool: glyph records with UVs over one texture, found through a
// code range (type 4) or a code map (type 5, and the tagged variant that adds exact pixel
// rectangles). Up to four sub-fonts, each with data of the same format and a texture of
// its own, are reached from UTF-16 text through the sub-font escape. The data is read in
// place and must outlive the font; SetData checks it against its size first.
#pragma once
#include <cstdint>

#include "engine/asset/font.h"
#include "engine/core/byte_view.h"

constexpr uint32_t kToolFontRange = 4;
constexpr uint32_t kToolFontMap = 5;
constexpr uint32_t kToolFontTagged = 0x41535720;
constexpr uint32_t kToolGlyphSize = 24;
constexpr uint32_t kToolPixelRectSize = 32;

class VX_CFont_Tool : public VX_CFontBase {
 public:
  // Answers 0 and changes nothing for an unknown type or data that does not fit.
  int SetData(const void* data, size_t size);
  // No data: every glyph is empty until SetData.
  void Clear();
  // Whether SetData would take the data (nothing is logged).
  static bool Accepts(const void* data, size_t size);
  // Sub-font i (0 to 3, reached with the digit i + 1) from data of the same format.
  int SetSubFontData(uint32_t i, const void* data, size_t size);
  // The texture's size in pixels; a value not above 0 counts as 1,024 for the half-texel
  // inset and turns the pixel rectangles off.
  void SetTextureSize(float width, float height) {
    texWidth_ = width;
    texHeight_ = height;
  }

  float GetHeight() const override { return static_cast<float>(main_.height); }
  const void* GetGlyph(const void* text, VX_GlyphInfo* out, uint32_t flags) const override;
  const void* GetGlyphEx(const void* text, VX_GlyphInfo* out, uint32_t flags) const override;

  uint32_t GetGlyphIndex(uint32_t code) const { return IndexOf(main_, code); }
  uint32_t GetSubGlyphIndex(uint32_t i, uint32_t code) const;

 protected:
  // The height is read from the file; a huge one saturates instead of wrapping.
  int32_t LineHeight(int32_t lineExtra) const override {
    const int64_t line = int64_t(main_.height) + lineExtra;
    return line > INT32_MAX ? INT32_MAX : line < INT32_MIN ? INT32_MIN : int32_t(line);
  }

 private:
  struct Face {
    uint32_t height = 0;
    uint32_t firstCode = 0;
    uint32_t lastCode = 0;
    uint32_t glyphCount = 0;
    VX_ByteView codeMap;  // empty for a range font
    VX_ByteView glyphs;
    VX_ByteView rects;  // empty when absent
  };

  static int Parse(VX_ByteView data, Face* out);
  static uint32_t IndexOf(const Face& face, uint32_t code);
  void Fill(const Face& face, uint32_t code, uint32_t subFont, VX_GlyphInfo* out) const;

  Face main_;
  Face sub_[kFontMaxSubFonts];
  float texWidth_ = 0;
  float texHeight_ = 0;
};

class VX_CFontFactory_Tool : public VX_CFontBaseFactory {
 public:
  VX_CFontFactory_Tool(const void* data, size_t size) : data_(data), size_(size) {}
  // Null when the data is refused.
  VX_CFontBase* Create() override;

 private:
  const void* data_;
  size_t size_;
};
