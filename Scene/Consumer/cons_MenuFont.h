// The front end's proportional bitmap font for labels, figures and short texts that are
// not localised: printable ASCII on the atlas "ks15font0.hip" ("ks15font0hikari.hip"
// with a glow) of "gr_johchu", 50 x 50 cells, 10 a row. Glyph widths come from a fixed
// table adjusted by global parameters 498 to 590; digits share the width of "8". A text
// is measured, and drawn as one polygon command. Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t kMenuFontGlyphs = 93;

// The glyph index of a character, -1 for a space, the comma and anything else without one.
int32_t MenuFontGlyph(uint8_t c);
// The glyph's width in atlas texels.
int32_t MenuFontGlyphWidth(int32_t glyph);

// align 0 left end at x, 1 middle, 2 right end; draw 0 only measures. Answers the width.
float DrawFontTextCore(const char* text, float x, float y, float z, uint32_t colour, int32_t blend, int32_t layer,
                       int32_t align, int32_t glow, float scaleX, float scaleY, int32_t draw);
float DrawFontText(const char* text, float x, float y, float z, uint32_t colour, int32_t blend, int32_t layer,
                   int32_t align, int32_t glow, float scaleX, float scaleY, int32_t draw);
float DrawFontTextAt(const char* text, float x, float y, float z, uint32_t colour, int32_t blend, int32_t layer,
                     int32_t align, int32_t glow, float scaleX, float scaleY, int32_t draw);
