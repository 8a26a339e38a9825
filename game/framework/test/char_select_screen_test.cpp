// The character select on the real renderer (the offscreen video driver's GL on llvmpipe):
// the program boots on the kit's sample data, a scripted pad picks Versus for two people
// (the second on the keyboard's second-player keys) and moves both pointers on the
// character select, and the picture drawn a fixed number of the screen's frames later is
// read back. Without a working offscreen GL the test is skipped.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/application.h"
#include "engine/render/device_renderer.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/png_fixture.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/ui/etc_manager.h"
#include "host/app/window.h"
#include "host/gfx/device.h"
#include "tools/kit/config_files.h"

namespace {

// The screen's frame shown: both pointers have reached their fighters' portraits.
constexpr uint32_t kShownFrame = 150;
constexpr uint32_t kMaxProgramFrames = 6000;
constexpr uint32_t kCharSelectScene = 7;

class CharSelectScreenTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    if (!OffscreenGlWorks())
      GTEST_SKIP() << "no GL context on the offscreen video driver (SDL_VIDEODRIVER=offscreen needs Mesa's EGL "
                      "and llvmpipe): the character select's screen is not checked";
    SampleTreeTest::SetUp();
    kit::DisplaySettings settings;
    settings.height = 768;
    settings.window = true;
    settings.antiAliasing = settings.lightBloom = false;
    ASSERT_TRUE(kit::WriteDisplaySettings(PathOf("Documents"), settings));
  }

  // Boots, walks to the character select, moves the pointers (side 1's to fighter 2 with
  // the pad, side 2's to fighter 4 with the keyboard) and reads the picture back.
  void Shoot(PngPicture* picture) {
    std::ostringstream script;
    for (uint32_t frame = 40; frame < 4000; frame += 40) script << frame << " a\n" << frame + 2 << " -\n";
    script << "sync menu\n1 down\n3 -\n5 down\n7 -\n9 a\n11 -\n40 left\n42 -\n43 key:20\n45 -\n48 a\n50 -\n"
           << "sync select\n1 left+up\n10 left\n16 -\n20 key:1e+key:11\n42 key:1e\n68 -\n";
    std::ofstream(PathOf("walk.txt")) << script.str();
    ::setenv("KS_UNPACED", "1", 1);
    ::setenv("KS_PAD_SCRIPT", PathOf("walk.txt").c_str(), 1);
    const int started = GAME_Startup(0);
    ::unsetenv("KS_PAD_SCRIPT");
    ::unsetenv("KS_UNPACED");
    ASSERT_EQ(started, 1);
    const CharSelectController& select = GAME_CETCManager::GetInstance()->charSelectController;
    auto shown = [&] { return GAME_GetGameWork().SceneId == kCharSelectScene && select.frameCounter >= kShownFrame; };
    VXWin_CApplication* app = GAME_GetPlatformManager()->application;
    uint32_t frames = 0;
    while (!shown() && frames < kMaxProgramFrames) {
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app->MainLoop(), 0);
      ++frames;
    }
    ASSERT_TRUE(shown()) << "the character select was not reached in " << frames << " frames";
    EXPECT_EQ(select.fighter[0], 2);
    EXPECT_EQ(select.fighter[1], 4);
    const std::string shot = PathOf("select.png");
    VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
    ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
    GAME_Shutdown();
    ASSERT_TRUE(ReadPng(shot, picture));
    if (const char* keep = std::getenv("KS_KEEP_SCREENS")) {
      std::ifstream in(shot, std::ios::binary);
      std::ofstream(std::string(keep) + "/char_select.png", std::ios::binary) << in.rdbuf();
    }
  }
};

uint32_t PixelsNear(const PngPicture& picture, const PngRegion& r, uint32_t rgb) {
  uint32_t count = 0;
  for (uint32_t y = r.y; y < r.y + r.height; ++y)
    for (uint32_t x = r.x; x < r.x + r.width; ++x) {
      const uint32_t p = picture.argb[size_t(y) * picture.width + x];
      bool near = true;
      for (int shift : {0, 8, 16}) near = near && std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) < 12;
      count += near;
    }
  return count;
}

// Each side's large portrait shows the fighter under its pointer (the sample's portraits
// are each in their fighter's own shade), and the whole screen matches the expected
// picture, shrunk by 4, within a small mean difference (KS_WRITE_EXPECTED=1 writes it).
TEST_F(CharSelectScreenTest, ThePortraitsFollowThePointersAndTheScreenMatchesTheExpectedPicture) {
  PngPicture picture;
  ASSERT_NO_FATAL_FAILURE(Shoot(&picture));
  ASSERT_EQ(picture.width, 1280u);
  ASSERT_EQ(picture.height, 768u);
  constexpr uint32_t kShadeOf2 = 0x5260AD, kShadeOf4 = 0x64609B, kPortrait = 20000;
  const PngRegion left = {0, 250, 320, 300}, right = {960, 250, 320, 300};
  EXPECT_GT(PixelsNear(picture, left, kShadeOf2), kPortrait) << "side 1's portrait is not fighter 2's";
  EXPECT_GT(PixelsNear(picture, right, kShadeOf4), kPortrait) << "side 2's portrait is not fighter 4's";
  const PngPicture shrunk = ShrinkPicture(picture, {0, 0, picture.width, picture.height}, 4);
  ExpectLikeExpectedPicture(shrunk, std::string(KS_TEST_SOURCE_DIR) + "/data/char_select.png", 2.0);
}

}  // namespace
