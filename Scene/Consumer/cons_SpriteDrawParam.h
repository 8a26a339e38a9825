// The parameter record of one localised-text draw: a caller builds it on its stack (or
// resets a kept one), fills what differs from the defaults and hands it to
// MeasureLocalizeText or DrawLocalizeText. Both lay the text out into the cache at the
// head of the record; a caller that sets `measured` afterwards has the layout reused.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

struct CResidentPack;

// An optional transform of a whole text, owned by the caller: the matrix applied to every
// glyph, a depth offset added to z and factors for the colour's channels.
struct KS_TextTransform {
  VX_Matrix matrix = VX_Matrix::Identity();
  float depthOffset = 0.0f;
  float alphaFactor = 1.0f, redFactor = 1.0f, greenFactor = 1.0f, blueFactor = 1.0f;
};

struct KS_SpriteDrawParam {
  static constexpr uint32_t kMaxLines = 100;
  // status bits.
  static constexpr uint32_t kKeyMissing = 0x1;
  static constexpr uint32_t kGlyphMissing = 0x2;
  // flags bits.
  static constexpr uint32_t kGreenTint = 0x1;
  static constexpr uint32_t kDropShadow = 0x2;
  static constexpr uint32_t kWrap = 0x4;
  // align values; any other value aligns left.
  static constexpr uint32_t kAlignLeft = 0;
  static constexpr uint32_t kAlignCentre = 1;
  static constexpr uint32_t kAlignRight = 2;

  KS_SpriteDrawParam();
  // Every field back to its default; the line tables are left as they are.
  void Reset();

  // Layout cache, written by measuring.
  CResidentPack* textGroup;  // its text hook supplies IDs the tables lack
  uint32_t measured;  // set by the caller: the layout below is reused
  uint32_t lineCount;
  int32_t width;  // of the widest line
  int32_t lineWidths[kMaxLines];
  uint32_t glyphCount;  // tokens of the last layout
  const uint16_t* resolvedText;
  uint16_t lineGlyphCounts[kMaxLines];
  uint32_t status;

  // What to draw.
  float x, y;  // left edge and top (vertical centre with centreVertically)
  float z;
  uint32_t renderLayer;
  const char* text;  // a text key, or the text itself with literal
  uint32_t colour;
  uint32_t align;
  int32_t scrollClock;  // a frame counter the caller advances
  int32_t scrollWidth;  // below 1 no scrolling
  float lineHeight;
  uint32_t centreVertically;
  uint32_t literal;
  uint32_t bilinear;
  const KS_TextTransform* transform;
  float scale;  // about (x, y), before the transform's matrix
  uint32_t flags;
  float reveal;      // characters shown; negative shows all
  int32_t maxWidth;  // wrap width with kWrap, squeeze width with a transform; 0 or less none
  uint32_t font;
  const char* args[2];
};
