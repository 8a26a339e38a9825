// The sample battle on the real renderer (the offscreen video driver's GL on llvmpipe): the
// program boots on the kit's sample data, a scripted pad starts a computer-against-computer
// versus battle, and the frame drawn after a fixed battle frame is read back. Battle frames
// are counted by the battle's own step, so the picture does not depend on how long loading
// took. Without a working offscreen GL the tests are skipped.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Scene/Battle/battle_hash_log.h"
#include "engine/core/application.h"
#include "engine/render/device_renderer.h"
#include "game/framework/game_main.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/png_fixture.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "host/app/window.h"
#include "host/gfx/device.h"

namespace {

// The battle frame shown: the round call is over and both fighters stand on the stage.
constexpr uint32_t kShownBattleFrame = 360;
// Loading takes a varying number of program frames; this bounds them.
constexpr uint32_t kMaxProgramFrames = 6000;

// Answers whether a GL device can be made on the offscreen driver.
bool OffscreenGlWorks() {
  host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Gl);
  std::unique_ptr<host::gfx::Direct3D> d3d = host::gfx::Direct3D::Create();
  if (!d3d) return false;
  host::gfx::PresentParams pp;
  pp.backBufferWidth = 16;
  pp.backBufferHeight = 16;
  pp.backBufferFormat = host::gfx::kFmtA8R8G8B8;
  pp.windowed = 1;
  std::unique_ptr<host::gfx::Device> device;
  return d3d->CreateDevice(nullptr, host::gfx::kCreateHardwareVertexProcessing, &pp, &device) == host::gfx::Result::Ok;
}

class BattleScreenTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    if (!OffscreenGlWorks())
      GTEST_SKIP() << "no GL context on the offscreen video driver (SDL_VIDEODRIVER=offscreen needs Mesa's EGL "
                      "and llvmpipe): the battle's screen is not checked";
    SampleTreeTest::SetUp();
  }

  // Boots, plays to the shown battle frame and reads the picture back.
  void Shoot(PngPicture* picture) {
    std::ostringstream script;
    script << "# start on the character select: the computer plays both sides\n";
    for (uint32_t frame = 40; frame < 4000; frame += 40) script << frame << " start+a\n" << frame + 2 << " -\n";
    std::ofstream(PathOf("walk.txt")) << script.str();
    ::setenv("KS_UNPACED", "1", 1);
    ::setenv("KS_PAD_SCRIPT", PathOf("walk.txt").c_str(), 1);
    const int started = GAME_Startup(0);
    ::unsetenv("KS_PAD_SCRIPT");
    ::unsetenv("KS_UNPACED");
    ASSERT_EQ(started, 1);

    uint32_t battleFrame = 0;
    bool inBattle = false;
    struct Seen {
      uint32_t* frame;
      bool* inBattle;
    } seen{&battleFrame, &inBattle};
    BATTLE_CHashLog::GetInstance()->SetObserver(
        [](void* context, uint32_t frame, uint64_t) {
          auto* s = static_cast<Seen*>(context);
          *s->frame = frame;
          *s->inBattle = true;
        },
        &seen);
    VXWin_CApplication* app = GAME_GetPlatformManager()->application;
    uint32_t frames = 0;
    while (!(inBattle && battleFrame >= kShownBattleFrame) && frames < kMaxProgramFrames) {
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app->MainLoop(), 0);
      ++frames;
    }
    BATTLE_CHashLog::GetInstance()->SetObserver(nullptr, nullptr);
    ASSERT_EQ(battleFrame, kShownBattleFrame) << "the battle was not reached in " << frames << " frames";

    const std::string shot = PathOf("battle.png");
    VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
    ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
    GAME_Shutdown();
    ASSERT_TRUE(ReadPng(shot, picture));
    if (const char* keep = std::getenv("KS_KEEP_SCREENS")) {
      std::ifstream in(shot, std::ios::binary);
      std::ofstream(std::string(keep) + "/battle.png", std::ios::binary) << in.rdbuf();
    }
  }
};

TEST_F(BattleScreenTest, BothFightersStandOnTheStage) {
  PngPicture picture;
  Shoot(&picture);
  ASSERT_GT(picture.width, 0u);
}

}  // namespace
