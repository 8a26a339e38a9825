/*
 * Checks a tool font's bytes once, cutting them into a Face of bounds-checked views over the
 * caller's memory, then turns characters of text into metrics and UVs read through those views.
 * The main font and the sub-fonts share Parse, IndexOf and Fill. GetGlyphEx handles the sub-font
 * escape and hands everything else to GetGlyph. Glyph 0 is the fallback: a code that cannot be
 * found resolves to it, and it gets metrics but no UVs.
 */
#include "engine/asset/tool_font.h"

#include "engine/core/fatal_error.h"

namespace {

constexpr uint32_t kRangeGlyphsAt = 28;
constexpr uint32_t kMapAt = 22;
constexpr float kDefaultTextureSize = 1024.0f;
constexpr float kMaxHeight = 65536.0f;
// Stands for a two-byte character of 8-bit text, which draws as the empty glyph.
constexpr uint32_t kWideCharacter = 0xFFFFFFFF;

}  // namespace

// Builds a local Face and copies it out only on success, so refused data leaves the caller's face
// as it was.
int VX_CFont_Tool::Parse(VX_ByteView data, Face* out) {
  Face f;
  uint32_t type = data.U32(0);
  if (!data.Has(0, kRangeGlyphsAt)) return 0;
  uint64_t glyphsAt = 0;
  if (type == kToolFontRange) {
    f.height = data.U32(4);
    f.firstCode = data.U16(20);
    f.lastCode = data.U16(22);
    if (f.lastCode < f.firstCode) return 0;
    // Both ends count: codes 32 to 126 give 95 glyphs.
    f.glyphCount = f.lastCode - f.firstCode + 1;
    glyphsAt = kRangeGlyphsAt;
  } else if (type == kToolFontMap || type == kToolFontTagged) {
    float height = data.F32(4);
    // Put as a negated range test so that NaN is refused too; the bound keeps the cast to an
    // integer defined.
    if (!(height >= 0.0f && height < kMaxHeight)) return 0;
    f.height = static_cast<uint32_t>(height);
    f.lastCode = data.U16(20);
    // The map has a 16-bit entry for each code from 0 to lastCode. With lastCode 127 it takes 256
    // bytes, so the glyph count sits at 278 and the glyphs start at 282.
    uint64_t mapBytes = 2ull * (f.lastCode + 1);
    f.codeMap = data.Sub(kMapAt, mapBytes);
    if (!f.codeMap.Size()) return 0;
    f.glyphCount = data.U32(kMapAt + mapBytes);
    glyphsAt = kMapAt + mapBytes + 4;
  } else {
    return 0;
  }
  if (f.glyphCount == 0) return 0;
  // Multiplied in 64 bits, so a huge glyph count cannot wrap to a small size that would fit.
  uint64_t glyphBytes = uint64_t(f.glyphCount) * kToolGlyphSize;
  f.glyphs = data.Sub(glyphsAt, glyphBytes);
  if (!f.glyphs.Size()) return 0;
  if (type == kToolFontTagged) {
    f.rects = data.Sub(glyphsAt + glyphBytes, uint64_t(f.glyphCount) * kToolPixelRectSize);
    if (!f.rects.Size()) return 0;
  }
  *out = f;
  return 1;
}

int VX_CFont_Tool::SetData(const void* data, size_t size) {
  if (!Parse(VX_ByteView(data, size), &main_)) {
    VX_LogError("Font data refused (%zu bytes).\n", size);
    return 0;
  }
  return 1;
}

void VX_CFont_Tool::Clear() {
  main_ = Face();
  for (Face& sub : sub_) sub = Face();
  subFontCount_ = 0;
}

bool VX_CFont_Tool::Accepts(const void* data, size_t size) {
  Face face;
  return Parse(VX_ByteView(data, size), &face) != 0;
}

int VX_CFont_Tool::SetSubFontData(uint32_t i, const void* data, size_t size) {
  if (i >= kFontMaxSubFonts || !Parse(VX_ByteView(data, size), &sub_[i])) return 0;
  // One past the highest slot filled. Slots may be filled in any order, so lower ones can still be
  // empty.
  if (i + 1 > subFontCount_) subFontCount_ = i + 1;
  return 1;
}

uint32_t VX_CFont_Tool::IndexOf(const Face& face, uint32_t code) {
  if (code > face.lastCode || !face.glyphCount) return 0;
  uint32_t index;
  if (face.codeMap.Size()) {
    index = face.codeMap.U16(2ull * code);
  } else {
    if (code < face.firstCode) return 0;
    index = code - face.firstCode;
  }
  // A map entry can name a glyph beyond the count; answering 0 keeps the result a valid record
  // number in a face that has glyphs.
  return index < face.glyphCount ? index : 0;
}

uint32_t VX_CFont_Tool::GetSubGlyphIndex(uint32_t i, uint32_t code) const {
  return i < kFontMaxSubFonts ? IndexOf(sub_[i], code) : 0;
}

void VX_CFont_Tool::Fill(const Face& face, uint32_t code, uint32_t subFont, VX_GlyphInfo* out) const {
  *out = VX_GlyphInfo();
  out->height = face.height;
  out->subFont = subFont;
  out->wordBreak = VX_IsWordBreak(code);
  if (!face.glyphCount) return;
  uint32_t index = code == kWideCharacter ? 0 : IndexOf(face, code);
  uint64_t at = uint64_t(index) * kToolGlyphSize;
  out->bearing = face.glyphs.I16(at + 16);
  out->advance = face.glyphs.I16(at + 18);
  out->width = face.glyphs.I16(at + 20);
  if (index == 0) return;
  int sized = texWidth_ > 0.0f && texHeight_ > 0.0f;
  if (face.rects.Size()) {
    uint64_t r = uint64_t(index) * kToolPixelRectSize;
    for (int k = 0; k < 4; ++k) out->pixelRect[k] = face.rects.I32(r + 4 * k);
  }
  // Pixel rectangles run left, right, top, bottom, while the UVs in a glyph record run left, top,
  // right, bottom.
  if (face.rects.Size() && sized) {
    out->leftU = out->pixelRect[0] / texWidth_;
    out->rightU = out->pixelRect[1] / texWidth_;
    out->topV = out->pixelRect[2] / texHeight_;
    out->bottomV = out->pixelRect[3] / texHeight_;
    return;
  }
  // Half a texel is taken off each side so that filtering does not pull in neighbouring glyphs: at
  // width 1024 a left U of 0.25 becomes about 0.2505.
  float halfU = 0.5f / (texWidth_ > 0.0f ? texWidth_ : kDefaultTextureSize);
  float halfV = 0.5f / (texHeight_ > 0.0f ? texHeight_ : kDefaultTextureSize);
  out->leftU = face.glyphs.F32(at) + halfU;
  out->topV = face.glyphs.F32(at + 4) + halfV;
  out->rightU = face.glyphs.F32(at + 8) - halfU;
  out->bottomV = face.glyphs.F32(at + 12) - halfV;
}

const void* VX_CFont_Tool::GetGlyph(const void* text, VX_GlyphInfo* out, uint32_t flags) const {
  if (!text) return nullptr;
  uint32_t c = VX_TextUnit(text, flags, 0);
  if (c == 0) return nullptr;
  if (uint32_t n = VX_LineBreakUnits(text, flags, 0)) {
    *out = VX_GlyphInfo();
    out->lineBreak = 1;
    return VX_TextAdvance(text, flags, n);
  }
  if ((flags & kTextWide) && c == 13 && (flags & kTextLoneReturn)) {
    *out = VX_GlyphInfo();
    out->carriageReturn = 1;
    return VX_TextAdvance(text, flags, 1);
  }
  if (!(flags & kTextWide) && c >= 128) {
    Fill(main_, kWideCharacter, 0, out);
    // Steps over the second byte only if there is one, so text cut off inside a character still
    // stops at its terminator.
    return VX_TextAdvance(text, flags, VX_TextUnit(text, flags, 1) ? 2 : 1);
  }
  Fill(main_, c, 0, out);
  return VX_TextAdvance(text, flags, 1);
}

const void* VX_CFont_Tool::GetGlyphEx(const void* text, VX_GlyphInfo* out, uint32_t flags) const {
  if (subFontCount_ && text && (flags & kTextWide) && VX_TextUnit(text, flags, 0) == kSubFontEscape) {
    uint32_t digit = VX_TextUnit(text, flags, 1);
    // Digit '1' selects sub_[0] but is reported as sub-font 1, since 0 means the main font. An
    // empty slot, or text ending after the digit, falls through to GetGlyph.
    if (digit >= '1' && digit <= '0' + kFontMaxSubFonts && sub_[digit - '1'].glyphCount) {
      uint32_t code = VX_TextUnit(text, flags, 2);
      if (code) {
        Fill(sub_[digit - '1'], code, digit - '0', out);
        return VX_TextAdvance(text, flags, 3);
      }
    }
  }
  return GetGlyph(text, out, flags);
}

VX_CFontBase* VX_CFontFactory_Tool::Create() {
  auto* font = new VX_CFont_Tool;
  if (!font->SetData(data_, size_)) {
    delete font;
    return nullptr;
  }
  return font;
}
