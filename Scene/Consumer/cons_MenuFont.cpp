/*
 * Turns a string into textured quads cut from a glyph atlas and returns how far the pen travelled.
 * A character is mapped to a glyph index, and that index picks both its atlas cell and its width,
 * so the two always go together. The core walks the text once to measure it and, when drawing, a
 * second time to place the quads, because alignment needs the full width first. Quads are queued
 * one by one and then submitted as a single batch. The two public wrappers pass their arguments
 * straight on to the core.
 */
#include "Scene/Consumer/cons_MenuFont.h"

#include <cmath>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/asset/texture.h"
#include "game/framework/shared_services.h"

namespace {

constexpr int32_t kCell = 50;
constexpr int32_t kCellsPerRow = 10;
constexpr int32_t kWidthParams = 498;
constexpr int32_t kLayoutAidParam = 494;
constexpr int32_t kDigitWidthGlyph = 60;  // "8"
constexpr int32_t kGlow = 3;
constexpr float kFontSpaceAdvance = 8.0f;
constexpr uint32_t kLayoutAidColour = 0x80FF0000;
constexpr char kOthers[] = "!\"#$%&'()*+-./:;<=>?@[\\]^_`{|}~";

// An entry counts twice in the width, once for either side of the glyph. With a zero global
// parameter, 'A' (-6) comes to 50 - 12 = 38 texels.
constexpr int8_t kAdjust[kMenuFontGlyphs] = {
    -6,  -8,  -8,  -6,  -9,  -9,  -6,  -6,  -15, -14, -7,  -9,  -4,  -6,  -6,  -9,  -5,  -7,  -10, -6,  -5,  -5,  -2,  -6,
    -6,  -9,  -11, -11, -12, -12, -13, -14, -10, -10, -17, -16, -9,  -16, -3,  -9,  -11, -12, -11, -14, -13, -15, -11, -10,
    -4,  -9,  -10, -13, -11, -16, -12, -12, -11, -13, -12, -14, -11, -12, -18, -14, -11, -11, -8,  -7,  -19, -16, -17, -15,
    -9,  -18, -18, -13, -18, -18, -13, -16, -14, -13, -8,  -17, -13, -17, -15, -12, -18, -17, -21, -18, -7,
};

}  // namespace

// The index order is the atlas order: capitals from 0, small letters from 26, digits from 52, then
// kOthers from 62 ('!') to 92 ('~'). Reordering kOthers would shift both the cells and the widths.
int32_t MenuFontGlyph(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return 26 + (c - 'a');
  if (c >= '0' && c <= '9') return 52 + (c - '0');
  for (int32_t i = 0; kOthers[i]; ++i)
    if (uint8_t(kOthers[i]) == c) return 62 + i;
  return -1;
}

int32_t MenuFontGlyphWidth(int32_t glyph) {
  // The swap comes before the lookup, so figures keep their place while a number changes.
  if (glyph >= 52 && glyph <= 61) glyph = kDigitWidthGlyph;
  if (glyph < 0 || glyph >= kMenuFontGlyphs) return 0;
  return kCell + 2 * (GetGlobalParam(kWidthParams + glyph) + kAdjust[glyph]);
}

float DrawFontTextCore(const char* text, float x, float y, float z, uint32_t colour, int32_t blend, int32_t layer,
                       int32_t align, int32_t glow, float scaleX, float scaleY, int32_t draw) {
  if (!text) return 0.0f;
  const float g = glow ? float(kGlow) : 0.0f;
  const float y0 = std::trunc(y);
  uint32_t handle = kNoTextureHandle;
  FindResidentTexture(nullptr, &handle, glow ? "ks15font0hikari.hip" : "ks15font0.hip", nullptr);
  VX_CTexture* atlas = GetTextureFromHandle(handle, 0);
  // A size of 1 stands in when there is no atlas, so the divisions below hold and the text is
  // still measured.
  const float tw = atlas && atlas->GetWidth() ? float(atlas->GetWidth()) : 1.0f;
  const float th = atlas && atlas->GetHeight() ? float(atlas->GetHeight()) : 1.0f;
  const bool layoutAid = GetGlobalParam(kLayoutAidParam) != 0;
  float measured = 0.0f, width = 0.0f;
  for (int pass = 0; pass < (draw ? 2 : 1); ++pass) {
    float c = 0.0f;
    for (const char* p = text; *p; ++p) {
      // The pen advances one scaled unit before every character, even one without a glyph. With
      // zero parameters "AB" measures 1 + 38 + 1 + 34 = 74 at scale 1; centred on x = 100, its 'A'
      // starts at 100 + 1 - 37 = 64.
      c += scaleX;
      const uint8_t ch = uint8_t(*p);
      if (ch == ' ') {
        c += kFontSpaceAdvance * scaleX;
        continue;
      }
      const int32_t glyph = MenuFontGlyph(ch);
      if (glyph < 0) continue;
      const float w = float(MenuFontGlyphWidth(glyph));
      if (pass == 1) {
        const float shift = align == 1 ? measured / 2.0f : align == 2 ? measured : 0.0f;
        const float x0 = x + c - shift - g * scaleX, x1 = x0 + w * scaleX + 2.0f * g, y1 = y0 + float(kCell) * scaleY;
        const float col = float(glyph % kCellsPerRow), row = float(glyph / kCellsPerRow);
        // The glyph sits in the middle of its cell, 25 texels in, and half a texel is added on
        // both sides. For 'B' (column 1, width 34, no glow) the span is 57.5 to 92.5.
        const float left = (float(kCell) * col + 25.0f - w / 2.0f - g - 0.5f) / tw;
        const float right = (float(kCell) * col + 25.0f - w / 2.0f - g + w + 2.0f * g + 0.5f) / tw;
        const float top = (float(kCell) * row - 0.5f) / th, bottom = (float(kCell) * row + float(kCell) + 0.5f) / th;
        const VX_PolygonVertex quad[4] = {{x0, y0, left, top, colour, 0},
                                          {x1, y0, right, top, colour, 0},
                                          {x0, y1, left, bottom, colour, 0},
                                          {x1, y1, right, bottom, colour, 0}};
        if (atlas) AddGlyphQuad(quad);
        if (layoutAid)
          DrawUISprite2(x0, y0, x1 - x0, y1 - y0, z, kLayoutAidColour, 1, 0, 0, uint32_t(layer), nullptr);
      }
      c += w * scaleX;
    }
    width = c;
    if (pass == 0) measured = c;
  }
  if (draw && atlas) SubmitGlyphBatch(TextureListOfHandle(handle), nullptr, uint32_t(blend), uint32_t(layer), z);
  return width;
}

float DrawFontText(const char* text, float x, float y, float z, uint32_t colour, int32_t blend, int32_t layer,
                   int32_t align, int32_t glow, float scaleX, float scaleY, int32_t draw) {
  return DrawFontTextCore(text, x, y, z, colour, blend, layer, align, glow, scaleX, scaleY, draw);
}

float DrawFontTextAt(const char* text, float x, float y, float z, uint32_t colour, int32_t blend, int32_t layer,
                     int32_t align, int32_t glow, float scaleX, float scaleY, int32_t draw) {
  return DrawFontTextCore(text, x, y, z, colour, blend, layer, align, glow, scaleX, scaleY, draw);
}
