// The real program booted on the sample data: a switch of the top mode shows the
// persistent layer's now-loading image while the new scene loads, read back from the
// rendered frame, and hides it once the scene runs; a person pressing through the title sees
// it over the faded screen.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/application.h"
#include "engine/render/device_renderer.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/framework/test/screen_shot_fixture.h"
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

// A person presses through the logo and the opening: the first frame of the first load
// after start-up's own (which shows over its loading window), whole.
class NowLoadingPicture : public ScreenShotTest {};

TEST_F(NowLoadingPicture, PressingThroughTheTitleShowsTheIndicatorOverTheFadedScreen) {
  std::ostringstream script;
  for (uint32_t f = 40; f < 2000; f += 40) script << f << " a\n" << f + 2 << " -\n";
  uint32_t loadsBegun = 0;
  bool shown = false;
  const auto secondLoad = [&] {
    const bool now = ShowsIndicator(PixelAt(kFrameX, kFrameY));
    loadsBegun += now && !shown;
    shown = now;
    return loadsBegun == 2;
  };
  PngPicture picture;
  Shoot(script.str(), secondLoad, "loading.png", &picture);
  ASSERT_FALSE(HasFailure());
  ExpectLikeExpectedPicture(ShrinkPicture(picture, {0, 0, picture.width, picture.height}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/now_loading.png", 2.0);
}

}  // namespace
