// A screen of the booted program on the real renderer (the offscreen video driver's GL on
// llvmpipe, 1280 x 768 in a window, anti-aliasing and light bloom off: they cost llvmpipe
// much): Shoot boots on the kit's sample data, plays a pad script unpaced until a condition
// holds and reads the picture drawn then back. Without a working offscreen GL the test is
// skipped. KS_KEEP_SCREENS=<folder> keeps a copy of each picture there.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/application.h"
#include "engine/render/device_renderer.h"
#include "game/framework/game_main.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/png_fixture.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "host/app/window.h"
#include "host/gfx/device.h"
#include "tools/kit/config_files.h"

class ScreenShotTest : public SampleTreeTest {
 protected:
  // Loading takes a varying number of program frames; this bounds them.
  static constexpr uint32_t kMaxProgramFrames = 6000;

  void SetUp() override {
    if (!OffscreenGlWorks())
      GTEST_SKIP() << "no GL context on the offscreen video driver (SDL_VIDEODRIVER=offscreen needs Mesa's EGL "
                      "and llvmpipe): the screen is not checked";
    SampleTreeTest::SetUp();
    kit::DisplaySettings settings;
    settings.height = 768;
    settings.window = true;
    settings.antiAliasing = settings.lightBloom = false;
    ASSERT_TRUE(kit::WriteDisplaySettings(PathOf("Documents"), settings));
  }
  // A shot ended early by a failed assertion leaves the program running: the next test's
  // boot would fail.
  void TearDown() override {
    if (GAME_GetPlatformManager()) GAME_Shutdown();
    SampleTreeTest::TearDown();
  }

  // Frames drawn at least before the picture where drawing starts late: off-screen targets
  // that a frame reads from earlier ones are filled by then.
  static constexpr uint32_t kDrawnBeforePicture = 10;

  // Boots with the pad script, runs frames until `shown` holds, then (`beforeShutdown`
  // looking at the running program first) reads the picture back into `picture`; `name`
  // is the picture's file name. Given `drawFrom`, frames are only built, not drawn, until
  // it first holds (the software renderer's cost goes to the frames that lead to the
  // picture), and every frame from then on is drawn.
  void Shoot(const std::string& script, const std::function<bool()>& shown, const std::string& name,
             PngPicture* picture, const std::function<void()>& beforeShutdown = {},
             const std::function<bool()>& drawFrom = {}) {
    std::ofstream(PathOf("walk.txt")) << script;
    ::setenv("KS_UNPACED", "1", 1);
    ::setenv("KS_PAD_SCRIPT", PathOf("walk.txt").c_str(), 1);
    const int started = GAME_Startup(0);
    ::unsetenv("KS_PAD_SCRIPT");
    ::unsetenv("KS_UNPACED");
    ASSERT_EQ(started, 1);
    VXWin_CApplication* app = GAME_GetPlatformManager()->application;
    VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
    uint32_t frames = 0, drawn = 0;
    bool drawing = !drawFrom;
    while (!shown() && frames < kMaxProgramFrames) {
      drawing = drawing || drawFrom();
      renderer->SetDrawOnDemand(!drawing);
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app->MainLoop(), 0);
      ++frames;
      drawn += drawing;
    }
    renderer->SetDrawOnDemand(0);
    ASSERT_TRUE(shown()) << "the screen was not reached in " << frames << " frames";
    if (drawFrom) {
      ASSERT_GE(drawn, kDrawnBeforePicture) << "drawing started too close to the picture";
    }
    if (beforeShutdown) beforeShutdown();
    const std::string shot = PathOf(name);
    // Opaque, as the window shows it.
    ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot, true), host::gfx::Result::Ok);
    GAME_Shutdown();
    ASSERT_TRUE(ReadPng(shot, picture));
    if (const char* keep = std::getenv("KS_KEEP_SCREENS")) {
      std::ifstream in(shot, std::ios::binary);
      std::ofstream(std::string(keep) + "/" + name, std::ios::binary) << in.rdbuf();
    }
  }
};

// The pixels of a region within `tolerance` of a colour in each channel.
inline uint32_t PixelsNear(const PngPicture& picture, const PngRegion& r, uint32_t rgb, int tolerance) {
  uint32_t count = 0;
  for (uint32_t y = r.y; y < r.y + r.height; ++y)
    for (uint32_t x = r.x; x < r.x + r.width; ++x) {
      const uint32_t p = picture.argb[size_t(y) * picture.width + x];
      bool near = true;
      for (int shift : {0, 8, 16})
        near = near && std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) < tolerance;
      count += near;
    }
  return count;
}
