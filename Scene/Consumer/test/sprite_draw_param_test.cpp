// The text draw-parameter record: its defaults, and what the draw does with each field,
// read back from the textured-polygon commands a draw appends. Glyphs come from the kit's
// letter font: 18 pixels wide, so a glyph token takes 20 in a line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_LocalizeLayoutCache.h"
#include "Scene/Consumer/test/front_end_fixture.h"
#include "host/app/dialog.h"

namespace {

class SpriteDrawParam : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    Localize({{"MENU_TITLE", u"Title"}});
  }
  Polygons Draw(KS_SpriteDrawParam* p) {
    NewFrame();
    DrawLocalizeText(p);
    return TakePolygons();
  }
  static KS_SpriteDrawParam Literal(const char* text) {
    KS_SpriteDrawParam p;
    p.text = text;
    p.literal = 1;
    return p;
  }
  static float X(const Polygons& d, uint32_t q) { return d.vertices[4 * q].x; }
  static float Y(const Polygons& d, uint32_t q) { return d.vertices[4 * q].y; }
  static uint32_t Alpha(const Polygons& d, uint32_t q) { return d.vertices[4 * q].color >> 24; }
};

TEST_F(SpriteDrawParam, AFreshRecordDrawsWhiteLeftAlignedTextAt100By100) {
  KS_SpriteDrawParam p;
  EXPECT_EQ(p.measured, 0u);
  EXPECT_EQ(p.lineCount, 0u);
  EXPECT_EQ(p.width, 0);
  EXPECT_EQ(p.glyphCount, 0u);
  EXPECT_EQ(p.resolvedText, nullptr);
  EXPECT_EQ(p.status, 0u);
  EXPECT_EQ(p.textGroup, nullptr);
  EXPECT_EQ(p.x, 100.0f);
  EXPECT_EQ(p.y, 100.0f);
  EXPECT_EQ(p.z, 0.5f);
  EXPECT_EQ(p.renderLayer, 137u);
  EXPECT_EQ(p.text, nullptr);
  EXPECT_EQ(p.colour, 0xFFFFFFFFu);
  EXPECT_EQ(p.align, 0u);
  EXPECT_EQ(p.scrollClock, -1);
  EXPECT_EQ(p.scrollWidth, -1);
  EXPECT_EQ(p.lineHeight, 36.0f);
  EXPECT_EQ(p.centreVertically | p.literal | p.bilinear | p.flags | p.font, 0u);
  EXPECT_EQ(p.transform, nullptr);
  EXPECT_EQ(p.reveal, -1.0f);
  EXPECT_EQ(p.maxWidth, 0);
  EXPECT_EQ(p.args[0], nullptr);
  EXPECT_EQ(p.args[1], nullptr);

  p.text = "AB^n;C";
  p.literal = 1;
  const Polygons d = Draw(&p);
  ASSERT_EQ(d.Quads(), 3u);
  ASSERT_EQ(d.heads.size(), 1u);
  EXPECT_EQ(d.heads[0].layer, 137u);
  EXPECT_EQ(d.heads[0].depth, 0.5f);
  EXPECT_EQ(d.heads[0].shader, 53u);
  EXPECT_EQ(d.heads[0].texture.list, GetLocalizeText()->GetFont(0)->textureList);
  // The pen moves 1 pixel before each glyph and its width + 1 after it.
  EXPECT_EQ(X(d, 0), 101.0f);
  EXPECT_EQ(X(d, 1), 101.0f + 18 + 2);
  EXPECT_EQ(Y(d, 0), 100.0f) << "a 30-pixel glyph stands on the line 30 below y";
  EXPECT_EQ(X(d, 2), 101.0f);
  EXPECT_EQ(Y(d, 2), 136.0f) << "line height 36";
  EXPECT_EQ(d.vertices[0].color, 0xFFFFFFFFu);
  EXPECT_EQ(p.measured, 0u) << "the renderer never keeps the layout by itself";
  EXPECT_EQ(p.lineCount, 2u);
  EXPECT_EQ(p.lineWidths[0], 42) << "two glyphs and the line break's 2";
  EXPECT_EQ(p.lineGlyphCounts[0], 3u);
  EXPECT_EQ(p.lineGlyphCounts[1], 1u);
  EXPECT_EQ(p.width, 42);
  EXPECT_EQ(p.glyphCount, 4u);

  // A reset brings the defaults back and leaves the line tables alone.
  p.x = 5;
  p.bilinear = 1;
  p.Reset();
  EXPECT_EQ(p.x, 100.0f);
  EXPECT_EQ(p.bilinear, 0u);
  EXPECT_EQ(p.measured, 0u);
  EXPECT_EQ(p.lineWidths[0], 42);
}

TEST_F(SpriteDrawParam, ATextScrollsOnlyWhenMoreThan30PixelsWiderThanItsWindow) {
  struct Case {
    int32_t width, scrollWidth, clock;
    float offset;
  } const cases[] = {
      {130, 100, 100, 0.0f},     // exactly 30 wider: still
      {1000, -1, 100, 0.0f},     // the default window: never
      {1000, 0, 100, 0.0f},      // a window below 1: never
      {131, 100, 59, 0.0f},      // 31 wider: waits 60 frames,
      {131, 100, 65, -15.5f},    // scrolls over trunc(60 + 0.35 x 31) = 70 frames,
      {131, 100, 70, -31.0f},    // rests at the end
      {131, 100, 269, -31.0f},   // until the 270-frame period ends,
      {131, 100, 270, 0.0f},     // and starts again
      {131, 100, -5, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " in " << c.scrollWidth << " at " << c.clock);
    KS_SpriteDrawParam p;
    p.width = c.width;
    p.scrollWidth = c.scrollWidth;
    p.scrollClock = c.clock;
    EXPECT_FLOAT_EQ(LocalizeTextMarqueeOffset(p), c.offset);
  }
  // The draw moves the glyphs left by the offset.
  KS_SpriteDrawParam p = Literal("ABCDEFGH");  // 160 pixels
  p.scrollWidth = 100;
  p.scrollClock = 1000;  // overflow 60: 81 scrolling frames, period 281, phase 157: at the end
  EXPECT_EQ(X(Draw(&p), 0), 101.0f - 60.0f);
}

TEST_F(SpriteDrawParam, RevealShowsWholeGlyphsThenAFractionThenNothing) {
  struct Case {
    float reveal;
    uint32_t alphas[5];
  } const cases[] = {
      {2.5f, {255, 255, 127, 0, 0}},
      {-1.0f, {255, 255, 255, 255, 255}},
      {0.0f, {0, 0, 0, 0, 0}},
      {4.5f, {255, 255, 255, 255, 127}},
      {5.0f, {255, 255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reveal);
    KS_SpriteDrawParam p = Literal("ABCDE");
    p.reveal = c.reveal;
    const Polygons d = Draw(&p);
    ASSERT_EQ(d.Quads(), 5u);
    for (uint32_t q = 0; q < 5; ++q) EXPECT_EQ(Alpha(d, q), c.alphas[q]) << q;
  }
}

TEST_F(SpriteDrawParam, LinesAlignAgainstXAndCentreOnY) {
  struct Case {
    uint32_t align;
    float lineX;
  } const cases[] = {{0, 300.0f}, {1, 250.0f}, {2, 199.0f}, {7, 300.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    KS_SpriteDrawParam p = Literal("A");
    p.x = 300;
    p.align = c.align;
    // Laid out by the caller and kept: one line 101 pixels wide, so the odd half truncates.
    p.measured = 1;
    p.lineCount = 1;
    p.lineWidths[0] = 101;
    p.lineGlyphCounts[0] = 1;
    p.width = 101;
    EXPECT_EQ(X(Draw(&p), 0), c.lineX + 1);
  }
  KS_SpriteDrawParam p = Literal("A^n;B^n;C^n;D");
  p.centreVertically = 1;
  p.lineHeight = 10;
  const Polygons d = Draw(&p);
  ASSERT_EQ(d.Quads(), 4u);
  EXPECT_EQ(Y(d, 0), 80.0f) << "four lines of 10 centred on y";
  EXPECT_EQ(Y(d, 3), 110.0f);
}

TEST_F(SpriteDrawParam, ATransformShiftsDepthScalesColourAndSqueezesAnOverWideText) {
  KS_TextTransform t;
  t.depthOffset = 0.25f;
  t.alphaFactor = 0.5f;
  t.redFactor = 0.0f;
  KS_SpriteDrawParam p = Literal("AB");  // 40 pixels
  p.maxWidth = 22;
  Polygons d = Draw(&p);
  EXPECT_EQ(X(d, 1), 121.0f) << "without a transform nothing is squeezed";
  p.transform = &t;
  d = Draw(&p);
  ASSERT_EQ(d.Quads(), 2u);
  EXPECT_EQ(d.heads[0].depth, 0.75f);
  EXPECT_EQ(d.vertices[0].color, 0x7F00FFFFu);
  EXPECT_FLOAT_EQ(X(d, 0), 100.0f + 1.0f * 22 / 40) << "squeezed to the limit, anchored at x";
  EXPECT_FLOAT_EQ(X(d, 1), 100.0f + 21.0f * 22 / 40);
  EXPECT_EQ(t.matrix.At(0, 0), 1.0f) << "the caller's transform is not changed";

  // Shadow first, 2 pixels right and down, black at 0.7 alpha; the green tint takes red
  // and blue down to 0.3; the alternate shader is 45.
  p = Literal("A");
  p.flags = KS_SpriteDrawParam::kDropShadow | KS_SpriteDrawParam::kGreenTint;
  p.bilinear = 1;
  d = Draw(&p);
  ASSERT_EQ(d.Quads(), 2u);
  EXPECT_EQ(d.heads[0].shader, 45u);
  EXPECT_EQ(X(d, 0), 103.0f);
  EXPECT_EQ(Y(d, 0), 102.0f);
  EXPECT_EQ(d.vertices[0].color, 0xB2000000u);
  EXPECT_EQ(d.vertices[4].color, 0xFF4CFF4Cu);
}

TEST_F(SpriteDrawParam, AScaleShrinksTheTextAboutItsPointBeforeTheTransform) {
  KS_SpriteDrawParam p = Literal("AB");
  const Polygons plain = Draw(&p);
  ASSERT_EQ(plain.Quads(), 2u);
  p.scale = 0.4f;
  Polygons d = Draw(&p);
  ASSERT_EQ(d.Quads(), 2u);
  for (uint32_t q = 0; q < 2; ++q) {
    EXPECT_FLOAT_EQ(X(d, q), 100.0f + 0.4f * (X(plain, q) - 100.0f)) << q;
    EXPECT_FLOAT_EQ(Y(d, q), 100.0f + 0.4f * (Y(plain, q) - 100.0f)) << q;
  }
  KS_TextTransform t;
  t.matrix = VX_Matrix::Translation(10.0f, 0.0f, 0.0f);
  p.transform = &t;
  d = Draw(&p);
  EXPECT_FLOAT_EQ(X(d, 1), 110.0f + 0.4f * (X(plain, 1) - 100.0f)) << "scaled, then moved";
}

TEST_F(SpriteDrawParam, IdsArgumentsWrappingAndMissingGlyphsSetTheLayout) {
  KS_SpriteDrawParam key;
  key.text = "MENU_OK";
  EXPECT_EQ(MeasureLocalizeText(&key), 7 * 20);
  EXPECT_EQ(key.status, KS_SpriteDrawParam::kKeyMissing) << "no table holds it: the ID itself shows";
  key.text = "MENU_TITLE";
  EXPECT_EQ(MeasureLocalizeText(&key), 5 * 20);
  EXPECT_EQ(key.status, 0u);

  KS_SpriteDrawParam args = Literal("^s0;-^s1;^s7;");
  args.args[0] = "ab";
  // "ab" is 2 x 20 + 2; " **ERROR** " (two spaces of 4) is 2 x 6 + 9 x 20 + 2 for each
  // missing argument, the hyphen 20.
  EXPECT_EQ(MeasureLocalizeText(&args), 42 + 20 + 194 + 194);
  EXPECT_EQ(args.glyphCount, 4u);

  KS_SpriteDrawParam wrap = Literal("AB CD EF");
  wrap.flags = KS_SpriteDrawParam::kWrap;
  wrap.maxWidth = 60;  // "AB " is 46: "AB CD " would reach 92
  MeasureLocalizeText(&wrap);
  ASSERT_EQ(wrap.lineCount, 3u);
  EXPECT_EQ(wrap.lineWidths[0], 46);
  EXPECT_EQ(wrap.lineWidths[2], 40);

  KS_SpriteDrawParam missing = Literal("A\x7F");
  EXPECT_EQ(MeasureLocalizeText(&missing), 20 + 44) << "a glyph the font lacks is the 42-wide \"Spectator\" icon";
  EXPECT_EQ(missing.status, KS_SpriteDrawParam::kGlyphMissing);
}

// Mends: a null text draws nothing, a text keeps at most 100 lines and a batch at most 768
// quads (a longer one goes on in a second command), resolved IDs stop at 511 units, and a
// record draws its own text even after another record was measured.
TEST_F(SpriteDrawParam, NullTextsLongTextsAndSharedBuffersAreSafe) {
  KS_SpriteDrawParam none;
  EXPECT_EQ(MeasureLocalizeText(&none), 0);
  EXPECT_EQ(Draw(&none).Quads(), 0u);
  EXPECT_EQ(MeasureLocalizeText(nullptr), 0);

  std::string lines;
  for (int i = 0; i < 150; ++i) lines += "A^n;";
  KS_SpriteDrawParam many = Literal(lines.c_str());
  MeasureLocalizeText(&many);
  EXPECT_EQ(many.lineCount, KS_SpriteDrawParam::kMaxLines);
  EXPECT_EQ(Draw(&many).Quads(), 100u);

  const std::string longText(3000, 'A');
  KS_SpriteDrawParam tooLong = Literal(longText.c_str());
  MeasureLocalizeText(&tooLong);
  EXPECT_EQ(tooLong.glyphCount, kResolvedTextUnits - 1);
  KS_SpriteDrawParam longArgument = Literal("B^s0;");
  longArgument.args[0] = longText.c_str();
  longArgument.flags = KS_SpriteDrawParam::kDropShadow;
  const Polygons d = Draw(&longArgument);
  EXPECT_EQ(d.Quads(), kGlyphBatchQuads) << "the glyph batch is full";
  ASSERT_EQ(d.heads.size(), 2u);
  EXPECT_EQ(d.heads[0].vertexCount, 4 * kQuadsPerCommand);
  EXPECT_EQ(d.heads[1].layer, d.heads[0].layer);
  EXPECT_EQ(d.heads[1].depth, d.heads[0].depth);

  KS_SpriteDrawParam first = Literal("A"), second = Literal("Z");
  MeasureLocalizeText(&first);
  MeasureLocalizeText(&second);
  const Polygons a = Draw(&first);
  ASSERT_EQ(a.Quads(), 1u);
  // "A" is the 33rd glyph of the font: cell 33 of 32 a row, 20 x 30 each, on a 640-wide sheet.
  EXPECT_FLOAT_EQ(a.vertices[0].u, (20.0f - 0.5f) / 640.0f);
}

// The text's depth is the record's plus the transform's offset, once, for its icons as for
// its glyphs; the icon's colour is the record's scaled by the same factors.
TEST_F(SpriteDrawParam, AnIconInATransformedTextSharesItsGlyphsDepthAndColour) {
  Johchu();
  KS_TextTransform t;
  t.depthOffset = 0.25f;
  t.redFactor = 0.0f;
  KS_SpriteDrawParam p = Literal("A^mOK;");
  p.transform = &t;
  NewFrame();
  DrawLocalizeText(&p);
  const Polygons glyphs = TakePolygons();
  ASSERT_EQ(glyphs.heads.size(), 1u);
  EXPECT_EQ(glyphs.heads[0].depth, 0.75f);
  uint32_t icons = 0;
  for (const RecordedCommand& c : recorded) {
    if (c.opcode != kCmdSprite) continue;
    ++icons;
    EXPECT_EQ(c.As<VX_SpritePayload>().depth, 0.75f);
    EXPECT_EQ(c.As<VX_SpritePayload>().color0, 0xFF00FFFFu);
  }
  EXPECT_EQ(icons, 1u);
}

// A font whose "1" is 8 pixels wide (the other digits 18): every digit still takes one
// 18-pixel cell, the narrow one centred in it.
TEST_F(SpriteDrawParam, DigitsTakeOneCellNumbersShowZeroAndAClosingBreakEndsTheText) {
  kit::LetterFont letters = kit::MakeLetterFont(kit::LetterCharacters());
  kit::ToolGlyph& one = letters.font.glyphs[letters.font.codeMap[u'1']];
  one.width = one.advance = 8;
  one.pixels[1] = one.pixels[0] + 8;
  Localize({}, 1, &letters);
  struct Case {
    const char* text;
    int32_t width;
    uint32_t lines;
  } const cases[] = {
      {"11", 2 * (18 + 2), 1},
      {"18", 2 * (18 + 2), 1},
      {"A B", 18 + 18 + 10, 1},     // "A " and "B": 2 a token, 4 the space
      {"^d;", (18 + 2) + 2, 1},     // one "0"
      {"AB^n;", 20 + 20 + 2, 1},    // no empty line after the break
      {"A^n;^n;B", 22, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KS_SpriteDrawParam p = Literal(c.text);
    EXPECT_EQ(MeasureLocalizeText(&p), c.width);
    EXPECT_EQ(p.lineCount, c.lines);
  }
  KS_SpriteDrawParam narrow = Literal("1");
  Polygons d = Draw(&narrow);
  ASSERT_EQ(d.Quads(), 1u);
  EXPECT_EQ(X(d, 0), 101.0f + (18 - 8) / 2);
  EXPECT_EQ(d.vertices[1].x - d.vertices[0].x, 8.0f);
  // The number is drawn one pixel past its token's place, as the glyph "0".
  KS_SpriteDrawParam number = Literal("^d;");
  d = Draw(&number);
  ASSERT_EQ(d.Quads(), 1u);
  EXPECT_EQ(X(d, 0), 102.0f);
  const kit::ToolGlyph& zero = letters.font.glyphs[letters.font.codeMap[u'0']];
  EXPECT_FLOAT_EQ(d.vertices[0].u, (float(zero.pixels[0]) - 0.5f) / float(letters.sheet.width));
}

// Wrapping at 60 pixels, every glyph 20 in a line: English breaks only between words;
// Japanese between any two ideographs, and a closing "。" may begin a line.
TEST_F(SpriteDrawParam, EnglishWrapsBetweenWordsAndJapaneseBetweenAnyTwoIdeographs) {
  Localize({{"WORD", u"ABCDEF"}, {"WORDS", u"AB CD"}, {"KANA", u"はいはい。"}, {"LATIN", u"ABCD"}});
  struct Case {
    int32_t language;
    const char* id;
    std::vector<int32_t> widths;
    std::vector<uint16_t> tokens;
  } const cases[] = {
      {1, "WORD", {120}, {6}},
      {1, "WORDS", {46, 40}, {3, 2}},
      {0, "KANA", {40, 40, 20}, {2, 2, 1}},
      {0, "LATIN", {80}, {4}},
      {4, "WORD", {120}, {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " in language " << c.language);
    GetLocalizeText()->languageIndex = c.language;
    KS_SpriteDrawParam p;
    p.text = c.id;
    p.flags = KS_SpriteDrawParam::kWrap;
    p.maxWidth = 60;
    MeasureLocalizeText(&p);
    ASSERT_EQ(p.lineCount, c.widths.size());
    for (uint32_t i = 0; i < p.lineCount; ++i) {
      EXPECT_EQ(p.lineWidths[i], c.widths[i]) << i;
      EXPECT_EQ(p.lineGlyphCounts[i], c.tokens[i]) << i;
    }
  }
}

TEST_F(SpriteDrawParam, AnEscapeWithoutItsSemicolonIsFatalAndNamesTheText) {
  std::vector<std::string> fatals;
  host::SetMessageBoxHook([&](const char* text, const char* caption) {
    if (std::string(caption) == "Error") fatals.push_back(text);
  });
  const std::string fits = "^m" + std::string(32, 'x') + ";", over = "^m" + std::string(33, 'x') + ";";
  struct Case {
    std::string text;
    bool fatal;
  } const cases[] = {{"A^mOK", true}, {"A^", true}, {over, true}, {fits, false}, {"^mOK;B", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fatals.clear();
    KS_SpriteDrawParam p = Literal(c.text.c_str());
    MeasureLocalizeText(&p);
    if (!c.fatal) {
      EXPECT_TRUE(fatals.empty());
      continue;
    }
    ASSERT_EQ(fatals.size(), 1u);
    EXPECT_NE(fatals[0].find("\xE3\x82\xBB\xE3\x83\x9F\xE3\x82\xB3\xE3\x83\xAD\xE3\x83\xB3"), std::string::npos) << fatals[0];
    EXPECT_NE(fatals[0].find("\n[" + c.text + "]"), std::string::npos) << fatals[0];
  }
}

// A plain text drawn again is taken from what its last layout and quads kept: every draw
// appends the quads a fresh layout draws, after the record, the text or the font changes.
TEST_F(SpriteDrawParam, ATextDrawnAgainDrawsWhatAFreshLayoutDraws) {
  Localize({{"ROW", u"Brightness 10"}, {"LONG", u"AB CD EF GH"}});
  const KS_TextTransform moved = [] {
    KS_TextTransform t;
    t.matrix = VX_Matrix::Translation(7.0f, 3.0f, 0.0f);
    return t;
  }();
  struct Case {
    const char* name;
    void (*change)(KS_SpriteDrawParam*, const KS_TextTransform*);
  } const cases[] = {
      {"unchanged", [](KS_SpriteDrawParam*, const KS_TextTransform*) {}},
      {"moved", [](KS_SpriteDrawParam* p, const KS_TextTransform*) { p->y += 30.0f; }},
      {"recoloured", [](KS_SpriteDrawParam* p, const KS_TextTransform*) { p->colour = 0x80FF0000u; }},
      {"shadowed", [](KS_SpriteDrawParam* p, const KS_TextTransform*) { p->flags |= KS_SpriteDrawParam::kDropShadow; }},
      {"centred", [](KS_SpriteDrawParam* p, const KS_TextTransform*) { p->align = KS_SpriteDrawParam::kAlignCentre; }},
      {"transformed", [](KS_SpriteDrawParam* p, const KS_TextTransform* t) { p->transform = t; }},
      {"another text", [](KS_SpriteDrawParam* p, const KS_TextTransform*) { p->text = "LONG"; }},
      {"wrapped", [](KS_SpriteDrawParam* p, const KS_TextTransform*) {
         p->text = "LONG";
         p->flags |= KS_SpriteDrawParam::kWrap;
         p->maxWidth = 100;
       }},
      {"revealed", [](KS_SpriteDrawParam* p, const KS_TextTransform*) { p->reveal = 2.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KS_SpriteDrawParam p;
    p.text = "ROW";
    KS_SpriteDrawParam reference = p;
    c.change(&reference, &moved);
    ForgetLocalizeLayouts();
    const Polygons expected = Draw(&reference);
    ForgetLocalizeLayouts();
    Draw(&p);
    c.change(&p, &moved);
    for (int frame = 0; frame < 2; ++frame) {
      KS_SpriteDrawParam again = p;
      const Polygons d = Draw(&again);
      ASSERT_EQ(d.vertices.size(), expected.vertices.size());
      ASSERT_GT(d.Quads(), 0u);
      EXPECT_EQ(std::memcmp(d.vertices.data(), expected.vertices.data(), d.vertices.size() * sizeof(VX_PolygonVertex)),
                0);
      EXPECT_EQ(again.lineCount, reference.lineCount);
      EXPECT_EQ(again.width, reference.width);
      EXPECT_EQ(again.glyphCount, reference.glyphCount);
      EXPECT_EQ(std::memcmp(again.lineWidths, reference.lineWidths, sizeof again.lineWidths), 0);
      EXPECT_EQ(std::memcmp(again.lineGlyphCounts, reference.lineGlyphCounts, sizeof again.lineGlyphCounts), 0);
    }
  }

  // Another font of other widths: nothing drawn with the old one is taken.
  KS_SpriteDrawParam p;
  p.text = "ROW";
  const Polygons before = Draw(&p);
  kit::LetterFont letters = kit::MakeLetterFont(kit::LetterCharacters());
  for (kit::ToolGlyph& g : letters.font.glyphs) g.width = g.advance = 12;
  Localize({{"ROW", u"Brightness 10"}}, 1, &letters);
  const Polygons after = Draw(&p);
  ASSERT_EQ(after.Quads(), before.Quads());
  EXPECT_EQ(after.vertices[4].x - after.vertices[0].x, 12.0f + 2) << "the narrower glyphs' advance";
}

}  // namespace
