// The sample stage through the whole renderer on the off-screen device: what the recorded
// commands cannot show is whether the floor and the back wall come out where a camera
// standing above the floor looks.
#include <gtest/gtest.h>

#include "engine/asset/camera.h"
#include "engine/core/pac_archive.h"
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
};

TEST_F(StagePixels, TheSampleStageShowsItsFloorBelowItsWall) {
  const kit::Bytes modelBytes = kit::WriteStageModelPack(kit::SampleStage());
  const kit::Bytes imageBytes = kit::WriteStageTexturePack(kit::SampleStageImages());
  const VX_PacArchive model(modelBytes.data(), modelBytes.size()), images(imageBytes.data(), imageBytes.size());
  BG_CIndividualFactory factory(0);
  stage.reset(static_cast<BG_CBase*>(factory.Create()));
  ASSERT_EQ(stage->LoadModel(&model, &images), 1);

  // A camera 300 above the floor near its front edge, looking along the floor to the wall.
  VX_CCamera* camera = VX_CameraList::Get()->Get(0);
  camera->eye = {0, 300, -350};
  camera->target = {0, 300, 0};
  camera->up = {0, 1, 0};
  camera->fov = 1.5707964f;
  camera->aspect = 1280.0f / 768.0f;
  camera->nearZ = 3;
  camera->farZ = 10000;
  camera->Update();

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

}  // namespace
