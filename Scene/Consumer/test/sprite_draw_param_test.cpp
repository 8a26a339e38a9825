// The text draw-parameter record: its defaults, and what the draw does with each field,
// read back from the one textured-polygon command a draw appends. Glyphs come from a
// system font of 20-texel cells, so every glyph takes 22 pixels.
#include <gtest/gtest.h>

#include <string>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "engine/asset/cell_font.h"
#include "engine/render/text_queue.h"
#include "game/framework/test/render_recording.h"

namespace {

constexpr float kGlyph = 20.0f;

struct Drawn {
  const VX_PolygonPayload* head = nullptr;
  const VX_PolygonVertex* vertices = nullptr;
  uint32_t quads = 0;
  // Top-left corner and colour of quad q.
  float X(uint32_t q) const { return vertices[4 * q].x; }
  float Y(uint32_t q) const { return vertices[4 * q].y; }
  uint32_t Alpha(uint32_t q) const { return vertices[4 * q].color >> 24; }
};

class SpriteDrawParam : public RenderRecording {
 protected:
  void SetUp() override {
    RenderRecording::SetUp();
    VX_TextQueue::Get()->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts);
    KS_CFontFactory_SystemFont factory;
    uint32_t index = 99;
    ASSERT_EQ(VX_TextQueue::Get()->AddFont(&factory, &index), 1);
    ASSERT_EQ(index, 0u);
    VX_TextQueue::Get()->GetFont(0)->SetTextureList(0, 7);
  }
  void TearDown() override {
    VX_TextQueue::Get()->FreeFontsToMark(0);
    RenderRecording::TearDown();
  }

  // Draws the record; the one command it appended (none: quads 0).
  Drawn Draw(KS_SpriteDrawParam* p) {
    NewFrame();
    DrawLocalizeText(p);
    commands_ = Take();
    Drawn d;
    if (commands_.size() != 1 || commands_[0].opcode != kCmdPolygon) return d;
    d.head = &commands_[0].As<VX_PolygonPayload>();
    d.vertices = reinterpret_cast<const VX_PolygonVertex*>(commands_[0].payload.data() + sizeof(VX_PolygonPayload));
    d.quads = d.head->vertexCount / 4;
    return d;
  }

  static KS_SpriteDrawParam Literal(const char* text) {
    KS_SpriteDrawParam p;
    p.text = text;
    p.literal = 1;
    return p;
  }

  std::vector<RecordedCommand> commands_;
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
  const Drawn d = Draw(&p);
  ASSERT_EQ(d.quads, 3u);
  EXPECT_EQ(d.head->layer, 137u);
  EXPECT_EQ(d.head->depth, 0.5f);
  EXPECT_EQ(d.head->shader, 53u);
  EXPECT_EQ(d.head->texture.list, 7u);
  // The pen moves 1 pixel before each glyph and its width + 1 after it.
  EXPECT_EQ(d.X(0), 101.0f);
  EXPECT_EQ(d.X(1), 101.0f + kGlyph + 2);
  EXPECT_EQ(d.Y(0), 100.0f);
  EXPECT_EQ(d.X(2), 101.0f);
  EXPECT_EQ(d.Y(2), 136.0f) << "line height 36";
  EXPECT_EQ(d.vertices[0].color, 0xFFFFFFFFu);
  EXPECT_EQ(p.measured, 1u);
  EXPECT_EQ(p.lineCount, 2u);
  EXPECT_EQ(p.lineWidths[0], 44);
  EXPECT_EQ(p.lineGlyphCounts[1], 1u);
  EXPECT_EQ(p.width, 44);
  EXPECT_EQ(p.glyphCount, 3u);

  // A reset brings the defaults back and leaves the line tables alone.
  p.x = 5;
  p.bilinear = 1;
  p.Reset();
  EXPECT_EQ(p.x, 100.0f);
  EXPECT_EQ(p.bilinear, 0u);
  EXPECT_EQ(p.measured, 0u);
  EXPECT_EQ(p.lineWidths[0], 44);
}

TEST_F(SpriteDrawParam, ATextScrollsOnlyWhenMoreThan30PixelsWiderThanItsWindow) {
  struct Case {
    int32_t width, scrollWidth, clock;
    float shift;
  } const cases[] = {
      {130, 100, 100, 0.0f},    // exactly 30 wider: still
      {1000, -1, 100, 0.0f},    // the default window: never
      {1000, 0, 100, 0.0f},     // a window below 1: never
      {131, 100, 59, 0.0f},     // 31 wider: waits 60 frames,
      {131, 100, 65, 15.5f},    // scrolls over trunc(31 x 0.35 + 60) = 70 frames,
      {131, 100, 70, 31.0f},    // rests at the end
      {131, 100, 269, 31.0f},   // until the 270-frame period ends,
      {131, 100, 270, 0.0f},    // and starts again
      {131, 100, -5, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " in " << c.scrollWidth << " at " << c.clock);
    KS_SpriteDrawParam p;
    p.width = c.width;
    p.scrollWidth = c.scrollWidth;
    p.scrollClock = c.clock;
    EXPECT_FLOAT_EQ(LocalizeTextScrollShift(p), c.shift);
  }
  // The draw moves the glyphs left by the shift.
  KS_SpriteDrawParam p = Literal("ABCDEFGH");  // 176 pixels
  p.scrollWidth = 100;
  p.scrollClock = 1000;  // overflow 76: 86 scrolling frames, period 286, phase 142: at the end
  EXPECT_EQ(Draw(&p).X(0), 101.0f - 76.0f);
}

TEST_F(SpriteDrawParam, RevealShowsWholeGlyphsThenAFractionThenNothing) {
  struct Case {
    float reveal;
    uint32_t alphas[4];
  } const cases[] = {
      {2.5f, {255, 255, 127, 0}},
      {-1.0f, {255, 255, 255, 255}},
      {0.0f, {0, 0, 0, 0}},
      {4.0f, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reveal);
    KS_SpriteDrawParam p = Literal("ABCD");
    p.reveal = c.reveal;
    const Drawn d = Draw(&p);
    ASSERT_EQ(d.quads, 4u);
    for (uint32_t q = 0; q < 4; ++q) EXPECT_EQ(d.Alpha(q), c.alphas[q]) << q;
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
    // Measured by the caller: one line 101 pixels wide.
    p.measured = 1;
    p.lineCount = 1;
    p.lineWidths[0] = 101;
    p.lineGlyphCounts[0] = 1;
    p.width = 101;
    EXPECT_EQ(LocalizeTextLineX(p, 0), c.lineX);
    EXPECT_EQ(Draw(&p).X(0), c.lineX + 1);
  }
  KS_SpriteDrawParam p = Literal("A^n;B^n;C^n;D");
  p.centreVertically = 1;
  p.lineHeight = 10;
  MeasureLocalizeText(&p);
  EXPECT_EQ(LocalizeTextLineY(p, 0), 80.0f) << "four lines of 10 centred on y";
  EXPECT_EQ(LocalizeTextLineY(p, 3), 110.0f);
}

TEST_F(SpriteDrawParam, ATransformShiftsDepthScalesColourAndSqueezesAnOverWideText) {
  KS_TextTransform t;
  t.depthOffset = 0.25f;
  t.alphaFactor = 0.5f;
  t.redFactor = 0.0f;
  KS_SpriteDrawParam p = Literal("AB");  // 44 pixels
  p.maxWidth = 22;
  Drawn d = Draw(&p);
  EXPECT_EQ(d.X(1), 123.0f) << "without a transform nothing is squeezed";
  p.transform = &t;
  d = Draw(&p);
  ASSERT_EQ(d.quads, 2u);
  EXPECT_EQ(d.head->depth, 0.75f);
  EXPECT_EQ(d.vertices[0].color, 0x7F00FFFFu);
  EXPECT_FLOAT_EQ(d.X(0), 100.5f) << "half as wide, anchored at x";
  EXPECT_FLOAT_EQ(d.X(1), 111.5f);
  EXPECT_EQ(t.matrix.At(0, 0), 1.0f) << "the caller's transform is not changed";

  // Shadow first, 2 pixels right and down, black at 0.7 alpha; the green tint takes red
  // and blue down to 0.3.
  p = Literal("A");
  p.flags = KS_SpriteDrawParam::kDropShadow | KS_SpriteDrawParam::kGreenTint;
  p.bilinear = 1;
  d = Draw(&p);
  ASSERT_EQ(d.quads, 2u);
  EXPECT_EQ(d.head->shader, 45u);
  EXPECT_EQ(d.X(0), 103.0f);
  EXPECT_EQ(d.Y(0), 102.0f);
  EXPECT_EQ(d.vertices[0].color, 0xB2000000u);
  EXPECT_EQ(d.vertices[4].color, 0xFF4CFF4Cu);
}

TEST_F(SpriteDrawParam, KeysArgumentsWrappingAndMissingGlyphsSetTheLayout) {
  KS_SpriteDrawParam key;
  key.text = "MENU_OK";
  EXPECT_EQ(MeasureLocalizeText(&key), 7 * 22);
  EXPECT_EQ(key.status, KS_SpriteDrawParam::kKeyMissing) << "no table holds it: the key itself shows";

  KS_SpriteDrawParam args = Literal("^s0;-^s1;^s7;");
  args.args[0] = "ab";
  MeasureLocalizeText(&args);
  EXPECT_EQ(args.glyphCount, 2u + 1u + 10u + 10u) << "a missing argument shows \" **ERROR**\"";

  KS_SpriteDrawParam wrap = Literal("AB CD EF");
  wrap.flags = KS_SpriteDrawParam::kWrap;
  wrap.maxWidth = 110;  // "AB " is 66 wide: "AB CD " would reach 132
  MeasureLocalizeText(&wrap);
  EXPECT_EQ(wrap.lineCount, 3u);
  EXPECT_EQ(wrap.lineWidths[0], 66);
  EXPECT_EQ(wrap.lineWidths[2], 44);

  KS_SpriteDrawParam noFont = Literal("AB");
  noFont.font = 5;
  EXPECT_EQ(MeasureLocalizeText(&noFont), 4);
  EXPECT_EQ(noFont.status, KS_SpriteDrawParam::kGlyphMissing);
  EXPECT_EQ(Draw(&noFont).quads, 0u);
}

// Mends: a null text is refused, a text keeps at most 100 lines, copies are bounded, and
// a record draws its own text even after another record was measured.
TEST_F(SpriteDrawParam, NullTextsLongTextsAndSharedBuffersAreSafe) {
  KS_SpriteDrawParam none;
  EXPECT_EQ(MeasureLocalizeText(&none), 0);
  EXPECT_EQ(none.measured, 0u);
  EXPECT_EQ(Draw(&none).quads, 0u);
  EXPECT_TRUE(commands_.empty());
  EXPECT_EQ(MeasureLocalizeText(nullptr), 0);

  std::string lines;
  for (int i = 0; i < 150; ++i) lines += "A^n;";
  KS_SpriteDrawParam many = Literal(lines.c_str());
  MeasureLocalizeText(&many);
  EXPECT_EQ(many.lineCount, KS_SpriteDrawParam::kMaxLines);
  EXPECT_EQ(many.glyphCount, 100u);
  EXPECT_EQ(Draw(&many).quads, 100u);

  const std::string longText(3000, 'A');
  KS_SpriteDrawParam tooLong = Literal(longText.c_str());
  MeasureLocalizeText(&tooLong);
  EXPECT_EQ(tooLong.glyphCount, kLocalizeTextChars - 1);
  KS_SpriteDrawParam longArgument = Literal("B^s0;");
  longArgument.args[0] = longText.c_str();
  MeasureLocalizeText(&longArgument);
  EXPECT_EQ(longArgument.glyphCount, kLocalizeTextChars - 1);
  longArgument.flags = KS_SpriteDrawParam::kDropShadow;
  EXPECT_EQ(Draw(&longArgument).quads, kLocalizeGlyphQuads) << "the glyph batch is full";

  KS_SpriteDrawParam first = Literal("A"), second = Literal("Z");
  MeasureLocalizeText(&first);
  MeasureLocalizeText(&second);
  const Drawn d = Draw(&first);
  ASSERT_EQ(d.quads, 1u);
  EXPECT_FLOAT_EQ(d.vertices[0].u, 200.0f / 256) << "cell 10, 'A', not the second record's 'Z'";
}

}  // namespace
