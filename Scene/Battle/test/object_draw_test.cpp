// A battle object's draw as the render commands it appends: a cell of the kit's writer
// on a registered sprite, the camera at a fixed view, and the sprite records decoded from
// the command buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Scene/Battle/Object/obj_ColorLerp.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/test/palette_fixture.h"
#include "Scene/Consumer/cons_Keyframes.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/render/draw_payloads.h"
#include "engine/render/composite_quads.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/sprite_vertex.h"
#include "engine/render/stream_table.h"
#include "game/framework/game_work.h"
#include "tools/kit/hip.h"
#include "tools/kit/jonbin.h"
#include "tools/kit/mua.h"

namespace {

constexpr int kDrawPalettes = 24;

class ObjectDrawTest : public PaletteTest {
 protected:
  void SetUp() override {
    PaletteTest::SetUp();
    VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
    BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
    camera->zoomPerMille = 1000;
    camera->leftEdge = -640;
    camera->topEdge = 500;
    camera->viewFlags = 0;

    BATTLE_CSpriteSet& set = manager->spriteSets[0];
    set.BeginSprites(0);
    const kit::Bytes& narrow = Image(64, 32, 1);
    const kit::Bytes& wide = Image(64, 32, 16);
    set.AddSprite("part8.hip", narrow.data(), uint32_t(narrow.size()), 0);
    set.AddSprite("part32.hip", wide.data(), uint32_t(wide.size()), 0);
    set.EndSprites();
    // Entry 1 tells the palettes apart.
    LoadPalettes(kDrawPalettes, [](uint32_t p) { return std::vector<uint32_t>{0, 0xFF000000u | p}; });
    list8 = set.GetTextureHandle("part8.hip", &number8);
    list32 = set.GetTextureHandle("part32.hip", &number32);

    object = Spawn(nullptr, 0);
    object->mainColor.SetColor(0xFFFFFFFF);
    object->facing = 1;
  }
  void TearDown() override {
    object->collision.Attach(nullptr, 0);
    VX_RenderCommandBuffer::Get()->Reset();
    PaletteTest::TearDown();
  }

  const kit::Bytes& Image(uint32_t width, uint32_t height, uint32_t format) {
    kit::HipImage image;
    image.width = width, image.height = height, image.format = format;
    image.pixels.assign(width * height, 1);
    files.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(image)));
    return *files.back();
  }

  // One part: source (0, 0, 64, 32) placed at cell (10, -32).
  static kit::JonChunk Part() {
    kit::JonChunk c;
    c.source = {0, 0, 64, 32};
    c.dest = {10, -32, 64, 32};
    c.SetAlpha(1.0f);
    return c;
  }
  // Binds a cell of the parts on the object's image (8-bit or 32-bit) and records it.
  void Bind(std::vector<kit::JonChunk> parts, bool wide = false) {
    kit::JonFile file;
    file.images = {"part"};
    file.chunks = std::move(parts);
    files.push_back(std::make_unique<kit::Bytes>(kit::WriteJonbin(file)));
    ASSERT_EQ(object->collision.Attach(files.back()->data(), files.back()->size()), 1);
    object->cellTextures[0] = wide ? list32 : list8;
    object->cellTextureInfo[0] = wide ? number32 : number8;
    object->PreDraw();
    VX_RenderCommandBuffer::Get()->Reset();
  }

  // The commands of an opcode appended since the last reset, in order.
  static std::vector<const VX_RenderCommand*> Commands(uint32_t opcode) {
    std::vector<const VX_RenderCommand*> out;
    VX_RenderCommandBuffer* buffer = VX_RenderCommandBuffer::Get();
    for (uint32_t at = 0; at < buffer->Used();) {
      const VX_RenderCommand* c = nullptr;
      buffer->GetCommand(at, &c);
      at += c->size;
      if (c->opcode == opcode) out.push_back(c);
    }
    return out;
  }
  // The sprite records appended since the last reset, with their layer filter.
  static std::vector<VX_SpritePayload> Sprites(uint32_t layer = 0xFFFFFFFF) {
    std::vector<VX_SpritePayload> out;
    for (const VX_RenderCommand* c : Commands(kCmdSprite)) {
      VX_SpritePayload p;
      std::memcpy(&p, c->Payload(), sizeof(p));
      if (layer == 0xFFFFFFFF || p.layer == layer) out.push_back(p);
    }
    return out;
  }
  std::vector<VX_SpritePayload> Draw(uint32_t layer = 20) {
    VX_RenderCommandBuffer::Get()->Reset();
    object->Draw();
    return Sprites(layer);
  }

  OBJ_CBase* object = nullptr;
  uint32_t list8 = 0, number8 = 0, list32 = 0, number32 = 0;
};

TEST_F(ObjectDrawTest, PictureCornersMirrorWithTheFacingAndTexturesMapTheSource) {
  Bind({Part()});
  auto right = Draw();
  ASSERT_EQ(right.size(), 1u);
  // Facing 1: cell x adds to the object's screen x (640); cell y down is screen y down from the floor (500).
  const float expectRight[4][2] = {{650, 468}, {714, 468}, {650, 500}, {714, 500}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(right[0].corners[k].x, expectRight[k][0]) << k;
    EXPECT_FLOAT_EQ(right[0].corners[k].y, expectRight[k][1]) << k;
  }
  EXPECT_FLOAT_EQ(right[0].uvs[0].x, 0.0f);
  EXPECT_FLOAT_EQ(right[0].uvs[3].x, 1.0f);   // 64 of a 64-wide surface
  EXPECT_FLOAT_EQ(right[0].uvs[3].y, -1.0f);  // 32 of 32, negated
  EXPECT_EQ(right[0].texture.list, list8);
  EXPECT_EQ(right[0].layer, 20u);
  EXPECT_EQ(right[0].flags, 7u);  // paletted
  EXPECT_EQ(right[0].blendMode, 0u);

  object->facing = 0;
  object->PreDraw();
  auto left = Draw();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_FLOAT_EQ(left[0].corners[0].x, 630.0f);  // cell x 10 lands 10 pixels behind the object
  EXPECT_FLOAT_EQ(left[0].corners[1].x, 566.0f);
  EXPECT_FLOAT_EQ(left[0].corners[0].y, 468.0f);
}

TEST_F(ObjectDrawTest, SortDepthFollowsClassOffsetAndPriorityAndLayersFollowTheScript) {
  const struct {
    uint32_t depthClass;
    float offset;
    int32_t priority;
    float depth;
  } cases[] = {{0, 0.0f, 0, 3900.0f / 8000}, {1, 0.0f, 0, 0.6125f}, {6, 0.0f, 0, 2900.0f / 8000},
               {3, 0.5f, 0, 4500.0f / 8000}, {0, 0.0f, 2, 4300.0f / 8000}};
  for (const auto& c : cases) {
    kit::JonChunk part = Part();
    part.depthType = c.depthClass;
    part.SetDepthOffset(c.offset);
    Bind({part});
    object->drawPriority = c.priority;
    auto s = Draw();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].depth, c.depth, 1e-6) << c.depthClass;
  }
  object->drawPriority = 0;
  const struct {
    int32_t script;
    uint32_t layer;
  } layers[] = {{0, 20}, {16, 20}, {2, 7}, {1, 32}, {6, 21}, {11, 19}, {15, 15}};
  for (const auto& l : layers) EXPECT_EQ(ScriptLayerToDrawLayer(l.script), l.layer) << l.script;
  object->drawLayer = 2;
  EXPECT_EQ(Draw(7).size(), 1u);
}

TEST_F(ObjectDrawTest, PaletteIsSubPlusEightTimesColourCustomSlotsWinAndMissingPalettesFallBackToZero) {
  kit::JonChunk plain = Part(), fielded = Part();
  fielded.SetPalette(3);
  Bind({plain, fielded});
  object->paletteColor = 1;
  object->paletteSub = 2;
  auto s = Draw();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].palette.list, manager->spriteSets[0].paletteListIndex);
  EXPECT_EQ(s[0].palette.index, 10u);  // 2 + 8 x 1
  EXPECT_EQ(s[1].palette.index, 10u);  // field 3: palette number 2 of colour 1

  object->paletteColor = 5;  // 2 + 40 lies past the 24 palettes
  EXPECT_EQ(Draw()[0].palette.index, 0u);

  manager->customPaletteList[3] = 77;
  object->paletteSlot = 3;
  s = Draw();
  EXPECT_EQ(s[0].palette.list, 77u);
  EXPECT_EQ(s[0].palette.index, 0u);
  object->paletteSlot = -1;
  object->paletteSlot2 = 3;
  EXPECT_EQ(Draw()[0].palette.list, 77u);
}

TEST_F(ObjectDrawTest, GeneratedPalettesWithoutASlotOrALengthKeepTheOrdinaryPalette) {
  Bind({Part()});
  object->paletteColor = 0;
  object->paletteSub = 1;
  object->paletteFxMode = 1;  // no slot reserved
  object->paletteFxLength = 10;
  auto s = Draw();
  EXPECT_EQ(s[0].palette.list, manager->spriteSets[0].paletteListIndex);
  EXPECT_EQ(s[0].palette.index, 1u);
  object->paletteFxMode = 2;
  EXPECT_EQ(Draw()[0].palette.index, 1u);
}

TEST_F(ObjectDrawTest, TheThresholdFadeWritesTheReservedPalette) {
  // A custom palette in slot 3: a list of one custom palette.
  uint32_t customList = 0, row = 0;
  VXSTEAM_CStaticTextureListFactory lists;
  ASSERT_EQ(VX_TextureListTable::Get()->Add(&lists, &customList), 1);
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(customList);
  list->Reset(1);
  VX_CPaletteFactory_Custom palettes;
  ASSERT_EQ(list->AddTexture(nullptr, 0, &palettes, &row), 1);
  auto* custom = static_cast<VX_CPalette_Custom*>(list->GetTexture(row));
  custom->Setup(256, 32);
  manager->customPaletteList[3] = customList;
  Bind({Part()});
  object->paletteColor = 0;
  object->paletteSlot = 3;
  object->paletteFxMode = 1;
  object->paletteFxLength = 10;
  object->paletteFxEntryA = 1;  // both colours from entry 1 of the base palette
  object->paletteFxEntryB = 1;
  object->paletteFxSelect = 100;  // softness 100, clock: frames in the action
  const struct {
    uint32_t ticks;
    uint32_t alpha255;
  } cases[] = {{0, 255}, {10, 0}};  // progress 0 keeps every entry; progress 1 clears entry 255
  for (const auto& c : cases) {
    object->actionTicks = c.ticks;
    auto s = Draw();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].palette.list, customList);
    EXPECT_EQ(custom->GetEntry(255) >> 24, c.alpha255) << c.ticks;
    EXPECT_GE(custom->GetEntry(1) >> 24, 253u) << c.ticks;  // the first entries stay nearly opaque
  }
  object->paletteFxLength = 0;  // a fade of no length: the ordinary palette
  EXPECT_EQ(Draw()[0].palette.list, manager->spriteSets[0].paletteListIndex);
}

TEST_F(ObjectDrawTest, FlashColoursFollowTheCountersAndStatusPulses) {
  const struct {
    const char* name;
    void (*set)(OBJ_CBase*);
    uint32_t multiply;
    uint32_t add;
  } cases[] = {
      {"nothing", [](OBJ_CBase*) {}, 0xFFFFFFFFu, 0},
      {"white 9 acts as 5", [](OBJ_CBase* o) { o->flashWhite = 9; }, 0xFFFFFFFFu, 0xC8C8C8u},
      {"red 5 over red 100",
       [](OBJ_CBase* o) {
         o->flashRed = 5;
         o->subColor.red = 100;
       },
       0xFFFFB2B2u, 0xFF0000u},
      {"green pulse at 20",
       [](OBJ_CBase* o) {
         o->pulseGreen = 1;
         o->frameCount = 20;
       },
       0xFFFFFFFFu, 0x007800u},
      {"green pulse at 41",
       [](OBJ_CBase* o) {
         o->pulseGreen = 1;
         o->frameCount = 41;
       },
       0xFFFFFFFFu, 0},
      {"poison", [](OBJ_CBase* o) { o->poisonTimer = 40; }, 0xFFFFB2FFu, 0xDC00DCu},
  };
  for (const auto& c : cases) {
    object->flashWhite = object->flashRed = object->pulseGreen = 0;
    object->poisonTimer = 0;
    object->subColor.red = 0;
    object->frameCount = 0;
    c.set(object);
    uint32_t colour = 0xFFFFFFFFu;
    EXPECT_EQ(object->ComputeFlashColor(&colour), c.add) << c.name;
    EXPECT_EQ(colour, c.multiply) << c.name;
  }
  object->poisonTimer = 0;

  // A part's colours: the flash goes into the sprite for blends 0 and 1, not for subtractive ones.
  kit::JonChunk plain = Part(), subtractive = Part();
  subtractive.SetBlend(3);
  Bind({plain, subtractive});
  object->flashRed = 5;
  object->subColor.red = 0;
  auto s = Draw();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].color0, 0xFFFFB2B2u);
  EXPECT_EQ(s[0].addColor, 0xFA0000u);
  EXPECT_EQ(s[1].blendMode, 4u);
  EXPECT_EQ(s[1].addColor, 0u);
  EXPECT_EQ(s[1].color0, 0xFFFFFFFFu);
  object->featureFlags |= 1u << 20;
  EXPECT_EQ(Draw()[1].addColor, 0xFA0000u);
}

TEST_F(ObjectDrawTest, AWideTexturePartDrawsBlendedWithoutPaletteFlagsAndAnUnregisteredImageIsSkipped) {
  Bind({Part()}, true);
  auto s = Draw();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].blendMode, 1u);
  EXPECT_EQ(s[0].flags, 0u);

  kit::JonChunk missing = Part();
  missing.SetImage(1);  // the cell lists one image
  Bind({missing, Part()});
  EXPECT_EQ(Draw().size(), 1u);
  object->cellTextureInfo[0] = 99;  // no such texture in the list
  object->PreDraw();
  EXPECT_EQ(Draw().size(), 0u);
}

TEST_F(ObjectDrawTest, BlendBitsOutsideTheFourValuesLeaveEachPartItsOwnBlend) {
  kit::JonChunk additive = Part();
  additive.SetBlend(2);
  Bind({Part(), additive});
  object->behaviourFlags = 0x50000;
  auto s = Draw();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].blendMode, 0u);
  EXPECT_EQ(s[1].blendMode, 2u);
  EXPECT_EQ(s[1].flags & 0x20000u, 0x20000u);
  object->behaviourFlags = 0x20000;
  s = Draw();
  EXPECT_EQ(s[0].blendMode, 2u);
  EXPECT_EQ(s[1].blendMode, 2u);
}

TEST_F(ObjectDrawTest, GlowOutlinesScaleAndFadeWithTheirCounter) {
  Bind({Part()});
  const struct {
    uint8_t level;
    uint32_t alpha;
    float scale;
  } cases[] = {{16, 255, 1.01f}, {8, 127, 1.11f}};
  for (const auto& c : cases) {
    object->glowWhite = c.level;
    auto s = Draw();
    ASSERT_EQ(s.size(), 2u) << int(c.level);
    EXPECT_EQ(s[1].color0 >> 24, c.alpha);
    EXPECT_EQ(s[1].color0 & 0xFFFFFFu, 0x202020u);
    EXPECT_EQ(s[1].addColor, 0xE0E0E0u);
    EXPECT_EQ(s[1].blendMode, 2u);
    EXPECT_NEAR(s[1].corners[1].x - s[1].corners[0].x, 64.0f * c.scale, 1e-3);
    EXPECT_GT(s[1].depth, s[0].depth);  // draw index 1
  }
}

TEST_F(ObjectDrawTest, TheAuraImageGrowsAndTakesOnItsColourAsItsFramesRunOut) {
  Bind({Part()});
  object->Command23150(0x80406090u);
  const struct {
    int steps;  // timer steps since the command
    uint32_t alpha;
    uint32_t add;
    float scale;
  } cases[] = {{0, 255, 0x00FFFFFFu, 1.01f},   // t = 1: white, no alpha
               {8, 127, 0x409FAFC7u, 1.11f},   // t = 1/2: half way
               {12, 63, 0x606F87ABu, 1.16f},   // t = 1/4
               {15, 15, 0x784B6996u, 1.1975f}};
  int stepped = 0;
  for (const auto& c : cases) {
    for (; stepped < c.steps; ++stepped) object->UpdateTimers();
    auto s = Draw();
    ASSERT_EQ(s.size(), 2u) << c.steps;
    EXPECT_EQ(s[1].color0 >> 24, c.alpha) << c.steps;
    EXPECT_EQ(s[1].color0 & 0xFFFFFFu, 0x808080u);
    EXPECT_EQ(s[1].addColor, c.add) << c.steps;
    EXPECT_EQ(s[1].blendMode, 2u);
    EXPECT_NEAR(s[1].corners[1].x - s[1].corners[0].x, 64.0f * c.scale, 1e-3) << c.steps;
  }
  object->UpdateTimers();
  EXPECT_EQ(Draw().size(), 1u);  // the sixteenth frame ends it
}

TEST_F(ObjectDrawTest, AfterimagesWalkTheRingBackwardsSkippingUnwrittenRecords) {
  Bind({Part()});
  object->typeFlags |= 1u << 9;
  object->afterimageCount = 8;
  object->afterimageNearColor = 0x40FFFFFF;
  object->afterimageFarColor = 0x10FFFFFF;
  object->afterimageNearScale = 1000;
  object->afterimageFarScale = 1100;
  const AfterimageRecord newest = object->afterimages[object->afterimageIndex];
  object->afterimageIndex = 5;
  for (int j = 0; j < OBJ_CBase::kAfterimageCount; ++j) {
    object->afterimages[j] = newest;
    object->afterimages[j].x = j * 10000;  // ten screen pixels per ring position
  }
  const struct {
    uint8_t spacing;
    int records[8];
  } cases[] = {{0, {4, 3, 2, 1, 0, 19, 18, 17}}, {1, {3, 1, 19, 17, 15, 13, 11, 9}}};
  for (const auto& c : cases) {
    object->afterimageSpacing = c.spacing;
    auto s = Draw();
    ASSERT_EQ(s.size(), 9u);
    for (int k = 0; k < 8; ++k) {
      const float left = s[1 + k].corners[2].x;  // the bottom edge is not scaled
      const float width = s[1 + k].corners[3].x - left;
      const float scale = 1.0f + 0.1f * float(k) / 7.0f;
      // The part's centre (cell x 42) scales away from the object's pivot.
      EXPECT_NEAR(left + width / 2.0f, 640.0f + float(c.records[k]) * 10.0f + 42.0f * scale, 0.01f) << k;
      EXPECT_NEAR(width, 64.0f * scale, 1e-3) << k;
    }
    EXPECT_EQ(s[1].color0 >> 24, 0x40u);  // the newest takes the near colour
    EXPECT_EQ(s[8].color0 >> 24, 0x10u);  // the oldest the far one
  }
  // Unwritten records use no draw index.
  object->afterimageSpacing = 0;
  object->afterimages[4].valid = 0;
  auto s = Draw();
  ASSERT_EQ(s.size(), 8u);
  EXPECT_NEAR(s[1].depth - s[0].depth, 0.1f / 8000.0f, 1e-7);

  // A trail of one takes the far colour and scale.
  object->afterimageCount = 1;
  object->afterimages[4].valid = 1;
  s = Draw();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1].color0 >> 24, 0x10u);
  EXPECT_NEAR(s[1].corners[3].x - s[1].corners[2].x, 64.0f * 1.1f, 1e-3);
}

TEST_F(ObjectDrawTest, SilhouettesAndTheFloorShadowNeedASolidBody) {
  Bind({Part()});
  auto all = Draw(0xFFFFFFFF);
  ASSERT_EQ(all.size(), 2u);  // the picture and the white silhouette; no stage, no shadow
  EXPECT_EQ(all[1].layer, 1u);
  EXPECT_EQ(all[1].addColor, 0xFFFFFFu);
  object->behaviourFlags |= 1u << 15;  // no silhouettes
  EXPECT_EQ(Draw(0xFFFFFFFF).size(), 1u);
  object->behaviourFlags = 1u << 2;  // hidden body
  EXPECT_EQ(Draw(0xFFFFFFFF).size(), 0u);
}

// A part with extra textures laid over it: each named texture of the player's sprite set
// maps the part's rectangle from its own offset and scale; the camera filter adds its flag,
// and only the part's own blend decides the additive flag (no aura flag on this path).
TEST_F(ObjectDrawTest, ExtraTexturesLayOverThePartFromTheirOffsetAndScale) {
  Bind({Part()});
  BATTLE_CCamera::GetInstance()->viewFlags = 1;
  ExtraTexture& e = object->extraTextures[0];
  e.name.Assign("part8");
  e.x = 2000;
  e.scaleX = 2000;
  e.word = int32_t(0xFF00FF00u);
  e.flag = 5;
  object->typeFlags |= 1u << 9;  // one afterimage of blend 1
  object->afterimageCount = 1;
  object->afterimageBlend = 1;
  object->PreDraw();
  VX_RenderCommandBuffer::Get()->Reset();
  object->Draw();
  std::vector<VX_MultiTexSpritePayload> drawn;
  std::vector<VX_MultiTexStagePayload> layers;
  for (const VX_RenderCommand* c : Commands(kCmdMultiTexSprite)) {
    VX_MultiTexSpritePayload p;
    std::memcpy(&p, c->Payload(), sizeof(p));
    VX_MultiTexStagePayload last;
    std::memcpy(&last, static_cast<const uint8_t*>(c->Payload()) + sizeof(p) + (p.stageCount - 1) * sizeof(last),
                sizeof(last));
    drawn.push_back(p);
    layers.push_back(last);
  }
  BATTLE_CCamera::GetInstance()->viewFlags = 0;
  ASSERT_EQ(drawn.size(), 2u);  // the picture and its afterimage
  EXPECT_EQ(drawn[0].shader, 32u);  // one multiplying layer
  EXPECT_EQ(drawn[0].layer, 20u);
  EXPECT_EQ(drawn[0].flags, 7u | 0x10u);
  EXPECT_EQ(drawn[1].flags, 7u | 0x10u);  // an afterimage of blend 1 is not additive
  EXPECT_EQ(drawn[1].blendMode, 1u);
  EXPECT_EQ(layers[0].list, list8);
  EXPECT_EQ(layers[0].color, 0xFF00FF00u);
  const float expected[4][2] = {{0.125f, 1.0f}, {0.625f, 1.0f}, {0.125f, 0.0f}, {0.625f, 0.0f}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(drawn[0].uv1[k].x, expected[k][0]) << k;
    EXPECT_FLOAT_EQ(drawn[0].uv1[k].y, expected[k][1]) << k;
  }
}

// The stream quad's vertices live in the renderer's streams: a null-device renderer holds them.
class StreamQuadTest : public ObjectDrawTest {
 protected:
  void SetUp() override {
    ObjectDrawTest::SetUp();
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
    ASSERT_EQ(VXSTEAM_CRenderer::Get()->InitDevice(VX_RendererInitParam()), 1);
    ASSERT_EQ(VX_RendererSetup::CreateRenderStreams(VX_RenderStreamSizes()), 1);
  }
  void TearDown() override {
    VX_RendererSetup::DestroyAll();
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Gl);
    ObjectDrawTest::TearDown();
  }
  struct Quad {
    VX_ShaderDrawPayload payload;
    VX_ShaderStagePayload stages[2];
    VX_Vector2 corners[4];
  };
  static std::vector<Quad> Quads() {
    std::vector<Quad> out;
    for (const VX_RenderCommand* c : Commands(kCmdShaderDraw)) {
      Quad q;
      std::memcpy(&q.payload, c->Payload(), sizeof(q.payload));
      std::memcpy(q.stages, static_cast<const uint8_t*>(c->Payload()) + sizeof(q.payload), sizeof(q.stages));
      uint32_t run = q.payload.vertexRun;
      const auto* v = reinterpret_cast<const VX_SpriteVertex*>(VX_StreamTable::Get()->GetOffset(&run));
      for (int k = 0; k < 4; ++k) q.corners[k] = {v[k].x, v[k].y};
      out.push_back(q);
    }
    return out;
  }
};

// The part at cell (10, -32, 64 x 32), lifted 200 pixels and the stream offset, in the
// 4096-pixel world frame (x + 2048, 3072 - y) at the record's place, mirrored with the facing.
TEST_F(StreamQuadTest, ThePictureAddsItsPartsInTheWorldFrame) {
  object->posX = 100000;
  object->posY = 20000;
  Bind({Part()});
  const struct {
    uint8_t facing;
    float offset;
    float corners[4][2];
  } cases[] = {
      {1, 0.0f, {{2158, 2820}, {2222, 2820}, {2158, 2852}, {2222, 2852}}},
      {0, 0.0f, {{2138, 2820}, {2074, 2820}, {2138, 2852}, {2074, 2852}}},
      {1, 50.0f, {{2158, 2770}, {2222, 2770}, {2158, 2802}, {2222, 2802}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.facing) * 100 + int(c.offset));
    object->facing = c.facing;
    object->streamQuadOffset = c.offset;
    object->PreDraw();
    VX_RenderCommandBuffer::Get()->Reset();
    object->Draw();
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(quads[0].corners[k].x, c.corners[k][0]) << k;
      EXPECT_FLOAT_EQ(quads[0].corners[k].y, c.corners[k][1]) << k;
    }
    const VX_ShaderDrawPayload& p = quads[0].payload;
    EXPECT_EQ(p.shader, 11u);
    EXPECT_EQ(p.stageCount, 2u);
    EXPECT_EQ(quads[0].stages[0].list, list8);  // the object's own current texture
    EXPECT_EQ(quads[0].stages[1].list, manager->spriteSets[0].paletteListIndex);
    EXPECT_FLOAT_EQ(p.exPosition.x, 64.0f);  // the texture's size
    EXPECT_FLOAT_EQ(p.exPosition.y, 32.0f);
  }
  // A hidden but solid body keeps its stream quad; without silhouettes or a solid body
  // there is none; auras and afterimages never add one.
  object->facing = 1;
  object->PreDraw();
  const struct {
    uint32_t behaviour, feature, quads;
  } rules[] = {{1u << 2, 1u << 8, 1}, {1u << 2, 0, 0}, {1u << 15, 0, 0}, {0, 0, 1}};
  for (const auto& r : rules) {
    object->behaviourFlags = r.behaviour;
    object->featureFlags = r.feature;
    object->glowWhite = 8;
    VX_RenderCommandBuffer::Get()->Reset();
    object->Draw();
    EXPECT_EQ(Quads().size(), r.quads) << r.behaviour << " " << r.feature;
  }
}

// An attached model goes to the model command at the object's place in 3-D units, turned
// and flagged by its facing, tinted by its colour and flashes; screen space and the special
// material choose their shaders and pass the screen place Q; a node without an event
// timeline is posed at the second action frame.
// An overlay that passes through the object's work record (13040) with the record's byte
// sequence on (13041): the picture dissolves as a tile wipe by the record's clock and is
// drawn over the screen copy on layer 28 with palette index 0; auras, and the picture once
// the sequence is off, are sprites masked by the record's strength word. Drawing only reads
// the record.
TEST_F(StreamQuadTest, AnOverlayThroughTheWorkRecordWipesThePictureByTheRecordsClock) {
  Bind({Part()});
  object->paletteSub = 2;
  object->Command13040(KS_Name32("part8"), 64, 0, 0, 0, 0, 0xFFFFFFFF, 1000, 1000);
  object->Command13041(100, 20);
  uint8_t* work = object->extraWork;
  ASSERT_NE(work, nullptr);
  const int32_t clock = 90;
  std::memcpy(work + 4 * VX_TrailWork::kClock, &clock, 4);
  object->glowWhite = 16;  // one aura (the sequence's bit 7 turns afterimages off)
  std::vector<uint8_t> before(work, work + VX_TrailWork::kBytes);

  struct Drawn {
    std::vector<Quad> wipes;
    std::vector<VX_MultiTexSpritePayload> sprites;
    std::vector<uint32_t> paletteIndex;  // of the palette stage
  };
  auto draw = [&]() {
    VX_RenderCommandBuffer::Get()->Reset();
    object->Draw();
    Drawn d;
    for (const Quad& q : Quads())
      if (q.payload.shader == 41) d.wipes.push_back(q);  // not the stream quad
    for (const VX_RenderCommand* c : Commands(kCmdMultiTexSprite)) {
      VX_MultiTexSpritePayload p;
      std::memcpy(&p, c->Payload(), sizeof(p));
      uint32_t palette = 0xFFFFFFFF;
      for (uint32_t k = 0; k < p.stageCount; ++k) {
        VX_MultiTexStagePayload stage;
        std::memcpy(&stage, static_cast<const uint8_t*>(c->Payload()) + sizeof(p) + k * sizeof(stage), sizeof(stage));
        if (stage.type == 0x30C) palette = stage.index;
      }
      d.sprites.push_back(p);
      d.paletteIndex.push_back(palette);
    }
    return d;
  };

  Drawn d = draw();
  ASSERT_EQ(d.wipes.size(), 1u);
  EXPECT_FLOAT_EQ(d.wipes[0].payload.exPosition.x, 64.0f / 255.0f);
  ASSERT_EQ(d.sprites.size(), 2u);  // the picture over the screen copy, then the aura
  EXPECT_EQ(d.sprites[0].shader, 16u);
  EXPECT_EQ(d.sprites[0].layer, 28u);
  EXPECT_EQ(d.paletteIndex[0], 0u);
  EXPECT_EQ(d.sprites[1].shader, 41u);
  EXPECT_EQ(d.sprites[1].layer, 20u);
  EXPECT_FLOAT_EQ(d.sprites[1].exPosition.x, 64.0f / 255.0f);
  EXPECT_EQ(std::vector<uint8_t>(work, work + VX_TrailWork::kBytes), before);

  // Past base + range every cell is gone: no wipe, the layer-28 picture stays.
  const int32_t late = 121;
  std::memcpy(work + 4 * VX_TrailWork::kClock, &late, 4);
  d = draw();
  EXPECT_TRUE(d.wipes.empty());
  ASSERT_EQ(d.sprites.size(), 2u);
  EXPECT_EQ(d.sprites[0].layer, 28u);

  // The sequence off: the picture too is a masked sprite.
  object->Command13042();
  d = draw();
  EXPECT_TRUE(d.wipes.empty());
  ASSERT_EQ(d.sprites.size(), 2u);
  EXPECT_EQ(d.sprites[0].shader, 41u);
  EXPECT_EQ(d.sprites[0].layer, 20u);
  EXPECT_NE(d.paletteIndex[0], 0u);
  EXPECT_NE(d.paletteIndex[0], 0xFFFFFFFFu);
}

TEST_F(ObjectDrawTest, AnAttachedModelIsDrawnAtTheObjectsPlaceWithItsFacingAndMaterial) {
  VX_ModelTable::Get().Create(2);
  VX_ModelObjTable::Get().Create(2);
  VX_MatrixPool::Get().Init(64);
  const kit::Bytes mua = kit::WriteMua(kit::SampleMua());
  VX_CModelFactory_MUA models;
  VX_CModelInstanceFactory instances;
  uint32_t modelIndex = 0, instanceIndex = 0;
  ASSERT_EQ(VX_ModelTable::Get().Add(&models, &modelIndex), 1);
  ASSERT_EQ(VX_ModelTable::Get().Get(modelIndex)->Load(mua.data(), mua.size()), 1);
  ASSERT_EQ(VX_ModelObjTable::Get().Add(&instances, &instanceIndex), 1);
  VX_CModelInstance* instance = VX_ModelObjTable::Get().Get(instanceIndex);
  const uint32_t skeletons = VX_ModelTable::Get().Get(modelIndex)->GetSkeletonCount();
  ASSERT_GT(skeletons, 0u);
  ASSERT_EQ(instance->AllocNodeInsts(skeletons), 1);

  Bind({Part()});
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  camera->zoom = 2.0f;
  object->attachedModel = modelIndex;
  object->attachedModelInstance = instanceIndex;
  object->posX = 100000;
  object->posY = 30000;
  object->actionFrame2 = 7;
  object->rotation = 90000;
  object->mainColor.SetColor(0xC0808080u);
  object->flashWhite = 5;
  object->modelMaterial[0] = 1, object->modelMaterial[4] = 5;

  auto modelsDrawn = [] {
    std::vector<VX_ModelPayload> out;
    for (const VX_RenderCommand* c : Commands(kCmdModel)) {
      VX_ModelPayload p;
      std::memcpy(&p, c->Payload(), sizeof(p));
      out.push_back(p);
    }
    return out;
  };
  VX_RenderCommandBuffer::Get()->Reset();
  object->Draw();
  EXPECT_TRUE(modelsDrawn().empty());  // flags word B bit 1 is clear

  object->featureFlags |= 1u << 1;
  const struct {
    uint8_t facing;
    uint32_t behaviour;
    float x, rotationSign;
    uint32_t shader, flags, colours, firstColour;
    float qx;
  } cases[] = {
      {1, 0, 200.0f, 1.0f, 0xFFFFFFFFu, 0x0, 1, 0xC0808080u, 0.0f},
      {0, 0, 200.0f, -1.0f, 0xFFFFFFFFu, 0x1000, 1, 0xC0808080u, 0.0f},
      {1, 1u << 12, 0.0f, 1.0f, 19, 0x0, 1, 0xC0808080u, 740.0f},
      {1, 1u << 11, 200.0f, 1.0f, 51, 0x0, 6, 0xFFFFFFFFu, 740.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.facing) * 10000 + int(c.behaviour));
    object->facing = c.facing;
    object->behaviourFlags = c.behaviour;
    VX_RenderCommandBuffer::Get()->Reset();
    object->Draw();
    const std::vector<VX_ModelPayload> drawn = modelsDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    const VX_ModelPayload& p = drawn[0];
    EXPECT_EQ(p.modelId, modelIndex);
    EXPECT_EQ(p.instanceId, instanceIndex);
    EXPECT_FLOAT_EQ(p.translation[0], c.x);  // 100 pixels x world scale 2
    EXPECT_FLOAT_EQ(p.translation[1], c.x == 0.0f ? 0.0f : 60.0f);
    EXPECT_FLOAT_EQ(p.rotation[2], c.rotationSign * 6.2831855f / 4.0f);
    EXPECT_EQ(p.shader, c.shader);
    EXPECT_EQ(p.frame, 7u);
    EXPECT_EQ(p.placement, c.flags);
    EXPECT_EQ(p.layer, 26u);
    EXPECT_EQ(p.translucentLayer, 26u);
    EXPECT_EQ(p.addColor, 0xC8C8C8u);  // white flash level 5
    ASSERT_EQ(p.colorCount, c.colours);
    EXPECT_EQ(p.colors[0], c.firstColour);
    if (c.colours == 6) {
      EXPECT_EQ(p.colors[1], 5u);  // the material words last to first
      EXPECT_EQ(p.colors[5], 1u);
    }
    // Q: 100 pixels from the camera's left edge at -640, 30 above its top at 500.
    EXPECT_FLOAT_EQ(p.exPosition.x, c.qx);
    EXPECT_FLOAT_EQ(p.exPosition.y, c.qx == 0.0f ? 0.0f : 470.0f);
  }
  EXPECT_EQ(instance->GetNodeInst(0)->word, 7u);

  camera->zoom = 1.0f;
  object->featureFlags &= ~(1u << 1);
  VX_ModelObjTable::Get().Clear();
  VX_ModelTable::Get().Clear();
}

TEST(Keyframes, TheEnvelopeRisesHoldsAndFalls) {
  const struct {
    float x, value;
  } cases[] = {{-3, 0}, {0, 0}, {4, 0.5f}, {8, 1}, {15, 1}, {22, 1}, {28, 0.5f}, {34, 0}, {50, 0}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(InterpolateKeyframes(c.x, 0.0f, 8.0f, 1.0f, 22.0f, 1.0f, 34.0f, 0.0f, 0.0f, 0.0f), c.value)
        << c.x;
}

TEST_F(ObjectDrawTest, HoldChargeGaugesDrawOnlyBetweenEightAndTheCap) {
  manager->sequence.phase = 3;
  GAME_CPlayerRecord& record = GAME_GetGameWork().PlayerRecord[1];
  const GAME_CPlayerRecord saved = record;
  record.ControlStyle = 2;
  record.State = 1;  // human
  OBJ_CCharBase* f = Fighter(1);
  const int32_t cap = BATTLE_GetHoldChargeCap();
  const struct {
    int32_t h1;
    uint32_t draws;
  } cases[] = {{8, 0}, {9, 2}, {cap - 1, 2}, {cap, 0}};
  // The back and the fill are rectangles; the frame image is not in the (unloaded) resident group.
  for (const auto& c : cases) {
    f->holdCounters[OBJ_CCharBase::kHoldA] = c.h1;
    VX_RenderCommandBuffer::Get()->Reset();
    manager->Draw();
    EXPECT_EQ(Commands(kCmdRect).size(), c.draws) << c.h1;
  }
  f->holdCounters[OBJ_CCharBase::kHoldA] = 9;
  VX_RenderCommandBuffer::Get()->Reset();
  manager->Draw();
  ASSERT_EQ(Commands(kCmdRect).size(), 2u);
  VX_RectDrawParam back;
  std::memcpy(&back, Commands(kCmdRect)[0]->Payload(), sizeof back);
  // Player 1's gauge is mirrored about the screen centre: x 40 lands at 1240.
  EXPECT_FLOAT_EQ(back.corner[0].x, 1240.0f);
  EXPECT_EQ(back.layer, 0x21u);
  record = saved;
}

TEST_F(ObjectDrawTest, ColourBlendPaletteAndAfterimageCommandsReachTheDrawCommands) {
  Bind({Part()});
  object->Command3026(0x80FF8040u);
  object->Command3033();
  object->Command4061(1);
  object->Command3000(2);
  auto s = Draw();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].color0, 0x80FF8040u);
  EXPECT_EQ(s[0].blendMode, 2u);
  EXPECT_EQ(s[0].palette.list, manager->spriteSets[0].paletteListIndex);
  EXPECT_EQ(s[0].palette.index, 10u);  // 2 + 8 x 1

  manager->customPaletteList[0] = 77;
  object->Command3053(1);
  EXPECT_EQ(Draw()[0].palette.list, 77u);

  object->Command3029(1);
  object->Command3071(1);
  object->Command3069(4);
  object->Command3073(0x40, 0x10, 0x20, 0x30);
  object->Command3075(0, 1, 2, 3);
  object->Command3077(1100);
  object->PreDraw();  // a second frame in the ring
  s = Draw();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1].blendMode, 4u);
  EXPECT_EQ(s[1].color0 & 0xFFFFFFu, 0x102030u);
  EXPECT_NEAR(double(s[1].color0 >> 24), 0x40 * 128.0 / 255.0, 1.0);  // times the object's alpha
  EXPECT_EQ(s[1].addColor & 0xFFFFFFu, 0x010203u);
  EXPECT_NEAR(s[1].corners[3].x - s[1].corners[2].x, 64.0f * 1.1f, 1e-3);
  object->Command3053(0);
}

}  // namespace
