// Laid-out texts kept between frames: a menu draws the same rows every frame, and laying a
// row out again and looking up each of its glyphs cost most of a front-end frame. The text
// drawer keeps a text of plain characters (no markup) whose every glyph the font holds:
// its line tables and each character's advance and glyph, found again by the resolved
// text, its wrapping and the language, and forgotten when the font changes; and the glyph
// quads a kept text drew, found again while it is drawn at the same place, in the same
// colours and through the same matrix. Fixed storage; when it fills, everything kept is
// forgotten and kept anew. Main thread only.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "engine/render/draw_payloads.h"

constexpr uint32_t kLongestKeptText = 256;

struct LocalizeKeptGlyph {
  float uv[4];
  int32_t advance;  // what the drawer moves on by
  int32_t offset;   // a digit sits centred in its cell
  float width, height;
  uint8_t drawn;  // 0 for a space
};

struct LocalizeKeptLayout {
  uint32_t lineCount;
  int32_t width;
  uint32_t glyphCount;
  int32_t lineWidths[KS_SpriteDrawParam::kMaxLines];
  uint16_t lineGlyphCounts[KS_SpriteDrawParam::kMaxLines];
  const LocalizeKeptGlyph* glyphs;  // glyphCount of them, one per character in order
};

// What the key adds to the text: only these change a plain text's layout and glyphs.
struct LocalizeLayoutKey {
  const uint16_t* text;
  int32_t wrapWidth;  // the wrap width with wrapping, -1 without
  int32_t language;
  uint32_t fontGeneration;
};

// The kept layout of the key, or null.
const LocalizeKeptLayout* FindLocalizeLayout(const LocalizeLayoutKey& key);
// Keeps a copy of the layout and of its glyphs, one per unit of the key's text, and answers
// it (null: a text longer than kLongestKeptText is not kept).
const LocalizeKeptLayout* KeepLocalizeLayout(const LocalizeLayoutKey& key, const LocalizeKeptLayout& layout,
                        const LocalizeKeptGlyph* glyphs);
void ForgetLocalizeLayouts();

// What places a kept text's quads, compared byte for byte (zero it before filling).
struct LocalizeQuadKey {
  const LocalizeKeptLayout* layout;
  float x, y, lineHeight, marqueeOffset;
  uint32_t align, centreVertically, flags, glyphColour, shadowColour, transformed;
  float matrix[16];
};

// The quads kept for the key (*quads of them), or null.
const VX_PolygonVertex* FindLocalizeQuads(const LocalizeQuadKey& key, uint32_t* quads);
void KeepLocalizeQuads(const LocalizeQuadKey& key, const VX_PolygonVertex* vertices, uint32_t quads);
