#include "engine/render/composite_quads.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/draw_payloads.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/sprite_vertex.h"
#include "engine/render/stream_table.h"
#include "engine/render/test/command_fixture.h"

namespace {

class CompositeQuads : public CommandFixture {
 protected:
  void SetUp() override {
    Start(host::gfx::DeviceBackend::Null);
    for (int i = 0; i < 4; ++i) {
      sprite.corners[i] = {float(100 + 64 * (i & 1)), float(100 + 64 * (i >> 1))};
      sprite.uvs[i] = {float(i & 1), float(i >> 1)};
    }
    sprite.listId = &list;
    sprite.paletteListId = &palette;
  }
  // The last stored command.
  const VX_RenderCommand* Last() {
    const VX_RenderCommand* c = nullptr;
    for (uint32_t at = 0; at < VX_RenderCommandBuffer::Get()->Used(); at += c->size)
      VX_RenderCommandBuffer::Get()->GetCommand(at, &c);
    return c;
  }
  template <typename T>
  const T* Payload() {
    const VX_RenderCommand* c = Last();
    return c ? reinterpret_cast<const T*>(c->Payload()) : nullptr;
  }
  const VX_SpriteVertex* RunVertices(uint32_t run, uint32_t* count) {
    *count = VX_StreamTable::Get()->GetRun(run)->count;
    return reinterpret_cast<const VX_SpriteVertex*>(VX_StreamTable::Get()->GetOffset(&run));
  }

  uint32_t list = 4, palette = 5;
  VX_SpriteQuadParam sprite;
};

TEST_F(CompositeQuads, StripsSplitIntoSegmentsBetweenTheEdges) {
  VX_Vector2 corners[4] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
  VX_Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  VX_StripQuadParam q;
  q.listId = &list;
  q.corners = corners;
  q.uvs = uvs;
  q.depth = 0.5f;
  EXPECT_EQ(VX_Draw::StripQuad(&q, 0), 0);
  for (uint32_t n : {1u, 4u}) {
    ASSERT_EQ(VX_Draw::StripQuad(&q, n), 1);
    const auto* p = Payload<VX_ShaderDrawPayload>();
    EXPECT_EQ(p->shader, 5u);
    EXPECT_EQ(p->primitive, 0u);
    EXPECT_EQ(p->stageCount, 1u);
    uint32_t count = 0;
    const VX_SpriteVertex* v = RunVertices(p->vertexRun, &count);
    EXPECT_EQ(count, 2 * n + 2);
    EXPECT_EQ(v[2].x, 100.0f / n);
    EXPECT_EQ(v[3].y, 50.0f);
    EXPECT_EQ(v[3].uv[0][0], 1.0f / n);
    EXPECT_EQ(v[3].z, 0.5f);
  }
}

TEST_F(CompositeQuads, LayeredSpritesPickTheirShaderAndStages) {
  VX_SpriteLayerParam layers[5];
  uint32_t layerList = 9;
  for (auto& l : layers) l.listId = &layerList;
  layers[2].uvs[3] = {0.5f, 0.25f};
  ASSERT_EQ(VX_Draw::SpriteLayers(&sprite, 5, layers), 1);  // counts as three
  const auto* p = Payload<VX_MultiTexSpritePayload>();
  EXPECT_EQ(p->shader, 28u);
  ASSERT_EQ(p->stageCount, 5u);  // diffuse, palette, three layers
  const auto* s = reinterpret_cast<const VX_MultiTexStagePayload*>(p + 1);
  EXPECT_EQ(s[1].type, 0x30Cu);
  EXPECT_EQ(s[4].type, 17u);
  EXPECT_EQ(p->uv3[3].x, 0.5f);
  struct {
    uint32_t count, m0, m1, shader;
  } table[] = {{0, 0, 0, 5},  {1, 2, 0, 29}, {1, 5, 0, 32}, {1, 0, 0, 26}, {2, 2, 2, 30}, {2, 2, 5, 37}, {2, 2, 0, 35},
               {2, 5, 0, 33}, {2, 0, 0, 27}, {3, 2, 2, 31}, {3, 2, 5, 38}, {3, 2, 1, 36}, {3, 5, 2, 34}, {3, 1, 5, 28}};
  for (const auto& t : table) EXPECT_EQ(VX_Draw::SpriteLayersShader(t.count, t.m0, t.m1), t.shader) << t.count;
  layers[0].mode = 5;
  ASSERT_EQ(VX_Draw::SpriteLayer(&sprite, layers), 1);
  EXPECT_EQ(Payload<VX_MultiTexSpritePayload>()->shader, 40u);
  sprite.paletteListId = nullptr;
  EXPECT_EQ(VX_Draw::SpriteWithMask(&sprite, 128, layers), 0);  // the palette is required
}

TEST_F(CompositeQuads, TileWipeHidesCellsByLevel) {
  // Two cells of 16 pixels side by side: the first below the threshold, the second past the range.
  const uint8_t directions[2] = {0, 0};
  const uint8_t levels[2] = {10, 90};
  VX_TileWipeMaps maps;
  maps.threshold = 50;
  maps.cellSize = 16;
  maps.range = 20;
  maps.directionSize = 2;
  maps.directions = directions;
  maps.levelSize = 2;
  maps.levels = levels;
  maps.rowStride = 0;
  VX_SpriteLayerParam layer;
  const float negative[4] = {0, 0, -1, 16};
  EXPECT_EQ(VX_Draw::TileWipe(&sprite, 255, &layer, negative, 0xFFFFFFFF, maps), 0);
  const float rect[4] = {16, 0, 32, 16};
  ASSERT_EQ(VX_Draw::TileWipe(&sprite, 255, &layer, rect, 0xFF00FF00, maps), 1);
  const auto* p = Payload<VX_ShaderDrawPayload>();
  EXPECT_EQ(p->shader, 41u);
  EXPECT_EQ(p->space, 2u);
  EXPECT_EQ(p->color, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(p->exPosition.x, 1.0f);
  EXPECT_EQ(p->stageCount, 3u);
  uint32_t count = 0;
  const VX_SpriteVertex* v = RunVertices(p->vertexRun, &count);
  ASSERT_EQ(count, 8u);
  // The map index starts at (R - 1) x stride - C + 1 = 0: cell 0 reads level 10 (hidden),
  // cell 1 level 90 (whole).
  EXPECT_EQ(v[2].y, v[0].y);  // bottom raised all the way
  EXPECT_EQ(v[6].y - v[4].y, 16.0f);
  EXPECT_EQ(v[4].x, 32.0f);
  EXPECT_FLOAT_EQ(v[5].uv[0][0], 1.0f);
}

TEST_F(CompositeQuads, PaletteQuadNeedsAZeroWord) {
  VX_Vector2 at{10, 20};
  EXPECT_EQ(VX_Draw::PaletteQuadScreen(&list, 0, &palette, 0, 1, &at, sprite.corners, sprite.uvs), 0);
  ASSERT_EQ(VX_Draw::PaletteQuadScreen(&list, 0, &palette, 0, 0, &at, sprite.corners, sprite.uvs), 1);
  const auto* p = Payload<VX_ShaderDrawPayload>();
  EXPECT_EQ(p->shader, 11u);
  EXPECT_EQ(p->blendMode, 2u);
  EXPECT_EQ(p->placement, 0x20000000u);
  EXPECT_EQ(p->exPosition.y, 20.0f);
}

}  // namespace
