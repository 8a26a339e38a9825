/*
 * Checks the bytes that the draw calls record into the shared command buffer, and when they refuse
 * to record. A test makes draw calls, which return 1 when recorded and 0 when not, then finds the
 * commands again by walking the buffer and reads single words of their payloads. The expected
 * sizes include an 8-byte header, while the offsets given to the readers count from the start of
 * the payload, after that header.
 */
#include "engine/render/draw_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/render_command_buffer.h"

namespace {

class DrawCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    buffer_ = VX_RenderCommandBuffer::Get();
    buffer_->Init(VX_RenderCommandBuffer::kCapacity);
  }
  void TearDown() override { buffer_->Reset(); }

  // Steps from one command to the next by its size, header included, until Used is reached, so the
  // result is in recording order.
  std::vector<const VX_RenderCommand*> All() {
    std::vector<const VX_RenderCommand*> out;
    for (uint32_t at = 0; at < buffer_->Used();) {
      const VX_RenderCommand* c = nullptr;
      EXPECT_EQ(buffer_->GetCommand(at, &c), 1);
      out.push_back(c);
      at += c->size;
    }
    return out;
  }
  // Copies the bytes out because a payload offset need not suit the alignment or type of the value
  // read.
  static uint32_t U32(const VX_RenderCommand* c, uint32_t at) {
    uint32_t v;
    std::memcpy(&v, c->Payload() + at, 4);
    return v;
  }
  static float F32(const VX_RenderCommand* c, uint32_t at) {
    float v;
    std::memcpy(&v, c->Payload() + at, 4);
    return v;
  }

  VX_RenderCommandBuffer* buffer_ = nullptr;
};

TEST_F(DrawCommands, ModelRecordsColoursOverridesAndDefaults) {
  uint32_t colors[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  uint32_t model = 7, instance = 9;
  VX_Vector3 t{1, 2, 3};
  // Eleven colours are one too many. The single command found after the second call shows that
  // this refused one left nothing in the buffer.
  EXPECT_EQ(VX_Draw::Model(&model, &instance, &t, nullptr, nullptr, nullptr, 4, 2, 0x1000, 0xFF0000FF, 30, 31, nullptr,
                           nullptr, nullptr, 11, colors, 0, nullptr),
            0);
  VX_ModelOverride o[2] = {};
  o[1].shader = 44;
  ASSERT_EQ(VX_Draw::Model(&model, &instance, &t, nullptr, nullptr, nullptr, 4, 2, 0x1000, 0xFF0000FF, 30, 31, nullptr,
                           nullptr, nullptr, 10, colors, 2, o),
            1);
  auto all = All();
  ASSERT_EQ(all.size(), 1u);
  const VX_RenderCommand* c = all[0];
  EXPECT_EQ(c->opcode, 0x1003u);
  // Header, fixed part of 172 bytes, then 84 for each override: 348 in all. The second override
  // therefore starts at payload offset 172 + 84 = 256, and its shader is 4 bytes in.
  EXPECT_EQ(c->size, 8u + 172 + 2 * 84);
  EXPECT_EQ(U32(c, 0), 7u);
  EXPECT_EQ(U32(c, 8), 31u);   // translucent layer
  EXPECT_EQ(U32(c, 12), 30u);  // other layer
  EXPECT_EQ(F32(c, 24), 3.0f);
  EXPECT_EQ(F32(c, 28), 1.0f);  // scale defaults to 1
  EXPECT_EQ(U32(c, 52), 0xFFFFFFFFu);
  EXPECT_EQ(U32(c, 72), 10u);
  // The colours start at 76, right behind their count, so the tenth is at 76 + 9 * 4 = 112 and
  // fills the last slot before the word at 116.
  EXPECT_EQ(U32(c, 76 + 36), 10u);
  EXPECT_EQ(U32(c, 116), 0xFF0000FFu);
  EXPECT_EQ(F32(c, 136), 1.0f);  // EXSCALE before EXANGLE
  EXPECT_EQ(F32(c, 152), 0.0f);
  EXPECT_EQ(U32(c, 168), 2u);
  EXPECT_EQ(U32(c, 172 + 84 + 4), 44u);
}

TEST_F(DrawCommands, PayloadsUpToTheLimitAreAcceptedAndZeroCountsRefused) {
  // Sized for the larger count, so the vertex pointer covers both the refused 2728 and the
  // accepted 2727.
  std::vector<VX_PolygonVertex> v(2728);
  v[0].x = 5;
  VX_PolygonDrawParam p;
  p.vertices = v.data();
  EXPECT_EQ(VX_Draw::Polygon(&p), 0);  // no vertices
  p.vertexCount = 2728;                // 88 + 24 n = 0x10018
  EXPECT_EQ(VX_Draw::Polygon(&p), 0);
  p.vertexCount = 2727;  // exactly 0x10000
  uint32_t list = 3, palette = 4;
  p.listId = &list;
  p.paletteListId = &palette;
  p.paletteIndex = 2;
  p.reserved = 0xABCD;
  ASSERT_EQ(VX_Draw::Polygon(&p), 1);
  const VX_RenderCommand* c = All()[0];
  EXPECT_EQ(c->size, 0x10000u + 8);
  EXPECT_EQ(U32(c, 0), 3u);
  EXPECT_EQ(U32(c, 8), 4u);
  EXPECT_EQ(U32(c, 12), 2u);
  EXPECT_EQ(U32(c, 16), 0xFFFFFFFFu);
  EXPECT_EQ(F32(c, 32), 1.0f);
  EXPECT_EQ(U32(c, 44), 0xABCDu);
  EXPECT_EQ(U32(c, 60), 2727u);
  EXPECT_EQ(F32(c, 64), 5.0f);

  VX_RectDrawParam r;
  r.Reset();
  // A rect straight from Reset is refused. Once the layer and a corner are set it is recorded, at
  // index 1 because neither refusal took up space.
  EXPECT_EQ(VX_Draw::Command1007(&r), 0);
  r.layer = 3;
  r.corner[1] = {10, 20};
  ASSERT_EQ(VX_Draw::Command1007(&r), 1);
  c = All()[1];
  EXPECT_EQ(c->size, 60u);
  EXPECT_EQ(F32(c, 16), 20.0f);
  EXPECT_EQ(U32(c, 40), 0xFFFFFFFFu);
  EXPECT_EQ(U32(c, 44), 1u);
}

TEST_F(DrawCommands, SpriteLineAndShaderDrawLayouts) {
  uint32_t list = 2;
  VX_Vector2 corners[4] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
  VX_Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  ASSERT_EQ(VX_Draw::SpriteEx(&list, 5, nullptr, 9, nullptr, 1.5f, 0xFF112233, 0x01, 3, 0x10000, 12, corners, uvs,
                              nullptr, nullptr, nullptr, 0, 1, 2, 3),
            1);
  VX_Vector2 a{1, 2}, b{3, 4};
  ASSERT_EQ(VX_Draw::Command1006(&a, &b, 0.5f, 0xFFFF0000, 1, 6, 0x100000), 1);
  VX_ShaderDrawParam s;
  uint32_t vrun = 11, irun = 12, shader = 41, lists[2] = {1, 2}, indices[2] = {3, 4}, types[2] = {1, 15};
  s.vertexRun = &vrun;
  s.indexRun = &irun;
  s.shader = &shader;
  s.stageCount = 2;
  s.listIds = lists;
  s.textureIndices = indices;
  s.stageTypes = types;
  s.space = 2;
  s.layer = 8;
  ASSERT_EQ(VX_Draw::Command1004(&s), 1);
  auto all = All();
  ASSERT_EQ(all.size(), 3u);
  const VX_RenderCommand* sprite = all[0];
  EXPECT_EQ(sprite->size, 176u);
  // The 9 passed after the null palette pointer is not recorded.
  EXPECT_EQ(U32(sprite, 8), 0u);  // no palette: both words 0
  EXPECT_EQ(U32(sprite, 12), 0u);
  EXPECT_EQ(U32(sprite, 16), 0xFFFFFFFFu);
  EXPECT_EQ(F32(sprite, 24), 1.5f);
  EXPECT_EQ(F32(sprite, 44 + 8), 10.0f);
  // Corners start at 44 and texture coordinates at 76, 8 bytes a pair, so 76 + 20 is the y of
  // uvs[2].
  EXPECT_EQ(F32(sprite, 76 + 20), 1.0f);
  EXPECT_EQ(F32(sprite, 140), 1.0f);  // EXSCALE default
  EXPECT_EQ(U32(sprite, 156), 0xFF112233u);  // one colour for every vertex
  EXPECT_EQ(U32(sprite, 164), 0xFF112233u);
  const VX_RenderCommand* line = all[1];
  EXPECT_EQ(line->size, 48u);
  EXPECT_EQ(U32(line, 0), 0x100000u);
  EXPECT_EQ(F32(line, 16), 3.0f);
  EXPECT_EQ(U32(line, 28), 0xFFFF0000u);
  EXPECT_EQ(U32(line, 32), 0xFFFF0000u);
  const VX_RenderCommand* draw = all[2];
  EXPECT_EQ(draw->size, 8u + 168 + 32);
  EXPECT_EQ(U32(draw, 8), 41u);
  EXPECT_EQ(U32(draw, 36), 2u);
  EXPECT_EQ(F32(draw, 80), 1.0f);   // EXSCALE of the constructor
  EXPECT_EQ(F32(draw, 96), 1.0f);   // identity world
  EXPECT_EQ(F32(draw, 96 + 20), 1.0f);
  // Each stage takes 16 bytes behind the fixed 168. The second starts at 184, with its type 8
  // bytes in.
  EXPECT_EQ(U32(draw, 168 + 16 + 8), 15u);
  EXPECT_EQ(U32(draw, 168 + 16 + 12), 0xFFFFFFFFu);
}

TEST_F(DrawCommands, PairedTargetCommandsFailWhenTheSecondDoesNotFit) {
  std::vector<uint8_t> filler(0x10000);
  while (buffer_->Used() + 8 + 0x10000 <= buffer_->Capacity()) buffer_->Append(0x1001, filler.data(), 0x10000);
  uint32_t room = buffer_->Capacity() - buffer_->Used();
  // Keeps the unsigned subtraction below from wrapping around.
  ASSERT_GE(room, 56u);
  // The filler takes its own 8-byte header plus room - 56, which leaves 48 bytes. With room at
  // 256, the payload is 200, the command 208 and the rest 48: enough for one 40-byte command, but
  // the 8 left after it cannot hold the second.
  buffer_->Append(0x1001, filler.data(), room - 40 - 8 - 8);  // leaves room for one state command
  uint32_t before = buffer_->Used();
  // A result of 0 does not mean that nothing was recorded: the first command of the pair stays in
  // the buffer and is not taken back.
  EXPECT_EQ(VX_Draw::Command1014And1015(4, 1.0f, 3), 0);
  EXPECT_EQ(buffer_->Used(), before + 40);
  const VX_RenderCommand* c = nullptr;
  ASSERT_EQ(buffer_->GetCommand(before, &c), 1);
  EXPECT_EQ(c->opcode, 0x1014u);
  EXPECT_EQ(U32(c, 8), 0x1000000u);
  EXPECT_EQ(U32(c, 12), 3u);
}

}  // namespace
