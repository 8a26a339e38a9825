// The sample battle on the real renderer (the offscreen video driver's GL on llvmpipe, with
// anti-aliasing and light bloom off, which cost llvmpipe much): the program boots on the
// kit's sample data, a scripted pad starts a person-against-person versus battle, and the
// frame drawn after a fixed battle frame is read back. Battle frames are counted by the
// battle's own step, so the picture does not depend on how long loading took. Without a
// working offscreen GL the tests are skipped.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Scene/Battle/battle_hash_log.h"
#include "game/framework/test/menu_walk_script.h"
#include "engine/core/application.h"
#include "engine/render/device_renderer.h"
#include "game/framework/game_main.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/png_fixture.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "host/app/window.h"
#include "host/gfx/device.h"
#include "tools/kit/config_files.h"

namespace {

// The battle frame shown: the round call is over and both fighters stand on the stage.
constexpr uint32_t kShownBattleFrame = 360;
// Loading takes a varying number of program frames; this bounds them.
constexpr uint32_t kMaxProgramFrames = 6000;

// The HUD's band: gauges, clock, names and round marks.
constexpr PngRegion kHudRegion = {0, 0, 1280, 160};
constexpr uint32_t kHudStep = 4;

class BattleScreenTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    if (!OffscreenGlWorks())
      GTEST_SKIP() << "no GL context on the offscreen video driver (SDL_VIDEODRIVER=offscreen needs Mesa's EGL "
                      "and llvmpipe): the battle's screen is not checked";
    SampleTreeTest::SetUp();
    kit::DisplaySettings settings;
    settings.height = 768;
    settings.window = true;
    settings.antiAliasing = settings.lightBloom = false;
    ASSERT_TRUE(kit::WriteDisplaySettings(PathOf("Documents"), settings));
  }

  // Boots, plays to the shown battle frame and reads the picture back.
  void Shoot(PngPicture* picture) {
    // People on both sides: the first jabs on the spot, the second stands, so the picture
    // does not depend on the computer's choices (its generators are seeded from the clock).
    std::ofstream(PathOf("walk.txt")) << "# Versus, and confirm up to a person's battle\n"
                                      << ThroughTheMenuToVersus("a", 4000);
    ::setenv("KS_UNPACED", "1", 1);
    ::setenv("KS_PAD_SCRIPT", PathOf("walk.txt").c_str(), 1);
    const int started = GAME_Startup(0);
    ::unsetenv("KS_PAD_SCRIPT");
    ::unsetenv("KS_UNPACED");
    ASSERT_EQ(started, 1);

    uint32_t battleFrame = 0;
    bool inBattle = false;
    // The effect programs built by the battle's first frame: what it draws was built while
    // it loaded, so none is built later.
    uint64_t programsAtStart = 0;
    struct Seen {
      uint32_t* frame;
      bool* inBattle;
      uint64_t* programs;
    } seen{&battleFrame, &inBattle, &programsAtStart};
    BATTLE_CHashLog::GetInstance()->SetObserver(
        [](void* context, uint32_t frame, uint64_t) {
          auto* s = static_cast<Seen*>(context);
          *s->frame = frame;
          *s->inBattle = true;
          if (frame == 1) *s->programs = VXSTEAM_CRenderer::Get()->GetDevice()->Stats().programsBuilt;
        },
        &seen, false);
    VXWin_CApplication* app = GAME_GetPlatformManager()->application;
    uint32_t frames = 0;
    while (!(inBattle && battleFrame >= kShownBattleFrame) && frames < kMaxProgramFrames) {
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app->MainLoop(), 0);
      ++frames;
    }
    BATTLE_CHashLog::GetInstance()->SetObserver(nullptr, nullptr);
    ASSERT_EQ(battleFrame, kShownBattleFrame) << "the battle was not reached in " << frames << " frames";
    EXPECT_EQ(VXSTEAM_CRenderer::Get()->GetDevice()->Stats().programsBuilt, programsAtStart)
        << "effect programs were built during the fight";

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

// Pixels near a colour in a region.
uint32_t PixelsOf(const PngPicture& picture, const PngRegion& r, uint32_t rgb) {
  uint32_t count = 0;
  for (uint32_t y = r.y; y < r.y + r.height; ++y)
    for (uint32_t x = r.x; x < r.x + r.width; ++x) {
      const uint32_t p = picture.argb[size_t(y) * picture.width + x];
      bool near = true;
      for (int shift : {0, 8, 16}) near = near && std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) < 28;
      count += near;
    }
  return count;
}

// Each fighter stands on its own half of the screen below the HUD, in its suit's colour:
// "vs" red, "pk" violet; the stage has neither colour.
TEST_F(BattleScreenTest, BothFightersStandOnTheStage) {
  PngPicture picture;
  Shoot(&picture);
  ASSERT_EQ(picture.width, 1280u);
  ASSERT_EQ(picture.height, 768u);
  constexpr uint32_t kRed = 0xD23A30, kViolet = 0x4A3CB4, kSuit = 1500;
  const PngRegion left = {0, 200, 640, 568}, right = {640, 200, 640, 568};
  EXPECT_GT(PixelsOf(picture, left, kRed), kSuit) << "the first fighter is not on the stage";
  EXPECT_GT(PixelsOf(picture, right, kViolet), kSuit) << "the second fighter is not on the stage";
  EXPECT_EQ(PixelsOf(picture, right, kRed) + PixelsOf(picture, left, kViolet), 0u) << "a fighter on the other's half";
}

// The HUD's band at the top of the screen matches the expected picture, shrunk by 4, within
// a small mean difference. KS_WRITE_EXPECTED=1 writes the expected picture from this run
// into the test data folder instead.
TEST_F(BattleScreenTest, TheHudMatchesTheExpectedPicture) {
  PngPicture picture;
  Shoot(&picture);
  const PngPicture hud = ShrinkPicture(picture, kHudRegion, kHudStep);
  ExpectLikeExpectedPicture(hud, std::string(KS_TEST_SOURCE_DIR) + "/data/battle_hud.png", 2.0);
}

}  // namespace
