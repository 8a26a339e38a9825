// The sample battle on the real renderer (the offscreen video driver's GL on llvmpipe, with
// anti-aliasing and light bloom off, which cost llvmpipe much): the program boots on the
// kit's sample data, a scripted pad starts a person-against-person versus battle, and the
// frame drawn after a fixed battle frame is read back. Battle frames are counted by the
// battle's own step, so the picture does not depend on how long loading took. Without a
// working offscreen GL the tests are skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "Scene/Battle/battle_hash_log.h"
#include "Scene/Battle/battle_shader_kinds.h"
#include "engine/render/device_renderer.h"
#include "engine/render/shader.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/per_program_cache.h"
#include "game/framework/test/screen_shot_fixture.h"
#include "tools/kit/fighter_looks.h"

namespace {

// The battle frame shown: the round call is over and both fighters stand on the stage.
constexpr uint32_t kShownBattleFrame = 360;
// The battle frames drawn before the one shown; the boot, the menus, the load and the
// battle's first frames are only built.
constexpr uint32_t kDrawnBattleFrames = 30;

// The HUD's band: gauges, clock, names and round marks.
constexpr PngRegion kHudRegion = {0, 0, 1280, 160};
constexpr uint32_t kHudStep = 4;

class BattleScreenTest : public ScreenShotTest {
 protected:
  // Boots, plays to the shown battle frame and reads the picture back.
  void Shoot(PngPicture* picture) {
    // People on both sides: the first jabs on the spot, the second stands, so the picture
    // does not depend on the computer's choices (its generators are seeded from the clock).
    uint32_t battleFrame = 0;
    bool inBattle = false;
    // The effect programs built by the battle's first frame: what it draws was built while
    // it loaded, so none is built later; what it never draws was not built.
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
          if (frame != 1) return;
          *s->programs = VXSTEAM_CRenderer::Get()->GetDevice()->Stats().programsBuilt;
          // Only the kinds a battle can draw: the others are left to whatever draws them.
          EXPECT_GT(VX_BuildShaderPrograms(~BATTLE_DrawnShaderKinds(), 0), 0u)
              << "the battle built kinds it never draws";
        },
        &seen, false);
    ScreenShotTest::Shoot(
        "# Versus, and confirm up to a person's battle\n" + ThroughTheMenuToVersus("a", 4000),
        [&] { return inBattle && battleFrame >= kShownBattleFrame; }, "battle.png", picture, [&] {
          BATTLE_CHashLog::GetInstance()->SetObserver(nullptr, nullptr);
          EXPECT_EQ(battleFrame, kShownBattleFrame);
          EXPECT_EQ(VXSTEAM_CRenderer::Get()->GetDevice()->Stats().programsBuilt, programsAtStart)
              << "effect programs were built during the fight";
        },
        [&] { return inBattle && battleFrame + kDrawnBattleFrames >= kShownBattleFrame; });
    BATTLE_CHashLog::GetInstance()->SetObserver(nullptr, nullptr);
  }

  // Both tests look at the same run: the first of them to run in this build shoots (and
  // checks the run), the other reads its picture.
  void Shot(PngPicture* picture) {
    const std::string kept = PerProgramCache("battle_screen", [&](const std::string& folder) {
      PngPicture taken;
      Shoot(&taken);
      std::error_code error;
      return !HasFailure() && std::filesystem::copy_file(PathOf("battle.png"), folder + "/battle.png", error);
    });
    if (HasFailure()) return;
    if (kept.empty()) return Shoot(picture);
    ASSERT_TRUE(ReadPng(kept + "/battle.png", picture));
  }
};

// Each fighter stands on its own half of the screen below the HUD, in its suit's colour
// (the colour the people's first button chose, 3): "vs" violet, "pk" green; the stage has
// neither colour.
TEST_F(BattleScreenTest, BothFightersStandOnTheStage) {
  PngPicture picture;
  Shot(&picture);
  ASSERT_EQ(picture.width, 1280u);
  ASSERT_EQ(picture.height, 768u);
  const uint32_t one = kit::SchemeOf(kit::LookOf("vs"), 3)[kit::kSuit - 1] & 0xFFFFFF;
  const uint32_t two = kit::SchemeOf(kit::LookOf("pk"), 3)[kit::kSuit - 1] & 0xFFFFFF;
  constexpr uint32_t kSuit = 1500;
  const PngRegion left = {0, 200, 640, 568}, right = {640, 200, 640, 568};
  EXPECT_GT(PixelsNear(picture, left, one, 28), kSuit) << "the first fighter is not on the stage";
  EXPECT_GT(PixelsNear(picture, right, two, 28), kSuit) << "the second fighter is not on the stage";
  EXPECT_EQ(PixelsNear(picture, right, one, 28) + PixelsNear(picture, left, two, 28), 0u) << "a fighter on the other's half";
}

// The HUD's band at the top of the screen matches the expected picture, shrunk by 4, within
// a small mean difference. KS_WRITE_EXPECTED=1 writes the expected picture from this run
// into the test data folder instead.
TEST_F(BattleScreenTest, TheHudMatchesTheExpectedPicture) {
  PngPicture picture;
  Shot(&picture);
  const PngPicture hud = ShrinkPicture(picture, kHudRegion, kHudStep);
  ExpectLikeExpectedPicture(hud, std::string(KS_TEST_SOURCE_DIR) + "/data/battle_hud.png", 2.0);
}

}  // namespace
