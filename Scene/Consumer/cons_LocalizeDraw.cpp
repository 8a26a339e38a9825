#include "Scene/Consumer/cons_LocalizeDraw.h"

#include <cmath>

#include "engine/render/draw_commands.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/text_queue.h"

namespace {

constexpr uint32_t kShaderText = 53;
constexpr uint32_t kShaderBilinear = 45;
constexpr uint32_t kTextBlend = 1;
constexpr uint32_t kTextPlacement = kSpriteNoDepth | kSpriteFlatZ;
constexpr int32_t kScrollSlack = 30;
constexpr int32_t kScrollWait = 60;
constexpr int32_t kScrollRest = 200;
constexpr float kScrollFramesPerPixel = 0.35f;
constexpr float kShadowOffset = 2.0f;
constexpr float kShadowAlpha = 0.7f;
constexpr float kTintFactor = 0.3f;
// Characters of an escape's argument before its closing ";".
constexpr uint32_t kEscapeArgument = 32;
constexpr char kMissingArgument[] = " **ERROR**";

static_assert(sizeof(VX_PolygonPayload) + 4 * kLocalizeGlyphQuads * sizeof(VX_PolygonVertex) + kPolygonTailBytes <=
                  VX_RenderCommandBuffer::kMaxPayload,
              "the glyph batch fits one command");

uint16_t g_resolved[kLocalizeTextChars];
VX_PolygonVertex g_batch[4 * kLocalizeGlyphQuads];

// No tables yet: every text is its key or its literal self, cut to the buffer.
void Resolve(KS_SpriteDrawParam* p) {
  uint32_t n = 0;
  for (const char* c = p->text; *c && n + 1 < kLocalizeTextChars; ++c) g_resolved[n++] = uint8_t(*c);
  g_resolved[n] = 0;
  p->resolvedText = g_resolved;
}

const VX_CFontBase* FontOf(const KS_SpriteDrawParam& p) { return VX_TextQueue::Get()->GetFont(p.font); }

// The glyph of a character in the font; false when there is none.
bool GlyphOf(const VX_CFontBase* font, uint16_t code, VX_GlyphInfo* g) {
  g->Init();
  if (!font) return false;
  const uint16_t unit[2] = {code, 0};
  return font->GetGlyph(unit, g, kTextWide) != nullptr;
}

// The resolved text as glyph codes and line breaks. "^n;" breaks the line, "^s0;" and
// "^s1;" insert an argument, any other "^x...;" is the letter x; a "^" without a closing
// ";" is a character. At most the buffer's worth of glyphs comes out, arguments included.
class Walker {
 public:
  enum Kind { kEnd, kGlyph, kBreak };

  explicit Walker(const KS_SpriteDrawParam& p) : p_(&p), at_(p.resolvedText) {}

  Kind Next(uint16_t* code) {
    for (;;) {
      if (given_ + 1 >= kLocalizeTextChars) return kEnd;
      if (argument_ && *argument_) {
        *code = uint8_t(*argument_++);
        ++given_;
        return kGlyph;
      }
      argument_ = nullptr;
      if (!at_ || *at_ == 0) return kEnd;
      const uint16_t* close = at_[0] == '^' ? Close() : nullptr;
      if (!close) {
        *code = *at_++;
        ++given_;
        return kGlyph;
      }
      const uint16_t letter = at_[1];
      const uint16_t digit = close > at_ + 2 ? uint16_t(at_[2] - '0') : 0xFFFF;
      at_ = close + 1;
      if (letter == 'n') return kBreak;
      if (letter == 's') {
        argument_ = digit < 2 && p_->args[digit] ? p_->args[digit] : kMissingArgument;
        continue;
      }
      *code = letter;
      ++given_;
      return kGlyph;
    }
  }

 private:
  // The ";" closing the escape at at_, or null.
  const uint16_t* Close() const {
    if (at_[1] == 0 || at_[1] == ';') return nullptr;
    for (uint32_t i = 2; i < kEscapeArgument + 3; ++i) {
      if (at_[i] == 0) return nullptr;
      if (at_[i] == ';') return at_ + i;
    }
    return nullptr;
  }

  const KS_SpriteDrawParam* p_;
  const uint16_t* at_;
  const char* argument_ = nullptr;
  uint32_t given_ = 0;
};

// Width of a glyph plus a pixel on each side.
int32_t Advance(const VX_CFontBase* font, uint16_t code, uint32_t* status) {
  VX_GlyphInfo g;
  if (!GlyphOf(font, code, &g)) *status |= KS_SpriteDrawParam::kGlyphMissing;
  return g.width + 2;
}

class LineBuilder {
 public:
  explicit LineBuilder(KS_SpriteDrawParam* p) : p_(p) {}

  void Add(int32_t width, uint32_t glyphs) {
    width_ += width;
    glyphs_ += glyphs;
  }
  int32_t Width() const { return width_; }
  bool Empty() const { return glyphs_ == 0; }
  // Closes the line; false when the record holds no more lines.
  bool Close() {
    if (p_->lineCount >= KS_SpriteDrawParam::kMaxLines) return false;
    p_->lineWidths[p_->lineCount] = width_;
    p_->lineGlyphCounts[p_->lineCount] = uint16_t(glyphs_);
    ++p_->lineCount;
    if (width_ > p_->width) p_->width = width_;
    p_->glyphCount += glyphs_;
    width_ = 0;
    glyphs_ = 0;
    return true;
  }

 private:
  KS_SpriteDrawParam* p_;
  int32_t width_ = 0;
  uint32_t glyphs_ = 0;
};

void Layout(KS_SpriteDrawParam* p) {
  p->lineCount = 0;
  p->width = 0;
  p->glyphCount = 0;
  p->status = p->literal ? 0 : KS_SpriteDrawParam::kKeyMissing;
  Resolve(p);
  const VX_CFontBase* font = FontOf(*p);
  const bool wrap = (p->flags & KS_SpriteDrawParam::kWrap) && p->maxWidth > 0;
  LineBuilder line(p);
  Walker walk(*p);
  bool room = true;
  while (room) {
    // A unit is a word with the spaces after it; a wrapped line breaks only before one.
    Walker ahead = walk;
    int32_t unitWidth = 0;
    uint32_t unitGlyphs = 0;
    bool spaces = false;
    for (;;) {
      Walker before = ahead;
      uint16_t code = 0;
      if (ahead.Next(&code) != Walker::kGlyph || (spaces && code != ' ')) {
        ahead = before;
        break;
      }
      spaces |= code == ' ';
      unitWidth += Advance(font, code, &p->status);
      ++unitGlyphs;
    }
    if (unitGlyphs) {
      if (wrap && line.Width() > 0 && line.Width() + unitWidth >= p->maxWidth) room = line.Close();
      line.Add(unitWidth, unitGlyphs);
      walk = ahead;
      continue;
    }
    uint16_t code = 0;
    if (walk.Next(&code) == Walker::kEnd) break;
    room = line.Close();
  }
  if (room && !line.Empty()) line.Close();
  p->measured = 1;
}

uint32_t Scaled(uint32_t colour, int shift, float factor) {
  const float v = float((colour >> shift) & 0xFF) * factor;
  return (v >= 255.0f ? 255u : v <= 0.0f ? 0u : uint32_t(v)) << shift;
}

uint32_t ScaleColour(uint32_t c, float a, float r, float g, float b) {
  return Scaled(c, 24, a) | Scaled(c, 16, r) | Scaled(c, 8, g) | Scaled(c, 0, b);
}

// The glyph quads of one draw, sent as one command.
class Batch {
 public:
  Batch(const KS_SpriteDrawParam& p, const VX_Matrix* matrix) : p_(p), matrix_(matrix) {}

  void Glyph(const VX_GlyphInfo& g, float x, float y, uint32_t colour) {
    if (quads_ >= kLocalizeGlyphQuads) return;
    const float left = std::trunc(x), top = std::trunc(y);
    const float w = float(g.width), h = float(g.height);
    VX_Vector2 corners[4] = {{left, top}, {left + w, top}, {left, top + h}, {left + w, top + h}};
    const float us[4] = {g.leftU, g.rightU, g.leftU, g.rightU};
    const float vs[4] = {g.topV, g.topV, g.bottomV, g.bottomV};
    for (int k = 0; k < 4; ++k) {
      if (matrix_) corners[k].Transform(*matrix_);
      g_batch[4 * quads_ + k] = {corners[k].x, corners[k].y, us[k], vs[k], colour, 0};
    }
    ++quads_;
  }

  void Send(const VX_CFontBase* font, float depth) const {
    if (!quads_) return;
    const uint32_t list = font->GetTextureList(0);
    const uint32_t shader = p_.bilinear ? kShaderBilinear : kShaderText;
    VX_PolygonDrawParam d;
    d.listId = &list;
    d.shader = &shader;
    d.depth = depth;
    d.blendMode = kTextBlend;
    d.flags = kTextPlacement;
    d.vertexCount = 4 * quads_;
    d.vertices = g_batch;
    d.layer = p_.renderLayer;
    VX_Draw::Polygon(&d);
  }

 private:
  const KS_SpriteDrawParam& p_;
  const VX_Matrix* matrix_;
  uint32_t quads_ = 0;
};

}  // namespace

int32_t MeasureLocalizeText(KS_SpriteDrawParam* param) {
  if (!param || !param->text) return 0;
  if (!param->measured) Layout(param);
  return param->width;
}

int32_t DrawLocalizeText(KS_SpriteDrawParam* param) {
  if (!param || !param->text) return 0;
  // Another record may have been resolved into the shared buffer since this one was measured.
  if (param->measured)
    Resolve(param);
  else
    Layout(param);
  const KS_SpriteDrawParam& p = *param;
  const VX_CFontBase* font = FontOf(p);
  if (!font) return p.width;
  float depth = p.z;
  uint32_t colour = p.colour;
  VX_Matrix matrix;
  if (p.transform) {
    const KS_TextTransform& t = *p.transform;
    depth += t.depthOffset;
    colour = ScaleColour(colour, t.alphaFactor, t.redFactor, t.greenFactor, t.blueFactor);
    matrix = t.matrix;
    if (p.maxWidth > 0 && p.width > p.maxWidth) {
      matrix.Translate(-p.x, 0.0f, 0.0f, 1);
      matrix.Scale(float(p.maxWidth) / float(p.width), 1.0f, 1.0f, 1);
      matrix.Translate(p.x, 0.0f, 0.0f, 1);
    }
  }
  if (p.flags & KS_SpriteDrawParam::kGreenTint) colour = ScaleColour(colour, 1.0f, kTintFactor, 1.0f, kTintFactor);
  Batch batch(p, p.transform ? &matrix : nullptr);
  const float shift = LocalizeTextScrollShift(p);
  Walker walk(p);
  uint32_t line = 0, onLine = 0, glyph = 0;
  float pen = LocalizeTextLineX(p, 0);
  while (line < p.lineCount && line < KS_SpriteDrawParam::kMaxLines) {
    if (onLine >= p.lineGlyphCounts[line]) {
      ++line;
      onLine = 0;
      pen = LocalizeTextLineX(p, line);
      continue;
    }
    uint16_t code = 0;
    const Walker::Kind kind = walk.Next(&code);
    if (kind == Walker::kEnd) break;
    if (kind == Walker::kBreak) continue;
    pen += 1.0f;
    VX_GlyphInfo g;
    GlyphOf(font, code, &g);
    const float alpha = LocalizeTextRevealFactor(p.reveal, glyph);
    const float x = pen - shift, y = LocalizeTextLineY(p, line);
    if (p.flags & KS_SpriteDrawParam::kDropShadow)
      batch.Glyph(g, x + kShadowOffset, y + kShadowOffset, ScaleColour(colour, alpha * kShadowAlpha, 0, 0, 0));
    batch.Glyph(g, x, y, ScaleColour(colour, alpha, 1.0f, 1.0f, 1.0f));
    pen += float(g.width) + 1.0f;
    ++onLine;
    ++glyph;
  }
  batch.Send(font, depth);
  return p.width;
}

int32_t DrawLocalizeTextEx(float x, float y, float z, uint32_t layer, const char* text, uint32_t colour,
                           uint32_t align, int32_t scrollClock, int32_t scrollWidth, uint32_t shadow,
                           uint32_t bilinear, uint32_t literal, int32_t fitWidth) {
  KS_SpriteDrawParam p;
  KS_TextTransform identity;
  p.x = x;
  p.y = y;
  p.z = z;
  p.renderLayer = layer;
  p.text = text;
  p.colour = colour;
  p.align = align;
  p.scrollClock = scrollClock;
  p.scrollWidth = scrollWidth;
  if (shadow) p.flags |= KS_SpriteDrawParam::kDropShadow;
  p.bilinear = bilinear;
  p.literal = literal;
  if (fitWidth > 0) {
    p.maxWidth = fitWidth;
    p.transform = &identity;
  }
  return DrawLocalizeText(&p);
}

float LocalizeTextScrollShift(const KS_SpriteDrawParam& p) {
  if (p.scrollWidth < 1 || int64_t(p.width) <= int64_t(p.scrollWidth) + kScrollSlack) return 0.0f;
  const int32_t overflow = p.width - p.scrollWidth;
  const int32_t scrolled = int32_t(float(overflow) * kScrollFramesPerPixel + float(kScrollWait));
  const int32_t phase = p.scrollClock % (scrolled + kScrollRest);
  if (phase < kScrollWait) return 0.0f;
  if (phase < scrolled) return float(overflow) * float(phase - kScrollWait) / float(scrolled - kScrollWait);
  return float(overflow);
}

float LocalizeTextLineX(const KS_SpriteDrawParam& p, uint32_t line) {
  const int32_t width = line < p.lineCount && line < KS_SpriteDrawParam::kMaxLines ? p.lineWidths[line] : 0;
  if (p.align == KS_SpriteDrawParam::kAlignCentre) return p.x - float(width / 2);
  if (p.align == KS_SpriteDrawParam::kAlignRight) return p.x - float(width);
  return p.x;
}

float LocalizeTextLineY(const KS_SpriteDrawParam& p, uint32_t line) {
  float y = p.y + float(line) * p.lineHeight;
  if (p.centreVertically) y -= float(p.lineCount) * p.lineHeight * 0.5f;
  return y;
}

float LocalizeTextRevealFactor(float reveal, uint32_t glyph) {
  if (reveal < 0.0f) return 1.0f;
  const float i = float(glyph);
  if (i + 1.0f < reveal) return 1.0f;
  if (i < reveal) return reveal - i;
  return 0.0f;
}
