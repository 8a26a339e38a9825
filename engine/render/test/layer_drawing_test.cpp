#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/asset/texture_list.h"
#include "engine/render/device_resource_registry.h"
#include "engine/render/engine_shaders.h"
#include "engine/render/stream_table.h"
#include "engine/render/test/render_fixture.h"
#include "tools/kit/dds.h"
#include "tools/kit/hip.h"

using namespace host::gfx;

namespace {

using LayerDrawing = RenderFixture;

constexpr uint32_t kBackground = 0xFF4080C0;
constexpr uint32_t kSource = 0x80804020;

// The blend modes' factors worked out on the CPU: colour channels 0..1.
uint32_t Reference(uint32_t mode, uint32_t s, uint32_t d) {
  auto ch = [](uint32_t c, int shift) { return float((c >> shift) & 0xFF) / 255.0f; };
  float sa = ch(s, 24);
  uint32_t out = 0xFF000000;
  for (int shift : {16, 8, 0}) {
    float sc = ch(s, shift), dc = ch(d, shift), v;
    switch (mode) {
      case 1: v = sc * sa + dc * (1 - sa); break;
      case 2: case 6: v = sc * sa + dc; break;
      case 3: v = sc + dc * (1 - sa); break;
      case 4: case 7: v = dc - sc * sa; break;
      case 8: v = dc * sc; break;
      case 9: v = dc * dc; break;
      case 10: v = sc * sa + dc * (128.0f / 255.0f); break;
      case 11: v = sc + dc * sa; break;
      case 12: v = 0; break;
      case 13: v = dc * (1 - sa); break;
      case 14: v = dc * sa; break;
      default: v = sc; break;
    }
    out |= uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f) << shift;
  }
  return out;
}

TEST_F(LayerDrawing, EveryBlendModeMatchesItsFactors) {
  r->SetClearColor(kBackground);
  r->SetPerformanceMarkers(1);
  for (uint32_t mode = 0; mode <= 15; ++mode) {
    Frame({{.x0 = 0, .y0 = 0, .x1 = 64, .y1 = 64, .color = kSource, .blend = mode}});
    EXPECT_TRUE(Near(Pixel(10, 10), Reference(mode, kSource, kBackground))) << "mode " << mode;
    EXPECT_TRUE(Near(Pixel(100, 100), kBackground)) << "mode " << mode;
  }
}

// The first quad on a frame cleared to transparent black is written without reading the
// target where its blend would add nothing of it; the frame comes out as blended.
TEST_F(LayerDrawing, AQuadFirstOverTransparentBlackLeavesWhatItsBlendWould) {
  constexpr uint32_t kSecond = 0xC020A0E0, kFlat = kPlaceDepthTestOff | kPlaceDepthWriteOff;
  for (uint32_t clear : {0x00000000u, 0xFF4080C0u})
    for (uint32_t mode = 0; mode <= 15; ++mode) {
      r->SetClearColor(clear);
      Frame({{.x0 = 0, .y0 = 0, .x1 = 64, .y1 = 64, .color = kSource, .blend = mode, .placement = kFlat},
             {.x0 = 32, .y0 = 32, .x1 = 96, .y1 = 96, .color = kSecond, .blend = 1, .placement = kFlat}});
      const uint32_t first = Reference(mode, kSource, clear);
      EXPECT_TRUE(Near(Pixel(10, 10), first)) << "mode " << mode << " clear " << std::hex << clear;
      EXPECT_TRUE(Near(Pixel(40, 40), Reference(1, kSecond, first))) << "mode " << mode << " clear " << std::hex << clear;
      EXPECT_TRUE(Near(Pixel(80, 80), Reference(1, kSecond, clear))) << "mode " << mode << " clear " << std::hex << clear;
      EXPECT_TRUE(Near(Pixel(200, 200), clear)) << "mode " << mode;
    }
}

// A screen node wholly off the frame on any side is not sent; one reaching a pixel over
// the edge is, and draws that pixel.
TEST_F(LayerDrawing, NodesWhollyOffTheFrameAreNotSentAndOnesOverItsEdgeDraw) {
  r->SetClearColor(0xFF000000);
  r->SetPerformanceMarkers(0);
  struct Case {
    Quad quad;
    uint64_t calls;
    int x, y;  // a pixel it draws
  };
  const Case cases[] = {
      {{.x0 = -300, .y0 = 100, .x1 = -2, .y1 = 200}, 0, 0, 0},
      {{.x0 = 1282, .y0 = 100, .x1 = 1500, .y1 = 200}, 0, 0, 0},
      {{.x0 = 100, .y0 = -90, .x1 = 200, .y1 = -2}, 0, 0, 0},
      {{.x0 = 100, .y0 = 770, .x1 = 200, .y1 = 900}, 0, 0, 0},
      {{.x0 = -300, .y0 = 100, .x1 = 1, .y1 = 200}, 1, 0, 150},
      {{.x0 = 1279, .y0 = 100, .x1 = 1500, .y1 = 200}, 1, 1279, 150},
      {{.x0 = 100, .y0 = 767, .x1 = 200, .y1 = 900}, 1, 150, 767},
  };
  for (const Case& c : cases) {
    Quad q = c.quad;
    q.color = 0xFF20C040;
    const uint64_t before = r->GetDevice()->DrawCallsSent();
    Frame({q});
    EXPECT_EQ(r->GetDevice()->DrawCallsSent() - before, c.calls) << q.x0 << ", " << q.y0;
    if (c.calls) {
      EXPECT_TRUE(Near(Pixel(c.x, c.y), q.color)) << q.x0 << ", " << q.y0;
    }
  }
}

// Two triangles of one node that cover the same pixels are blended one over the other even
// first on transparent black.
TEST_F(LayerDrawing, OverlappingTrianglesFirstOverTransparentBlackStillBlend) {
  r->SetClearColor(0);
  ASSERT_EQ(r->BeginFrame(), 1);
  VX_CRenderStreamNode* node = Queue({.x0 = 0, .y0 = 0, .x1 = 64, .y1 = 64, .color = kSource, .blend = 1,
                                      .placement = kPlaceDepthTestOff | kPlaceDepthWriteOff});
  ASSERT_NE(node, nullptr);
  // Corners top left, top right, bottom right, bottom left: the strip's triangles overlap
  // along the right edge.
  uint8_t* v = VX_StreamTable::Get()->GetOffset(&node->vertexRun);
  const float corner[2][2] = {{64, 64}, {0, 64}};
  for (int i = 0; i < 2; ++i) std::memcpy(v + (2 + i) * 16, corner[i], sizeof corner[i]);
  EXPECT_EQ(r->EndFrame(), 1);
  VX_StreamTable::Get()->EndFrame();
  const uint32_t once = Reference(1, kSource, 0);
  EXPECT_TRUE(Near(Pixel(60, 32), Reference(1, kSource, once))) << "covered by both triangles";
  EXPECT_TRUE(Near(Pixel(40, 8), once)) << "covered by the first only";
}

TEST_F(LayerDrawing, NodesOfEqualStateReachTheDeviceAsOneDrawAndKeepTheirOrder) {
  r->SetClearColor(0xFF000000);
  r->SetPerformanceMarkers(0);  // a marker around each node keeps the nodes apart
  // Overlapping quads of one state, each drawn over the last: one call, the last on top.
  std::vector<Quad> quads;
  const uint32_t colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
  for (int i = 0; i < 4; ++i) quads.push_back({.x0 = float(8 * i), .x1 = float(8 * i + 16), .y1 = 16, .color = colors[i]});
  const uint64_t before = r->GetDevice()->DrawCallsSent();
  Frame(quads);
  EXPECT_EQ(r->GetDevice()->DrawCallsSent() - before, 1u);
  EXPECT_TRUE(Near(Pixel(4, 4), colors[0]));
  EXPECT_TRUE(Near(Pixel(12, 4), colors[1]));
  EXPECT_TRUE(Near(Pixel(20, 4), colors[2]));
  EXPECT_TRUE(Near(Pixel(36, 4), colors[3]));
  // A blend change between them splits the run in two.
  quads[2].blend = 2;
  const uint64_t split = r->GetDevice()->DrawCallsSent();
  Frame(quads);
  EXPECT_EQ(r->GetDevice()->DrawCallsSent() - split, 3u);
}

TEST_F(LayerDrawing, DepthModesAndAlphaTest) {
  struct Case {
    uint32_t firstPlacement, secondPlacement, expected;
  } cases[] = {
      {0, 0, 0xFFFF0000},                           // nearer first quad hides the second
      {0, kPlaceDepthGreaterEqual, 0xFF00FF00},
      {0, kPlaceDepthAlways, 0xFF00FF00},
      {0, kPlaceDepthTestOff, 0xFF00FF00},
      {kPlaceDepthWriteOff, 0, 0xFF00FF00},
  };
  for (const Case& c : cases) {
    Frame({{.x1 = 64, .y1 = 64, .z = 0.5f, .color = 0xFFFF0000, .placement = c.firstPlacement, .depth = 2},
           {.x1 = 64, .y1 = 64, .z = 0.7f, .color = 0xFF00FF00, .placement = c.secondPlacement, .depth = 1}});
    EXPECT_TRUE(Near(Pixel(5, 5), c.expected)) << std::hex << c.firstPlacement << " " << c.secondPlacement;
  }
  r->SetClearColor(0xFF000000);
  // Alpha test (reference 0, greater) drops fully transparent pixels unless switched off.
  Frame({{.x1 = 64, .y1 = 64, .color = 0x00FFFFFF}});
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFF000000));
  Frame({{.x1 = 64, .y1 = 64, .color = 0x00FFFFFF, .placement = kPlaceAlphaTestOff}});
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFFFFFFFF));
}

// Nodes after the frame's last depth-tested node write no depth.
std::vector<uint32_t> g_depthWrites;
TEST_F(LayerDrawing, NodesAfterTheLastDepthTestWriteNoDepth) {
  g_depthWrites.clear();
  r->SetNodeObserver(+[](const VX_CRenderStreamNode*, uint32_t, int done) {
    if (done) g_depthWrites.push_back(VXSTEAM_CRenderer::Get()->GetDevice()->GetRenderState(kRsZWriteEnable));
  });
  Frame({{.x1 = 64, .y1 = 64, .z = 0.5f, .color = 0xFFFF0000, .depth = 3},
         {.x1 = 64, .y1 = 64, .z = 0.7f, .color = 0xFF00FF00, .depth = 2},
         {.x1 = 32, .y1 = 32, .z = 0.9f, .color = 0xFF0000FF, .placement = kPlaceDepthAlways, .depth = 1}});
  r->SetNodeObserver(nullptr);
  EXPECT_EQ(g_depthWrites, (std::vector<uint32_t>{1, 1, 0}));
  EXPECT_TRUE(Near(Pixel(40, 40), 0xFFFF0000)) << "the depth-tested quad showed through";
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFF0000FF));
}

// The alpha test drops alpha 0 only, so a model whose texture, vertex colours and EXCOLOR0
// are opaque throughout draws without it (a software rasterizer's fast path); one that
// could leave alpha 0 anywhere keeps it and still loses those pixels.
std::vector<uint32_t> g_alphaTests;
TEST_F(LayerDrawing, OpaqueModelsDrawWithoutTheAlphaTest) {
  auto list = [&](uint32_t texel) {
    kit::HipImage image;
    image.width = image.height = 1;
    image.pixels = {texel};
    return AddList(kit::WriteHip(image), 1, 1, 32);
  };
  const uint32_t opaque = list(0xFFFFFFFF), clear = list(0x00FFFFFF);
  const struct Case {
    uint32_t texture, vertex, exColour;
    bool exColours;
    uint32_t alphaTest, pixel;
  } cases[] = {
      {opaque, 0xFFFFFFFF, 0xFFFFFFFF, true, 0, 0xFFFFFFFF},
      {clear, 0xFFFFFFFF, 0xFFFFFFFF, true, 1, 0xFF000000},
      {opaque, 0x00FFFFFF, 0xFFFFFFFF, true, 1, 0xFF000000},
      {opaque, 0xFFFFFFFF, 0x00FFFFFF, true, 1, 0xFF000000},
      {opaque, 0xFFFFFFFF, 0xFFFFFFFF, false, 1, 0xFF000000},  // EXCOLOR0 as the case before left it
  };
  r->SetClearColor(0xFF000000);
  r->SetNodeObserver(+[](const VX_CRenderStreamNode*, uint32_t, int done) {
    if (done) g_alphaTests.push_back(VXSTEAM_CRenderer::Get()->GetDevice()->GetRenderState(kRsAlphaTestEnable));
  });
  for (const Case& c : cases) {
    g_alphaTests.clear();
    ASSERT_EQ(r->BeginFrame(), 1);
    VX_CRenderStreamNode* node = Queue({.x0 = -1, .y0 = -1, .x1 = 1, .y1 = 1, .z = 0.5f, .color = c.vertex, .shader = 2,
                                        .drawFlags = c.exColours ? kDrawExColors : 0u, .textureList = c.texture});
    node->colorCount = 1;
    node->colors[0] = c.exColour;
    r->EndFrame();
    VX_StreamTable::Get()->EndFrame();
    EXPECT_EQ(g_alphaTests, std::vector<uint32_t>{c.alphaTest}) << std::hex << c.texture << " " << c.vertex << " "
                                                                << c.exColour << " " << c.exColours;
    EXPECT_TRUE(Near(Pixel(640, 384), c.pixel)) << std::hex << Pixel(640, 384);
  }
  r->SetNodeObserver(nullptr);
}

TEST_F(LayerDrawing, FogPaletteAndTechniqueFallback) {
  kit::HipImage white;
  white.width = white.height = 1;
  white.pixels = {0xFFFFFFFF};
  uint32_t whiteList = AddList(kit::WriteHip(white), 1, 1, 32);
  // Model kind 2 in clip space: depth w = 1, FOG (0, 2) gives half fog.
  r->SetFog(1, 0xFF0000FF);
  Quad model{.x0 = -1, .y0 = -1, .x1 = 1, .y1 = 1, .z = 0.5f, .color = 0xFFFFFFFF, .shader = 2,
                 .drawFlags = kDrawFog, .textureList = whiteList};
  ASSERT_EQ(r->BeginFrame(), 1);
  VX_CRenderStreamNode* node = Queue(model);
  node->fog[0] = 0.0f;
  node->fog[1] = 2.0f;
  r->EndFrame();
  VX_StreamTable::Get()->EndFrame();
  EXPECT_TRUE(Near(Pixel(640, 384), 0xFF7F7FFF));
  r->SetFog(0, 0);
  Frame({model});
  EXPECT_TRUE(Near(Pixel(640, 384), 0xFFFFFFFF));

  // An 8-bit image of indices 1 and 2 looked up in a palette (technique 4).
  kit::HipImage indices;
  indices.width = 2;
  indices.height = 1;
  indices.format = 1;
  indices.pixels = {1, 2};
  std::vector<uint32_t> entries(256, 0xFF000000);
  entries[1] = 0xFFFF0000;
  entries[2] = 0xFF00FF00;
  uint32_t indexList = AddList(kit::WriteHip(indices), 2, 1, 8);
  uint32_t paletteList = AddList(kit::WriteHipPalette(entries), 256, 1, 32, true);
  Frame({{.x1 = 200, .y1 = 100, .shader = 5, .placement = kPlacePalette, .textureList = indexList,
          .paletteList = paletteList}});
  EXPECT_TRUE(Near(Pixel(50, 50), 0xFFFF0000));
  EXPECT_TRUE(Near(Pixel(150, 50), 0xFF00FF00));
  // Blended with no depth anyone reads, the software rasterizer's plain program draws the
  // same techniques: the palette looked up and greyed (technique 5).
  const uint64_t plain = r->GetDevice()->Stats().plainProgramsBuilt;
  Frame({{.x1 = 200, .y1 = 100, .shader = 5, .blend = 1, .placement = kPlacePalette | 0x10 | kPlaceDepthAlways,
          .textureList = indexList, .paletteList = paletteList}});
  EXPECT_TRUE(Near(Pixel(50, 50), 0xFF4C4C4C));
  EXPECT_TRUE(Near(Pixel(150, 50), 0xFF969696));
  if (r->GetDevice()->IsSoftware()) {
    EXPECT_EQ(r->GetDevice()->Stats().plainProgramsBuilt, plain + 1);
  }

  // Kind 4 has only "main": asking for technique 3 still draws with it.
  Frame({{.x1 = 64, .y1 = 64, .color = 0xFF00FFFF, .placement = 0x30}});
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFF00FFFF));
}

// Sprites with and without an add colour in one frame: each comes out with its own (the
// software rasterizer draws the ones without through a program that leaves the add out).
TEST_F(LayerDrawing, AddColoursHoldSpriteBySprite) {
  kit::HipImage grey;
  grey.width = grey.height = 1;
  grey.pixels = {0xFF404040};
  const uint32_t greyList = AddList(kit::WriteHip(grey), 1, 1, 32);
  struct Case {
    uint32_t add;
    uint32_t pixel;
  };
  const Case cases[] = {{0, 0xFF404040}, {0x00800000, 0xFFC04040}, {0, 0xFF404040}, {0x00000020, 0xFF404060}};
  r->SetClearColor(0xFF000000);
  ASSERT_EQ(r->BeginFrame(), 1);
  for (int i = 0; i < 4; ++i) {
    VX_CRenderStreamNode* node =
        Queue({.x0 = float(16 * i), .x1 = float(16 * i + 16), .y1 = 16, .shader = 5, .textureList = greyList});
    node->drawFlags |= kDrawAddColor;
    node->addColor = cases[i].add;
  }
  r->EndFrame();
  VX_StreamTable::Get()->EndFrame();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(Pixel(16 * i + 8, 8), cases[i].pixel)) << i;
}

TEST_F(LayerDrawing, CompressedTexturesDraw) {
  if (!r->GetDevice()->HasCompressedTextures()) GTEST_SKIP() << "no S3TC on this device";
  // An 8x8 DXT1 image into a 4x4 list: only the list's blocks are written.
  std::vector<uint32_t> red(64, 0xFFFF0000);
  kit::Bytes dds = kit::WriteDds({8, 8, kit::kDxt1, {kit::CompressDxt(red, 8, 8, kit::kDxt1)}});
  files.push_back(std::make_unique<kit::Bytes>(dds));
  VXSTEAM_CStaticTextureListFactory factory;
  uint32_t list = 0;
  ASSERT_EQ(VX_TextureListTable::Get()->Add(&factory, &list), 1);
  VX_CTextureList* l = VX_TextureListTable::Get()->Get(list);
  l->Setup(4, 4, 32, 1);
  l->Reset(1);
  VX_CTextureFactory_DDS ddsFactory;
  l->AddTexture(files.back()->data(), uint32_t(files.back()->size()), &ddsFactory, nullptr);
  ASSERT_EQ(l->Upload(0, 0), 1);
  Frame({{.x1 = 64, .y1 = 64, .shader = 5, .textureList = list}});
  EXPECT_TRUE(Near(Pixel(10, 10), 0xFFFF0000, 4));
}

TEST_F(LayerDrawing, PostEffectSectionLeavesTheTargetBound) {
  VXSTEAM_CPostEffectTextureListFactory factory;
  uint32_t list = 0;
  ASSERT_EQ(VX_TextureListTable::Get()->Add(&factory, &list), 1);
  ASSERT_EQ(VX_TextureListTable::Get()->Get(list)->Setup(64, 64, 32, 1), 1);
  *r->GetPostEffectTarget(0) = list;
  r->SetClearColor(0xFF000000);
  ASSERT_EQ(r->BeginFrame(), 1);
  VX_CRenderStreamNode* begin = r->FreeNode();
  begin->kind = kNodeBeginPostEffectTarget;
  begin->argument = 0;
  begin->placement = kPlaceFirst;
  r->QueueNode(3, VXSTEAM_CRenderInserter_Less::Get());
  Queue({.x1 = 1280, .y1 = 768, .color = 0xFFFF0000, .layer = 3});
  VX_CRenderStreamNode* depth = r->FreeNode();
  depth->kind = kNodeClearDepth;
  depth->placement = kPlaceLast;
  r->QueueNode(3, VXSTEAM_CRenderInserter_Less::Get());
  VX_CRenderStreamNode* end = r->FreeNode();
  end->kind = kNodeEndPostEffectTarget;
  end->placement = kPlaceLast;
  r->QueueNode(3, VXSTEAM_CRenderInserter_Less::Get());
  Queue({.x1 = 10, .y1 = 10, .color = 0xFF00FF00, .layer = 4});
  r->EndFrame();
  VX_StreamTable::Get()->EndFrame();
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFF00FF00));
  EXPECT_TRUE(Near(Pixel(100, 100), 0xFF000000));
  auto* target = static_cast<VXSTEAM_CTextureList*>(VX_TextureListTable::Get()->Get(list));
  uint32_t p = 0;
  Rect one = {3, 3, 4, 4};
  r->GetDevice()->ReadPixels(target->GetDeviceTexture()->GetSurfaceLevel(0), &one, &p, 4);
  EXPECT_TRUE(Near(p, 0xFFFF0000));
}

std::vector<uint32_t> g_drawnLayers;
void RecordLayer(const VX_CRenderStreamNode*, uint32_t layer, int done) {
  if (!done) g_drawnLayers.push_back(layer);
}

// A node under a later opaque sprite over the whole frame is not drawn; one the cover does
// not hide whole, or whose pixels a copy of the frame or a later depth test could still
// read, is.
TEST_F(LayerDrawing, NodesUnderAnOpaqueSpriteOverTheWholeFrameAreNotDrawn) {
  auto image = [&](uint32_t corner) {
    kit::HipImage i;
    i.width = i.height = 2;
    i.pixels = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, corner};
    return AddList(kit::WriteHip(i), 2, 2, 32);
  };
  const uint32_t opaque = image(0xFF00FF00), translucent = image(0xFE00FF00);
  VXSTEAM_CPostEffectTextureListFactory factory;
  uint32_t target = 0;
  ASSERT_EQ(VX_TextureListTable::Get()->Add(&factory, &target), 1);
  ASSERT_EQ(VX_TextureListTable::Get()->Get(target)->Setup(64, 64, 32, 1), 1);
  *r->GetPostEffectTarget(0) = target;
  const Quad under{.x0 = 100, .y0 = 100, .x1 = 300, .y1 = 300, .color = 0xFFFF0000, .layer = 2};
  const Quad cover{.color = 0xFFFFFFFF, .shader = 5, .blend = 1, .placement = kPlaceDepthTestOff, .layer = 5,
                   .textureList = opaque};
  Quad shortCover = cover, faintCover = cover, translucentCover = cover, depthZeroCover = cover;
  shortCover.x1 = 1279;
  faintCover.color = 0xFEFFFFFF;
  translucentCover.textureList = translucent;
  depthZeroCover.placement = 0;  // tested and written at depth 0: the depth after it is the cover's
  const Quad depthTested{.x0 = 0, .y0 = 0, .x1 = 10, .y1 = 10, .z = 0.5f, .layer = 6};
  const struct {
    const char* what;
    std::vector<Quad> quads;
    bool copy, hidden;
  } cases[] = {
      {"an opaque cover", {under, cover}, false, true},
      {"a cover a pixel short", {under, shortCover}, false, false},
      {"a cover of faint vertex colour", {under, faintCover}, false, false},
      {"a cover of a translucent texel", {under, translucentCover}, false, false},
      {"a copy of the frame between", {under, cover}, true, false},
      {"a depth test after a cover that writes no depth", {under, cover, depthTested}, false, false},
      {"a depth test after a cover that writes depth 0", {under, depthZeroCover, depthTested}, false, true},
  };
  r->SetNodeObserver(&RecordLayer);
  for (const auto& c : cases) {
    g_drawnLayers.clear();
    ASSERT_EQ(r->BeginFrame(), 1);
    for (const Quad& q : c.quads) Queue(q);
    if (c.copy) QueueState(kNodeCopyToPostEffect, 0, 3);
    r->EndFrame();
    VX_StreamTable::Get()->EndFrame();
    const bool drawn = std::count(g_drawnLayers.begin(), g_drawnLayers.end(), 2u) == 1;
    EXPECT_EQ(drawn, !c.hidden) << c.what;
    EXPECT_EQ(std::count(g_drawnLayers.begin(), g_drawnLayers.end(), 5u), 1) << c.what;
    if (c.hidden) {
      EXPECT_TRUE(Near(Pixel(200, 200), 0xFF00FF00)) << c.what;
    }
  }
  r->SetNodeObserver(nullptr);
}

// A scratch section draws into its target only in frames where a later node reads the target.
TEST_F(LayerDrawing, AScratchSectionIsDrawnOnlyInFramesThatReadItsTarget) {
  VXSTEAM_CPostEffectTextureListFactory factory;
  uint32_t list = 0;
  ASSERT_EQ(VX_TextureListTable::Get()->Add(&factory, &list), 1);
  ASSERT_EQ(VX_TextureListTable::Get()->Get(list)->Setup(64, 64, 32, 1), 1);
  *r->GetPostEffectTarget(0) = list;
  r->SetClearColor(0xFF000000);
  auto frame = [&](uint32_t colour, bool read) {
    ASSERT_EQ(r->BeginFrame(), 1);
    for (uint32_t kind : {kNodeBeginPostEffectTarget, kNodeEndPostEffectTarget}) {
      VX_CRenderStreamNode* node = r->FreeNode();
      node->kind = kind;
      node->argument = 0;
      node->placement = kind == kNodeBeginPostEffectTarget ? kPlaceFirst | kPlaceScratchTarget : kPlaceLast;
      r->QueueNode(1, VXSTEAM_CRenderInserter_Less::Get());
    }
    Queue({.x1 = 1280, .y1 = 768, .color = colour, .layer = 1});
    if (read) Queue({.x1 = 64, .y1 = 64, .shader = 5, .layer = 6, .textureList = list});
    r->EndFrame();
    VX_StreamTable::Get()->EndFrame();
  };
  auto texel = [&] {
    auto* target = static_cast<VXSTEAM_CTextureList*>(VX_TextureListTable::Get()->Get(list));
    uint32_t p = 0;
    Rect one = {30, 30, 31, 31};
    r->GetDevice()->ReadPixels(target->GetDeviceTexture()->GetSurfaceLevel(0), &one, &p, 4);
    return p;
  };
  frame(0xFFFF0000, true);
  EXPECT_TRUE(Near(texel(), 0xFFFF0000)) << std::hex << texel();
  EXPECT_TRUE(Near(Pixel(10, 10), 0xFFFF0000)) << "the reader shows the section's drawing";
  EXPECT_TRUE(Near(Pixel(100, 100), 0xFF000000)) << "the section drew into its target only";
  frame(0xFF00FF00, false);
  EXPECT_TRUE(Near(texel(), 0xFFFF0000)) << "no reader: the section is skipped";
  EXPECT_TRUE(Near(Pixel(100, 100), 0xFF000000)) << "and its drawing does not reach the frame";
  frame(0xFF00FF00, true);
  EXPECT_TRUE(Near(texel(), 0xFF00FF00)) << std::hex << texel();
}

// A copy of the frame while it holds only its clear colour fills the target with that colour
// without reading the frame; once something is drawn the copy reads it.
TEST_F(LayerDrawing, ACopyOfAClearedFrameIsItsColourAndALaterCopyHoldsTheDrawing) {
  VXSTEAM_CPostEffectTextureListFactory factory;
  uint32_t lists[2] = {};
  for (uint32_t n = 0; n < 2; ++n) {
    ASSERT_EQ(VX_TextureListTable::Get()->Add(&factory, &lists[n]), 1);
    ASSERT_EQ(VX_TextureListTable::Get()->Get(lists[n])->Setup(64, 64, 32, 1), 1);
    *r->GetPostEffectTarget(n) = lists[n];
  }
  r->SetClearColor(0xFF000000);
  ASSERT_EQ(r->BeginFrame(), 1);
  QueueState(kNodeClearColor, 0xFF2040C0, 1);
  QueueState(kNodeCopyToPostEffect, 0, 2);
  Queue({.x1 = 1280, .y1 = 768, .color = 0xFFFF0000, .layer = 3});
  QueueState(kNodeCopyToPostEffect, 1, 4);
  const uint64_t copies = r->GetDevice()->CopiesMade();
  r->EndFrame();
  VX_StreamTable::Get()->EndFrame();
  // The drawn frame's copy and the present's; the cleared frame's copy is a clear.
  EXPECT_EQ(r->GetDevice()->CopiesMade() - copies, 2u);
  auto texel = [&](uint32_t list) {
    auto* target = static_cast<VXSTEAM_CTextureList*>(VX_TextureListTable::Get()->Get(list));
    uint32_t p = 0;
    Rect one = {30, 30, 31, 31};
    r->GetDevice()->ReadPixels(target->GetDeviceTexture()->GetSurfaceLevel(0), &one, &p, 4);
    return p;
  };
  EXPECT_TRUE(Near(texel(lists[0]), 0xFF2040C0)) << std::hex << texel(lists[0]);
  EXPECT_TRUE(Near(texel(lists[1]), 0xFFFF0000)) << std::hex << texel(lists[1]);
  EXPECT_TRUE(Near(Pixel(100, 100), 0xFFFF0000));
}

// Layers under a caller's, asked to be kept, are put back from a copy while their nodes
// stay the same, and drawn again when they change, when no one asks, or when a later node
// tests depth.
TEST_F(LayerDrawing, KeptLayersArePutBackWhileTheirNodesStayTheSame) {
  r->SetClearColor(0xFF000000);
  r->SetNodeObserver(&RecordLayer);
  auto frame = [&](uint32_t under, bool ask, bool laterDepthTest = false) {
    g_drawnLayers.clear();
    if (ask) r->KeepLayersBelow(6);
    EXPECT_EQ(r->BeginFrame(), 1);
    Queue({.x0 = 100, .y0 = 100, .x1 = 300, .y1 = 300, .color = under, .layer = 2});
    Queue({.x0 = 200, .y0 = 200, .x1 = 400, .y1 = 400, .color = 0xFF0000FF, .placement = kPlaceDepthTestOff,
           .layer = 6});
    if (laterDepthTest) Queue({.x0 = 0, .y0 = 0, .x1 = 10, .y1 = 10, .z = 0.5f, .layer = 7});
    r->EndFrame();
    VX_StreamTable::Get()->EndFrame();
    return std::count(g_drawnLayers.begin(), g_drawnLayers.end(), 2u) == 1;
  };
  const struct {
    const char* what;
    uint32_t under;
    bool ask, laterDepthTest, drawn;
  } steps[] = {
      {"the first asking frame draws and keeps", 0xFFFF0000, true, false, true},
      {"the same nodes are put back", 0xFFFF0000, true, false, false},
      {"and again", 0xFFFF0000, true, false, false},
      {"changed nodes are drawn", 0xFF00FF00, true, false, true},
      {"and kept again", 0xFF00FF00, true, false, false},
      {"a frame without the ask draws", 0xFF00FF00, false, false, true},
      {"the copy was let go: drawn and kept", 0xFF00FF00, true, false, true},
      {"a later depth test draws", 0xFF00FF00, true, true, true},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(frame(step.under, step.ask, step.laterDepthTest), step.drawn) << step.what;
    EXPECT_TRUE(Near(Pixel(150, 150), step.under)) << step.what << std::hex << " " << Pixel(150, 150);
    EXPECT_TRUE(Near(Pixel(250, 250), 0xFF0000FF)) << step.what;
    EXPECT_TRUE(Near(Pixel(500, 500), 0xFF000000)) << step.what;
  }
  r->SetNodeObserver(nullptr);
}

TEST_F(LayerDrawing, EngineKindsCompileAndBindTheirSemantics) {
  VX_ShaderTable* table = VX_ShaderTable::Get();
  ASSERT_EQ(table->Count(), kVX_EngineShaderKinds);
  const uint32_t techniques[kVX_EngineShaderKinds] = {1, 8, 8, 8, 1, 8, 1, 16, 16, 4, 8};
  for (uint32_t kind = 0; kind < kVX_EngineShaderKinds; ++kind) {
    auto* shader = dynamic_cast<VXSTEAM_CTableShader*>(table->Get(kind));
    ASSERT_TRUE(shader && shader->HasEffect()) << kind;
    EXPECT_EQ(shader->ParamCount(), shader->Kind().semanticCount);
    for (uint32_t i = 0; i < shader->ParamCount(); ++i)
      EXPECT_NE(shader->Param(i)->handle, 0u) << shader->Kind().name << " " << VX_ShaderSemantic(shader->Param(i)->semantic);
    for (uint32_t t = 0; t < VXSTEAM_CShader::kTechniqueCount; ++t) {
      EXPECT_EQ(shader->Technique(t) != 0, t < techniques[kind]) << shader->Kind().name << " " << t;
      if (shader->Technique(t)) {
        EXPECT_EQ(shader->GetEffect()->BuildPrograms(shader->Technique(t)), Result::Ok)
            << shader->Kind().name << " " << t << ": " << shader->GetEffect()->LastError();
      }
    }
  }
  auto* screen = static_cast<VXSTEAM_CShader*>(table->Get(5));
  const uint32_t unbound = kSemFog, diffuse = kSemDiffuseTexture;
  const uint32_t pastEnd = 99, none = 0;
  float w = 0;
  EXPECT_EQ(screen->SetFloat2(&unbound, 1, 2), 0);
  EXPECT_EQ(screen->SetTexture(&diffuse, &pastEnd, 0, 0), 0);
  EXPECT_EQ(static_cast<VXSTEAM_CShader*>(table->Get(0))->SetUVAdjust(&none), 0);
  screen->GetEffect()->GetValue(screen->Param(1)->handle, &w, 1);
  EXPECT_EQ(w, 1280.0f);
}

// Records the order in which its delegates ran.
struct Recorder {
  std::vector<int>* log;
  int id;
  int Release() {
    log->push_back(-id);
    return 1;
  }
  int Restore() {
    log->push_back(id);
    return 1;
  }
};

TEST_F(LayerDrawing, LostDeviceReleasesAndRestoresInOrderThenDrawsOn) {
  std::vector<int> log;
  Recorder a{&log, 1}, b{&log, 2};
  VX_DeviceResourceRegistry* registry = VX_DeviceResourceRegistry::Instance();
  for (Recorder* rec : {&a, &b}) {
    registry->AddRelease(new VX_MemberDelegate<Recorder, &Recorder::Release>(rec));
    registry->AddRestore(new VX_MemberDelegate<Recorder, &Recorder::Restore>(rec));
  }
  VXSTEAM_CDynamicTextureListFactory dynamic;
  uint32_t list = 0;
  VX_TextureListTable::Get()->Add(&dynamic, &list);
  VX_CTextureList* dyn = VX_TextureListTable::Get()->Get(list);
  ASSERT_EQ(dyn->Setup(4, 4, 32, 1), 1);
  kit::HipImage red;
  red.width = red.height = 4;
  red.pixels.assign(16, 0xFFFF0000);
  files.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(red)));
  VX_CTextureFactory_HIP hip;
  dyn->Reset(1);
  dyn->AddTexture(files.back()->data(), uint32_t(files.back()->size()), &hip, nullptr);
  ASSERT_EQ(dyn->Upload(0, 0), 1);

  r->GetDevice()->SimulateLost(1);
  Frame({{.x1 = 8, .y1 = 8}});
  EXPECT_EQ(r->IsLost(), 1u);
  EXPECT_EQ(r->BeginFrame(), 0);  // still lost
  r->EndFrame();
  EXPECT_TRUE(log.empty());
  Frame({{.x1 = 64, .y1 = 64, .shader = 5, .textureList = list}});
  EXPECT_EQ(log, (std::vector<int>{-1, -2, 1, 2}));
  EXPECT_EQ(r->GetDevice()->Stats().resets, 1u);
  EXPECT_EQ(dyn->IsUploaded(0), 1);
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFFFF0000));
  registry->RemoveOwner(&a);
  registry->RemoveOwner(&b);
}

TEST_F(LayerDrawing, LetterboxOnAWideBackBuffer) {
  TearDown();
  VX_RendererInitParam param;
  param.width = 1920;
  param.height = 1080;
  param.stretchToFull = 0;
  param.multisample = 4;  // the off-screen target is resolved on the way to the back buffer
  Start(DeviceBackend::Gl, param);
  EXPECT_EQ(r->CurrentParams().multiSampleType, MultiSample::Four);
  uint32_t rect[4];
  VXSTEAM_CRenderer::FitRect(1280, 768, 1920, 1080, rect);
  EXPECT_EQ(std::vector<uint32_t>(rect, rect + 4), (std::vector<uint32_t>{60, 0, 1860, 1080}));
  r->SetDestinationRect(rect[0], rect[1], rect[2], rect[3]);
  Frame({{.color = 0xFFFFFFFF}});
  EXPECT_TRUE(Near(BackPixel(30, 540), 0xFF000000));
  EXPECT_TRUE(Near(BackPixel(61, 540), 0xFFFFFFFF));
  EXPECT_TRUE(Near(BackPixel(1858, 1079), 0xFFFFFFFF));
  EXPECT_TRUE(Near(BackPixel(1861, 540), 0xFF000000));
}

// A four-sample frame on the GL device with post-effect target 0 of the given size, for
// the copy node.
class FourSampleFrame : public LayerDrawing {
 protected:
  bool StartWithCopyTarget(uint32_t width, uint32_t height) {
    TearDown();
    VX_RendererInitParam param;
    param.multisample = 4;
    Start(DeviceBackend::Gl, param);
    if (VX_TextureListTable::Get()->Add(&factory_, &copyList) != 1) return false;
    if (VX_TextureListTable::Get()->Get(copyList)->Setup(width, height, 32, 1) != 1) return false;
    *r->GetPostEffectTarget(0) = copyList;
    return true;
  }

  uint32_t copyList = 0;

 private:
  VXSTEAM_CPostEffectTextureListFactory factory_;
};

// A four-sample frame copied midway (the bloom's copy of the stage) is resolved once for
// the copy; the present then resolves again only what screen-space nodes drew since, and
// the frame reads as one resolved at the end: edges on fractional pixels, a node placed
// through its WORLD matrix, a node whose vertices cannot be placed (no WORLD) and one
// drawn far past the frame's edge.
TEST_F(FourSampleFrame, AFrameCopiedMidwayIsResolvedAgainOnlyWhereItWasDrawnSince) {
  ASSERT_TRUE(StartWithCopyTarget(64, 64));
  auto frame = [&](bool copied, uint64_t* copies) {
    std::vector<uint32_t> pixels(1280 * 768);
    EXPECT_EQ(r->BeginFrame(), 1);
    Queue({.color = 0xFF802010, .layer = 1});
    if (copied) QueueState(kNodeCopyToPostEffect, 0, 2);
    Queue({.x0 = 100.3f, .y0 = 50.6f, .x1 = 300.7f, .y1 = 200.2f, .color = 0xFF20C040, .layer = 3});
    VX_CRenderStreamNode* placed =
        Queue({.x0 = 0, .y0 = 0, .x1 = 101, .y1 = 61, .color = 0x80FFFFFF, .blend = 1, .layer = 3});
    placed->world.m[0] = 0.5f, placed->world.m[5] = 1.5f, placed->world.m[12] = 700.25f, placed->world.m[13] = 400.5f;
    Queue({.x0 = 1200.5f, .y0 = 700.5f, .x1 = 9000, .y1 = 9000, .color = 0xFF0000FF, .layer = 4});
    const uint64_t before = r->GetDevice()->CopiesMade();
    EXPECT_EQ(r->EndFrame(), 1);
    VX_StreamTable::Get()->EndFrame();
    *copies = r->GetDevice()->CopiesMade() - before;
    Rect whole = {0, 0, 1280, 768};
    EXPECT_EQ(r->GetDevice()->ReadPixels(r->OffscreenTarget(), &whole, pixels.data(), 1280 * 4), Result::Ok);
    return pixels;
  };
  uint64_t once = 0, twice = 0;
  const std::vector<uint32_t> atTheEnd = frame(false, &once), copiedMidway = frame(true, &twice);
  EXPECT_EQ(once, 2u) << "a resolve and the present's copy";
  EXPECT_EQ(twice, 6u) << "a resolve and a copy for the copy node, three areas and the present's copy";
  EXPECT_TRUE(atTheEnd == copiedMidway);
  EXPECT_NE(atTheEnd[size_t(50) * 1280 + 150], atTheEnd[size_t(51) * 1280 + 150]) << "an edge of mixed samples";
  EXPECT_NE(atTheEnd[size_t(767) * 1280 + 1279], 0xFF802010u);

  // A node without WORLD (its shader keeps the last one) cannot be placed: the present
  // resolves the whole frame again.
  EXPECT_EQ(r->BeginFrame(), 1);
  Queue({.color = 0xFF802010, .layer = 1});
  QueueState(kNodeCopyToPostEffect, 0, 2);
  VX_CRenderStreamNode* unplaced = Queue({.x0 = 10, .y0 = 10, .x1 = 20, .y1 = 20, .color = 0xFF00FF00, .layer = 3});
  unplaced->drawFlags &= ~kDrawWorld;
  const uint64_t before = r->GetDevice()->CopiesMade();
  EXPECT_EQ(r->EndFrame(), 1);
  VX_StreamTable::Get()->EndFrame();
  EXPECT_EQ(r->GetDevice()->CopiesMade() - before, 4u) << "the copy's resolve and copy, a whole resolve, the present";
}

// On a four-sample frame copied once, a clear to transparent black starts the frame anew: a
// flat quad drawn first after it (written without reading the frame) and a quad blended over
// that one by the blend the device was left with both reach a second copy, and the copy
// holds nothing of what the clear wiped.
TEST_F(FourSampleFrame, AClearAfterACopyStartsAFreshFrameForTheNextCopyAndTheQuadFirstOverIt) {
  ASSERT_TRUE(StartWithCopyTarget(1280, 768));
  constexpr uint32_t kFlat = kPlaceDepthTestOff | kPlaceDepthWriteOff, kFirst = 0x80FFC040, kSecond = 0xC020A0E0;
  ASSERT_EQ(r->BeginFrame(), 1);
  Queue({.color = 0xFF802010, .layer = 1});
  QueueState(kNodeCopyToPostEffect, 0, 2);
  QueueState(kNodeClearColor, 0x00000000, 3);
  Queue({.x0 = 100.3f, .y0 = 50.6f, .x1 = 300.7f, .y1 = 200.2f, .color = kFirst, .blend = 1, .placement = kFlat,
         .layer = 4});
  // Without a blend of its own the second quad blends as the device was left.
  Queue({.x0 = 200, .y0 = 100, .x1 = 400, .y1 = 300, .color = kSecond, .blend = 1, .placement = kFlat, .layer = 5})
      ->drawFlags &= ~kDrawBlend;
  QueueState(kNodeCopyToPostEffect, 0, 6);
  EXPECT_EQ(r->EndFrame(), 1);
  VX_StreamTable::Get()->EndFrame();
  Device* device = r->GetDevice();
  EXPECT_EQ(device->GetRenderState(kRsDestBlend), uint32_t(kBlendInvSrcAlpha)) << "the blend's factors are put back";
  EXPECT_EQ(device->GetRenderState(kRsAlphaTestEnable), 1u) << "the alpha test is put back";

  std::vector<uint32_t> copied(1280 * 768), frame(1280 * 768);
  Rect whole = {0, 0, 1280, 768};
  Texture* texture = VX_TextureListTable::Get()->Get(copyList)->Platform()->GetDeviceTexture();
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(device->ReadPixels(texture->GetSurfaceLevel(0), &whole, copied.data(), 1280 * 4), Result::Ok);
  ASSERT_EQ(device->ReadPixels(r->OffscreenTarget(), &whole, frame.data(), 1280 * 4), Result::Ok);
  auto at = [](const std::vector<uint32_t>& p, int x, int y) { return p[size_t(y) * 1280 + x]; };
  const uint32_t first = Reference(1, kFirst, 0);
  const struct {
    int x, y;
    uint32_t colour;
  } cases[] = {{150, 100, first}, {250, 150, Reference(1, kSecond, first)}, {350, 250, Reference(1, kSecond, 0)}};
  for (const auto& c : cases) {
    EXPECT_TRUE(Near(at(copied, c.x, c.y), c.colour)) << c.x << "," << c.y << " " << std::hex << at(copied, c.x, c.y);
    EXPECT_TRUE(Near(at(frame, c.x, c.y), c.colour)) << c.x << "," << c.y << " " << std::hex << at(frame, c.x, c.y);
  }
  EXPECT_EQ(at(copied, 600, 600), 0u) << "wiped by the clear";
  EXPECT_EQ(at(copied, 20, 20), 0u) << "wiped by the clear";
  EXPECT_TRUE(copied == frame) << "the second copy is the frame as it ends";
}

}  // namespace

// Drawn on demand, a frame is built but reaches the target only when a picture is taken of
// it or it is kept for later frames; switched off, every frame is drawn again.
TEST_F(LayerDrawing, OnDemandFramesAreDrawnOnlyForAPictureOrWhenKept) {
  const auto frameOf = [](uint32_t colour) { return std::vector<Quad>{{.x1 = 64, .y1 = 64, .color = colour}}; };
  Frame(frameOf(0xFFFF0000));
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFFFF0000));
  r->SetDrawOnDemand(1);
  Frame(frameOf(0xFF00FF00));
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFFFF0000)) << "a frame nobody looks at was drawn";
  r->KeepFrameDrawn();
  Frame(frameOf(0xFF00FF00));
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFF00FF00)) << "a kept frame was not drawn";
  Frame(frameOf(0xFF0000FF));
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFF00FF00)) << "the mark outlived its frame";
  const std::string shot = ::testing::TempDir() + "on_demand.png";
  r->SaveNextFrame(shot.c_str());
  Frame(frameOf(0xFF0000FF));
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFF0000FF)) << "the pictured frame was not drawn";
  EXPECT_TRUE(std::ifstream(shot).good());
  r->SetDrawOnDemand(0);
  Frame(frameOf(0xFFFFFFFF));
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFFFFFFFF));
}
