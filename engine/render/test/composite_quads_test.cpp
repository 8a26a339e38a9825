/*
 * Checks the quads that are built from several textures or segments by reading the payload of the
 * stored command and the vertices in the stream table. Commands are not executed: each check looks
 * at the newest one straight after the draw call. A shared sprite, 64 pixels square at (100, 100),
 * serves the layer, wipe and trail tests.
 */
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
      // Bit 0 of i picks the right column and bit 1 the bottom row: i = 2 gives corner (100, 164)
      // with texture coordinate (0, 1).
      sprite.corners[i] = {float(100 + 64 * (i & 1)), float(100 + 64 * (i >> 1))};
      sprite.uvs[i] = {float(i & 1), float(i >> 1)};
    }
    sprite.listId = &list;
    sprite.paletteListId = &palette;
  }
  // The last stored command.
  const VX_RenderCommand* Last() {
    const VX_RenderCommand* c = nullptr;
    // Commands vary in length, so the walk steps by each one's own size. The buffer is not emptied
    // between draws, which makes the last command the newest; with none stored the answer is null.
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
  // A strip of no segments is refused.
  EXPECT_EQ(VX_Draw::StripQuad(&q, 0), 0);
  for (uint32_t n : {1u, 4u}) {
    ASSERT_EQ(VX_Draw::StripQuad(&q, n), 1);
    const auto* p = Payload<VX_ShaderDrawPayload>();
    EXPECT_EQ(p->shader, 5u);
    EXPECT_EQ(p->primitive, 0u);
    EXPECT_EQ(p->stageCount, 1u);
    uint32_t count = 0;
    const VX_SpriteVertex* v = RunVertices(p->vertexRun, &count);
    // A strip of n segments has n + 1 edges of two vertices each, so 4 segments give 10.
    EXPECT_EQ(count, 2 * n + 2);
    // Vertices 2 and 3 form the second edge. With 4 segments it stands at x = 25 with U = 0.25.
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
  // The stage records lie directly behind the payload in the command, so one step past it reaches
  // the first.
  const auto* s = reinterpret_cast<const VX_MultiTexStagePayload*>(p + 1);
  EXPECT_EQ(s[1].type, 0x30Cu);
  EXPECT_EQ(s[4].type, 17u);
  EXPECT_EQ(p->uv3[3].x, 0.5f);
  struct {
    uint32_t count, m0, m1, shader;
  } table[] = {{0, 0, 0, 5},  {1, 2, 0, 29}, {1, 5, 0, 32}, {1, 0, 0, 26}, {2, 2, 2, 30}, {2, 2, 5, 37}, {2, 2, 0, 35},
               {2, 5, 0, 33}, {2, 0, 0, 27}, {3, 2, 2, 31}, {3, 2, 5, 38}, {3, 2, 1, 36}, {3, 5, 2, 34}, {3, 1, 5, 28}};
  // Each row names a layer count, two modes and the shader they select. The last row gives 28, the
  // shader that the three layers above got with their default modes.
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
  // Level 10 is under the threshold of 50, and level 90 is past 50 + 20 = 70, so neither cell is
  // caught halfway through the wipe.
  maps.threshold = 50;
  maps.cellSize = 16;
  maps.range = 20;
  maps.directionSize = 2;
  maps.directions = directions;
  maps.levelSize = 2;
  maps.levels = levels;
  maps.rowStride = 0;
  VX_SpriteLayerParam layer;
  // The last two numbers are a width and a height, so -1 is a negative width and is refused. The
  // valid rectangle below spans x 16 to 48, two cells of 16.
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

TEST_F(CompositeQuads, TrailSpriteCarriesTheStrengthWordAndItsTextureSets) {
  VX_SpriteLayerParam layers[2];
  uint32_t layerList = 9;
  for (auto& l : layers) l.listId = &layerList;
  layers[1].uvs[2] = {0.25f, 0.75f};
  ASSERT_EQ(VX_Draw::TrailSprite(&sprite, 510, 2, layers), 1);  // strength clamps at 255
  const auto* p = Payload<VX_MultiTexSpritePayload>();
  EXPECT_EQ(p->shader, 41u);
  EXPECT_FLOAT_EQ(p->exPosition.x, 1.0f);
  ASSERT_EQ(p->stageCount, 4u);  // diffuse, palette, two sets
  EXPECT_EQ(reinterpret_cast<const VX_MultiTexStagePayload*>(p + 1)[3].type, 16u);
  // The second set's coordinates travel in a field of their own, separate from those of the
  // sprite.
  EXPECT_EQ(p->uv2[2].y, 0.75f);
  ASSERT_EQ(VX_Draw::TrailSprite(&sprite, 51, 0, nullptr), 1);
  // Without texture sets the draw falls back to shader 5 but still carries the strength, 51 / 255
  // = 0.2.
  EXPECT_EQ(Payload<VX_MultiTexSpritePayload>()->shader, 5u);
  EXPECT_FLOAT_EQ(Payload<VX_MultiTexSpritePayload>()->exPosition.x, 0.2f);
}

TEST_F(CompositeQuads, RecordTrailWipesThePartByTheWorkRecordsClock) {
  // Strength 128, base 100, range 20, clock 50.
  uint8_t work[VX_TrailWork::kBytes] = {};
  const int32_t words[4] = {128, 100, 20, 50};
  std::memcpy(work, words, sizeof words);
  // A part of 32 x 16 cell pixels, mirrored and moved to x 32..64: two cells of one row.
  // The maps start at (R - 1) x 16 - C + 1 = -17 with R = 0 and C = 2, wrapped into each map.
  work[VX_TrailWork::kLevels + 240 - 17] = 10;       // left cell: below the clock, gone
  work[VX_TrailWork::kLevels + 240 - 16] = 200;      // right cell: beyond the range, whole
  work[VX_TrailWork::kDirections + 256 - 17] = 0;   // the left cell's bottom rises
  work[VX_TrailWork::kDirections + 256 - 16] = 0;
  VX_Matrix toScreen = VX_Matrix::Scaling(-1.0f, 1.0f, 1.0f);
  // Mirroring comes first, so x becomes 64 - x and the part lands on 32 to 64. In the other order
  // the shift would be mirrored too and the part would end up left of zero.
  toScreen.MultiplyBy(VX_Matrix::Translation(64.0f, 0.0f, 0.0f));
  const float rect[4] = {0, 0, 32, 16};
  VX_SpriteLayerParam layer;
  layer.uvs[0] = {0.0f, 0.0f}, layer.uvs[1] = {0.5f, 0.0f}, layer.uvs[2] = {0.0f, 0.5f}, layer.uvs[3] = {0.5f, 0.5f};
  EXPECT_EQ(VX_Draw::RecordTrail(&sprite, nullptr, work, rect, toScreen), 0);  // the wipe needs a set
  ASSERT_EQ(VX_Draw::RecordTrail(&sprite, &layer, work, rect, toScreen), 1);
  const auto* p = Payload<VX_ShaderDrawPayload>();
  EXPECT_EQ(p->shader, 41u);
  EXPECT_FLOAT_EQ(p->exPosition.x, 128.0f / 255.0f);
  uint32_t count = 0;
  const VX_SpriteVertex* v = RunVertices(p->vertexRun, &count);
  ASSERT_EQ(count, 8u);
  EXPECT_EQ(v[0].x, 32.0f);
  EXPECT_EQ(v[2].y, v[0].y);  // left cell gone
  EXPECT_EQ(v[6].y - v[4].y, 16.0f);
  // Mirrored: the screen's left edge shows the part's right texture edge.
  EXPECT_FLOAT_EQ(v[0].uv[0][0], 1.0f);
  EXPECT_FLOAT_EQ(v[5].uv[0][0], 0.0f);
  // The set's own coordinates run only to 0.5, so its mirrored left edge reads 0.5 where the
  // sprite's reads 1.
  EXPECT_FLOAT_EQ(v[0].uv[1][0], 0.5f);

  // Past base + range every cell is gone: nothing is drawn.
  const uint32_t used = VX_RenderCommandBuffer::Get()->Used();
  // Base 100 plus range 20 ends at 120, so 121 is the first clock value past it. Even the right
  // cell with its level of 200 is gone then.
  const int32_t late = 121;
  std::memcpy(work + 12, &late, 4);
  EXPECT_EQ(VX_Draw::RecordTrail(&sprite, &layer, work, rect, toScreen), 0);
  // A wipe that has finished must not leave a command behind either.
  EXPECT_EQ(VX_RenderCommandBuffer::Get()->Used(), used);
}

TEST_F(CompositeQuads, PaletteQuadNeedsAZeroWord) {
  VX_Vector2 at{10, 20};
  // The fifth argument has to be 0 for the quad to be drawn; 1 is refused.
  EXPECT_EQ(VX_Draw::PaletteQuadScreen(&list, 0, &palette, 0, 1, &at, sprite.corners, sprite.uvs), 0);
  ASSERT_EQ(VX_Draw::PaletteQuadScreen(&list, 0, &palette, 0, 0, &at, sprite.corners, sprite.uvs), 1);
  const auto* p = Payload<VX_ShaderDrawPayload>();
  EXPECT_EQ(p->shader, 11u);
  EXPECT_EQ(p->blendMode, 2u);
  EXPECT_EQ(p->placement, 0x20000000u);
  // The screen position travels in the payload, apart from the corners.
  EXPECT_EQ(p->exPosition.y, 20.0f);
}

}  // namespace
