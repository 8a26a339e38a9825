/*
 * Drives the fade layers one frame at a time and compares the recorded render commands, the layer
 * state and the stage's requested backdrop and brightness with worked-out values. The fixture
 * rebuilds the layers and resets the controller, stage and persistent UI before a test, because
 * they are shared by the whole program. A test starts a fade through a free function and then
 * calls Frame(), which moves the clock, so the expected numbers are counts of frames. Layers 0 and
 * 1 are plain covers, layer 5 changes the stage, and layers 6 and 7 are the finish flashes.
 */
#include "game/framework/fade_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "Scene/Battle/bg_manager.h"
#include "engine/asset/texture_list.h"
#include "engine/core/angle.h"
#include "engine/core/file_slot_table.h"
#include "game/framework/fade_stage_change.h"
#include "game/framework/test/render_recording.h"
#include "game/ui/etc_manager.h"
#include "tools/kit/hip.h"
#include "tools/kit/pac.h"
#include "tools/kit/ui_layout.h"

namespace {

// requestedVariant holds this while no backdrop is asked for, which lets a test tell "not switched
// yet" from a real variant number.
constexpr uint32_t kNone = BATTLE_CBGManager::kNoVariant;

class FadeTest : public RenderRecording {
 protected:
  void SetUp() override {
    RenderRecording::SetUp();
    for (uint32_t n = 0; n < GAME_CFadeState::kLayers; ++n) {
      // The colour carries no alpha: a plain cover puts its coverage into the top byte when it
      // draws.
      GAMEDX_CFadeTaskFactory factory(n, n == 1 ? 0xFFFFFF : 0);
      ASSERT_EQ(GAME_CFadeController::SetLayer(&factory, n), 1);
    }
    GAME_GetFadeController()->enabled = 1;
    GAME_GetFadeController()->dimOnce = 0;
    BATTLE_CBGManager* stage = BATTLE_CBGManager::GetInstance();
    stage->Clear();
    // A variant or brightness left over from an earlier test would pass for the work of the fade
    // under test.
    stage->requestedVariant = kNone;
    stage->brightness = 1.0f;
    GAME_CETCManager::GetInstance()->ReleaseAllObjects();
    GAME_CETCManager::GetInstance()->stateBits = 0;
  }
  // The images a test registers in the persistent table, and the persistent files, would
  // answer a later test's look-ups under the same names.
  void TearDown() override {
    GAME_CETCManager::GetInstance()->ForgetLoadedFiles();
    for (uint32_t slot : {1u, 11u}) GAME_GetFileSlotTable()->Free(slot);
    RenderRecording::TearDown();
  }

  // Enters a name in the persistent look-up table under a list number the test picks, so the image
  // can be recognised by that number in a recorded texture stage without loading a file.
  static void RegisterImage(const char* name, uint32_t list) {
    const int32_t noPalette = -1;
    GAME_CETCManager::GetInstance()->RegisterStaticTexture(name, &list, 0, &noPalette, 0);
  }

  // One controller frame; answers what it appended.
  std::vector<RecordedCommand> Frame() {
    // Advances the running fades as well as recording them, so a call whose result is dropped
    // still counts as a frame.
    NewFrame();
    controller.Update();
    return Take();
  }
  // The rectangles of a frame in one render layer.
  std::vector<VX_RectDrawParam> Rects(const std::vector<RecordedCommand>& commands, uint32_t layer) {
    // The rectangles are copied out, so callers may pass the temporary that Frame() returns.
    std::vector<VX_RectDrawParam> out;
    for (const RecordedCommand& c : commands)
      if (c.opcode == kCmdRect && c.As<VX_RectDrawParam>().layer == layer) out.push_back(c.As<VX_RectDrawParam>());
    return out;
  }
  // Alpha of the one rectangle in a render layer, -1 when there is none.
  int RectAlpha(const std::vector<RecordedCommand>& commands, uint32_t layer) {
    std::vector<VX_RectDrawParam> rects = Rects(commands, layer);
    EXPECT_LE(rects.size(), 1u);
    // An alpha byte lies in 0 to 255, so -1 cannot be mistaken for a rectangle that is drawn fully
    // transparent.
    return rects.empty() ? -1 : int(rects[0].color >> 24);
  }
  GAME_CFadeTask* Layer(uint32_t n) { return GAME_CFadeController::GetLayer(n); }

  GAME_CFadeController controller;
};

// Restarting a running fade keeps its coverage by scaling the counter to the new duration: 10 of
// 20 becomes 15 of 30, then 30 of 60 when the direction turns. Without this the screen would jump
// at the change.
TEST_F(FadeTest, StartsRescaleAnActiveLayerAndLeaveInactiveOnesAlone) {
  GAME_CFadeTask* black = Layer(0);
  GAME_CFadeTask* white = Layer(1);
  EXPECT_EQ(GAME_IsFadeDone(0), 1);  // never ran
  GAME_FadeBackAll(10);
  EXPECT_EQ(black->active + white->active, 0u);

  GAME_FadeOut(20);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(GAME_IsFadeDone(0), 0);
  GAME_FadeOut(30);
  EXPECT_EQ(black->counter, 15);
  EXPECT_EQ(black->duration, 30);
  GAME_FadeBack(60);
  EXPECT_EQ(black->counter, 30);
  EXPECT_EQ(black->direction, GAME_CFadeTask::kUncover);

  GAME_FadeBackAll(7);
  EXPECT_EQ(black->counter, 3);  // 7 x 30 / 60, truncated
  EXPECT_EQ(black->duration, 7);
  EXPECT_EQ(white->active, 0u);
  EXPECT_EQ(white->duration, 0);

  GAME_FadeOutLayer1(8);
  EXPECT_EQ(white->counter, 0);
  EXPECT_EQ(white->active, 1u);
  EXPECT_EQ(white->direction, GAME_CFadeTask::kCover);
}

TEST_F(FadeTest, BasicLayersCoverTheScreenInTheirColourAtTheCoverageReached) {
  GAME_FadeOutLayer1(4);
  // Coverage is counter / duration, scaled to 255 and rounded: 1/4 gives 63.75, so 64, then 127.5
  // gives 128 and 191.25 gives 191.
  const int expected[] = {64, 128, 191, 255};
  for (int alpha : expected) {
    std::vector<VX_RectDrawParam> rects = Rects(Frame(), 0x2A);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].color, uint32_t(alpha) << 24 | 0xFFFFFF);
  }
  EXPECT_EQ(GAME_IsFadeDone(1), 1);
  EXPECT_EQ(Layer(1)->active, 1u);  // a finished cover keeps covering

  GAME_FadeBack(1);  // layer 0 was never shown: nothing to take back
  std::vector<VX_RectDrawParam> rects = Rects(Frame(), 0x2A);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(Layer(0)->active, 0u);
  // The cover reaches one unit past the 1280 x 768 screen on each side, so no edge pixel is left
  // bare.
  EXPECT_EQ(rects[0].corner[0].x, -1.0f);
  EXPECT_EQ(rects[0].corner[0].y, -1.0f);
  EXPECT_EQ(rects[0].corner[1].x, 1281.0f);
  EXPECT_EQ(rects[0].corner[1].y, 769.0f);
  EXPECT_EQ(rects[0].depth, 1.0f);
  EXPECT_EQ(rects[0].blendMode, 1u);
  EXPECT_EQ(rects[0].flags, 0xDu);

  // Uncovering counts down. The full 4 of 4 is rescaled to 2 of 2, the first frame leaves 1 of 2,
  // drawn as 128, and the second reaches zero, which draws nothing and turns the layer off.
  GAME_FadeBackAll(2);
  EXPECT_EQ(RectAlpha(Frame(), 0x2A), 128);
  EXPECT_EQ(RectAlpha(Frame(), 0x2A), -1);
  EXPECT_EQ(Layer(1)->active, 0u);
  EXPECT_EQ(GAME_IsFadeDone(1), 1);
}

// The immediate cover is a fade of one frame: it is not done when started, and the next controller
// frame takes it to 1 of 1. A later one-frame fade out rescales to the same full coverage, so the
// picture does not flash through.
TEST_F(FadeTest, BlackNowCoversAtOnce) {
  GAME_FadeBlackNow();
  EXPECT_EQ(GAME_IsFadeDone(0), 0);
  EXPECT_EQ(RectAlpha(Frame(), 0x2A), 255);
  EXPECT_EQ(Layer(0)->finished, 1u);
  EXPECT_EQ(Layer(0)->counter, 1);
  EXPECT_EQ(RectAlpha(Frame(), 0x2A), 255);

  GAME_FadeOut(1);
  EXPECT_EQ(RectAlpha(Frame(), 0x2A), 255);
}

TEST_F(FadeTest, ControllerRunsThePersistentUILayerAndDimsOnceWhileEnabled) {
  // The persistent layer's update ends by clearing the loading bit a scene sets.
  GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
  ui->stateBits = GAME_CETCManager::kSceneLoading;
  GAME_FadeOut(10);
  GAME_GetFadeController()->dimOnce = 1;
  GAME_GetFadeController()->enabled = 0;
  // While disabled the controller draws nothing, leaves the loading bit alone and holds the fade
  // at counter 0. The dim request is kept too, and is used up by the first enabled frame.
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(ui->stateBits, GAME_CETCManager::kSceneLoading);
  EXPECT_EQ(Layer(0)->counter, 0);

  GAME_GetFadeController()->enabled = 1;
  std::vector<RecordedCommand> first = Frame();
  EXPECT_EQ(ui->stateBits, 0u);
  // The fade of layer 0 may draw in the same frame, so the dim is picked out by its own render
  // layer.
  std::vector<VX_RectDrawParam> dim = Rects(first, 0x90);
  ASSERT_EQ(dim.size(), 1u);
  EXPECT_EQ(dim[0].color, 0xE5000000u);
  EXPECT_EQ(dim[0].corner[0].x, 0.0f);
  EXPECT_EQ(dim[0].corner[1].x, 1280.0f);
  EXPECT_EQ(dim[0].corner[1].y, 768.0f);
  EXPECT_EQ(dim[0].flags, 0xDu);
  EXPECT_TRUE(Rects(Frame(), 0x90).empty());
}

TEST_F(FadeTest, ResetTurnsLayersOffAndGivesTheStageBack) {
  BATTLE_CBGManager* stage = BATTLE_CBGManager::GetInstance();
  GAME_FadeOut(10);
  GAME_FadeOutLayer1(10);
  GAME_StartStageChangeFade(0, 4, 10);
  // Five frames are half of the ten, where mode 0 switches the backdrop but has not yet brought
  // the brightness back to full.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(stage->requestedVariant, 4u);
  EXPECT_LT(stage->brightness, 1.0f);
  GAME_StartUltimateFinishFade();
  Frame();
  EXPECT_EQ(stage->requestedVariant, 2u);

  GAME_FadeReset(1);
  EXPECT_EQ(Layer(1)->active, 0u);
  EXPECT_EQ(Layer(0)->active, 1u);
  // An index resets that layer alone, while -1 resets them all.
  GAME_FadeReset(-1);
  for (uint32_t n = 0; n < GAME_CFadeState::kLayers; ++n) {
    EXPECT_EQ(Layer(n)->active, 0u) << n;
    EXPECT_EQ(Layer(n)->counter, 0) << n;
  }
  EXPECT_EQ(stage->requestedVariant, kNone);
  EXPECT_EQ(stage->brightness, 1.0f);
  EXPECT_EQ(GAME_CFadeController::GetLayer(10), nullptr);

  // A change cut short leaves no faded stage behind for the next one.
  GAME_StartStageChangeFade(3, 1, 2);
  // A change also waits for a full stage before it ends, so finishing on the second frame shows
  // that the reset really restored the brightness.
  Frame();
  EXPECT_EQ(stage->brightness, 1.0f);
  Frame();
  EXPECT_EQ(GAME_IsFadeDone(5), 1);
}

// These two starts take no duration. The backdrop is requested for frames 1 to 124 and given up at
// 125, the first frame on which the flash is opaque, so the switch is hidden. The flash rises by
// 51 a frame from 121 (51, 102, 153, 204), holds at 255, and falls over 25 frames from 145: frame
// 169 still draws 10, and frame 170 draws nothing.
TEST_F(FadeTest, FinishFlashesShowTheirBackdropOnTheirOwnClock) {
  for (auto [start, layer, variant] : {std::tuple{&GAME_StartUltimateFinishFade, 6u, 2u},
                                       std::tuple{&GAME_StartAstralFinishFade, 7u, 3u}}) {
    SCOPED_TRACE(layer);
    BATTLE_CBGManager* stage = BATTLE_CBGManager::GetInstance();
    start();
    for (int frame = 1; frame <= 180; ++frame) {
      int alpha = RectAlpha(Frame(), 0x22);
      EXPECT_EQ(stage->requestedVariant, frame < 125 ? variant : kNone) << frame;
      int expected = frame <= 120 || frame >= 170 ? -1
                     : frame < 125               ? (frame - 120) * 51
                     : frame < 145               ? 255
                                                 : int(std::lround((1.0 - (frame - 145) / 25.0) * 255.0));
      EXPECT_EQ(alpha, expected) << frame;
    }
    EXPECT_EQ(Layer(layer)->active, 0u);
    EXPECT_EQ(Layer(layer)->finished, 1u);
    EXPECT_EQ(Layer(layer)->counter, 0);
  }
}

// Brightness moves by a fixed 0.1 a frame, whatever the duration. With 10 frames the turn comes at
// frame 5, so the stage only gets down to 0.6 before the new variant is requested and it climbs
// again, reaching full at frame 8 and staying there.
TEST_F(FadeTest, StageFadeModeLowersTheStageUntilHalfWayAndSwitchesThere) {
  BATTLE_CBGManager* stage = BATTLE_CBGManager::GetInstance();
  GAME_StartStageChangeFade(0, 3, 10);
  const float expected[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.0f};
  for (int frame = 1; frame <= 9; ++frame) {
    EXPECT_TRUE(Frame().empty());
    EXPECT_NEAR(stage->brightness, expected[frame - 1], 1e-5) << frame;
    EXPECT_EQ(stage->requestedVariant, frame < 5 ? kNone : 3u) << frame;
  }
  EXPECT_EQ(GAME_IsFadeDone(5), 0);
  Frame();
  EXPECT_EQ(GAME_IsFadeDone(5), 1);
  EXPECT_EQ(Layer(5)->active, 0u);
}

TEST_F(FadeTest, StageChangeNeverEndsWhileTheStageIsFadedOut) {
  GAME_StartStageChangeFade(0, 1, 40);
  // Half of 40 is 20 frames, so the stage is still being lowered at frame 12; it reached zero
  // after ten steps and is held there.
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(BATTLE_CBGManager::GetInstance()->brightness, 0.0f);
  GAME_StartStageChangeFade(3, 2, 2);
  int frames = 0;
  while (!GAME_IsFadeDone(5) && frames < 100) Frame(), ++frames;
  EXPECT_EQ(frames, 11);  // ten steps of 0.1 back to a full stage, then the end
}

// The flash splits its duration in three. With 9 frames it rises over frames 1 to 3 in steps of
// 255 / 3 = 85, stays opaque up to frame 6, and is gone at frame 9. The variant is requested at
// frame 4, behind the opaque part.
TEST_F(FadeTest, FlashModeSwitchesBehindAWhiteFlash) {
  BATTLE_CBGManager* stage = BATTLE_CBGManager::GetInstance();
  GAME_StartStageChangeFade(3, 7, 9);
  const int expected[] = {85, 170, 255, 255, 255, 255, 170, 85};
  for (int frame = 1; frame <= 8; ++frame) {
    EXPECT_EQ(RectAlpha(Frame(), 0x22), expected[frame - 1]) << frame;
    EXPECT_EQ(stage->requestedVariant, frame < 4 ? kNone : 7u) << frame;
  }
  EXPECT_EQ(RectAlpha(Frame(), 0x22), -1);
  EXPECT_EQ(Layer(5)->active, 0u);
}

TEST_F(FadeTest, ShatterModeCapturesTheScreenThenDrawsItInShards) {
  BATTLE_CBGManager* stage = BATTLE_CBGManager::GetInstance();
  GAME_StartStageChangeFade(1, 5, 30);
  auto* change = static_cast<GAMEDX_CFadeTaskBGChange*>(Layer(5));
  // With a single shard the index count below would have no joins to check.
  ASSERT_GT(change->mesh.shardCount, 1u);

  std::vector<RecordedCommand> first = Frame();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].opcode, uint32_t(kCmdCopyToPostEffect));
  const VX_StatePayload& copy = first[0].As<VX_StatePayload>();
  EXPECT_EQ(copy.layer, 7u);
  EXPECT_EQ(copy.placement, 0x2000000u);
  EXPECT_EQ(copy.argument, 1u);
  EXPECT_EQ(stage->flags & BATTLE_CBGManager::kFlagStageOnLayer7, BATTLE_CBGManager::kFlagStageOnLayer7);
  // The old stage must be captured before the new backdrop is asked for, so the request waits for
  // the second frame.
  EXPECT_EQ(stage->requestedVariant, kNone);

  std::vector<RecordedCommand> second = Frame();
  EXPECT_EQ(stage->requestedVariant, 5u);
  ASSERT_EQ(second.size(), 1u);
  ASSERT_EQ(second[0].opcode, uint32_t(kCmdShaderDraw));
  const VX_ShaderDrawPayload& draw = second[0].As<VX_ShaderDrawPayload>();
  EXPECT_EQ(draw.shader, 14u);
  EXPECT_EQ(draw.layer, 7u);
  EXPECT_EQ(draw.placement, 0x62000000u);
  EXPECT_EQ(draw.primitive, 0u);
  EXPECT_EQ(draw.stageCount, 1u);
  EXPECT_EQ(second[0].After<VX_ShaderStagePayload>()[0].list, 101u);
  uint32_t corners = 0;
  for (uint32_t i = 0; i < change->mesh.shardCount; ++i) corners += change->mesh.shards[i].vertexCount;
  EXPECT_EQ(RunLength(draw.vertexRun), corners);
  // Neighbouring shards are joined by two extra indices, so three shards of four corners would
  // take 12 vertices and 12 + 2 x 2 = 16 indices.
  EXPECT_EQ(RunLength(draw.indexRun), corners + 2 * (change->mesh.shardCount - 1));

  // The effect outlasts the fade's 30 frames: it ends with the shatter's 60.
  int frames = 2;
  while (!GAME_IsFadeDone(5) && frames < 100) Frame(), ++frames;
  EXPECT_EQ(frames, 60);
}

// UpdateLayers() advances the fades without drawing, so nothing is captured. The variant must
// still be requested on the second frame, or a change whose drawing is skipped would leave the old
// backdrop in place.
TEST_F(FadeTest, CapturingChangesRequestTheirVariantOnTheFadesClockDrawnOrNot) {
  BATTLE_CBGManager* stage = BATTLE_CBGManager::GetInstance();
  for (int32_t mode : {1, 2}) {
    for (bool drawn : {true, false}) {
      stage->requestedVariant = kNone;
      GAME_StartStageChangeFade(mode, 4, 20);
      std::vector<uint32_t> requests;
      for (int frame = 0; frame < 4; ++frame) {
        NewFrame();
        if (drawn)
          controller.Update();
        else
          GAME_CFadeController::UpdateLayers();
        Take();
        requests.push_back(stage->requestedVariant);
      }
      EXPECT_EQ(requests, (std::vector<uint32_t>{kNone, 4, 4, 4})) << "mode " << mode << (drawn ? " drawn" : "");
      EXPECT_EQ(static_cast<GAMEDX_CFadeTaskBGChange*>(Layer(5))->captured, drawn ? 1u : 0u);
      // The effect is still running after four frames; resetting the layer lets the next
      // combination start from nothing.
      GAME_FadeReset(5);
    }
  }
}

TEST_F(FadeTest, BurstModeDistortsTheCapturedScreen) {
  RegisterImage("fade_astral00.hip", 40);
  GAME_StartStageChangeFade(2, 1, 10);
  Frame();
  std::vector<RecordedCommand> burst = Frame();
  ASSERT_EQ(burst.size(), 2u);
  EXPECT_EQ(burst[0].opcode, uint32_t(kCmdBeginPostEffect));
  EXPECT_EQ(burst[0].As<VX_StatePayload>().argument, 2u);
  EXPECT_EQ(burst[0].As<VX_StatePayload>().placement, 0x2000000u);
  ASSERT_EQ(burst[1].opcode, uint32_t(kCmdMultiTexSprite));
  const VX_MultiTexSpritePayload& sprite = burst[1].As<VX_MultiTexSpritePayload>();
  EXPECT_EQ(sprite.shader, 16u);
  EXPECT_EQ(sprite.layer, 7u);
  EXPECT_EQ(sprite.flags, 0x2020000u);
  // This is the second frame of the effect's 60, which runs on past the fade's own duration of 10.
  EXPECT_FLOAT_EQ(sprite.exPosition.x, 2.0f / 60.0f * 128.0f);
  EXPECT_FLOAT_EQ(sprite.exPosition.z, float(VX_Cos(0)) / 1000.0f);
  EXPECT_FLOAT_EQ(sprite.exPosition.w, float(VX_Sin(0)) / 1000.0f);
  ASSERT_EQ(sprite.stageCount, 2u);
  const VX_MultiTexStagePayload* stages = burst[1].After<VX_MultiTexStagePayload>();
  EXPECT_EQ(stages[0].list, 40u);
  EXPECT_EQ(stages[0].type, 10u);
  EXPECT_EQ(stages[1].list, 101u);
  EXPECT_EQ(stages[1].type, 1u);

  // Past half-way the bent screen grows back from the centre through the second image.
  RegisterImage("fade_astral01.hip", 41);
  // Two frames have run already, so the loop ends with frame 39 and the next call records frame
  // 40.
  for (int frame = 3; frame < 40; ++frame) Frame();
  burst = Frame();
  ASSERT_EQ(burst.size(), 3u);
  ASSERT_EQ(burst[2].opcode, uint32_t(kCmdMultiTexSprite));
  const VX_MultiTexSpritePayload& back = burst[2].As<VX_MultiTexSpritePayload>();
  EXPECT_EQ(back.shader, 39u);
  // Frame 40 is a third of the way from half-way (30) to the end (60), and a third of 255 is 85,
  // or 0x55.
  EXPECT_EQ(back.color, 0xFF555555u);
  EXPECT_NEAR(back.corners[0].x, 0.0f, 1e-3);
  EXPECT_NEAR(back.corners[3].x, 1280.0f, 1e-3);
  EXPECT_NEAR(back.corners[3].y, 768.0f, 1e-3);
  EXPECT_NEAR(back.uv0[3].y, -1.0f, 1e-5);
  // The earlier pointer referred to the frame 2 commands, which the assignment to burst replaced,
  // so the stages are fetched again.
  stages = burst[2].After<VX_MultiTexStagePayload>();
  EXPECT_EQ(stages[0].list, 102u);
  EXPECT_EQ(stages[back.stageCount - 1].list, 41u);
}

// Builds small archives in memory and puts them in the two file slots GAME_InitFade() reads: slot
// 11 holds the images in a nested archive, slot 1 the animations and the script. They must be
// stored before the call.
TEST_F(FadeTest, InitFadeMakesTheLayersAndLoadsThePersistentUI) {
  VX_TextureListTable::Get()->Create(8);
  kit::HipImage image;
  image.width = image.height = 4;
  image.pixels.assign(16, 0xFF00FF00);
  const kit::Bytes hip = kit::WriteHip(image);
  const kit::Bytes images = kit::WritePac({{"fade_astral00.hip", hip}, {"fade_astral01.hip", hip}});
  const kit::Bytes animations = kit::WritePac({{"a.anm", {1, 2}}, {"b.anm", {3}}, {"c.anm", {4}}});
  const kit::Bytes script = kit::WriteUiScript({{{"NowLoadingMain", {kit::Ui("Wait", {1})}}}, {}});
  const kit::Bytes ui = kit::WritePac({{"anim.pac", animations}, {"persist.scr", script}});
  const kit::Bytes common = kit::WritePac({{"img.pac", images}});
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  for (auto [slot, bytes] : {std::pair{11u, &common}, std::pair{1u, &ui}}) {
    ASSERT_EQ(slots->Store(slot, uint32_t(bytes->size())), 1);
    std::memcpy(slots->GetBuffer(slot), bytes->data(), bytes->size());
  }

  ASSERT_EQ(GAME_InitFade(), 1);
  EXPECT_NE(dynamic_cast<GAMEDX_CFadeTaskBasic*>(Layer(0)), nullptr);
  EXPECT_EQ(static_cast<GAMEDX_CFadeTaskBasic*>(Layer(0))->color, 0u);
  EXPECT_EQ(static_cast<GAMEDX_CFadeTaskBasic*>(Layer(1))->color, 0xFFFFFFu);
  EXPECT_NE(dynamic_cast<GAMEDX_CFadeTaskBGChange*>(Layer(5)), nullptr);
  EXPECT_NE(dynamic_cast<GAMEDX_CFadeTaskUltimateFinish*>(Layer(6)), nullptr);
  EXPECT_NE(dynamic_cast<GAMEDX_CFadeTaskAstralFinish*>(Layer(7)), nullptr);
  EXPECT_NE(dynamic_cast<GAMEDX_CFadeTaskSpiral*>(Layer(9)), nullptr);

  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  uint32_t second = 0;
  ASSERT_EQ(manager->GetTextureInfo("fade_astral01.hip", &second, nullptr, nullptr, nullptr), 1);
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(second);
  // Reaching a 4-pixel-wide texture through the registered name shows that the image was decoded
  // and not merely listed.
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 1u);
  EXPECT_EQ(list->GetTexture(0)->GetWidth(), 4u);
  EXPECT_EQ(manager->animationFileCount[1], 3u);
  EXPECT_EQ(manager->GetScriptFile(1)->GetEntryCount(), 1u);
  // The image archive is released once its textures exist, while the UI archive stays loaded.
  EXPECT_EQ(slots->GetBuffer(11), nullptr);
  EXPECT_NE(slots->GetBuffer(1), nullptr);

  ASSERT_EQ(slots->Store(11, 64), 1);  // zero bytes: no archive
  EXPECT_EQ(GAME_InitFade(), 0);
  slots->FreeAll();
  // The fixture's TearDown does not touch the texture list table, so the test that created its
  // lists clears them here.
  VX_TextureListTable::Get()->Clear();
}

}  // namespace
