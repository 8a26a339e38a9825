// The draw calls, the panels and the menu font, read back from the commands they append:
// rectangles, nine-patches, icon cells, the text icons' widths, the info panel, the side
// band's crest and the menu font's widths.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuFont.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "Scene/Consumer/test/front_end_fixture.h"
#include "engine/asset/texture_list.h"
#include "game/framework/shared_services.h"
#include "tools/kit/hip.h"

namespace {

// Each test issues draw calls and reads back what they appended. Rects() and Sprites() both go
// through Commands, which takes the whole recording and keeps one opcode, so a second read sees
// only what was drawn since the first. A test that needs two kinds of command from one draw must
// work from a single Take().
class FrontEndDraw : public FrontEndTest {
 protected:
  // The base class comes first: it creates the texture list table and sets the class generator,
  // which the images added by Johchu() rely on.
  void SetUp() override {
    FrontEndTest::SetUp();
    Johchu();
    Localize({{"ONE_LINE", u"Panel"}, {"TWO_LINES", u"First^n;Second"}});
  }
  std::vector<VX_RectDrawParam> Rects() {
    std::vector<VX_RectDrawParam> out;
    for (const RecordedCommand& c : Commands(kCmdRect)) {
      VX_RectDrawParam r;
      std::memcpy(&r, c.payload.data(), sizeof r);
      out.push_back(r);
    }
    return out;
  }
  std::vector<VX_SpritePayload> Sprites() {
    std::vector<VX_SpritePayload> out;
    for (const RecordedCommand& c : Commands(kCmdSprite)) out.push_back(c.As<VX_SpritePayload>());
    return out;
  }
  // Looks the image up with no group given, and finds those Johchu() registered. It returns a
  // value, so it can't use ASSERT: a missing name is reported and the test runs on with whatever
  // handle the lookup left.
  static uint32_t Handle(const char* name) {
    uint32_t handle = kNoTextureHandle, found = 0;
    FindResidentTexture(nullptr, &handle, name, &found);
    EXPECT_EQ(found, 1u) << name;
    return handle;
  }
};

// The widening applies only from (0, 0) and from 1280 x 768 up. That size becomes 1282 x 770 from
// (-1, -1), while 1300 x 800 keeps its size and is only shifted, so it ends at 1299, 799. A width
// of 1279 or an x of 10 leaves the rectangle as asked.
TEST_F(FrontEndDraw, AScreenRectangleReachesPastTheScreensEdges) {
  struct Case {
    float x, y, w, h;
    float left, top, right, bottom;
  } const cases[] = {
      {0, 0, 1280, 768, -1, -1, 1281, 769},
      {0, 0, 1300, 800, -1, -1, 1299, 799},
      {0, 0, 1279, 768, 0, 0, 1279, 768},
      {10, 0, 1280, 768, 10, 0, 1290, 768},
  };
  for (const Case& c : cases) {
    DrawUISprite2(c.x, c.y, c.w, c.h, 0.5f, 0xFF102030, 1, 0, 0, 12, nullptr);
    const std::vector<VX_RectDrawParam> r = Rects();
    ASSERT_EQ(r.size(), 1u);
    // A rectangle's corners run round it, so corner 2 is opposite corner 0; a sprite's opposite
    // corner is 3.
    EXPECT_EQ(r[0].corner[0].x, c.left);
    EXPECT_EQ(r[0].corner[0].y, c.top);
    EXPECT_EQ(r[0].corner[2].x, c.right);
    EXPECT_EQ(r[0].corner[2].y, c.bottom);
    EXPECT_EQ(r[0].flags & kRectFilled, kRectFilled);
  }
  // The colour bits are white here; the zero alpha alone stops the draw.
  DrawUISprite2(0, 0, 10, 10, 0.5f, 0x00FFFFFF, 1, 0, 0, 12, nullptr);
  EXPECT_TRUE(Rects().empty()) << "a transparent rectangle draws nothing";
  DrawUISprite2(0, 0, 10, 10, 0.5f, 0xFFFFFFFF, 1, 1, 0, 12, nullptr);
  EXPECT_EQ(Rects()[0].flags & kRectFilled, 0u) << "the outline";
}

TEST_F(FrontEndDraw, ImagesDrawAtTheirSizeAndNinePatchesLieAroundTheRectangle) {
  const uint32_t frame = Handle("ks15miniwaku.hip");  // 64 x 64
  // Centred at scales 2 and 0.5, the image is 128 x 32, so it reaches 64 to the left of x and 16
  // below y.
  DrawUISprite(frame, 100, 50, 0.5f, 0xFFFFFFFF, 1, 12, 1, 2.0f, 0.5f, nullptr, 0);
  std::vector<VX_SpritePayload> s = Sprites();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].corners[0].x, 100 - 64.0f);
  EXPECT_EQ(s[0].corners[3].y, 50 + 16.0f);
  DrawUISprite(frame, 100, 50, 0.5f, 0xFFFFFFFF, 1, 12, 0, 1.0f, 0.0f, nullptr, 0);
  EXPECT_TRUE(Sprites().empty()) << "no height, nothing drawn";

  // Quarters of 64: 16-pixel borders outside a 100 x 40 rectangle; the cuts at 1/4 and 3/4.
  DrawUISprite3(frame, 200, 300, 100, 40, 0.5f, 12, 0xFFFFFFFF, 0, 1, nullptr);
  // The pieces come row by row: 0 is the top-left corner, from 200 - 16 and 300 - 16, and 8 the
  // bottom-right one, ending at 200 + 100 + 16 and 300 + 40 + 16.
  s = Sprites();
  ASSERT_EQ(s.size(), 9u);
  EXPECT_EQ(s[0].corners[0].x, 184.0f);
  EXPECT_EQ(s[0].corners[0].y, 284.0f);
  EXPECT_FLOAT_EQ(s[0].uvs[3].x, 0.25f);
  EXPECT_EQ(s[8].corners[3].x, 316.0f);
  EXPECT_EQ(s[8].corners[3].y, 356.0f);
  // Cut at the centre: 32-pixel corners; with no height the middle row goes and the
  // image keeps its own height.
  DrawUISprite4(frame, 200, 300, 100, 0, 0.5f, 12, 0xFFFFFFFF, 0, 1, nullptr);
  // Two rows of three are left. They meet at y = 300 and reach 32 each way, 268 to 332, which is
  // the image's 64; the right edge is 200 + 100 + 32.
  s = Sprites();
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[0].corners[0].y, 268.0f);
  EXPECT_EQ(s[5].corners[3].y, 332.0f);
  EXPECT_EQ(s[5].corners[3].x, 332.0f);
}

// Guards the cuts kept by NarrowUIQuadToVisible. They are keyed by the list's cells stamp and the
// image rectangle, and every draw here asks for the same rectangle, so only a changed stamp can
// keep an old picture's cut from being used again.
TEST_F(FrontEndDraw, ASpriteIsCutToItsVisibleTexelsAndTheCutFollowsTheListsImage) {
  // 32 x 32 clear pictures with one texel showing: at (20, 9), then at (14, 16).
  std::vector<std::unique_ptr<kit::Bytes>> pictures;
  for (const auto& [x, y] : {std::pair{20, 9}, std::pair{14, 16}}) {
    kit::HipImage image;
    image.width = image.height = 32;
    image.pixels.assign(32 * 32, 0x00FFFFFF);
    image.pixels[size_t(y * 32 + x)] = 0xFF804020;
    pictures.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(image)));
  }
  VXSTEAM_CStaticTextureListFactory factory;
  VX_CTextureFactory_HIP hip;
  // Used for the first list and for its replacement, so both hold the same two pictures and differ
  // only in being separate lists.
  const auto fill = [&](uint32_t index) {
    VX_CTextureList* list = VX_TextureListTable::Get()->Get(index);
    list->Setup(32, 32, 32, 1);
    list->Reset(2);
    for (const auto& picture : pictures) list->AddTexture(picture->data(), uint32_t(picture->size()), &hip, nullptr);
    return list;
  };
  uint32_t index = 0;
  ASSERT_EQ(VX_TextureListTable::Get()->Add(&factory, &index), 1);
  VX_CTextureList* list = fill(index);
  ASSERT_EQ(list->Upload(0, 0), 1);
  // The handle is the table index plus one, so it goes on naming whatever list stands at that
  // index, the replacement included.
  const uint32_t handle = index + 1;
  // The texel's cell and one to spare each side, wherever the sprite stands.
  const auto cut = [&](float x, float y) {
    // Answers left, top, right, bottom, then the first u and the last v in texels. Sprites carry v
    // negative, hence the sign change.
    DrawUISprite(handle, x, y, 0.5f, 0xFFFFFFFF, kBlendNormal, 12, 0, 1.0f, 1.0f, nullptr, 0);
    const std::vector<VX_SpritePayload> s = Sprites();
    EXPECT_EQ(s.size(), 1u);
    // The size check above doesn't end the lambda, so an empty result gives zeros instead of
    // reading a missing sprite.
    return s.empty() ? std::array<float, 6>{}
                     : std::array<float, 6>{s[0].corners[0].x, s[0].corners[0].y, s[0].corners[3].x,
                                            s[0].corners[3].y, s[0].uvs[0].x * 32, -s[0].uvs[3].y * 32};
  };
  using Cut = std::array<float, 6>;
  // Texel (20, 9) with one to spare each side is columns 19 to 22 and rows 8 to 11, which at (100,
  // 50) gives 119, 58 to 122, 61. The cut is kept as shares of the sides, such as 19 / 32, which
  // floats hold exactly, so the comparison can be exact.
  EXPECT_EQ(cut(100, 50), (Cut{119, 58, 122, 61, 19, 11}));
  EXPECT_EQ(cut(100, 50), (Cut{119, 58, 122, 61, 19, 11})) << "drawn again";
  EXPECT_EQ(cut(0, 200), (Cut{19, 208, 22, 211, 19, 11})) << "elsewhere";
  // Texel (14, 16) gives columns 13 to 16 and rows 15 to 18. The first picture's cut would hide
  // it.
  ASSERT_EQ(list->Upload(1, 0), 1);
  EXPECT_EQ(cut(100, 50), (Cut{113, 65, 116, 68, 13, 18})) << "the list's next picture";
  // A new list in the same place, holding the first picture again.
  ASSERT_EQ(VX_TextureListTable::Get()->Replace(&factory, index), 1);
  ASSERT_EQ(fill(index)->Upload(0, 0), 1);
  EXPECT_EQ(cut(100, 50), (Cut{119, 58, 122, 61, 19, 11})) << "a new list";
}

// The advance must be the same whether or not the icon is drawn, or text measured first and drawn
// later would not line up. The quad starts at x or 3 to its left depending on the icon, and 5
// above y in each case.
TEST_F(FrontEndDraw, TextIconsAdvanceByTheirKindAndDrawOnlyWhenAsked) {
  struct Case {
    int32_t icon;
    int32_t advance;
    float left;  // of the drawn quad, for x = 100
  } const cases[] = {
      {30, 42, 100}, {129, 37, 100}, {130, 30, 97}, {131, 30, 97}, {3030, 42, 100}, {1004, 42, 97},
      {2006, 84, 100}, {4011, 42, 97},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    EXPECT_EQ(DrawTextIcon(nullptr, c.icon, 100, 200, 0.5f, 12, 0xFFFFFFFF, 0, nullptr, 1), c.advance);
    EXPECT_TRUE(Sprites().empty());
    EXPECT_EQ(DrawTextIcon(nullptr, c.icon, 100, 200, 0.5f, 12, 0xFFFFFFFF, 1, nullptr, 1), c.advance);
    const std::vector<VX_SpritePayload> s = Sprites();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].corners[0].x, c.left);
    EXPECT_EQ(s[0].corners[0].y, 195.0f);
  }
  // Numbers without an icon draw nothing yet still advance by 42.
  EXPECT_EQ(DrawTextIcon(nullptr, 65535, 0, 0, 0.5f, 12, 0xFFFFFFFF, 1, nullptr, 1), 42);
  EXPECT_EQ(DrawTextIcon(nullptr, -1, 0, 0, 0.5f, 12, 0xFFFFFFFF, 1, nullptr, 1), 42);
  EXPECT_TRUE(Sprites().empty());
  // Icon 30 is cell (6, 2) of the 512 x 1024 sheet.
  DrawTextIcon(nullptr, 30, 0, 0, 0.5f, 12, 0xFFFFFFFF, 1, nullptr, 1);
  // The sheet's 512 pixels hold 12 cells of 42 to a row, and 30 = 2 * 12 + 6 gives column 6, row
  // 2.
  const VX_SpritePayload cell = Sprites()[0];
  EXPECT_FLOAT_EQ(cell.uvs[0].x, 6 * 42 / 512.0f);
  EXPECT_FLOAT_EQ(cell.uvs[0].y, -2 * 42 / 1024.0f);
}

TEST_F(FrontEndDraw, TheInfoPanelIsAtLeast220By10AndItsProgressBarFillsTo210) {
  // One line, no bar: 220 wide (the text is narrower), 10 high (36 - 132 is below).
  DrawInfoPanel("ONE_LINE", 0, 0, 123, -1.0f);
  std::vector<VX_SpritePayload> s = Sprites();
  ASSERT_FALSE(s.empty());
  // The frame, "ks15miniwaku.hip", is the last piece of the window: its rectangle is the
  // panel's widened by the general window's inset (24, 34).
  float left = 1e9f, right = -1e9f;
  for (const VX_SpritePayload& p : s)
    if (p.texture.list == TextureListOfHandle(Handle("ks15miniwaku.hip"))) {
      // The frame's outer pieces reach 32 past its rectangle, so taking 32 off the outermost edges
      // gives the rectangle itself: 220 + 2 * 24 = 268 wide.
      left = std::min(left, p.corners[0].x + 32.0f);
      right = std::max(right, p.corners[3].x - 32.0f);
    }
  EXPECT_FLOAT_EQ(right - left, 220.0f + 48.0f);

  DrawInfoPanel("ONE_LINE", 1, 0, 123, 1.5f);
  const std::vector<VX_RectDrawParam> r = Rects();
  // The bar's fill comes first and its outline second.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_FLOAT_EQ(r[0].corner[2].x - r[0].corner[0].x, 210.0f) << "progress beyond 1 fills the bar";
  EXPECT_EQ(r[0].color, 0xD0D0D0D0u);
  EXPECT_EQ(r[1].flags & kRectFilled, 0u);
  EXPECT_EQ(r[1].color, 0xFFFFFFFFu);
  // Bar line: 384 - (36 + 50) / 2 + 45 + 36.
  EXPECT_FLOAT_EQ(r[0].corner[0].y, 384.0f - 43.0f + 45.0f + 36.0f - 12.0f);
}

// The crest starts 7 left of the band and is at most 180 wide. A band of 100 cuts it to 114,
// ending 7 past the band's right edge at 207. Variant 1 puts it at the right, from 313 to 493, 7
// short of the band's end at 500.
TEST_F(FrontEndDraw, TheSideBandsCrestIsCutToTheBand) {
  const uint32_t crest = TextureListOfHandle(Handle("ks15monsho.hip"));
  struct Case {
    float w;
    uint32_t variant;
    float crestLeft, crestWidth;
  } const cases[] = {{100, 0, 93, 114}, {400, 0, 93, 180}, {400, 1, 93 + 400 - 180, 180}};
  for (const Case& c : cases) {
    DrawFrameWindow(kFrameWindowSideBand, 100, 200, c.w, 20, 0.5f, 12, 0xFFFFFFFF, 0, 0, c.variant);
    bool seen = false;
    for (const VX_SpritePayload& p : Sprites())
      if (p.texture.list == crest) {
        seen = true;
        EXPECT_EQ(p.corners[0].x, c.crestLeft);
        EXPECT_EQ(p.corners[3].x - p.corners[0].x, c.crestWidth);
      }
    // Without this, a band drawn with no crest would pass, as the checks in the loop would not
    // run.
    EXPECT_TRUE(seen) << c.w;
  }
  DrawFrameWindow(kFrameWindowSideBand, 100, 200, 400, 20, 0.5f, 12, 0xFFFFFFFF, 0, 0, 2);
  for (const VX_SpritePayload& p : Sprites()) EXPECT_NE(p.texture.list, crest) << "variant 2 has no crest";
}

TEST_F(FrontEndDraw, AWindowsPulseFollowsItsTimerOrTheFrameCount) {
  const uint32_t haze = TextureListOfHandle(Handle("ks15moya.hip"));
  // The alpha is the top byte of the first haze piece's colour, or 0 when no haze is drawn.
  auto hazeAlpha = [&](int32_t timer) {
    DrawFrameWindow(kFrameWindowGeneral, 100, 100, 200, 100, 0.5f, 12, 0xFFFFFFFF, timer, 0, 0);
    for (const VX_SpritePayload& p : Sprites())
      if (p.texture.list == haze) return p.color0 >> 24;
    return 0u;
  };
  EXPECT_EQ(hazeAlpha(0), 127u);
  EXPECT_EQ(hazeAlpha(60), 255u);
  // 180 is 60 plus one whole period, so it has the same alpha as 60.
  EXPECT_EQ(hazeAlpha(180), 255u) << "every 120 frames";
  EXPECT_EQ(hazeAlpha(-1), hazeAlpha(-1)) << "the frame count: two windows pulse together";
}

// A replay row of the sample's images: its white frame goes round the whole row, so the
// icons and the texts (both names and the date) lie inside it, none under its edge.
TEST_F(FrontEndDraw, AReplayRowsFrameGoesRoundItsIconsAndTexts) {
  // The images are added to those SetUp registered, without a reset, so both sets can be found;
  // the names are sorted again before any lookup.
  CResidentPack* johchu = GetResidentGroup_Johchu();
  for (const auto& [name, image] : kit::SampleJohchuDds()) {
    kept.push_back(std::make_unique<kit::Bytes>(kit::WriteDds(image)));
    ASSERT_EQ(johchu->AddTexture(kept.back()->data(), uint32_t(kept.back()->size()), name.c_str(),
                                 CResidentPack::kDdsImages, CResidentPack::kCommon), 1);
  }
  johchu->SortTextureNames();
  ReplayListEntry entry;
  std::strcpy(entry.names[0], "Sample one");
  std::strcpy(entry.names[1], "Sample two");
  entry.fighters[1] = 1;
  DrawReplayListEntry(640, 200, 0.5f, 12, 0xFFFFFFFF, 1, 1, 0, 1, &entry, nullptr);
  // Sprites and polygons are both needed from this one draw, so the recording is taken once and
  // kept while its payloads are read.
  recorded = Take();
  const uint32_t frame = TextureListOfHandle(Handle("sirowaku.dds"));
  float left = 0, top = 0, right = 0, bottom = 0;
  std::vector<std::array<float, 4>> pieces;  // left, top, right, bottom
  for (const RecordedCommand& c : recorded) {
    if (c.opcode == kCmdSprite) {
      const VX_SpritePayload& p = c.As<VX_SpritePayload>();
      const std::array<float, 4> box = {p.corners[0].x, p.corners[0].y, p.corners[3].x, p.corners[3].y};
      if (p.texture.list == frame)
        left = box[0], top = box[1], right = box[2], bottom = box[3];
      else if (p.texture.list != TextureListOfHandle(Handle("kurizi.dds")))
        pieces.push_back(box);
    } else if (c.opcode == kCmdPolygon) {
      const VX_PolygonPayload& p = c.As<VX_PolygonPayload>();
      const auto* v = reinterpret_cast<const VX_PolygonVertex*>(c.payload.data() + sizeof p);
      // The vertices follow the payload's head, four to a quad and running round it, so k and k +
      // 2 are opposite corners.
      for (uint32_t k = 0; k + 3 < p.vertexCount; k += 4) pieces.push_back({v[k].x, v[k].y, v[k + 2].x, v[k + 2].y});
    }
  }
  // The edges start at 0, so a row without its frame fails here.
  ASSERT_GT(right, left) << "no frame";
  ASSERT_GE(pieces.size(), 4u) << "the icons, the names and the date";
  for (const auto& [l, t, r, b] : pieces) {
    // The sides need 2 pixels of clearance, while top and bottom may touch the frame's edge.
    // Taking the min and max lets a mirrored piece be measured like any other.
    EXPECT_GE(std::min(l, r), left + 2) << l << ", " << t;
    EXPECT_LE(std::max(l, r), right - 2) << l << ", " << t;
    EXPECT_GE(std::min(t, b), top) << l << ", " << t;
    EXPECT_LE(std::max(t, b), bottom) << l << ", " << t;
  }
}

// The last argument says whether to draw, and the width returned must not depend on it.
TEST_F(FrontEndDraw, TheMenuFontMeasuresAsItDraws) {
  EXPECT_EQ(DrawFontTextCore("", 0, 0, 0.5f, 0xFFFFFFFF, 1, 12, 0, 0, 1, 1, 1), 0.0f);
  EXPECT_EQ(DrawFontTextCore(" ", 0, 0, 0.5f, 0xFFFFFFFF, 1, 12, 0, 0, 1, 1, 0), 9.0f);
  EXPECT_EQ(DrawFontTextCore(",", 0, 0, 0.5f, 0xFFFFFFFF, 1, 12, 0, 0, 1, 1, 0), 1.0f) << "a comma only advances";
  EXPECT_EQ(MenuFontGlyphWidth(MenuFontGlyph('1')), MenuFontGlyphWidth(MenuFontGlyph('8')));
  EXPECT_NE(MenuFontGlyphWidth(MenuFontGlyph('I')), MenuFontGlyphWidth(MenuFontGlyph('W')));
  EXPECT_EQ(MenuFontGlyphWidth(MenuFontGlyph('A')), 50 - 12);
  // Glyph g's width parameter is 498 + g, up to 590 for '~': it widens the glyph twice over.
  const int32_t tilde = MenuFontGlyphWidth(92);
  SetGlobalParam(590, 3);
  EXPECT_EQ(MenuFontGlyphWidth(92), tilde + 6);
  // The parameter is global, so it is put back before anything else is measured.
  SetGlobalParam(590, 0);
  EXPECT_EQ(MenuFontGlyph('~'), 92);
  EXPECT_EQ(MenuFontGlyph(','), -1);
  const float measured = DrawFontTextCore("Ab1", 500, 40, 0.5f, 0xFFFFFFFF, 1, 12, 2, 0, 0.75f, 0.75f, 0);
  NewFrame();
  EXPECT_EQ(DrawFontTextCore("Ab1", 500, 40, 0.5f, 0xFFFFFFFF, 1, 12, 2, 0, 0.75f, 0.75f, 1), measured);
  const Polygons d = TakePolygons();
  // Three glyphs share one polygon command, four vertices each.
  ASSERT_EQ(d.Quads(), 3u);
  ASSERT_EQ(d.heads.size(), 1u);
  // Vertex 9 is the third glyph's top-right corner.
  EXPECT_FLOAT_EQ(d.vertices[4 * 2 + 1].x, 500.0f) << "right-aligned: the last glyph ends at x";
  EXPECT_EQ(d.vertices[0].y, 40.0f);
  // A glyph is 50 high, and 50 * 0.75 = 37.5.
  EXPECT_FLOAT_EQ(d.vertices[2].y, 40.0f + 37.5f);
}

}  // namespace
