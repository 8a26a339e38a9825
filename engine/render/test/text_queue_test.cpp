#include <gtest/gtest.h>

#include <string>

#include "engine/asset/tool_font.h"
#include "engine/render/text_layout.h"
#include "tools/kit/tool_font.h"

namespace {

TEST(TextQueue, RefusesPastItsCapacityAndKeepsThePoolEven) {
  VX_TextQueue q;
  q.Init(512, 20);
  VX_TextDrawParam p;
  for (int i = 0; i < 512; ++i) ASSERT_EQ(q.AddText(0, 0, "abc", &p), uint32_t(i + 1));
  EXPECT_EQ(q.AddText(0, 0, "abc", &p), 0u);
  EXPECT_EQ(q.PoolUsed(), 512u * 4);  // "abc" + zero is already even
  q.Clear();
  EXPECT_EQ(q.AddText(0, 0, nullptr, &p), 0u);
  q.AddText(0, 0, "odd", &p);
  EXPECT_EQ(q.PoolUsed(), 4u);
  q.AddText(0, 0, "four", &p);  // 5 bytes padded to 6
  EXPECT_EQ(q.PoolUsed(), 10u);
  p.flags = kTextWide;
  const void* stored = q.StoreText(u"xy", &p);
  EXPECT_EQ(q.PoolUsed(), 16u);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(stored)), u"xy");
}

TEST(TextQueue, CutsTextsAtTheEndOfThePool) {
  VX_TextQueue q;
  q.Init(1, 1);  // a pool of 1024 bytes
  VX_TextDrawParam p;
  std::string longText(2000, 'x');
  const void* stored = q.StoreText(longText.c_str(), &p);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(stored)).size(), 1022u);
  EXPECT_EQ(q.PoolUsed(), 1024u);
  EXPECT_EQ(q.StoreText("y", &p), nullptr);
  VX_TextQueue one;
  one.Init(1, 1);
  kit::Bytes bytes = kit::WriteToolFont(kit::MakeToolFont(5, u"a", 8, 8).font);
  VX_CFontFactory_Tool factory(bytes.data(), bytes.size());
  uint32_t index = 9;
  EXPECT_EQ(one.AddFont(&factory, &index), 1);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(one.AddFont(&factory, &index), 0);
  EXPECT_EQ(one.GetFont(1), nullptr);
  // Scene fonts go back to the start-up mark.
  VX_TextQueue two;
  two.Init(1, 3);
  two.AddFont(&factory, &index);
  two.SetFontMark(0);
  two.AddFont(&factory, &index);
  EXPECT_EQ(two.FontCount(), 2u);
  two.FreeFontsToMark(0);
  EXPECT_EQ(two.FontCount(), 1u);
}

// A font of 10 x 16 glyphs (bearing 0, width 8, fixed advance 10) for "a" to "z", space and
// full stop, with a second font of 20 x 32 glyphs as sub-font 1.
class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    main_ = kit::WriteToolFont(kit::MakeToolFont(5, u"abcdefghijklmnopqrstuvwxyz .", 10, 16).font);
    sub_ = kit::WriteToolFont(kit::MakeToolFont(5, u"ab", 20, 32).font);
    ASSERT_EQ(font_.SetData(main_.data(), main_.size()), 1);
    ASSERT_EQ(font_.SetSubFontData(0, sub_.data(), sub_.size()), 1);
  }

  uint32_t Lay(const void* text, uint32_t subFont = 0) {
    entry_.text = text;
    pass_ = VX_MeasureTextPass(font_, entry_, subFont);
    return VX_LayoutTextPass(font_, entry_, subFont, pass_, quads_);
  }
  float X(uint32_t quad, int corner = 0) const { return quads_[4 * quad + corner].x; }
  float Y(uint32_t quad, int corner = 0) const { return quads_[4 * quad + corner].y; }

  kit::Bytes main_, sub_;
  VX_CFont_Tool font_;
  VX_TextQueueEntry entry_;
  VX_TextPass pass_;
  VX_SpriteVertex quads_[4 * 64];
};

TEST_F(TextLayout, PlacesGlyphsLineByLineWithShearAndSpacing) {
  entry_.param.spacing = 2;
  entry_.param.shear = 3;
  ASSERT_EQ(Lay("ab\ncd"), 4u);
  EXPECT_EQ(X(1), 10.0f);  // width 8 + spacing 2
  EXPECT_EQ(X(1, 1), 20.0f);
  EXPECT_EQ(X(1, 2), 13.0f);  // lower corners sheared
  EXPECT_EQ(Y(1, 2), 16.0f);
  EXPECT_EQ(X(2), 0.0f);  // the line break resets the pen without wrapping
  EXPECT_EQ(Y(2), 16.0f);
  EXPECT_LT(quads_[2].uv[0][1], quads_[0].uv[0][1]);  // V is negated: the bottom is lower
  // A lone carriage return is an empty character on the line, not a line break.
  entry_.param.flags = kTextWide | kTextLoneReturn;
  ASSERT_EQ(Lay(u"a\rb"), 3u);
  EXPECT_EQ(Y(2), 0.0f);
  EXPECT_EQ(X(2), 12.0f);  // the empty glyph adds only the spacing
}

TEST_F(TextLayout, SkipLimitAndVisibleLimitChooseWhatShows) {
  entry_.param.limit = 3;
  EXPECT_EQ(Lay("abcdefghij"), 4u);  // a limit of 3 shows four glyphs
  entry_.param.limit = 0;
  entry_.param.skip = 2;
  ASSERT_EQ(Lay("abcdefghij"), 8u);
  EXPECT_EQ(X(0), 0.0f);  // skipped glyphs take no room
  entry_.param.skip = 0;
  entry_.param.visibleLimit = 0;
  entry_.param.color = 0xFF102030;
  ASSERT_EQ(Lay("abc"), 3u);
  EXPECT_EQ(quads_[0].color, 0xFF102030u);
  EXPECT_EQ(quads_[4].color, 0u);
  EXPECT_EQ(X(2), 16.0f);  // still in place
}

TEST_F(TextLayout, WrapsTheWordThatPassesTheWidth) {
  entry_.param.wrapWidth = 45;
  ASSERT_EQ(Lay("abc defg"), 8u);
  EXPECT_EQ(X(3), 24.0f);  // the space stays on the first line
  EXPECT_EQ(X(4), 0.0f);   // "defg" moved to the start of the next line
  EXPECT_EQ(Y(4), 16.0f);
  EXPECT_EQ(X(7), 24.0f);
}

TEST_F(TextLayout, GlyphScaleWorksAboutTheGlyphCentre) {
  entry_.param.glyphScale = 2.0f;
  entry_.param.flags = kTextFixedPitch;
  ASSERT_EQ(Lay("ab"), 2u);
  EXPECT_EQ(X(0), -5.0f);
  EXPECT_EQ(Y(0), -8.0f);
  EXPECT_EQ(X(1, 3), 25.0f);
}

TEST_F(TextLayout, AnchorFollowsAlignmentAndScale) {
  entry_.x = 100;
  entry_.y = 50;
  entry_.param.scale = 2.0f;
  entry_.param.flags = kTextAlignRight | kTextBottom;
  Lay("abc");
  VX_Matrix w = VX_TextWorld(entry_, pass_);
  EXPECT_EQ(pass_.width, 24);
  EXPECT_FLOAT_EQ(w.At(3, 0), 100 - 2 * 24);
  EXPECT_FLOAT_EQ(w.At(3, 1), 50 - 2 * 16);
  EXPECT_FLOAT_EQ(w.At(0, 0), 2.0f);
  entry_.param.flags = kTextAlignCentre | kTextMiddle;
  w = VX_TextWorld(entry_, pass_);
  EXPECT_FLOAT_EQ(w.At(3, 0), 100 - 24);
  EXPECT_FLOAT_EQ(w.At(3, 1), 50 - 16);
}

TEST_F(TextLayout, EachSubFontPassDrawsOnlyItsGlyphs) {
  entry_.param.flags = kTextWide;
  const char16_t text[] = {u'a', kSubFontEscape, u'1', u'b', u'c', 0};
  ASSERT_EQ(Lay(text, 0), 2u);
  EXPECT_EQ(X(1), 8.0f + 18.0f);  // after "a" (width 8) and the sub-font glyph (width 18)
  ASSERT_EQ(Lay(text, 1), 1u);
  EXPECT_EQ(X(0), 8.0f);
  EXPECT_EQ(X(0, 1), 28.0f);  // the sub-font's advance
  EXPECT_EQ(Lay(text, 2), 0u);
}

}  // namespace
