// The localisation text renderer as screens and the HUD call it: fill a
// KS_SpriteDrawParam, measure it, draw it. A stand-in until the localisation tables and
// their renderer exist: a key is shown as itself (status bit 0), "^n;" breaks a line,
// "^s0;" and "^s1;" insert the record's arguments, and glyphs come from the text queue's
// font `font`. What the record's fields do to the draw (squeeze, scrolling, line
// placement, reveal, shadow, tint) is already the renderer's own. Main thread only.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_SpriteDrawParam.h"

// Resolved texts share one buffer of this many 16-bit characters, terminator included.
constexpr uint32_t kLocalizeTextChars = 512;
// Glyph quads one draw sends at most (shadows count): as many as one render command holds.
constexpr uint32_t kLocalizeGlyphQuads = 681;

// Lays the text out into the record unless it is measured; answers the widest line. A
// record without a text is refused: 0, and it stays unmeasured.
int32_t MeasureLocalizeText(KS_SpriteDrawParam* param);
// Measures when needed, resolves the record's own text again and draws it as one
// textured-polygon command; answers the widest line (0 for a record without a text).
int32_t DrawLocalizeText(KS_SpriteDrawParam* param);
// Draws a text through a record of its own; a fit width above 0 squeezes a wider text
// into it.
int32_t DrawLocalizeTextEx(float x, float y, float z, uint32_t layer, const char* text, uint32_t colour,
                           uint32_t align, int32_t scrollClock, int32_t scrollWidth, uint32_t shadow,
                           uint32_t bilinear, uint32_t literal, int32_t fitWidth);

// The pieces of the draw, from a measured record.
// Pixels the text is moved left at the record's scroll clock.
float LocalizeTextScrollShift(const KS_SpriteDrawParam& param);
float LocalizeTextLineX(const KS_SpriteDrawParam& param, uint32_t line);
float LocalizeTextLineY(const KS_SpriteDrawParam& param, uint32_t line);
// The alpha factor of glyph n (counted over the whole text) at a reveal count.
float LocalizeTextRevealFactor(float reveal, uint32_t glyph);
