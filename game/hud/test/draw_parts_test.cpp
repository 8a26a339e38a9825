// The extra parts HUD elements fill (colour quads and bitmap-font labels): their reset
// values and what the object draw makes of them.
#include "game/hud/test/cockpit_fixture.h"

namespace {

class DrawParts : public CockpitTest {
 protected:
  // One object with a single idle animation is enough, as the tests fill its quads and labels by
  // hand.
  void SetUp() override {
    CockpitTest::SetUp();
    Load({{{"Element", {Ui("Wait", {1000})}}}, {}});
    element = Create("Element");
  }
};

// Some fields are dirtied first, so that Reset has to write them and cannot pass on the
// constructor's values alone.
TEST_F(DrawParts, QuadsAndLabelsResetToTheirDefaults) {
  KS_ColorQuad quad;
  quad.kind = 3;
  quad.colour = 0;
  quad.points[2] = {1, 2};
  quad.pointVelocity[1] = {3, 4};
  quad.Reset();
  EXPECT_EQ(quad.kind, KS_ColorQuad::kImageRect);
  EXPECT_EQ(quad.imageSlot, 0u);
  for (int k = 0; k < 4; ++k) {
    // One sum covers a corner: the {1, 2} put into points[2] would give 3 at k = 2 if it were left
    // over.
    EXPECT_EQ(quad.points[k].x + quad.points[k].y + quad.uvPoints[k].x + quad.uvPoints[k].y, 0.0f);
    EXPECT_EQ(quad.pointVelocity[k].x + quad.pointVelocity[k].y + quad.uvVelocity[k].x + quad.uvVelocity[k].y, 0.0f);
  }
  EXPECT_EQ(quad.colourMode, 1u);
  EXPECT_EQ(quad.colour, 0xFFFFFFFFu);
  EXPECT_EQ(quad.addColour, 0u);
  EXPECT_EQ(quad.subdivision, 1u);
  EXPECT_EQ(quad.priority, 0.0f);
  EXPECT_EQ(quad.blend, -1);
  EXPECT_EQ(quad.layerCountOverride, -1);

  ETCTextSlot label;
  label.text = "9";
  label.scale = {3, 3};
  label.params[3] = 0;
  label.Reset();
  EXPECT_EQ(label.text, nullptr);
  EXPECT_EQ(label.fontSelector, 0u);
  EXPECT_EQ(label.flags, 0u);
  EXPECT_EQ(label.offset.x + label.offset.y, 0.0f);
  EXPECT_EQ(label.scale.x, 1.0f);
  EXPECT_EQ(label.scale.y, 1.0f);
  EXPECT_EQ(label.colour, 0xFFFFFFFFu);
  EXPECT_EQ(label.addColour, 0u);
  EXPECT_EQ(label.priority, 0.0f);
  // The three values joined by OR give 0 only if each of them is 0.
  EXPECT_EQ(label.params[0] | label.params[1] | label.params[2], 0u);
  EXPECT_EQ(label.params[3], 0xFFFFFFFFu);
  EXPECT_EQ(label.shader, -1);
}

// All four kinds point at slot 2, which has no texture list. Kinds that sample an image must then
// draw nothing, while the filled rectangle and the line must still give exactly one command.
TEST_F(DrawParts, AFlatQuadNeedsNoTextureAndAnImageQuadWithoutOneIsSkipped) {
  struct Case {
    uint32_t kind;
    uint32_t command;  // 0: nothing drawn
  } const cases[] = {{KS_ColorQuad::kImageRect, 0},
                     {KS_ColorQuad::kFreeQuad, 0},
                     {KS_ColorQuad::kFilledRect, kCmdRect},
                     {KS_ColorQuad::kLine, kCmdLine2D}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    KS_ColorQuad& quad = element->quads[0];
    quad.Reset();
    // The kind has to be set after Reset, which puts it back to kImageRect.
    quad.kind = c.kind;
    quad.imageSlot = 2;
    quad.points[1] = {10, 10};
    element->images.textureList[2] = GAME_CETCObjParam::kNoList;
    element->quadCount = 1;
    const std::vector<RecordedCommand> drawn = Frame();
    ASSERT_EQ(drawn.size(), c.command ? 1u : 0u);
    // For a skipped kind the list is empty, so its first command may only be read here.
    if (c.command) {
      EXPECT_EQ(drawn[0].opcode, c.command);
    }
  }
}

// Ids from 16 on are lowered by 16, so 18 is font 2 and 16 is font 0. A smaller id names a shared
// value instead: id 3 finds the 6 registered below.
TEST_F(DrawParts, ALabelsFontIdFrom16OnIsAFontOfTheTextQueue) {
  const uint32_t registered = 6;
  manager->SetSharedValue(3, &registered);
  struct Case {
    uint32_t fontId;
    int32_t font;
  } const cases[] = {{18, 2}, {16, 0}, {3, 6}};
  for (const Case& c : cases) {
    ETCTextSlot& label = element->textSlots[0];
    label.Reset();
    label.text = "123";
    label.fontSelector = c.fontId;
    element->textSlotCount = 2;  // the second label has no text and is skipped
    Frame();
    // One entry in every pass also means that labels of the previous frame are no longer queued.
    ASSERT_EQ(VX_TextQueue::Get()->Count(), 1u) << c.fontId;
    EXPECT_EQ(VX_TextQueue::Get()->Entry(0)->param.font, c.font) << c.fontId;
  }
}

}  // namespace
