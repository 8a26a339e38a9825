// The real program booted on the sample data: a switch of the top mode shows the
// persistent layer's now-loading image while the new scene loads, read back from the
// rendered frame, and hides it once the scene runs; a person pressing through the title sees
// it over the faded screen while the main menu loads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "engine/render/device_renderer.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/png_fixture.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/ui/etc_manager.h"
#include "host/app/window.h"

namespace {

class NowLoadingScreen : public SampleTreeTest {
 protected:
  void SetUp() override {
    SampleTreeTest::SetUp();
    DrawWithoutAntiAliasing();
  }
};

// The sample's indicator: a 256 x 40 image reading NOW LOADING centred on (1136, 720),
// framed by a 5-dot opaque border in 0xFF98B0E0 (its back 0xE0183060 with the frame's 0x808080).
bool ShowsIndicator(uint32_t argb) {
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return std::abs(r - 0x98) < 8 && std::abs(g - 0xB0) < 8 && std::abs(b - 0xE0) < 8;
}

// A pixel of the frame's top edge, two rows below the image's top (720 - 20).
constexpr int kFrameX = 1136, kFrameY = 702;

uint32_t PixelAt(int x, int y) {
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  uint32_t pixel = 0;
  host::gfx::Rect rect = {x, y, x + 1, y + 1};
  EXPECT_EQ(renderer->GetDevice()->ReadPixels(renderer->OffscreenTarget(), &rect, &pixel, 4), host::gfx::Result::Ok);
  return pixel;
}

TEST_F(NowLoadingScreen, AModeSwitchShowsTheIndicatorWhileTheSceneLoads) {
  ASSERT_EQ(GAME_Startup(0), 1);
  VXWin_CApplication* app = GAME_GetPlatformManager()->application;
  host::QuitAfterIdlePasses(120);
  ASSERT_EQ(app->MainLoop(), 0);
  EXPECT_FALSE(ShowsIndicator(PixelAt(kFrameX, kFrameY))) << "the title runs without it";

  GAME_GetGameWork().RequestedTopMode = 2;
  uint32_t shown = 0, frame = 0;
  for (; frame < 60; ++frame) {
    host::QuitAfterIdlePasses(1);
    ASSERT_EQ(app->MainLoop(), 0);
    if (ShowsIndicator(PixelAt(kFrameX, kFrameY))) ++shown;
  }
  EXPECT_GE(shown, 1u);
  EXPECT_FALSE(ShowsIndicator(PixelAt(kFrameX, kFrameY))) << "the running scene hides it";
  // The indicator lives on in the persistent layer for the next switch.
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  ASSERT_NE(manager->First(GAME_CETCManager::kPersistentLayer), nullptr);
  EXPECT_EQ(manager->First(GAME_CETCManager::kPersistentLayer)->kind, ETCObjectStatic_CBase::kLoadingIndicator);
  GAME_Shutdown();
}

// A person presses through the logo, the opening and the title's menu: the first frame of
// the second load (the first is start-up's own, over its loading window), whole.
TEST_F(NowLoadingScreen, PressingThroughTheTitleShowsTheIndicatorWhileTheMainMenuLoads) {
  std::ostringstream script;
  for (uint32_t f = 40; f < 2000; f += 40) script << f << " a\n" << f + 2 << " -\n";
  std::ofstream(PathOf("pad.txt")) << script.str();
  ::setenv("KS_UNPACED", "1", 1);
  ::setenv("KS_PAD_SCRIPT", PathOf("pad.txt").c_str(), 1);
  const int started = GAME_Startup(0);
  ::unsetenv("KS_PAD_SCRIPT");
  ::unsetenv("KS_UNPACED");
  ASSERT_EQ(started, 1);
  VXWin_CApplication* app = GAME_GetPlatformManager()->application;
  uint32_t frame = 0, loadsBegun = 0;
  for (bool shown = false; frame < 2000 && loadsBegun < 2; ++frame) {
    host::QuitAfterIdlePasses(1);
    ASSERT_EQ(app->MainLoop(), 0);
    const bool now = ShowsIndicator(PixelAt(kFrameX, kFrameY));
    if (now && !shown) ++loadsBegun;
    shown = now;
  }
  ASSERT_EQ(loadsBegun, 2u) << "no load after start-up's showed the indicator";
  const std::string shot = PathOf("loading.png");
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
  PngPicture picture;
  ASSERT_TRUE(ReadPng(shot, &picture));
  ExpectLikeExpectedPicture(ShrinkPicture(picture, {0, 0, picture.width, picture.height}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/now_loading.png", 2.0);
  GAME_Shutdown();
}

}  // namespace
