// Localised text layout and drawing: a KS_SpriteDrawParam names a text ID (or a literal
// text), the text is resolved through the localisation tables, its markup read ("^mKEY;"
// icon, "^n;" line break, "^d;" number, "^s0;" and "^s1;" string arguments), split into
// word units and lines (wrapped by the language's rules with flag kWrap), and every glyph
// drawn with the pack's font into one batch of textured quads, sent as one command (two
// when the batch outgrows a command). Icons are drawn by DrawTextIcon. Texts stop at 100
// lines and 768 glyph quads, with one warning. Main thread only: the batch is shared.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "engine/core/name_buffer.h"
#include "engine/render/draw_payloads.h"

// Quads of the glyph batch that the text drawer and the menu font share.
constexpr uint32_t kGlyphBatchQuads = 768;
// Quads one polygon command holds: 64 + 24 x vertices + 24 must stay within 0x10000 bytes.
constexpr uint32_t kQuadsPerCommand = 681;

struct LocalizeToken {
  enum Kind : uint8_t { kCharacter = 0, kEnd = 1, kLineBreak = 2, kIcon = 3, kNumber = 4, kString = 5 };
  uint8_t kind = kEnd;
  uint8_t zero = 0;
  uint16_t code = 0;  // character, icon code or argument digit
  float extra = 0.0f;  // the end's 1.0, an icon's alpha factor
};

struct LocalizeTextCursor {
  KS_SpriteDrawParam* record = nullptr;
  int32_t drawing = 0;
  uint32_t vertexCount = 0;
  const VX_Matrix* matrix = nullptr;
  float depth = 0.0f;
  float marqueeOffset = 0.0f;
  int32_t marquee = 0;
  uint32_t glyphCounter = 0;
  uint32_t colour = 0;
  uint32_t drawColour = 0;  // with the transform's factors
  // A fully revealed glyph's colours, worked out once a text.
  uint32_t glyphColour = 0, shadowColour = 0;
};

// Lay out without drawing; both answer the widest line in pixels and fill the record's layout.
int32_t MeasureLocalizeText(KS_SpriteDrawParam* record);
int32_t DrawLocalizeText(KS_SpriteDrawParam* record);
// A text drawn through a record of its own; a fit width above 0 squeezes a wider text into it.
int32_t DrawLocalizeTextEx(int32_t unused, float x, float y, float depth, uint32_t layer, VX_String64 text,
                           uint32_t colour, uint32_t align, int32_t marqueeTime, int32_t marqueeWidth, uint32_t shadow,
                           uint32_t alternateShader, uint32_t raw, int32_t fitWidth);

LocalizeToken NextLocalizeToken(const uint16_t** position);
// The token's advance in pixels; draws only with the cursor's drawing flag.
int32_t DrawLocalizeGlyph(LocalizeTextCursor* cursor, const LocalizeToken& token, float x, float y);
int32_t LayoutLocalizeText(LocalizeTextCursor* cursor);
int32_t RenderLocalizeText(LocalizeTextCursor* cursor);

// The wrap tests.
bool IsTextPunctuation(uint16_t unit);
bool IsWordToken(const LocalizeToken& token);
bool IsBreakUnitToken(const LocalizeToken& token);

// Pixels the text moves left at the record's marquee time (laid out first).
float LocalizeTextMarqueeOffset(const KS_SpriteDrawParam& record);

// The shared glyph batch: quads appended by the text drawer and the menu font, sent by
// SubmitGlyphBatch in commands of at most kQuadsPerCommand quads and emptied. Adding past
// kGlyphBatchQuads drops the quad (one warning).
void AddGlyphQuad(const VX_PolygonVertex corners[4]);
uint32_t GlyphBatchQuads();
// A null shader draws with the renderer's default.
void SubmitGlyphBatch(uint32_t list, const uint32_t* shader, uint32_t blend, uint32_t layer, float depth);
