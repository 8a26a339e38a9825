/*
 * Turns one queued string into the quads of one sub-font. The caller measures first, makes room
 * for four vertices per counted glyph, and hands the same pass to the layout and then to the world
 * matrix. The pass carries the glyph room and the limit into the layout, and the string's size
 * into the alignment.
 */
#include "engine/render/text_layout.h"

VX_TextPass VX_MeasureTextPass(const VX_CFontBase& font, const VX_TextQueueEntry& entry, uint32_t subFont) {
  const VX_TextDrawParam& p = entry.param;
  VX_TextPass pass;
  uint32_t all = font.MeasureEx(entry.text, &pass.width, &pass.height, static_cast<int32_t>(p.spacing),
                                static_cast<int32_t>(p.lineSpacing), p.flags, subFont, &pass.glyphs);
  // Signed 64-bit arithmetic lets a skip beyond the end go negative and be clamped to 0 instead of
  // wrapping to a huge count. A limit of 0 or less means no limit.
  int64_t total = int64_t(all) - p.skip;
  if (p.limit > 0 && p.limit < total) total = p.limit;
  pass.total = total > 0 ? static_cast<uint32_t>(total) : 0;
  return pass;
}

namespace {

void PutQuad(VX_SpriteVertex* v, const float (*corner)[2], const VX_GlyphInfo& g, uint32_t color) {
  const float u[4] = {g.leftU, g.rightU, g.leftU, g.rightU};
  const float t[4] = {-g.topV, -g.topV, -g.bottomV, -g.bottomV};
  for (int i = 0; i < 4; ++i) {
    v[i] = VX_SpriteVertex();
    v[i].x = corner[i][0];
    v[i].y = corner[i][1];
    v[i].uv[0][0] = u[i];
    v[i].uv[0][1] = t[i];
    v[i].color = color;
  }
}

}  // namespace

uint32_t VX_LayoutTextPass(const VX_CFontBase& font, const VX_TextQueueEntry& entry, uint32_t subFont,
                           const VX_TextPass& pass, VX_SpriteVertex* out) {
  const VX_TextDrawParam& p = entry.param;
  const int fixed = (p.flags & kTextFixedPitch) != 0;
  const float lineHeight = static_cast<float>(static_cast<int32_t>(font.GetHeight()));
  const float lineStep = lineHeight + p.lineSpacing;
  float penX = 0, penY = 0;
  uint32_t index = 0, written = 0;
  // Where the current word starts: its first quad and the pen x there; none after a wrap.
  int haveMark = 0;
  uint32_t markQuad = 0;
  float markX = 0;
  const void* text = entry.text;
  VX_GlyphInfo g;
  for (;;) {
    const void* next = font.GetGlyphEx(text, &g, p.flags);
    if (!next) break;
    text = next;
    // Breaks are handled before the counting, so they use up neither skip nor limit, and a break
    // among skipped glyphs still moves the pen down.
    if (g.IsLineBreak()) {
      penX = 0;
      penY += lineStep;
      haveMark = 0;
      continue;
    }
    uint32_t i = index++;
    if (i < static_cast<uint32_t>(p.skip > 0 ? p.skip : 0)) continue;
    // The test is "greater than", so a total of 3 lets the indices 0 to 3 through, four glyphs.
    if (i - (p.skip > 0 ? p.skip : 0) > pass.total) break;
    float bearing = fixed ? 0.0f : static_cast<float>(g.bearing);
    float adv = static_cast<float>(g.advance), shear = static_cast<float>(p.shear);
    if (g.subFont == subFont && written < pass.glyphs) {
      float c[4][2] = {{bearing, 0}, {bearing + adv, 0}, {bearing + shear, lineHeight}, {bearing + adv + shear, lineHeight}};
      // With bearing 0, advance 10, shear 3 and height 16 the centre is (6.5, 8). Scaling happens
      // before the pen is added, so glyph scale never changes the spacing.
      float cx = (bearing + bearing + adv + shear) * 0.5f, cy = lineHeight * 0.5f;
      for (auto& k : c) {
        if (p.glyphScale != 1.0f) {
          k[0] = cx + (k[0] - cx) * p.glyphScale;
          k[1] = cy + (k[1] - cy) * p.glyphScale;
        }
        k[0] += penX;
        k[1] += penY;
      }
      // A hidden glyph keeps its quad with colour 0, and the index compared also counts skipped
      // glyphs.
      uint32_t color = (p.visibleLimit != -1 && static_cast<int64_t>(i) > p.visibleLimit) ? 0 : p.color;
      PutQuad(out + 4 * written, c, g, color);
      ++written;
    }
    // Glyphs of other sub-fonts move the pen too, which keeps the passes aligned.
    penX += fixed ? adv + p.spacing : g.bearing + g.width + p.spacing;
    if (p.wrapWidth <= 0) continue;
    if (g.wordBreak) {
      haveMark = 1;
      markQuad = written;
      markX = penX;
    } else if (penX > p.wrapWidth && haveMark) {
      // For "abc defg" at width 45 with glyphs 8 wide, the mark is at x 32. After "e" the pen is
      // at 48, so "d" and "e" move to 0 and 8 on the next line and the pen to 16. A word without a
      // mark runs past the width.
      for (uint32_t q = 4 * markQuad; q < 4 * written; ++q) {
        out[q].x -= markX;
        out[q].y += lineStep;
      }
      penX -= markX;
      penY += lineStep;
      haveMark = 0;
    }
  }
  return written;
}

VX_Matrix VX_TextWorld(const VX_TextQueueEntry& entry, const VX_TextPass& pass) {
  const VX_TextDrawParam& p = entry.param;
  float x = entry.x, y = entry.y;
  uint32_t align = p.flags & kTextAlignMask;
  // The size is scaled here because the translation is applied after the scaling: x 100, width 24
  // and scale 2 give 52 when right-aligned.
  if (align == kTextAlignCentre) x -= pass.width * p.scale / 2;
  if (align == kTextAlignRight) x -= pass.width * p.scale;
  if (p.flags & kTextMiddle) y -= pass.height * p.scale / 2;
  if (p.flags & kTextBottom) y -= pass.height * p.scale;
  return VX_Matrix::Multiply(VX_Matrix::Scaling(p.scale, p.scale, 1.0f), VX_Matrix::Translation(x, y, 0.0f));
}
