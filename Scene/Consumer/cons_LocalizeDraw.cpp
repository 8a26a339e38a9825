/*
 * Lays out and draws localized text. A string of 16-bit characters with ^ markup is read as
 * tokens, measured into lines, then turned into quads in a shared batch that goes out as polygon
 * commands. Measuring and drawing run through the same token functions, and the cursor's drawing
 * flag decides whether quads are made. Plain text can reuse a kept layout and kept quads instead.
 * The batch, current ID and markup error flag are globals, so one text must be finished before the
 * next begins, and calls must not overlap between threads.
 */
#include "Scene/Consumer/cons_LocalizeDraw.h"

#include <cmath>
#include <cstring>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeLayoutCache.h"
#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "engine/core/color.h"
#include "engine/core/fatal_error.h"
#include "engine/render/draw_commands.h"
#include "engine/render/render_command_buffer.h"

namespace {

constexpr uint32_t kShaderText = 53;
constexpr uint32_t kShaderAlternate = 45;
constexpr uint32_t kTextBlend = 1;
constexpr uint32_t kTextPlacement = kSpriteNoDepth | kSpriteFlatZ;
// An argument may have 32 characters before its semicolon; a 33rd is treated as unclosed markup.
constexpr uint32_t kArgumentLimit = 32;
constexpr int32_t kGlyphSpaceAdvance = 4;
constexpr float kBaseline = 30.0f;
constexpr float kShadowOffset = 2.0f;
constexpr float kShadowAlpha = 0.7f;
constexpr float kTintFactor = 0.3f;
constexpr int32_t kMarqueeSlack = 30;
constexpr int32_t kMarqueeWait = 60;
constexpr int32_t kMarqueeRest = 200;
constexpr float kMarqueeFramesPerPixel = 0.35f;
constexpr char kMissingArgument[] = " **ERROR** ";
constexpr char kMissingGlyphIcon[] = "Spectator";
constexpr char kUnclosedMarkup[] =
    "\xE3\x83\xAD\xE3\x83\xBC\xE3\x82\xAB\xE3\x83\xA9\xE3\x82\xA4\xE3\x82\xBA" "ID"
    "\xE3\x81\xAB\xE3\x83\x8F\xE3\x83\x83\xE3\x83\x88\xE8\xA8\x98\xE5\x8F\xB7\xE3\x81\x8B\xE3\x82\x89\xE5\xA7\x8B"
    "\xE3\x81\xBE\xE3\x81\xA3\xE3\x81\xA6\xE3\x82\xBB\xE3\x83\x9F\xE3\x82\xB3\xE3\x83\xAD\xE3\x83\xB3\xE3\x81\xA7"
    "\xE9\x96\x89\xE3\x81\x98\xE3\x81\xA6\xE3\x81\xAA\xE3\x81\x84\xE3\x81\xAE\xE3\x81\x8C\xE3\x81\x82\xE3\x82\x8B"
    "\xE3\x82\x88\xE3\x81\x86\xE3\x81\xA7\xE3\x81\x99\n[%s]";
enum : int32_t { kJapanese = 0, kEnglish = 1, kChinese = 2, kKorean = 3 };

static_assert(sizeof(VX_PolygonPayload) + 4 * kQuadsPerCommand * sizeof(VX_PolygonVertex) + kPolygonTailBytes <=
                  VX_RenderCommandBuffer::kMaxPayload,
              "a command's share of the batch fits it");
static_assert(sizeof(VX_PolygonPayload) + 4 * (kQuadsPerCommand + 1) * sizeof(VX_PolygonVertex) + kPolygonTailBytes >
                  VX_RenderCommandBuffer::kMaxPayload,
              "a command holds as many quads as fit");

VX_PolygonVertex g_batch[4 * kGlyphBatchQuads];
// Also counts quads added through AddGlyphQuad before a text is drawn; they leave in the same
// submission.
uint32_t g_batchQuads = 0;
// The ID being laid out, for the markup error.
const char* g_currentId = "";
// Set after a markup error until the next layout: the rest of the text is read as its end.
bool g_markupFailed = false;

void WarnDrawOnce(bool* warned, const char* what) {
  if (*warned) return;
  *warned = true;
  VX_Warning("Localized text: %s", what);
}

bool IsLatinLetter(uint16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int32_t Language() { return GetLocalizeText()->GetLanguage(); }

// The font pointer is fetched once and kept, so the font must be available by the first call.
// Later changes to it show through Generation(), which is part of the layout key.
const LocalizeFont* Font() {
  static const LocalizeFont* const font = GetLocalizeText()->GetFont(0);
  return font;
}

LocalizeToken Token(uint8_t kind, uint16_t code = 0, float extra = 0.0f) {
  LocalizeToken t;
  t.kind = kind;
  t.code = code;
  t.extra = extra;
  return t;
}

// Glyph edges are put on whole pixels, rounding towards zero.
float Truncated(float v) { return std::trunc(v); }

// Black whose alpha follows the text: a colour alpha of 0x80 at full reveal gives about 0.5 * 1 *
// 0.7 = 0.35.
uint32_t ShadowColour(uint32_t drawColour, float alpha) {
  const float shadowAlpha = float(drawColour >> 24) / 255.0f * alpha * kShadowAlpha;
  return VX_ColorScale(0xFF000000u, shadowAlpha, 0.0f, 0.0f, 0.0f);
}

uint32_t GlyphColour(const KS_SpriteDrawParam& r, uint32_t drawColour, float alpha) {
  const bool tint = r.flags & KS_SpriteDrawParam::kGreenTint;
  return VX_ColorScale(drawColour, alpha, tint ? kTintFactor : 1.0f, 1.0f, tint ? kTintFactor : 1.0f);
}

// The next quad of the shared glyph batch, or null (one warning) when it is full.
VX_PolygonVertex* NextGlyphQuad();

// Draws one character of a glyph token (or of a number or string argument) at x; answers
// its advance. Alpha is the token's reveal alpha.
int32_t DrawCharacter(LocalizeTextCursor* c, uint16_t code, float x, float y, float alpha);

int32_t DrawIcon(LocalizeTextCursor* c, int32_t icon, float iconAlpha, float x, float y, float alpha) {
  const KS_SpriteDrawParam& r = *c->record;
  // Starts from the record's own colour, not the cursor's drawColour: that one already contains
  // the transform's colour factors, which the icon receives through t and would otherwise get
  // twice.
  const uint32_t colour = VX_ColorScale(r.colour, iconAlpha * alpha, 1.0f, 1.0f, 1.0f);
  KS_TextTransform transform;
  const KS_TextTransform* t = nullptr;
  // The record's transform carries the depth offset and colour factors even when its
  // matrix (the cursor keeps none for an identity) leaves the corners as they are.
  if (r.transform || c->matrix) {
    if (r.transform) transform = *r.transform;
    // The cursor's matrix replaces the record's because it also includes the squeeze and the
    // scale.
    transform.matrix = c->matrix ? *c->matrix : VX_Matrix::Identity();
    t = &transform;
  }
  // The icon drawer raises the record's depth by the transform's offset itself, as the
  // cursor's depth already is for the glyphs.
  return DrawTextIcon(GetResidentGroup_Johchu(), icon, Truncated(x + c->marqueeOffset), y, r.z, r.renderLayer, colour,
                      uint32_t(c->drawing), t, 1);
}

// uv holds left, right, top, bottom. The corners go top left, top right, bottom left, bottom
// right, the order AddGlyphQuad's callers must match too.
void AddQuad(LocalizeTextCursor* c, float left, float top, float width, float height, const float uv[4],
             uint32_t colour) {
  VX_PolygonVertex* v = NextGlyphQuad();
  if (!v) return;
  const float right = left + width, bottom = top + height;
  v[0] = {left, top, uv[0], uv[2], colour, 0};
  v[1] = {right, top, uv[1], uv[2], colour, 0};
  v[2] = {left, bottom, uv[0], uv[3], colour, 0};
  v[3] = {right, bottom, uv[1], uv[3], colour, 0};
  // Corners are transformed here, so the batch holds final positions and texts with different
  // matrices need no state of their own in the draw command.
  if (c->matrix) {
    for (int k = 0; k < 4; ++k) {
      const VX_Vector2 corner = VX_Vector2{v[k].x, v[k].y}.TransformInto(*c->matrix);
      v[k].x = corner.x;
      v[k].y = corner.y;
    }
  }
  c->vertexCount = GlyphBatchQuads() * 4;
}

// A character's advance and glyph; false when the font lacks its glyph.
bool CharacterGlyph(uint16_t code, LocalizeKeptGlyph* out) {
  // A space needs no glyph in the font and makes no quad; it only advances.
  if (code == ' ') {
    *out = {{}, kGlyphSpaceAdvance, 0, 0.0f, 0.0f, 0};
    return true;
  }
  const LocalizeFont* font = Font();
  bool found = false;
  const LocalizeGlyph& glyph = font->Glyph(code, &found);
  const VX_GlyphInfo& g = glyph.info;
  // Digits share one cell width so that changing numbers do not shift the text. With a cell of 20
  // and a glyph 13 wide, the advance is 20 and the offset (20 - 13) / 2 = 3.
  const bool digit = code >= '0' && code <= '9';
  *out = {{glyph.uv[0], glyph.uv[1], glyph.uv[2], glyph.uv[3]},
          digit ? font->digitCellWidth : g.width,
          digit ? (font->digitCellWidth - g.width) / 2 : 0,
          float(g.width),
          float(g.height),
          1};
  return found;
}

// Draws a character's glyph (and its shadow) at x; answers its advance.
int32_t DrawGlyph(LocalizeTextCursor* c, const LocalizeKeptGlyph& g, float x, float y, float alpha) {
  // While measuring, and for a space, only the advance matters.
  if (!c->drawing || !g.drawn) return g.advance;
  // The glyph's bottom edge sits on the baseline: with y at 100 and a height of 22, the top is 100
  // + 30 - 22 = 108.
  const float left = Truncated(x + float(g.offset) + c->marqueeOffset), top = Truncated(y + kBaseline - g.height);
  const KS_SpriteDrawParam& r = *c->record;
  const bool whole = alpha == 1.0f;
  // The shadow is added first so that the glyph is drawn over it.
  if (r.flags & KS_SpriteDrawParam::kDropShadow)
    AddQuad(c, left + kShadowOffset, top + kShadowOffset, g.width, g.height, g.uv,
            whole ? c->shadowColour : ShadowColour(c->drawColour, alpha));
  AddQuad(c, left, top, g.width, g.height, g.uv, whole ? c->glyphColour : GlyphColour(r, c->drawColour, alpha));
  return g.advance;
}

int32_t DrawCharacter(LocalizeTextCursor* c, uint16_t code, float x, float y, float alpha) {
  LocalizeKeptGlyph g;
  // A missing glyph is marked in the record's status and replaced by an icon, whose advance is
  // used both for layout and for drawing.
  if (!CharacterGlyph(code, &g)) {
    c->record->status |= KS_SpriteDrawParam::kGlyphMissing;
    VX_String32 name;
    name.Assign(kMissingGlyphIcon);
    float iconAlpha = 1.0f;
    const int32_t icon = LookupTextKeyword(name, &iconAlpha);
    return DrawIcon(c, icon, iconAlpha, x, y, alpha);
  }
  return DrawGlyph(c, g, x, y, alpha);
}

// With reveal at 2.5, glyphs 0 and 1 are opaque, glyph 2 has alpha 0.5 and glyph 3 has 0. A
// negative reveal shows the whole text.
float RevealAlpha(const LocalizeTextCursor& c) {
  const float reveal = c.record->reveal;
  if (!c.drawing || reveal < 0.0f) return 1.0f;
  const float i = float(c.glyphCounter);
  if (reveal > i + 1.0f) return 1.0f;
  if (reveal <= i) return 0.0f;
  return reveal - i;
}

// Stores the finished line and resets both running totals, even when the line limit has been
// reached and the line is dropped. A dropped line does not widen the record.
void CloseLine(KS_SpriteDrawParam* r, int32_t* width, uint32_t* tokens) {
  static bool warned = false;
  if (r->lineCount >= KS_SpriteDrawParam::kMaxLines) {
    WarnDrawOnce(&warned, "a text stops at 100 lines");
  } else {
    r->lineWidths[r->lineCount] = *width;
    r->lineGlyphCounts[r->lineCount] = uint16_t(*tokens);
    ++r->lineCount;
    if (*width > r->width) r->width = *width;
  }
  *width = 0;
  *tokens = 0;
}

struct Unit {
  int32_t width = 0;
  uint32_t tokens = 0;
  uint8_t firstKind = LocalizeToken::kEnd;
  // Can be true together with tokens: punctuation at the very end of a text is returned with it,
  // so the tokens must be used before the flag is tested.
  bool textEnded = false;
};

// Reads one word unit from *at, measuring its tokens.
Unit ReadUnit(LocalizeTextCursor* c, const uint16_t** at) {
  Unit u;
  int state = 0;
  // Measuring advances the cursor's glyph counter, so a token is added only once it is known to
  // belong to this unit. One that is put back is counted by the next unit.
  auto add = [&](const LocalizeToken& t) {
    if (u.tokens == 0) u.firstKind = t.kind;
    // The extra 2 is the pixel DrawLines leaves on each side of a token; the two must change
    // together.
    u.width += DrawLocalizeGlyph(c, t, 0.0f, 0.0f) + 2;
    ++u.tokens;
  };
  for (;;) {
    const uint16_t* before = *at;
    const LocalizeToken t = NextLocalizeToken(at);
    const bool alone = IsBreakUnitToken(t), word = IsWordToken(t);
    if (state == 0) {
      // Must come before the test for alone, which is also true for the end token. The end is
      // never stepped over, so adding it as a unit would repeat forever.
      if (t.kind == LocalizeToken::kEnd) {
        u.textEnded = true;
        return u;
      }
      if (alone) {
        if (u.tokens == 0) {
          add(t);
        } else {
          *at = before;
        }
        return u;
      }
      if (!word) {
        add(t);
        continue;
      }
      state = 1;
    }
    if (state == 1) {
      if (alone) {
        *at = before;
        return u;
      }
      if (word) {
        add(t);
        continue;
      }
      state = 2;
    }
    if (alone || t.kind != LocalizeToken::kCharacter || !IsTextPunctuation(t.code)) {
      *at = before;
      return u;
    }
    add(t);
  }
}

// Reads one token as a unit of its own: without wrapping only line breaks end lines, and a
// line break is always a unit of its own.
Unit ReadToken(LocalizeTextCursor* c, const uint16_t** at) {
  Unit u;
  const LocalizeToken t = NextLocalizeToken(at);
  if (t.kind == LocalizeToken::kEnd) {
    u.textEnded = true;
    return u;
  }
  u.firstKind = t.kind;
  u.width = DrawLocalizeGlyph(c, t, 0.0f, 0.0f) + 2;
  u.tokens = 1;
  return u;
}

VX_PolygonVertex* NextGlyphQuad() {
  static bool warned = false;
  // Quads past the limit are dropped, but advances and line widths are unaffected.
  if (g_batchQuads >= kGlyphBatchQuads) {
    WarnDrawOnce(&warned, "a text stops at 768 glyphs");
    return nullptr;
  }
  return &g_batch[4 * g_batchQuads++];
}

}  // namespace

void AddGlyphQuad(const VX_PolygonVertex corners[4]) {
  if (VX_PolygonVertex* quad = NextGlyphQuad()) std::memcpy(quad, corners, 4 * sizeof(VX_PolygonVertex));
}

uint32_t GlyphBatchQuads() { return g_batchQuads; }

// Sends the batch in pieces of at most kQuadsPerCommand quads: if that were 100, 250 quads would
// go out as 100, 100 and 50. The count is then cleared, so the next text writes over these
// vertices.
void SubmitGlyphBatch(uint32_t list, const uint32_t* shader, uint32_t blend, uint32_t layer, float depth) {
  for (uint32_t first = 0; first < g_batchQuads; first += kQuadsPerCommand) {
    const uint32_t quads = g_batchQuads - first < kQuadsPerCommand ? g_batchQuads - first : kQuadsPerCommand;
    VX_PolygonDrawParam d;
    d.listId = &list;
    d.shader = shader;
    d.depth = depth;
    d.blendMode = blend;
    d.flags = kTextPlacement;
    d.vertexCount = 4 * quads;
    d.vertices = &g_batch[4 * first];
    d.layer = layer;
    VX_Draw::Polygon(&d);
  }
  g_batchQuads = 0;
}

// Markup is ^, one letter, an optional argument and a semicolon. "^s1;" is string argument 1, and
// an unknown letter stands for itself, so "^^;" yields a caret. The position moves only when a
// token is read successfully.
LocalizeToken NextLocalizeToken(const uint16_t** position) {
  const uint16_t* at = *position;
  // The end stays where it is: reading on would pass the terminator.
  if (!at || *at == 0 || g_markupFailed) return Token(LocalizeToken::kEnd, 0, 1.0f);
  if (*at != '^') {
    *position = at + 1;
    return Token(LocalizeToken::kCharacter, *at);
  }
  const uint16_t letter = at[1];
  char argument[kArgumentLimit + 1] = {};
  uint32_t n = 0;
  // When ^ is the last character, p stops on the terminator instead of beyond it.
  const uint16_t* p = letter ? at + 2 : at + 1;
  while (letter && *p != ';' && *p != 0 && n < kArgumentLimit) argument[n++] = char(*p++ & 0xFF);
  if (!letter || *p != ';') {
    VX_FatalError(kUnclosedMarkup, g_currentId);
    // If the error call returns, this flag turns every later read into the end, so callers' loops
    // still finish although the position has not moved.
    g_markupFailed = true;
    return Token(LocalizeToken::kEnd, 0, 1.0f);
  }
  *position = p + 1;
  switch (letter) {
    case 'm': {
      VX_String32 keyword;
      keyword.Assign(argument);
      float alpha = 1.0f;
      const int32_t icon = LookupTextKeyword(keyword, &alpha);
      return Token(LocalizeToken::kIcon, uint16_t(icon), alpha);
    }
    case 'n': return Token(LocalizeToken::kLineBreak);
    case 'd': return Token(LocalizeToken::kNumber);
    // An empty argument gives 0 - '0', which wraps to 65488 and so fails the range test in
    // DrawLocalizeGlyph.
    case 's': return Token(LocalizeToken::kString, uint16_t(uint8_t(argument[0]) - '0'));
    default: return Token(LocalizeToken::kCharacter, letter);
  }
}

// Apostrophe, hyphen, # and underscore are absent, so "don't" and "well-known" each wrap as one
// word.
bool IsTextPunctuation(uint16_t c) {
  switch (c) {
    case 0x20: case 0x21: case 0x22: case 0x24: case 0x25: case 0x26: case 0x28: case 0x29: case 0x2A: case 0x2B:
    case 0x2C: case 0x2E: case 0x2F: case 0x5B: case 0x5C: case 0x5D: case 0x5E: case 0x60: case 0x7B: case 0x7C:
    case 0x7D: case 0x7E: case 0x3001: case 0x3002: return true;
    default: return c >= 0x3A && c <= 0x40;
  }
}

bool IsWordToken(const LocalizeToken& t) {
  switch (t.kind) {
    case LocalizeToken::kCharacter: return !IsTextPunctuation(t.code);
    case LocalizeToken::kIcon:
    case LocalizeToken::kNumber:
    case LocalizeToken::kString: return true;
    default: return false;
  }
}

// In Japanese, Chinese and Korean, each character except punctuation and Latin letters stands
// alone, digits included, so a line may break between them. In the other languages characters join
// into words. Line breaks, numbers and string arguments stand alone everywhere; an icon joins a
// word only in English.
bool IsBreakUnitToken(const LocalizeToken& t) {
  const int32_t language = Language();
  if (language == kJapanese || language == kChinese || language == kKorean) {
    if (t.kind != LocalizeToken::kCharacter) return true;
    return !IsTextPunctuation(t.code) && !IsLatinLetter(t.code);
  }
  if (t.kind == LocalizeToken::kCharacter) return false;
  return !(language == kEnglish && t.kind == LocalizeToken::kIcon);
}

int32_t DrawLocalizeGlyph(LocalizeTextCursor* c, const LocalizeToken& t, float x, float y) {
  const float alpha = RevealAlpha(*c);
  // A whole string argument counts as one glyph, so its characters are revealed together with the
  // same alpha.
  ++c->glyphCounter;
  switch (t.kind) {
    case LocalizeToken::kCharacter: return DrawCharacter(c, t.code, x, y, alpha);
    case LocalizeToken::kIcon: return DrawIcon(c, int32_t(t.code), t.extra, x, y, alpha);
    case LocalizeToken::kNumber:
    case LocalizeToken::kString: {
      // The number hook of this game answers 0.
      const char* text = "0";
      if (t.kind == LocalizeToken::kString) {
        const char* given = t.code < 2 ? c->record->args[t.code] : nullptr;
        text = given ? given : kMissingArgument;
      }
      int32_t advance = 0;
      // Each character has one pixel on either side: with advances 10 and 12, the second is drawn
      // at x + 13 and the total is 26.
      for (const char* p = text; *p; ++p)
        advance += DrawCharacter(c, uint8_t(*p), x + float(advance + 1), y, alpha) + 2;
      return advance;
    }
    default: return 0;
  }
}

namespace {

LocalizeLayoutKey LayoutKey(const KS_SpriteDrawParam& r) {
  const bool wrap = r.flags & KS_SpriteDrawParam::kWrap;
  // The width limit matters only to wrapped text, so unwrapped texts share a layout whatever their
  // maxWidth. The language is included because it decides where lines may break.
  return {r.resolvedText, wrap ? r.maxWidth : -1, Language(), Font()->Generation()};
}

void UseKeptLayout(LocalizeTextCursor* c, const LocalizeKeptLayout& kept) {
  KS_SpriteDrawParam* r = c->record;
  r->lineCount = kept.lineCount;
  r->width = kept.width;
  std::memcpy(r->lineWidths, kept.lineWidths, kept.lineCount * sizeof(int32_t));
  std::memcpy(r->lineGlyphCounts, kept.lineGlyphCounts, kept.lineCount * sizeof(uint16_t));
  // Moves the counter on as measuring would have, so glyphCount comes out the same either way.
  c->glyphCounter += kept.glyphCount;
  r->glyphCount = c->glyphCounter;
}

// Keeps a laid-out text of plain characters that the font has every glyph of; answers what
// it kept.
const LocalizeKeptLayout* KeepLayout(const KS_SpriteDrawParam& r) {
  if (g_markupFailed || !r.resolvedText) return nullptr;
  LocalizeKeptGlyph glyphs[kLongestKeptText];
  uint32_t n = 0;
  // The length is tested before the glyph is written, which keeps n inside the array. Markup is
  // rejected because its width depends on more than the text, such as the record's arguments.
  for (const uint16_t* at = r.resolvedText; *at; ++at, ++n)
    if (n == kLongestKeptText || *at == '^' || !CharacterGlyph(*at, &glyphs[n])) return nullptr;
  // DrawLines indexes the kept glyphs by token number, so the two counts must agree.
  if (n != r.glyphCount) return nullptr;
  LocalizeKeptLayout kept;
  kept.lineCount = r.lineCount;
  kept.width = r.width;
  kept.glyphCount = n;
  std::memcpy(kept.lineWidths, r.lineWidths, r.lineCount * sizeof(int32_t));
  std::memcpy(kept.lineGlyphCounts, r.lineGlyphCounts, r.lineCount * sizeof(uint16_t));
  return KeepLocalizeLayout(LayoutKey(r), kept, glyphs);
}

// Lays the record's text out, or takes the layout kept for it; *kept is the layout kept
// (null for a text that is not kept or a layout the caller keeps).
int32_t LayOut(LocalizeTextCursor* c, const LocalizeKeptLayout** kept) {
  *kept = nullptr;
  KS_SpriteDrawParam* r = c->record;
  // A measured record keeps its lines and width; nothing is resolved again here.
  if (r->measured) return r->width;
  r->lineCount = 0;
  r->width = 0;
  r->glyphCount = 0;
  r->status = 0;
  r->resolvedText = ResolveLocalizeText(r);
  g_currentId = r->text ? r->text : "";
  g_markupFailed = false;
  if (r->resolvedText && (*kept = FindLocalizeLayout(LayoutKey(*r)))) {
    UseKeptLayout(c, **kept);
    return r->width;
  }
  const uint32_t counterBefore = c->glyphCounter;
  const int32_t drawing = c->drawing;
  // Measuring goes through the drawing functions, so this flag must be off or the layout pass
  // would add quads. The caller's value is restored afterwards.
  c->drawing = 0;
  const uint16_t* at = r->resolvedText;
  int32_t lineWidth = 0;
  uint32_t lineTokens = 0;
  bool previousEndedLine = false;
  const bool wrap = r->flags & KS_SpriteDrawParam::kWrap;
  for (;;) {
    const Unit u = wrap ? ReadUnit(c, &at) : ReadToken(c, &at);
    if (u.tokens) {
      // A unit that would reach the limit exactly also wraps: 180 + 20 at a maximum of 200 starts
      // a new line. A unit too wide for any line stays on an empty one instead of leaving a blank
      // line before it.
      if (wrap && lineWidth > 0 && !previousEndedLine && lineWidth + u.width >= r->maxWidth)
        CloseLine(r, &lineWidth, &lineTokens);
      lineWidth += u.width;
      // A line break token is counted in the line it ends, so DrawLines reads past it together
      // with that line.
      lineTokens += u.tokens;
      previousEndedLine = u.firstKind == LocalizeToken::kLineBreak;
      if (previousEndedLine) CloseLine(r, &lineWidth, &lineTokens);
    }
    if (u.textEnded) break;
  }
  // The last line usually has no break of its own. A text that ends in a break gets no extra empty
  // line.
  if (lineTokens) CloseLine(r, &lineWidth, &lineTokens);
  r->glyphCount = c->glyphCounter;
  c->drawing = drawing;
  // With a counter that did not start at 0, glyphCount would include earlier glyphs and not
  // describe this text alone.
  if (counterBefore == 0) *kept = KeepLayout(*r);
  return r->width;
}

}  // namespace

int32_t LayoutLocalizeText(LocalizeTextCursor* c) {
  const LocalizeKeptLayout* kept = nullptr;
  return LayOut(c, &kept);
}

float LocalizeTextMarqueeOffset(const KS_SpriteDrawParam& r) {
  const int32_t w = r.scrollWidth, widest = r.width;
  if (w < 1 || int64_t(widest) <= int64_t(w) + kMarqueeSlack) return 0.0f;
  const int32_t d = widest - w;
  // For a scroll width of 200 and a text of 300, d is 100, s is 60 + 35 = 95 and the cycle lasts
  // 295 frames. The text rests until 60, stands at -20 at frame 67, reaches -100 at 95, holds it,
  // then jumps back to 0.
  const int32_t s = int32_t(60.0f + kMarqueeFramesPerPixel * float(d));
  const int32_t phase = r.scrollClock % (s + kMarqueeRest);
  if (phase < kMarqueeWait) return 0.0f;
  // s is at least 70, because d is over 30 by now, so the divisor cannot be 0.
  if (phase < s) return -float(d) * float(phase - kMarqueeWait) / float(s - kMarqueeWait);
  return -float(d);
}

namespace {

// Draws the record's lines, from its kept glyphs where it has them.
void DrawLines(LocalizeTextCursor* c, const LocalizeKeptLayout* kept) {
  const KS_SpriteDrawParam* r = c->record;
  const uint16_t* at = r->resolvedText;
  const float lineHeight = r->lineHeight;
  for (uint32_t line = 0; line < r->lineCount && line < KS_SpriteDrawParam::kMaxLines; ++line) {
    float y = r->y + float(line) * lineHeight;
    if (r->centreVertically) y -= float(r->lineCount) * lineHeight / 2.0f;
    const int32_t width = r->lineWidths[line];
    float position = r->align == KS_SpriteDrawParam::kAlignCentre  ? r->x - float(width / 2)
                     : r->align == KS_SpriteDrawParam::kAlignRight ? r->x - float(width)
                                                                   : r->x;
    for (uint32_t n = 0; n < r->lineGlyphCounts[line]; ++n) {
      if (kept) {
        if (c->glyphCounter == kept->glyphCount) break;
        // One pixel before and one after each token, matching the 2 added when the line was
        // measured.
        position += 1.0f;
        position += float(DrawGlyph(c, kept->glyphs[c->glyphCounter++], position, y, 1.0f)) + 1.0f;
        continue;
      }
      const LocalizeToken t = NextLocalizeToken(&at);
      if (t.kind == LocalizeToken::kEnd) break;
      position += 1.0f;
      position += float(DrawLocalizeGlyph(c, t, position, y)) + 1.0f;
    }
  }
}

static_assert(sizeof(LocalizeQuadKey::matrix) == sizeof(VX_Matrix::m), "the key holds a whole matrix");

// Holds what the corners and colours depend on; depth, layer and shader are left out because they
// are given at submission. Clearing the key first makes padding and an unused matrix the same for
// equal texts.
void QuadKey(const LocalizeTextCursor& c, const LocalizeKeptLayout& kept, LocalizeQuadKey* key) {
  const KS_SpriteDrawParam& r = *c.record;
  std::memset(key, 0, sizeof *key);
  key->layout = &kept;
  key->x = r.x, key->y = r.y, key->lineHeight = r.lineHeight, key->marqueeOffset = c.marqueeOffset;
  key->align = r.align, key->centreVertically = r.centreVertically, key->flags = r.flags;
  key->glyphColour = c.glyphColour, key->shadowColour = c.shadowColour;
  key->transformed = c.matrix != nullptr;
  if (c.matrix) std::memcpy(key->matrix, c.matrix->m, sizeof key->matrix);
}

}  // namespace

// Lays the text out, combines its transforms, then fills and submits the batch. c->matrix is
// pointed at a local here, so the cursor's matrix must not be read after the return.
int32_t RenderLocalizeText(LocalizeTextCursor* c) {
  KS_SpriteDrawParam* r = c->record;
  // A layout the caller keeps reads its text again: the shared buffer may hold another's.
  if (r->measured) r->resolvedText = ResolveLocalizeText(r);
  const LocalizeKeptLayout* kept = nullptr;
  LayOut(c, &kept);
  if (!kept && r->measured && r->resolvedText) kept = FindLocalizeLayout(LayoutKey(*r));
  // A kept text's glyphs stand for its tokens, one per unit; revealing reads them anew.
  if (!(r->reveal < 0.0f)) kept = nullptr;
  // The layout pass has advanced the counter; reveal and the kept glyphs both need it to start at
  // 0 again.
  c->glyphCounter = 0;
  c->depth = r->z;
  c->colour = c->drawColour = r->colour;
  VX_Matrix matrix;
  if (r->transform) {
    const KS_TextTransform& t = *r->transform;
    matrix = t.matrix;
    c->depth += t.depthOffset;
    c->drawColour = VX_ColorScale(r->colour, t.alphaFactor, t.redFactor, t.greenFactor, t.blueFactor);
    // Only a record with a transform is squeezed. A text 400 wide with a limit of 300 is scaled by
    // 0.75 horizontally about its x, so its anchor stays where it is.
    if (r->maxWidth > 0 && r->width > r->maxWidth) {
      VX_Matrix squeeze = VX_Matrix::Translation(-r->x, 0.0f, 0.0f);
      squeeze.MultiplyBy(VX_Matrix::Scaling(float(r->maxWidth) / float(r->width), 1.0f, 1.0f));
      squeeze.MultiplyBy(VX_Matrix::Translation(r->x, 0.0f, 0.0f));
      matrix = VX_Matrix::Multiply(squeeze, matrix);
    }
    // An identity leaves every corner as it is: the corners skip it.
    static const VX_Matrix kIdentity = VX_Matrix::Identity();
    if (std::memcmp(&matrix, &kIdentity, sizeof matrix) != 0) c->matrix = &matrix;
  }
  if (r->scale != 1.0f) {
    VX_Matrix about = VX_Matrix::Translation(-r->x, -r->y, 0.0f);
    about.MultiplyBy(VX_Matrix::Scaling(r->scale, r->scale, 1.0f));
    about.MultiplyBy(VX_Matrix::Translation(r->x, r->y, 0.0f));
    // Without a transform the local matrix was never filled in, so the scale is combined with an
    // identity instead.
    matrix = VX_Matrix::Multiply(about, c->matrix ? matrix : VX_Matrix::Identity());
    c->matrix = &matrix;
  }
  c->shadowColour = ShadowColour(c->drawColour, 1.0f);
  c->glyphColour = GlyphColour(*r, c->drawColour, 1.0f);
  c->marqueeOffset = LocalizeTextMarqueeOffset(*r);
  if (r->scrollWidth >= 1 && int64_t(r->width) > int64_t(r->scrollWidth) + kMarqueeSlack) c->marquee = 1;
  c->drawing = 1;
  // Cleared so that the tokens before a markup error can still be read and drawn; left set, the
  // first read would already answer the end.
  g_markupFailed = false;
  LocalizeQuadKey key;
  // A measured record brings line data of its own, which the key does not cover, so its quads are
  // neither looked up nor kept.
  const bool keyed = kept && !r->measured;
  if (keyed) QuadKey(*c, *kept, &key);
  const uint32_t firstQuad = g_batchQuads;
  uint32_t keptQuads = 0;
  const VX_PolygonVertex* quads = keyed ? FindLocalizeQuads(key, &keptQuads) : nullptr;
  // Kept quads are copied only if all of them fit; otherwise the text is drawn glyph by glyph up
  // to the limit.
  if (quads && firstQuad + keptQuads <= kGlyphBatchQuads) {
    std::memcpy(&g_batch[4 * firstQuad], quads, 4 * keptQuads * sizeof(VX_PolygonVertex));
    g_batchQuads += keptQuads;
    c->vertexCount = g_batchQuads * 4;
  } else {
    DrawLines(c, kept);
    // A full batch may have dropped quads, and keeping it would preserve a cut-off text.
    if (keyed && g_batchQuads < kGlyphBatchQuads)
      KeepLocalizeQuads(key, &g_batch[4 * firstQuad], g_batchQuads - firstQuad);
  }
  const LocalizeFont* font = Font();
  const uint32_t shader = r->bilinear ? kShaderAlternate : kShaderText;
  if (font->hasTexture) SubmitGlyphBatch(font->textureList, &shader, kTextBlend, r->renderLayer, c->depth);
  // Needed when the font has no texture: nothing was submitted, and the quads would otherwise
  // appear in the next text.
  g_batchQuads = 0;
  return r->width;
}

// Fills in the record's lines and width without drawing. It does not set the measured flag; a
// caller that wants the layout reused must do so.
int32_t MeasureLocalizeText(KS_SpriteDrawParam* record) {
  if (!record) return 0;
  LocalizeTextCursor c;
  c.record = record;
  return LayoutLocalizeText(&c);
}

int32_t DrawLocalizeText(KS_SpriteDrawParam* record) {
  if (!record) return 0;
  LocalizeTextCursor c;
  c.record = record;
  return RenderLocalizeText(&c);
}

int32_t DrawLocalizeTextEx(int32_t, float x, float y, float depth, uint32_t layer, VX_String64 text, uint32_t colour,
                           uint32_t align, int32_t marqueeTime, int32_t marqueeWidth, uint32_t shadow,
                           uint32_t alternateShader, uint32_t raw, int32_t fitWidth) {
  KS_SpriteDrawParam p;
  // Declared beside the record because the record keeps only a pointer to it, which must last
  // through the draw.
  KS_TextTransform identity;
  p.x = x;
  p.y = y;
  p.z = depth;
  p.renderLayer = layer;
  p.text = text.text;
  p.colour = colour;
  p.align = align;
  p.scrollClock = marqueeTime;
  p.scrollWidth = marqueeWidth;
  if (shadow) p.flags |= KS_SpriteDrawParam::kDropShadow;
  p.bilinear = alternateShader;
  p.literal = raw;
  // The wrap flag stays off, so maxWidth acts purely as a squeeze limit; the identity is attached
  // because the squeeze is applied only to records with a transform.
  if (fitWidth > 0) {
    p.maxWidth = fitWidth;
    p.transform = &identity;
  }
  return DrawLocalizeText(&p);
}
