#include <gtest/gtest.h>

#include "engine/asset/tool_font.h"
#include "engine/render/test/command_fixture.h"
#include "engine/render/text_queue.h"
#include "tools/kit/tool_font.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

class TextNodes : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    r->SetClearColor(kBlack);
  }
};

TEST_F(TextNodes, SystemFontTextsDrawTheirGlyphsWhereAligned) {
  VX_TextDrawParam p;
  p.layer = 5;
  KS_DrawSystemText("A", 100, 100, &p);
  p.flags = 2;  // right-aligned on x 200
  KS_DrawSystemText("A", 200, 100, &p);
  p.flags = 1 | kTextSecondSystemFont;  // centred; the second slot draws with the first font
  p.spacing = 4;                         // x offset
  KS_DrawSystemText("A", 300, 100, &p);
  Frame();
  // "A": dots 1 to 3 on its first row, all five on its fifth; one dot is 1 x 2 pixels.
  for (int x : {100, 192, 300}) {
    EXPECT_EQ(Pixel(x + 1, 101), kBlack) << x;
    EXPECT_EQ(Pixel(x + 2, 101), kWhite) << x;
    EXPECT_EQ(Pixel(x + 2, 102), kWhite) << x;
    EXPECT_EQ(Pixel(x + 1, 109), kWhite) << x;
    EXPECT_EQ(Pixel(x + 5, 109), kWhite) << x;
    EXPECT_EQ(Pixel(x + 3, 111), kBlack) << x;
  }
}

TEST_F(TextNodes, BitmapFontTextsDrawOneQuadPerGlyph) {
  kit::ToolFontKit k = kit::MakeToolFont(5, u"ab", 10, 16);
  kit::Bytes data = kit::WriteToolFont(k.font);
  VX_CFontFactory_Tool factory(data.data(), data.size());
  uint32_t font = 0;
  ASSERT_EQ(VX_TextQueue::Get()->AddFont(&factory, &font), 1);
  auto* tool = static_cast<VX_CFont_Tool*>(VX_TextQueue::Get()->GetFont(font));
  tool->SetTextureSize(float(k.sheet.width), float(k.sheet.height));
  tool->SetTextureList(0, AddImage(k.sheet.width, k.sheet.height, k.sheet.pixels));
  VX_TextDrawParam p;
  p.font = int32_t(font);
  p.color = 0xFF00FF00;
  p.layer = 7;
  p.flags = kTextFixedPitch;
  VX_TextQueue::Get()->AddText(300, 300, "ab", &p);
  Frame();
  EXPECT_EQ(Pixel(305, 306), 0xFF00FF00u);  // inside the first glyph's block
  EXPECT_EQ(Pixel(315, 306), 0xFF00FF00u);  // inside the second
  EXPECT_EQ(Pixel(325, 306), kBlack);
  EXPECT_EQ(Pixel(305, 320), kBlack);
}

}  // namespace
