// Laying out and drawing one story text: a first walk finds where lines break (by words in
// the word-wrapping languages, by characters in the others) and measures the text; the
// drawing walk repeats it with those breaks and sends the glyphs as one polygon command.
// A page keeps each text's breaks, so its frames draw without laying the texts out again.
#include <algorithm>
#include <iterator>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "engine/asset/font.h"
#include "engine/core/text_table.h"
#include "engine/render/draw_commands.h"
#include "engine/render/text_queue.h"
#include "game/framework/game_work.h"
#include "game/modes/story/adv_message_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/speaker_codes.h"

namespace {

constexpr uint32_t kMaxBreaks = TextBreaks::kMax;
constexpr uint32_t kRubyGroups = 16;
constexpr uint32_t kRubyChars = 31;
constexpr uint32_t kShaderText = 53;
constexpr uint32_t kTextBlend = 1;
constexpr float kRubyScale = 0.5f;
constexpr int32_t kEnglish = 1;

bool EndsWord(char16_t c) { return c == u' ' || c == u'.' || c == u',' || c == u'?' || c == u'!'; }

uint32_t SpeakerColour(int32_t speaker) { return 0xFF000000u | (GetSpeakerTextColor(speaker) & 0xFFFFFF); }

struct Glyph {
  VX_GlyphInfo info;
  bool lineFeed = false;
  bool skipped = false;
  int32_t advance = 0;
};

// Cleared (RubyGroup{}) when a group opens.
struct RubyGroup {
  char16_t text[kRubyChars + 1];
  uint32_t length;
};

// A cache entry left unset until its character is measured.
union CachedGlyph {
  CachedGlyph() {}
  Glyph glyph;
};

// The glyphs of the page's texts, kept across their walks (a page lays out and draws each
// text every frame with the same letters) for one font and spacing; a new page forgets them.
struct GlyphCache {
  static constexpr uint32_t kSlots = 128;  // every ASCII letter a slot of its own
  const VX_CFontBase* font = nullptr;
  int32_t spacing = 0;
  bool english = false;
  CachedGlyph glyphs[kSlots];
  char16_t codes[kSlots] = {};
  bool cached[kSlots] = {};
};
GlyphCache g_glyphs;

// The shared state of both walks.
class TextWalk {
 public:
  TextWalk(const char16_t* text, uint32_t length, const VX_CFontBase* font, int32_t speaker)
      : text_(text), length_(length), font_(font) {
    const int32_t language = GAME_GetLanguageIndex();
    wordWrap_ = IsWordWrapLanguage(language);
    english_ = language == kEnglish;
    spacing_ = wordWrap_ ? 0 : 4;
    lineGap_ = wordWrap_ ? 0 : 16;
    language_ = language;
    scenario_ = GAME_CAdvModeInfo::GetInstance()->scenario;
    speaker_ = speaker;
    defaultColour_ = SpeakerColour(speaker);
    UseGlyphCache();
  }

  void Layout(float maxWidth, TextLayoutInfo* out);
  // Takes the breaks kept from a layout of this text with the same inputs; false when there is none.
  bool Restore(const TextBreaks& kept, float maxWidth, TextLayoutInfo* out);
  void Keep(float maxWidth, const TextLayoutInfo& layout, TextBreaks* kept) const;
  uint32_t Draw(float x, float y, int32_t maxChars, VX_PolygonVertex* quads, uint32_t capacity, uint32_t layer);

 private:
  // Empties the page's glyph cache when it holds another font's or spacing's glyphs.
  void UseGlyphCache() const;
  // The next character at pos (after any tags, whose effects are applied); false at the end.
  // A plain character outside ruby, most of a text, takes the short way.
  bool Next(uint32_t* pos, char16_t* c, uint32_t* at) {
    const uint32_t start = *pos;
    if (start >= length_ || text_[start] == 0 || text_[start] == u'<' || inRuby_) return NextAfterTags(pos, c, at);
    *c = text_[start];
    *at = start;
    *pos = start + 1;
    return true;
  }
  bool NextAfterTags(uint32_t* pos, char16_t* c, uint32_t* at);
  // The glyph of a character, from the page's glyph cache.
  const Glyph& Measure(char16_t c) {
    GlyphCache& cache = g_glyphs;
    const uint32_t slot = c % GlyphCache::kSlots;
    if (!cache.cached[slot] || cache.codes[slot] != c) {
      cache.glyphs[slot].glyph = MeasureFont(c);
      cache.codes[slot] = c;
      cache.cached[slot] = true;
    }
    return cache.glyphs[slot].glyph;
  }
  Glyph MeasureFont(char16_t c) const;
  float FontHeight() const { return font_->GetHeight(); }

  const char16_t* text_;
  uint32_t length_;
  const VX_CFontBase* font_;
  bool wordWrap_ = false, english_ = false;
  int32_t language_ = 0, spacing_ = 0, lineGap_ = 0, scenario_ = 0, speaker_ = 0;
  uint32_t defaultColour_ = 0xFFFFFFFF;
  // Markup state.
  uint32_t colour_ = 0;
  float size_ = 1.0f;
  bool inRuby_ = false;
  RubyGroup ruby_[kRubyGroups];
  uint32_t rubyCount_ = 0;
  int32_t pendingRuby_ = -1;
  // Offsets of the characters a line feed is inserted before (the first breakCount_ hold).
  uint32_t breaks_[kMaxBreaks];
  uint32_t breakCount_ = 0;
};

bool TextWalk::NextAfterTags(uint32_t* pos, char16_t* c, uint32_t* at) {
  while (*pos < length_ && text_[*pos] != 0) {
    const uint32_t start = *pos;
    TextTag tag;
    // Only "<" opens a tag: every other character skips the parse.
    const char16_t* after = text_[start] == u'<' ? ParseTextTag(text_ + start, text_ + length_, &tag) : nullptr;
    if (!after) {
      *c = text_[start];
      *at = start;
      *pos = start + 1;
      if (!inRuby_) return true;
      RubyGroup& group = ruby_[rubyCount_ < kRubyGroups ? rubyCount_ : kRubyGroups - 1];
      if (rubyCount_ < kRubyGroups && group.length < kRubyChars) group.text[group.length++] = *c;
      continue;
    }
    *pos = uint32_t(after - text_);
    switch (tag.tag) {
      case TextTag::kColor:
        colour_ = tag.speakerCode ? SpeakerColour(GetSpeakerIndexOrOther(tag.code))
                                  : 0xFF000000u | std::min(tag.args[0], 255u) << 16 |
                                        std::min(tag.args[1], 255u) << 8 | std::min(tag.args[2], 255u);
        continue;
      case TextTag::kColorEnd: colour_ = defaultColour_; continue;
      case TextTag::kSize: size_ = float(tag.args[0]) / 1000.0f; continue;
      case TextTag::kSizeEnd: size_ = 1.0f; continue;
      case TextTag::kRuby:
        if (!inRuby_ && rubyCount_ < kRubyGroups) ruby_[rubyCount_] = RubyGroup{};
        inRuby_ = true;
        continue;
      case TextTag::kRubyEnd:
        if (inRuby_ && rubyCount_ < kRubyGroups) pendingRuby_ = int32_t(rubyCount_++);
        inRuby_ = false;
        continue;
      case TextTag::kLess: *c = u'<'; break;
      case TextTag::kGreater: *c = u'>'; break;
      case TextTag::kQuote: *c = u'"'; break;
      default: continue;
    }
    *at = start;
    if (!inRuby_) return true;
    RubyGroup& group = ruby_[rubyCount_ < kRubyGroups ? rubyCount_ : kRubyGroups - 1];
    if (rubyCount_ < kRubyGroups && group.length < kRubyChars) group.text[group.length++] = *c;
  }
  return false;
}

void TextWalk::UseGlyphCache() const {
  GlyphCache& cache = g_glyphs;
  if (cache.font != font_ || cache.spacing != spacing_ || cache.english != english_) {
    std::fill(std::begin(cache.cached), std::end(cache.cached), false);
    cache.font = font_;
    cache.spacing = spacing_;
    cache.english = english_;
  }
}

Glyph TextWalk::MeasureFont(char16_t c) const {
  Glyph g;
  const char16_t one[2] = {c, 0};
  g.info.Init();
  font_->GetGlyph(one, &g.info, kTextWide);
  if (g.info.IsLineBreak()) {
    g.lineFeed = true;
    return g;
  }
  if (g.info.width <= 0 && g.info.advance <= 0) {
    g.skipped = true;
    return g;
  }
  g.advance = GetGlyphAdvance(g.info.bearing, g.info.width, g.info.advance, spacing_, english_);
  return g;
}

void TextWalk::Layout(float maxWidth, TextLayoutInfo* out) {
  colour_ = defaultColour_;
  uint32_t pos = 0, at = 0, characters = 0, lines = 0, advance = 0;
  int64_t lineWidth = 0, wordWidth = 0, widest = 0;
  uint32_t wordStart = 0;
  bool wordBeganLine = true, wordStartPending = true, any = false;
  auto closeLine = [&](int64_t width) {
    widest = std::max(widest, width);
    ++lines;
  };
  auto insertBreak = [&](uint32_t offset) {
    if (breakCount_ < kMaxBreaks) breaks_[breakCount_++] = offset;
    ++characters;
  };
  char16_t c = 0;
  while (Next(&pos, &c, &at)) {
    any = true;
    const Glyph& g = Measure(c);
    if (g.lineFeed) {
      closeLine(lineWidth);
      ++characters;
      lineWidth = wordWidth = 0;
      wordBeganLine = wordStartPending = true;
      continue;
    }
    if (g.skipped) continue;
    if (wordStartPending) {
      wordStart = at;
      wordWidth = 0;
      wordStartPending = false;
    }
    const bool fixedBreaks = breakCount_ >= kMaxBreaks;
    if (!IsNoLineStartChar(c, scenario_) && !fixedBreaks) {
      const int64_t fit = wordWrap_ ? g.advance : g.info.advance;
      if (wordWrap_ && !wordBeganLine && lineWidth + fit > maxWidth) {
        closeLine(lineWidth - wordWidth);
        insertBreak(wordStart);
        lineWidth = wordWidth;
        wordBeganLine = true;
      }
      if (lineWidth > 0 && lineWidth + fit > maxWidth) {
        closeLine(lineWidth);
        insertBreak(at);
        lineWidth = wordWidth = 0;
        wordStart = at;
      }
    }
    lineWidth += g.advance;
    advance += uint32_t(g.advance);
    ++characters;
    if (wordWrap_ && EndsWord(c)) {
      wordStartPending = true;
      wordBeganLine = false;
    } else {
      wordWidth += g.advance;
    }
  }
  if (any) closeLine(lineWidth);
  out->characters = characters;
  out->lines = lines;
  out->height = uint32_t(float(lines) * (FontHeight() + float(lineGap_)));
  out->speaker = uint32_t(speaker_);
  out->advance = advance;
  out->width = uint32_t(std::max<int64_t>(widest, 0));
}

bool TextWalk::Restore(const TextBreaks& kept, float maxWidth, TextLayoutInfo* out) {
  if (kept.text != text_ || kept.length != length_ || kept.font != font_ || kept.language != language_ ||
      kept.scenario != scenario_ || kept.speaker != speaker_ || kept.maxWidth != maxWidth)
    return false;
  std::copy(kept.at, kept.at + kept.count, breaks_);
  breakCount_ = kept.count;
  size_ = kept.endSize;
  *out = kept.layout;
  return true;
}

void TextWalk::Keep(float maxWidth, const TextLayoutInfo& layout, TextBreaks* kept) const {
  kept->text = text_;
  kept->length = length_;
  kept->font = font_;
  kept->language = language_;
  kept->scenario = scenario_;
  kept->speaker = speaker_;
  kept->maxWidth = maxWidth;
  kept->layout = layout;
  kept->endSize = size_;
  kept->count = breakCount_;
  std::copy(breaks_, breaks_ + breakCount_, kept->at);
}

uint32_t TextWalk::Draw(float x0, float y0, int32_t maxChars, VX_PolygonVertex* quads, uint32_t capacity,
                        uint32_t layer) {
  // One size factor per text: the one in force at its end, where the layout walk left it.
  const float endSize = size_;
  // The markup state again from the start; the breaks stay.
  colour_ = defaultColour_;
  size_ = 1.0f;
  inRuby_ = false;
  rubyCount_ = 0;
  pendingRuby_ = -1;
  const float fontHeight = FontHeight();
  const float lineStep = fontHeight + float(lineGap_);
  uint32_t pos = 0, at = 0, b = 0, drawn = 0, count = 0;
  char16_t c = 0;
  const float h = fontHeight * endSize;
  float x = x0, y = y0;
  const uint32_t limit = maxChars < 0 ? UINT32_MAX : uint32_t(maxChars);
  auto newLine = [&] {
    x = x0;
    y += lineStep;
    ++drawn;
  };
  while (drawn < limit && Next(&pos, &c, &at)) {
    while (b < breakCount_ && breaks_[b] < at) ++b;
    if (b < breakCount_ && breaks_[b] == at) {
      ++b;
      newLine();
      if (drawn >= limit) break;
    }
    const Glyph& g = Measure(c);
    if (g.lineFeed) {
      newLine();
      continue;
    }
    if (g.skipped) continue;
    // A tagged font's texel rectangle gives the quad its width; otherwise the inked width.
    const int32_t texels = g.info.pixelRect[1] - g.info.pixelRect[0];
    const float left = x + float(g.info.bearing), right = left + float(texels > 0 ? texels : g.info.width);
    const float top = y + (fontHeight - h) / 2.0f, bottom = top + h;
    if (g.info.width > 0 && count < capacity) {
      VX_PolygonVertex* q = &quads[4 * count++];
      // Texture rows count upwards: v runs negative down the glyph.
      q[0] = {left, top, g.info.leftU, -g.info.topV, colour_, 0};
      q[1] = {right, top, g.info.rightU, -g.info.topV, colour_, 0};
      q[2] = {left, bottom, g.info.leftU, -g.info.bottomV, colour_, 0};
      q[3] = {right, bottom, g.info.rightU, -g.info.bottomV, colour_, 0};
    }
    if (pendingRuby_ >= 0) {
      VX_TextDrawParam p;
      p.color = colour_;
      p.scale = kRubyScale;
      p.layer = layer;
      p.flags = kTextWide | kTextAlignCentre | kTextBottom;
      KS_DrawSystemText(ruby_[pendingRuby_].text, (left + right) / 2.0f, top, &p);
      pendingRuby_ = -1;
    }
    x += float(g.advance);
    ++drawn;
  }
  return count;
}

}  // namespace

void AdvMessageInfo::ForgetGlyphs() { g_glyphs.font = nullptr; }

void AdvMessageInfo::ForgetLayouts() {
  for (uint32_t i = 0; i < kKeptLayouts; ++i) keptLayouts_[i].text = nullptr;
}

int AdvMessageInfo::LayoutText(int32_t textIndex, float x, float y, float maxWidth, int32_t speakerIndex, int draw,
                               int32_t maxChars, TextLayoutInfo* out, uint32_t layer) {
  return LayoutKept(textIndex, x, y, maxWidth, speakerIndex, draw, maxChars, out, layer, nullptr);
}

int AdvMessageInfo::LayoutKept(int32_t textIndex, float x, float y, float maxWidth, int32_t speakerIndex, int draw,
                               int32_t maxChars, TextLayoutInfo* out, uint32_t layer, TextBreaks* kept) {
  const VX_CText_ATF* table = TextTable();
  const VX_CFontBase* font = TextFont();
  if (!table || !font || !out) return 0;
  static const char16_t kSpace[] = u" ";
  const char16_t* text = kSpace;
  uint32_t length = 1;
  if (textIndex >= 0) {
    text = table->GetTextByIndex(uint32_t(textIndex), &length);
    if (!text) return 0;
  }
  TextWalk walk(text, length, font, speakerIndex);
  if (!kept || !walk.Restore(*kept, maxWidth, out)) {
    walk.Layout(maxWidth, out);
    if (kept) walk.Keep(maxWidth, *out, kept);
  }
  if (!draw) return 1;
  const uint32_t quads = walk.Draw(x, y, maxChars, glyphs_.get(), kGlyphs, layer);
  uint32_t list = font->GetTextureList(0);
  const uint32_t shader = kShaderText;
  for (uint32_t first = 0; first < quads; first += kQuadsPerCommand) {
    VX_PolygonDrawParam d;
    d.listId = &list;
    d.shader = &shader;
    d.blendMode = kTextBlend;
    d.flags = kSpriteNoDepth;
    d.vertexCount = 4 * std::min(quads - first, kQuadsPerCommand);
    d.vertices = &glyphs_[4 * first];
    d.layer = layer;
    VX_Draw::Polygon(&d);
  }
  return 1;
}
