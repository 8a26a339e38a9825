// The sample stage through the whole renderer on the off-screen device: what the recorded
// commands cannot show is whether the floor and the back wall come out where a camera
// standing above the floor looks.
#include <gtest/gtest.h>

#include "engine/asset/camera.h"
#include "engine/core/pac_archive.h"
#include "engine/render/draw_commands.h"
#include "engine/render/model_drawing.h"
#include "engine/render/test/command_fixture.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/game_work.h"
#include "game/stage/bg_factory.h"
#include "game/stage/bg_base.h"
#include "game/stage/test/stage_harness.h"
#include "tools/kit/stage_pack.h"

namespace {

class StagePixels : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    VX_InstallModelDrawing(r);
    GAMESTEAM_CClassGeneratorFactory generators;
    GAME_SetClassGenerator(generators.Create());
    CreateStageTables();
    GAME_GetGameWork().Display.LightBloom = 1;  // the model alone
    r->SetClearColor(0xFF000000);
  }
  void TearDown() override {
    stage.reset();
    ClearStageTables();
    GAME_SetClassGenerator(nullptr);
    GAME_GetGameWork().Display.LightBloom = 0;
    CommandFixture::TearDown();
  }

  std::unique_ptr<BG_CBase> stage;

  // The sample stage, seen by a camera 300 above the floor near its front edge, looking along
  // the floor to the wall.
  void LoadSampleStage() {
    const kit::Bytes modelBytes = kit::WriteStageModelPack(kit::SampleStage());
    const kit::Bytes imageBytes = kit::WriteStageTexturePack(kit::SampleStageImages());
    const VX_PacArchive model(modelBytes.data(), modelBytes.size()), images(imageBytes.data(), imageBytes.size());
    BG_CIndividualFactory factory(0);
    stage.reset(static_cast<BG_CBase*>(factory.Create()));
    ASSERT_EQ(stage->LoadModel(&model, &images), 1);
    VX_CCamera* camera = VX_CameraList::Get()->Get(0);
    camera->eye = {0, 300, -350};
    camera->target = {0, 300, 0};
    camera->up = {0, 1, 0};
    camera->fov = 1.5707964f;
    camera->aspect = 1280.0f / 768.0f;
    camera->nearZ = 3;
    camera->farZ = 10000;
    camera->Update();
  }
};

int Brightness(uint32_t argb) { return int(argb >> 16 & 0xFF) + int(argb >> 8 & 0xFF) + int(argb & 0xFF); }

TEST_F(StagePixels, TheSampleStageShowsItsFloorBelowItsWall) {
  LoadSampleStage();
  stage->Update();
  Frame();
  // The floor's brown below the horizon (about row 418), the wall's blue above it.
  for (int x : {100, 640, 1180}) {
    const uint32_t floor = Pixel(x, 700), wall = Pixel(x, 150);
    const int fr = floor >> 16 & 0xFF, fg = floor >> 8 & 0xFF, fb = floor & 0xFF;
    const int wr = wall >> 16 & 0xFF, wg = wall >> 8 & 0xFF, wb = wall & 0xFF;
    EXPECT_TRUE(fr > fg && fg > fb && fr >= 0x70 && fr <= 0x90) << std::hex << floor << " at " << std::dec << x;
    EXPECT_TRUE(wb > wg && wg > wr && wb >= 0x68 && wb <= 0x88) << std::hex << wall << " at " << std::dec << x;
  }
}

// A white rectangle in front of the stage, drawn before the glow copies the frame: the
// stage's bloom spreads its light, blurred, past its edges onto the dim stage, which is
// left as it was far from it.
TEST_F(StagePixels, TheGlowSpreadsABrightRectangleBeyondItsEdges) {
  LoadSampleStage();
  GAME_GetGameWork().Display.LightBloom = 0;
  stage->Update();
  VX_RectDrawParam rect;
  rect.layer = 7;
  rect.corner[0] = {600, 360};
  rect.corner[1] = {80, 48};
  rect.flags = kRectFilled | kRectNoDepthTest | kRectLast;
  VX_Draw::Command1007(&rect);
  Frame();
  // Wall beside the rectangle and floor below it, each against the same row far away.
  EXPECT_GT(Brightness(Pixel(696, 384)), Brightness(Pixel(1100, 384)) + 24) << "16 pixels right of the rectangle";
  EXPECT_GT(Brightness(Pixel(640, 424)), Brightness(Pixel(1100, 424)) + 24) << "16 pixels below it";
  EXPECT_NEAR(Brightness(Pixel(1100, 384)), Brightness(Pixel(1180, 384)), 6) << "far from it";
  EXPECT_GE(Brightness(Pixel(640, 384)), 3 * 250) << "the rectangle itself";
}

}  // namespace
