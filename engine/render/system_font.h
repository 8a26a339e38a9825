// The renderer's system font: an embedded fixed-pitch bitmap font of 8 x 16 pixel cells
// (printable ASCII; other characters draw as a box) on one texture of its own. A text is
// laid out as quads from an anchor point: alignment 0 left, 1 centre, 2 right per line,
// lines 16 pixels apart, no clipping. The quads are drawn like any other sprite geometry.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/sprite_vertex.h"

constexpr uint32_t kSystemFontCellWidth = 8;
constexpr uint32_t kSystemFontCellHeight = 16;
constexpr uint32_t kSystemFontSheetWidth = 128;
constexpr uint32_t kSystemFontSheetHeight = 96;

// The glyph sheet as ARGB pixels (white, alpha from the glyph), rows top first.
std::vector<uint32_t> VX_SystemFontSheet();
// Quads of the text (8-bit, or UTF-16 with the wide flag of the text flags); answers the
// quads written, at most maxQuads.
uint32_t VX_LayoutSystemText(const void* text, uint32_t flags, int32_t x, int32_t y, uint32_t color,
                             VX_SpriteVertex* out, uint32_t maxQuads);
