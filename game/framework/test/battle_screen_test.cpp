// The sample battle on the real renderer (the offscreen video driver's GL on llvmpipe): the
// program boots on the kit's sample data, a scripted pad starts a computer-against-computer
// versus battle, and the frame drawn after a fixed battle frame is read back. Battle frames
// are counted by the battle's own step, so the picture does not depend on how long loading
// took. Without a working offscreen GL the tests are skipped.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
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
#include "host/gfx/png_writer.h"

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
  }

  // Boots, plays to the shown battle frame and reads the picture back.
  void Shoot(PngPicture* picture) {
    std::ostringstream script;
    // People on both sides: the first jabs on the spot, the second stands, so the picture
    // does not depend on the computer's choices (its generators are seeded from the clock).
    script << "# confirm up to a person's battle\n";
    for (uint32_t frame = 40; frame < 4000; frame += 40) script << frame << " a\n" << frame + 2 << " -\n";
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

// Pixels of the sample fighters' dark grey in a region: the stage is blue above and brown
// below, the HUD keeps to the top band.
uint32_t FighterPixels(const PngPicture& picture, const PngRegion& r) {
  uint32_t count = 0;
  for (uint32_t y = r.y; y < r.y + r.height; ++y)
    for (uint32_t x = r.x; x < r.x + r.width; ++x) {
      const uint32_t p = picture.argb[size_t(y) * picture.width + x];
      const int red = int((p >> 16) & 0xFF), green = int((p >> 8) & 0xFF), blue = int(p & 0xFF);
      const int high = std::max({red, green, blue}), low = std::min({red, green, blue});
      if (high < 0x40 && high - low < 8) ++count;
    }
  return count;
}

// Each fighter is an 80 x 180 picture on its own half of the screen, below the HUD.
TEST_F(BattleScreenTest, BothFightersStandOnTheStage) {
  PngPicture picture;
  Shoot(&picture);
  ASSERT_EQ(picture.width, 1280u);
  ASSERT_EQ(picture.height, 768u);
  const uint32_t figure = 80 * 180;
  EXPECT_GT(FighterPixels(picture, {0, 200, 640, 568}), figure / 2) << "the first fighter is not on the stage";
  EXPECT_GT(FighterPixels(picture, {640, 200, 640, 568}), figure / 2) << "the second fighter is not on the stage";
  EXPECT_LT(FighterPixels(picture, {0, 200, 1280, 568}), 4 * figure) << "the stage itself is dark grey";
}

// The HUD's band at the top of the screen matches the expected picture, shrunk by 4, within
// a small mean difference. KS_WRITE_EXPECTED=1 writes the expected picture from this run
// into the test data folder instead.
TEST_F(BattleScreenTest, TheHudMatchesTheExpectedPicture) {
  PngPicture picture;
  Shoot(&picture);
  const PngPicture hud = ShrinkPicture(picture, kHudRegion, kHudStep);
  const std::string expectedPath = std::string(KS_TEST_SOURCE_DIR) + "/data/battle_hud.png";
  if (const char* write = std::getenv("KS_WRITE_EXPECTED"); write && std::string(write) == "1") {
    ASSERT_TRUE(host::gfx::WritePngBgra(expectedPath, hud.width, hud.height,
                                        reinterpret_cast<const uint8_t*>(hud.argb.data()), hud.width * 4));
    GTEST_SKIP() << "wrote " << expectedPath;
  }
  PngPicture expected;
  ASSERT_TRUE(ReadPng(expectedPath, &expected));
  EXPECT_LT(MeanColourDifference(hud, expected), 2.0);
}

}  // namespace
