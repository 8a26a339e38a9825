// The render commands display entries and the screen filter record: layers and depths of
// boards, sprites and sprites placed before the camera, the 100 / z' scaling, linked
// entries, cells of animated images, mirroring, hidden kinds and the filter's passes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/asset/texture_list.h"
#include "engine/render/draw_commands.h"
#include "engine/render/draw_payloads.h"
#include "engine/render/render_command_buffer.h"
#include "game/modes/story/adv_mode_info.h"

namespace {

using P = AdvTransform::Property;

// Gives each test a fresh story, an empty command buffer and one 200 x 100 image, whose size the
// expected corners rely on. The story, the buffer and the texture table are shared singletons, so
// they are set up again for every test.
class EntryDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    VX_TextureListTable::Get()->Create(16);
    VXSTEAM_CStaticTextureListFactory factory;
    VX_TextureListTable::Get()->Add(&factory, &list);
    VX_TextureListTable::Get()->Get(list)->Setup(200, 100, 32, 1);
    VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
    VX_RenderCommandBuffer::Get()->Reset();
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    story->ResetCamera();
  }
  void TearDown() override {
    // The story is closed first, while the texture list its entries refer to still exists; then
    // the table is created anew without that list.
    story->EndScene();
    story->Close();
    VX_TextureListTable::Get()->Create(16);
  }
  // Entries belong to the story, not to the test. With no flags given, the result is a plain flat
  // sprite at its default place.
  AdvEntry& Sprite(uint32_t flags = 0) {
    AdvEntry* e = story->AllocEntry();
    e->inUse = 1;
    e->flags = flags;
    e->texture = int32_t(list);
    return *e;
  }
  template <typename T>
  std::vector<T> Recorded(uint32_t opcode) {
    // Walks the buffer by each command's own size and keeps the payloads of one opcode in
    // recording order. T must be the payload type of that opcode and plain enough to copy as
    // bytes.
    std::vector<T> out;
    VX_RenderCommandBuffer* buffer = VX_RenderCommandBuffer::Get();
    for (uint32_t at = 0; at < buffer->Used();) {
      const VX_RenderCommand* c = nullptr;
      buffer->GetCommand(at, &c);
      at += c->size;
      T p;
      std::memcpy(&p, c->Payload(), sizeof p);
      if (c->opcode == opcode) out.push_back(p);
    }
    // Emptying the buffer means the next call sees only what was drawn since; commands of other
    // opcodes are dropped too.
    VX_RenderCommandBuffer::Get()->Reset();
    return out;
  }
  std::vector<VX_SpritePayload> Draw(const AdvEntry& e) {
    e.Draw(story->entries, story->camera);
    return Recorded<VX_SpritePayload>(kCmdSprite);
  }

  uint32_t list = 0;
  GAME_CAdvModeInfo* story = nullptr;
};

TEST_F(EntryDrawing, BoardsCoverTheScreenOnTheirLayers) {
  struct Case {
    uint32_t flags, layer, renderFlags;
  };
  // Black and white boards share the sprites' layer 19, while the background board lies lower, on
  // 16, with other render flags.
  for (const Case& c : {Case{AdvEntry::kBlackBoard, 19, 29}, Case{AdvEntry::kWhiteBoard, 19, 29},
                        Case{AdvEntry::kBackgroundBoard, 16, 45}}) {
    AdvEntry& e = Sprite(c.flags);
    // At this depth the formula gives (10,000 + 10,000) / 20,000 = 1, the far end of its range.
    e.move[P::kPosition].current.z = 10000.0f;
    e.move[P::kColour].current = {0.0f, 1.0f, 0.0f, 0.0f};
    // Shakes add to the moved value: 1 - 0.5 = 0.5 becomes alpha 0x80, in front of the pure green
    // 00FF00 set above.
    e.shake[P::kAlpha].current.x = -0.5f;
    e.Draw(story->entries, story->camera);
    const std::vector<VX_RectDrawParam> rects = Recorded<VX_RectDrawParam>(kCmdRect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].layer, c.layer);
    EXPECT_EQ(rects[0].flags, c.renderFlags);
    EXPECT_EQ(rects[0].corner[0].x, -1.0f);
    EXPECT_EQ(rects[0].corner[1].x, 1300.0f);
    EXPECT_EQ(rects[0].corner[1].y, 800.0f);
    EXPECT_FLOAT_EQ(rects[0].depth, 1.0f) << "(z + 10,000) / 20,000";
    EXPECT_EQ(rects[0].color, 0x8000FF00u) << "alpha move 1 plus shake -0.5";
    e.Release();
  }
}

TEST_F(EntryDrawing, SpritesStandAtTheirPositionPlusShakesAndTheLinkedEntry) {
  // A dummy draws nothing itself but still lends its position to entries linked to its slot.
  AdvEntry& target = Sprite(AdvEntry::kDummy);
  target.move[P::kPosition].current = {10.0f, 20.0f, 0.0f, 0.0f};
  AdvEntry& e = Sprite();
  e.move[P::kPosition].current = {300.0f, 200.0f, 0.0f, 0.0f};
  e.shake[P::kPosition].current = {1.0f, 2.0f, 0.0f, 0.0f};
  e.priority = 0.25f;
  // The camera's shake is added in x but subtracted in y, which is why 8 lowers the expected
  // centre.
  story->camera.shake.current = {4.0f, 8.0f, 0.0f, 0.0f};
  e.linkTarget = int32_t(target.slot);
  std::vector<VX_SpritePayload> s = Draw(e);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].layer, 19u);
  EXPECT_FLOAT_EQ(s[0].depth, 0.5f + 0.25f);
  // Centre x = 300 + 1 + 4 + 10, y = 200 + 2 - 8 + 20; the quad is the 200 x 100 image.
  EXPECT_FLOAT_EQ(s[0].corners[0].x, 315.0f - 100.0f);
  EXPECT_FLOAT_EQ(s[0].corners[0].y, 214.0f - 50.0f);
  EXPECT_FLOAT_EQ(s[0].corners[3].x, 315.0f + 100.0f);
  EXPECT_EQ(s[0].flags, 0x120000u);
  EXPECT_EQ(s[0].blendMode, 1u);
  // The link is looked up again on each draw. With the target free its 10 drops out, and the
  // centre moves from 315 to 305.
  target.inUse = 0;
  s = Draw(e);
  EXPECT_FLOAT_EQ(s[0].corners[0].x, 305.0f - 100.0f) << "a free target adds nothing";

  e.flags = AdvEntry::kMirrored;
  e.textureSub = 4;
  // Double width makes the half width 200. Mirroring swaps the sides, so corner 0 moves from 305 -
  // 200 to 305 + 200.
  e.move[P::kScale].current = {2.0f, 1.0f, 1.0f, 1.0f};
  s = Draw(e);
  EXPECT_FLOAT_EQ(s[0].corners[0].x, 305.0f + 200.0f) << "mirrored: the left corner lands right";
  EXPECT_EQ(s[0].flags, 0x120007u) << "a second texture reference";
  EXPECT_EQ(s[0].palette.list, 4u);
}

TEST_F(EntryDrawing, PlacedSpritesScaleByTheirDistanceFromTheCamera) {
  AdvEntry& e = Sprite(AdvEntry::kPlaced3D);
  // The scale 100 / 200 turns the 200 x 100 image into 100 x 50, hence the half sizes 50 and 25
  // below. The position itself is not scaled.
  e.move[P::kPosition].current = {50.0f, -100.0f, 90.0f, 0.0f};  // z' = 90 + 110 = 200: half size
  e.priority = 1.0f;
  story->camera.move.current = {30.0f, 0.0f, 0.0f, 0.0f};
  story->UpdateCamera();
  std::vector<VX_SpritePayload> s = Draw(e);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].layer, 17u);
  EXPECT_FLOAT_EQ(s[0].depth, 90.0f + 1.0f);
  const float cx = 50.0f + 30.0f + 640.0f, cy = -100.0f + 100.0f + 384.0f;
  EXPECT_FLOAT_EQ(s[0].corners[0].x, cx - 50.0f);
  EXPECT_FLOAT_EQ(s[0].corners[3].y, cy + 25.0f);
  // The yaw is stored in radians, so half a degree is divided by 57.29. It should shift the image
  // by 1280 / 150, about 8.53 pixels.
  story->camera.turn.current.x = 0.5f / 57.2957795f;  // half a degree of yaw: 1280 / 75 / 2 pixels
  story->UpdateCamera();
  s = Draw(e);
  EXPECT_NEAR(s[0].corners[0].x, cx - 50.0f + 1280.0f / 150.0f, 1e-3);
  // -110 + 110 makes z' 0, where 100 / z' has no value. The entry must still record a sprite, but
  // one without width.
  e.move[P::kPosition].current.z = -110.0f;
  s = Draw(e);
  EXPECT_EQ(s[0].corners[0].x, s[0].corners[3].x) << "z' 0: scaled to nothing";
}

TEST_F(EntryDrawing, AnimatedImagesShowOneCellRow) {
  AdvEntry& e = Sprite(AdvEntry::kAnimated);
  e.animCells = 4;
  e.animFramesPerCell = 3;
  e.animCellHeight = 25;
  // Seven updates at three frames per cell give 7 / 3 = 2, the third cell. Its rows 50 to 75 of
  // 100 are the texture range 0.5 to 0.75, which the payload holds with the sign turned.
  for (int i = 0; i < 7; ++i) e.Update();  // clock 7: cell 2
  std::vector<VX_SpritePayload> s = Draw(e);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_FLOAT_EQ(s[0].corners[3].y - s[0].corners[0].y, 25.0f);
  EXPECT_FLOAT_EQ(-s[0].uvs[0].y, 0.5f);
  EXPECT_FLOAT_EQ(-s[0].uvs[3].y, 0.75f);
  // With both counts taken as 1, the clock of 7 wraps to cell 0, so the range starts at 0 again
  // and nothing is divided by 0.
  e.animFramesPerCell = 0;
  e.animCells = -2;
  s = Draw(e);
  EXPECT_FLOAT_EQ(-s[0].uvs[0].y, 0.0f) << "counts of 0 or less count as 1";
}

TEST_F(EntryDrawing, HiddenParticleAndDummyEntriesDrawNothing) {
  // Each flag is tried alone on an entry that has a texture, so an empty result comes from the
  // flag and not from a lack of an image.
  for (uint32_t flags : {AdvEntry::kHidden, AdvEntry::kParticle, AdvEntry::kDummy}) {
    AdvEntry& e = Sprite(flags);
    EXPECT_TRUE(Draw(e).empty()) << flags;
    e.flags = 0;
    e.Release();
  }
}

TEST_F(EntryDrawing, TheScreenFilterCrossFadesOverTheCapturedScreen) {
  // Filter 2 must give a single opaque black rectangle on layer 20, one above the layer of flat
  // sprites and boards.
  story->filter = 2;
  story->DrawScreenFilter();
  const std::vector<VX_RectDrawParam> black = Recorded<VX_RectDrawParam>(kCmdRect);
  ASSERT_EQ(black.size(), 1u);
  EXPECT_EQ(black[0].layer, 20u);
  EXPECT_EQ(black[0].color, 0xFF000000u);
  story->filter = 0;
  // The previous filter is cleared as well, so no fade from an earlier filter is left to draw.
  story->prevFilter = 0;
  story->DrawScreenFilter();
  // Recorded has emptied the buffer above, so a use of 0 proves that this second call added no
  // command of any kind.
  EXPECT_EQ(VX_RenderCommandBuffer::Get()->Used(), 0u) << "no filter: nothing";
}

}  // namespace
