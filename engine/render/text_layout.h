// Lays out a queued text for one sub-font of its bitmap font: one quad per glyph of that
// sub-font, placed by a pen that walks every glyph of the string (line breaks, skipped
// glyphs, fixed pitch, shear, glyph scale, word wrapping), so the passes of the sub-fonts
// fit together. Coordinates are relative to the string's anchor; the world matrix scales
// them and moves them to the aligned position.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"
#include "engine/render/sprite_vertex.h"
#include "engine/render/text_queue.h"

struct VX_TextPass {
  uint32_t glyphs = 0;  // glyphs of the sub-font: room for 4 x glyphs vertices
  uint32_t total = 0;   // glyphs walked past the skipped ones, less one
  int32_t width = 0;
  int32_t height = 0;
};

// Measures the string for the sub-font; a pass of 0 glyphs draws nothing.
VX_TextPass VX_MeasureTextPass(const VX_CFontBase& font, const VX_TextQueueEntry& entry, uint32_t subFont);
// Writes 4 vertices per drawn glyph (at most pass.glyphs quads); answers the quads written.
uint32_t VX_LayoutTextPass(const VX_CFontBase& font, const VX_TextQueueEntry& entry, uint32_t subFont,
                           const VX_TextPass& pass, VX_SpriteVertex* out);
// Scaling by the string scale, then translation to the entry's position moved by the
// alignment flags.
VX_Matrix VX_TextWorld(const VX_TextQueueEntry& entry, const VX_TextPass& pass);
