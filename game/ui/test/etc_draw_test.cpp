// The sprite draw, read back from the render commands and the text queue: the order,
// sort depths, layers and colours of layout parts, quads of the four kinds, texts, effect,
// multi-layer, subdivided and 3-D draws, and when nothing is drawn at all.
#include <cmath>
#include <memory>

#include "Scene/Battle/bg_manager.h"
#include "game/online/replay_data.h"
#include "game/stage/bg_base.h"
#include "game/ui/test/etc_fixture.h"

namespace {

// The fixture builds one object from a list of script commands and a small layout, then lets a
// test read back what was drawn. Frame runs the scripts and returns the render commands, while
// texts go to the text queue. Tests that change an object's fields do so after a first Frame,
// since its commands have run by then and will not overwrite the change.
class EtcDraw : public EtcTest {
 protected:
  // One image "pic.hip" (shown by layouts as "pic.bmp") and layout 0 of two parts: the
  // left half of the image at (-32, -16) and, rotated, the right half with blend 2, factor 0.5.
  void LoadObject(std::vector<kit::UiCommand> commands) {
    kit::UiLayout layout;
    layout.images = {"pic.bmp"};
    // The first rectangle is the source within the image, the second the place relative to the
    // object.
    kit::UiPart left{{0, 0, 32, 32}, {-32, -16, 32, 32}};
    kit::UiPart right{{32, 0, 32, 32}, {0, -16, 32, 32}};
    right.blendKind = 2;
    right.blendFactor = 0.5f;
    layout.parts = {left, right};
    layout.anchors = {{5, 6, 0, 0}};
    // Keeps the object alive for the further frames that tests draw after their own commands have
    // run.
    commands.push_back(Ui("Wait", {100}));
    Load({{{"Object", commands}}, {"pic.hip", "HELLO"}}, {layout}, {{"pic.hip", Image(64, 32)}});
    object = Create("Object");
  }
  static std::vector<RecordedCommand> Only(const std::vector<RecordedCommand>& all, uint32_t opcode) {
    std::vector<RecordedCommand> out;
    for (const RecordedCommand& c : all)
      if (c.opcode == opcode) out.push_back(c);
    return out;
  }

  // Set by LoadObject, or by a test that loads a layout of its own; null until then.
  GAME_CETCObjParam* object = nullptr;
};

TEST_F(EtcDraw, PartsThenQuadsInIndexOrderWithTheirDepthsLayersAndColours) {
  LoadObject({Ui("ChangeAnimation", {0}), Ui("SetPosition", {100, 50, 0}), Ui("SetPriority", {4000}),
              Ui("SetAlpha", {500}), Ui("SetColourFrom", {255, 128, 0}), Ui("SetAddColourFrom", {1, 2, 3}),
              Ui("AddImageRect", {0, 8, 4, 16, 8}), Ui("AddBlackRect", {10, 20, 30, 40, 1000}),
              Ui("AddLine", {0, 0, 100, 0, 1000})});
  // A free quad between the image rectangle and the filled one, drawing through colour mode 0.
  std::vector<RecordedCommand> frame = Frame();
  // The frame before has run the script, so quads 0 to 2 exist. They are moved up from the back,
  // so that none is overwritten before it is copied, which frees slot 1.
  object->quads[3] = object->quads[2];
  object->quads[2] = object->quads[1];
  KS_ColorQuad& free = object->quads[1];
  // Slot 1 still holds the black rectangle that was copied up, so it is cleared before the free
  // quad's fields are set.
  free.Reset();
  free.kind = KS_ColorQuad::kFreeQuad;
  free.colourMode = 0;
  free.colour = 0x80102030;
  free.priority = -2000;
  const VX_Vector2 corners[4] = {{0, 0}, {10, 0}, {0, 10}, {12, 12}};
  for (int k = 0; k < 4; ++k) free.points[k] = corners[k], free.uvPoints[k] = {float(k) * 8, 16};
  // The script added three quads; without the new count the line, now in slot 3, would not be
  // drawn.
  object->quadCount = 4;
  frame = Frame();
  ASSERT_EQ(frame.size(), 6u);
  // Two layout parts come first, then the four quads by index: the image, the free quad, the
  // filled rectangle and the line.
  const uint32_t order[] = {kCmdSprite, kCmdSprite, kCmdSprite, kCmdSprite, kCmdRect, kCmdLine2D};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(frame[i].opcode, order[i]) << i;

  uint32_t pic = 0;
  manager->GetTextureInfo("pic.hip", &pic, nullptr, nullptr, nullptr);
  const VX_SpritePayload& left = frame[0].As<VX_SpritePayload>();
  EXPECT_EQ(left.texture.list, pic);
  EXPECT_EQ(left.layer, 12u);
  // The depth is (20000 + priority) / 40000, here with priority 4000.
  EXPECT_FLOAT_EQ(left.depth, 24000.0f / 40000.0f);
  // Alpha 500 is half: 127.5 is cut to 127, or 0x7F. The colour 255, 128, 0 follows as FF8000.
  EXPECT_EQ(left.color0, 0x7FFF8000u);
  EXPECT_EQ(left.addColor, 0x00010203u);
  EXPECT_EQ(left.blendMode, 1u);
  EXPECT_EQ(left.flags, 0x120000u);
  EXPECT_EQ(left.palette.list, 0u);
  // The object stands at (100, 50) and the part at (-32, -16), so the left edge is 100 - 32 = 68
  // and the bottom edge 50 - 16 + 32 = 66.
  EXPECT_FLOAT_EQ(left.corners[0].x, 68.0f);
  EXPECT_FLOAT_EQ(left.corners[3].y, 66.0f);
  // Texels are divided by 1024, not by the image's width of 64, and the vertical coordinate is
  // negative.
  EXPECT_FLOAT_EQ(left.uvs[3].x, 32.0f / 1024.0f);
  EXPECT_FLOAT_EQ(left.uvs[3].y, -32.0f / 1024.0f);
  // alpha 0.5 and factor 0.5: trunc(trunc(127.5) x 0.5) = 63.
  const VX_SpritePayload& right = frame[1].As<VX_SpritePayload>();
  EXPECT_EQ(right.color0 >> 24, 63u);
  EXPECT_EQ(right.blendMode, 2u);

  const VX_SpritePayload& image = frame[2].As<VX_SpritePayload>();
  // The 16 wide rectangle is centred on the object: 100 - 8 = 92 to 100 + 8 = 108.
  EXPECT_FLOAT_EQ(image.corners[0].x, 92.0f);
  EXPECT_FLOAT_EQ(image.corners[3].x, 108.0f);
  EXPECT_FLOAT_EQ(image.uvs[0].x, 8.0f / 1024.0f);
  EXPECT_EQ(image.color0, 0x7FFF8000u) << "colour mode 1 multiplies by white";
  const VX_SpritePayload& freeQuad = frame[3].As<VX_SpritePayload>();
  // Colour mode 0 keeps the quad's own 102030 and takes only the object's alpha: 127 x 128 / 255
  // is 63.7, cut to 63, or 0x3F.
  EXPECT_EQ(freeQuad.color0, 0x3F102030u);
  // A quad's priority is added to its object's: 20000 + 4000 - 2000 = 22000.
  EXPECT_FLOAT_EQ(freeQuad.depth, 22000.0f / 40000.0f);
  EXPECT_FLOAT_EQ(freeQuad.corners[3].x, 112.0f);
  EXPECT_FLOAT_EQ(freeQuad.uvs[2].x, 16.0f / 1024.0f);

  const VX_RectDrawParam& rect = frame[4].As<VX_RectDrawParam>();
  EXPECT_EQ(rect.layer, 12u);
  EXPECT_EQ(rect.flags, 0x1Fu);
  EXPECT_EQ(rect.color, 0x7F000000u);
  // Corner 0 is at 100 + 10 = 110 across, and the bottom edge at 50 + 20 + 40 = 110 down.
  EXPECT_FLOAT_EQ(rect.corner[0].x, 110.0f);
  EXPECT_FLOAT_EQ(rect.corner[2].y, 110.0f);
  const VX_Line2DPayload& line = frame[5].As<VX_Line2DPayload>();
  EXPECT_EQ(line.placement, 0x60100000u);
  EXPECT_FLOAT_EQ(line.p1[0] - line.p0[0], 100.0f);
}

// The two ends of the priority range give depth 1 and 0: (20000 + 20000) / 40000 and (-20000 +
// 20000) / 40000. A scale of 2000 is a factor of 2, so the line of 100 becomes 200 long.
TEST_F(EtcDraw, SortDepthRunsFromMinus20000To20000AndALineScalesWithTheObject) {
  LoadObject({Ui("SetPriority", {20000}), Ui("SetScale", {2000, 2000}), Ui("AddLine", {0, 0, 100, 0, 1000})});
  std::vector<RecordedCommand> frame = Frame();
  ASSERT_EQ(frame.size(), 1u);
  const VX_Line2DPayload& line = frame[0].As<VX_Line2DPayload>();
  EXPECT_FLOAT_EQ(line.z, 1.0f);
  EXPECT_FLOAT_EQ(line.p1[0] - line.p0[0], 200.0f);
  object->priority = -20000;
  EXPECT_FLOAT_EQ(Frame()[0].As<VX_Line2DPayload>().z, 0.0f);
}

TEST_F(EtcDraw, TextSlotsTakeTheObjectsPlaceColourAndHorizontalScale) {
  LoadObject({Ui("SetText", {1}), Ui("SetPosition", {200, 100, 0}), Ui("SetScale", {2000, 3000}),
              Ui("SetAlpha", {500}), Ui("SetColourFrom", {255, 128, 64}), Ui("SetAddColourFrom", {200, 0, 0}),
              Ui("SetPriority", {2000})});
  const uint32_t font = 5;
  // A slot whose font selector is 1 takes its font from shared value 1, so the text below is
  // expected in font 5.
  manager->SetSharedValue(1, &font);
  Frame();
  ASSERT_EQ(VX_TextQueue::Get()->Count(), 1u);
  EXPECT_EQ(VX_TextQueue::Get()->Entry(0)->param.font, 1) << "selector 17 is font 1 of the queue";
  object->textSlots[0].fontSelector = 1;
  object->textSlots[0].offset = {10, 0};
  object->textSlots[0].colour = 0xFF808080;
  object->textSlots[0].addColour = 0x00800000;
  Frame();
  ASSERT_EQ(VX_TextQueue::Get()->Count(), 1u);
  const VX_TextQueueEntry* text = VX_TextQueue::Get()->Entry(0);
  EXPECT_STREQ(static_cast<const char*>(text->text), "HELLO");
  EXPECT_EQ(text->param.font, 5);
  // The slot's offset is scaled with the object: 200 + 10 x 2 = 220.
  EXPECT_FLOAT_EQ(text->x, 220.0f);
  EXPECT_FLOAT_EQ(text->y, 100.0f);
  // Each channel is the product of the object's colour and the slot's: 128 x 128 / 255 is 64.2,
  // cut to 64, or 0x40. The object's alpha of a half gives 0x7F.
  EXPECT_EQ(text->param.color, 0x7F804020u);
  // The added colours are summed and held at 255: 200 + 128 = 328 becomes 0xFF.
  EXPECT_EQ(text->param.addColor, 0x00FF0000u);
  // Only the horizontal scale of 2 reaches the text; the vertical 3 does not appear here.
  EXPECT_FLOAT_EQ(text->param.scale, 2.0f);
  EXPECT_FLOAT_EQ(text->param.glyphScale, 1.0f);
  EXPECT_FLOAT_EQ(text->param.depth, 22000.0f / 40000.0f);
  EXPECT_EQ(text->param.layer, 12u);
  EXPECT_EQ(text->param.flags, 257u);
  EXPECT_EQ(text->param.visibleLimit, -1);
  EXPECT_EQ(text->param.shader, -1);
}

TEST_F(EtcDraw, AnAlphaThatIsNotANumberDrawsClearAndOneAboveOneDrawsOpaque) {
  LoadObject({Ui("ChangeAnimation", {0}), Ui("SetText", {1}), Ui("AddWhiteRect", {0, 0, 4, 4, 1000})});
  Frame();
  // An opaque slot colour, so the text's alpha comes from the object alone.
  object->textSlots[0].colour = 0xFFFFFFFF;
  // Drawn straight, as the frame's update would clamp the infinite alpha (but not the NaN).
  for (const float alpha : {std::nanf(""), INFINITY, 1.0e10f, -INFINITY}) {
    object->alpha = alpha;
    // DrawSprite is called outside Frame, so the recorded commands and the text queue are cleared
    // by hand. Otherwise the counts below would include the previous alpha's draws.
    NewFrame();
    VX_TextQueue::Get()->Clear();
    ASSERT_EQ(object->DrawSprite(), 1);
    const std::vector<RecordedCommand> frame = Take();
    ASSERT_EQ(frame.size(), 3u) << alpha;
    // A comparison with NaN is false, so NaN falls with negative infinity on the clear side. The
    // part of factor 0.5 then has 255 / 2 = 127, or 0.
    const uint32_t expected = alpha > 0.0f ? 0xFFu : 0u;
    EXPECT_EQ(frame[0].As<VX_SpritePayload>().color0 >> 24, expected) << alpha << ": a part";
    EXPECT_EQ(frame[1].As<VX_SpritePayload>().color0 >> 24, expected / 2) << alpha << ": the part of factor 0.5";
    EXPECT_EQ(frame[2].As<VX_RectDrawParam>().color >> 24, expected) << alpha << ": a quad";
    ASSERT_EQ(VX_TextQueue::Get()->Count(), 1u);
    EXPECT_EQ(VX_TextQueue::Get()->Entry(0)->param.color >> 24, expected) << alpha << ": a text";
  }
}

// A stage whose record turns on its third glow switch only.
class DimmingStage : public BG_CBase {
 public:
  DimmingStage() {
    record = std::make_unique<KS_StageParams>();
    record->flags = 0x40;
  }
};

TEST_F(EtcDraw, FlagsChooseTheDoubleDrawTheShadowAndTheAlternateShader) {
  LoadObject({Ui("ChangeAnimation", {0}), Ui("SetDoubleDraw", {1}), Ui("SetDimShadow"), Ui("SetAltShader", {1})});
  DimmingStage stage;
  BATTLE_CBGManager::GetInstance()->shownStage = &stage;
  std::vector<RecordedCommand> frame = Frame();
  // Part 0 (blend 1): layers 2 and 3 (blend 13), shadow; part 1 (blend 2): layer 2 only, shadow.
  ASSERT_EQ(frame.size(), 5u);
  // Both tables are in draw order: part 0 is drawn twice and then as a shadow, part 1 once and
  // then as a shadow. The shadow's layer is 9, which also tells it from the shaded draws in the
  // loop.
  const uint32_t layers[] = {2, 3, 9, 2, 9};
  const uint32_t blends[] = {1, 13, 1, 2, 2};
  for (size_t i = 0; i < 5; ++i) {
    const VX_SpritePayload& s = frame[i].As<VX_SpritePayload>();
    EXPECT_EQ(s.layer, layers[i]) << i;
    EXPECT_EQ(s.blendMode, blends[i]) << i;
    EXPECT_EQ(s.shader, layers[i] == 9 ? 0xFFFFFFFFu : 0x2Du) << i;
  }
  EXPECT_EQ(frame[2].As<VX_SpritePayload>().color0, 0xFF000000u);
  // The five draws less the two shadows leave three.
  object->renderLayer = 29;
  EXPECT_EQ(Frame().size(), 3u) << "no shadow from layer 29 on";
  // The manager holds the address of a local stage, so it is cleared before that stage goes out of
  // scope.
  BATTLE_CBGManager::GetInstance()->shownStage = nullptr;
  object->blendMode = 0;
  object->renderLayer = 12;
  frame = Frame();
  // Index 1 is the second draw of part 0, whose blend is 12 when the object's blend mode is 0 and
  // was 13 before.
  EXPECT_EQ(frame[1].As<VX_SpritePayload>().blendMode, 12u);
}

// One object is taken through the special draws in turn by changing its fields. Each step first
// clears what chose the draw before it, so that the new field alone decides.
TEST_F(EtcDraw, EffectLayeredSubdividedAnd3DDrawsReplaceThePlainSprite) {
  LoadObject({Ui("ChangeAnimation", {0}), Ui("SetEffectTexture", {0}), Ui("SetEffectDrawA", {1})});
  uint32_t pic = 0;
  manager->GetTextureInfo("pic.hip", &pic, nullptr, nullptr, nullptr);
  std::vector<RecordedCommand> frame = Frame();
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(frame[0].opcode, uint32_t(kCmdMultiTexSprite));
  EXPECT_EQ(frame[0].As<VX_MultiTexSpritePayload>().shader, 46u);
  EXPECT_EQ(frame[0].After<VX_MultiTexStagePayload>()[1].list, pic);
  // The alternate shader raises the effect's 46 to 47; effect draw B, with both flags cleared,
  // uses 48.
  object->flags |= GAME_CETCObjParam::kAltShader;
  EXPECT_EQ(Frame()[0].As<VX_MultiTexSpritePayload>().shader, 47u);
  object->flags &= ~(GAME_CETCObjParam::kAltShader | GAME_CETCObjParam::kEffectDrawA);
  object->flags |= GAME_CETCObjParam::kEffectDrawB;
  EXPECT_EQ(Frame()[0].As<VX_MultiTexSpritePayload>().shader, 48u);

  object->flags &= ~GAME_CETCObjParam::kEffectDrawB;
  object->layerCount = 2;
  frame = Frame();
  ASSERT_EQ(frame[0].opcode, uint32_t(kCmdMultiTexSprite));
  // Two layers take three texture stages in layer mode 0 and two in layer mode 1.
  EXPECT_EQ(frame[0].As<VX_MultiTexSpritePayload>().stageCount, 3u);
  object->layerMode = 1;
  EXPECT_EQ(Frame()[0].As<VX_MultiTexSpritePayload>().stageCount, 2u);

  object->layerCount = 0;
  // Leaves out the layout's parts, so the one quad is the only thing drawn.
  object->flags |= GAME_CETCObjParam::kQuadsOnly;
  object->quadCount = 1;
  object->quads[0].Reset();
  object->quads[0].points[1] = {10, 10};
  object->quads[0].uvPoints[1] = {10, 10};
  object->quads[0].subdivision = 4;
  frame = Frame();
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].opcode, uint32_t(kCmdShaderDraw));
  // Four slices have five edges of two vertices each, 2 x 5 = 10.
  EXPECT_EQ(RunLength(frame[0].As<VX_ShaderDrawPayload>().vertexRun), 10u);

  // Back to an undivided quad, so the shader draw below comes from the 3-D flag and not from the
  // subdivision.
  object->quads[0].subdivision = 1;
  object->flags |= GAME_CETCObjParam::kRotate3D;
  frame = Frame();
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].As<VX_ShaderDrawPayload>().shader, 19u);
  EXPECT_EQ(frame[0].As<VX_ShaderDrawPayload>().placement, 0x60100000u);
}

TEST_F(EtcDraw, APartTurnsAboutItsOwnPivotBeforeTheObjectMovesIt) {
  kit::UiLayout layout;
  layout.images = {"pic.bmp"};
  kit::UiPart part{{0, 0, 10, 10}, {0, 0, 10, 10}};
  // A quarter turn. About the object's origin, the corner (10, 0) would land at (0, -10), so the
  // expected places hold only if the part's own pivot is used.
  part.rotation = 1.5707964f;
  part.pivotX = 5;
  part.pivotY = 5;
  layout.parts = {part};
  Load({{{"Object", {Ui("ChangeAnimation", {0}), Ui("SetPosition", {100, 100, 0}), Ui("Wait", {9})}}}, {}}, {layout},
       {{"pic.hip", Image(16, 16)}});
  object = Create("Object");
  const VX_SpritePayload& sprite = Frame()[0].As<VX_SpritePayload>();
  // The top-right corner (10, 0) turns by -90 degrees about (5, 5) to (0, 0).
  EXPECT_NEAR(sprite.corners[1].x, 100.0f, 1e-4);
  EXPECT_NEAR(sprite.corners[1].y, 100.0f, 1e-4);
  // The top-left corner (0, 0) turns to (0, 10), and the object's position then makes it (100,
  // 110).
  EXPECT_NEAR(sprite.corners[0].x, 100.0f, 1e-4);
  EXPECT_NEAR(sprite.corners[0].y, 110.0f, 1e-4);
}

TEST_F(EtcDraw, AnImageTheLayoutNamesButNoPackHoldsIsNotDrawn) {
  kit::UiLayout layout;
  layout.images = {"pic.bmp", "lost.bmp"};
  // The last number is the image index. The part with the lost image comes first, so the test also
  // shows that skipping it does not stop the part after it.
  layout.parts = {{{0, 0, 8, 8}, {0, 0, 8, 8}, 1}, {{0, 0, 8, 8}, {0, 0, 8, 8}, 0}};
  Load({{{"Object", {Ui("ChangeAnimation", {0}), Ui("Wait", {9})}}}, {}}, {layout}, {{"pic.hip", Image(8, 8)}});
  object = Create("Object");
  std::vector<RecordedCommand> frame = Frame();
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(object->images.textureList[1], GAME_CETCObjParam::kNoList);
}

// A hideable object goes away during a round, while objects hide, in the title demo, and in a
// replay whose HUD is off. The HUD setting counts in a replay only, as the last case shows. The
// other three flags cases hide the object whatever the state.
TEST_F(EtcDraw, HiddenObjectsDrawNothing) {
  LoadObject({Ui("AddWhiteRect", {0, 0, 4, 4, 1000})});
  ASSERT_EQ(Frame().size(), 1u);
  struct Case {
    const char* what;
    uint32_t flags;
    uint32_t stateBits;
    uint32_t mode;
    uint32_t hudHidden;
    size_t drawn;
  } cases[] = {
      {"invisible", 0, 0, 0, 0, 0},
      {"hidden", GAME_CETCObjParam::kVisible | GAME_CETCObjParam::kHidden, 0, 0, 0, 0},
      {"hidden hard", GAME_CETCObjParam::kVisible | GAME_CETCObjParam::kHiddenHard, 0, 0, 0, 0},
      {"hideable in a round", GAME_CETCObjParam::kVisible | GAME_CETCObjParam::kHideable, 1, 0, 0, 0},
      {"hideable while objects hide", GAME_CETCObjParam::kVisible | GAME_CETCObjParam::kHideable, 2, 0, 0, 0},
      {"hideable in the title demo", GAME_CETCObjParam::kVisible | GAME_CETCObjParam::kHideable, 0, 9, 0, 0},
      {"hideable in a replay with the HUD off", GAME_CETCObjParam::kVisible | GAME_CETCObjParam::kHideable, 0, 8, 1, 0},
      {"hideable in a replay with the HUD on", GAME_CETCObjParam::kVisible | GAME_CETCObjParam::kHideable, 0, 8, 0, 1},
      {"hideable while loading", GAME_CETCObjParam::kVisible | GAME_CETCObjParam::kHideable, 4, 0, 0, 1},
      {"HUD off outside a replay", GAME_CETCObjParam::kVisible | GAME_CETCObjParam::kHideable, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    // The flags are replaced whole, and the three global settings are written for each case, so
    // nothing carries over from the case before.
    object->flags = c.flags;
    manager->stateBits = c.stateBits;
    GAME_GetGameWork().GameMode = c.mode;
    GetReplayData()->hudHidden = c.hudHidden;
    NewFrame();
    // The return value has to agree with what was recorded: 1 when the object drew, 0 when it was
    // held back.
    EXPECT_EQ(object->DrawSprite(), c.drawn ? 1 : 0) << c.what;
    EXPECT_EQ(Take().size(), c.drawn) << c.what;
  }
  // The replay data is global, so the HUD is switched back on for later tests.
  GetReplayData()->hudHidden = 0;
}

}  // namespace
