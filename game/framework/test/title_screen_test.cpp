// The title loop in the real program on the sample data, drawn by the real renderer (the
// offscreen video driver's GL on llvmpipe) and played with a person's pad (the scripted
// input back end): the maker logo, the movie, the title menu with its blinking start line,
// a start that reaches the main-menu list, and the ranking pages chosen from that list.
// Without a working offscreen GL the tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Scene/Consumer/cons_MainMenu.h"
#include "engine/core/application.h"
#include "engine/render/device_renderer.h"
#include "game/framework/game_main.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/png_fixture.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/ui/etc_manager.h"
#include "host/app/window.h"
#include "host/gfx/png_writer.h"
#include "host/input/input_system.h"
#include "host/input/scripted_input.h"

namespace {

constexpr uint32_t kTitleMaxFrames = 3000;
constexpr uint32_t kTitleFramePhase = 8;
// The blinking start line, below the title logo.
constexpr PngRegion kStartLine = {440, 590, 400, 40};
// The normal-mode ranking once its rows stand, above the control tips.
constexpr int32_t kRankingShownFrame = 200;
constexpr PngRegion kRankingRegion = {0, 0, 1280, 580};
constexpr uint32_t kRankingStep = 4;
// Frames drawn before each picture; the others are only built.
constexpr uint32_t kDrawnFrames = 20;

class TitleScreenTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    if (!OffscreenGlWorks())
      GTEST_SKIP() << "no GL context on the offscreen video driver: the title's screen is not checked";
    SampleTreeTest::SetUp();
    DrawWithoutAntiAliasing();
    host::SelectInputBackend(host::InputBackend::Scripted);
    host::script::Reset();
    pad = host::script::AttachPad("controller", host::PadGuid{}, 1);
    ::setenv("KS_UNPACED", "1", 1);
    const int started = GAME_Startup(0);
    ::unsetenv("KS_UNPACED");
    ASSERT_EQ(started, 1);
    app = GAME_GetPlatformManager()->application;
    VXSTEAM_CRenderer::Get()->SetDrawOnDemand(1);
  }
  void TearDown() override {
    if (app) GAME_Shutdown();
    host::script::Reset();
    SampleTreeTest::TearDown();
  }

  // One program frame with the pad's buttons held.
  void Run(uint16_t buttons = 0, uint32_t frames = 1) {
    host::XPadState state;
    state.buttons = buttons;
    host::script::SetXPadState(pad, state);
    for (uint32_t i = 0; i < frames; ++i) {
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app->MainLoop(), 0);
      ++frames_;
    }
  }
  // Presses and releases the buttons.
  void Press(uint16_t buttons) {
    Run(buttons, 2);
    Run(0, 2);
  }
  const TitleLoopState& Title() const { return GAME_CETCManager::GetInstance()->titleLoopState; }
  bool RunToState(int32_t state) {
    while (frames_ < kTitleMaxFrames && Title().state != state) Run();
    return Title().state == state;
  }
  // Frames without a key before a picture, the last kDrawnFrames of them drawn.
  void RunToPicture(uint32_t frames) {
    Run(0, frames - kDrawnFrames);
    VXSTEAM_CRenderer::Get()->SetDrawOnDemand(0);
    Run(0, kDrawnFrames);
  }
  // The picture shown now, opaque (the screen's clear colour has no alpha); frames after it
  // are only built until the next picture's.
  void Shoot(PngPicture* picture) {
    VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
    const std::string shot = PathOf("shot.png");
    ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
    ASSERT_TRUE(ReadPng(shot, picture));
    for (uint32_t& c : picture->argb) c |= 0xFF000000u;
    renderer->SetDrawOnDemand(1);
  }
  static uint32_t LitPixels(const PngPicture& p, const PngRegion& r) {
    uint32_t lit = 0;
    for (uint32_t y = r.y; y < r.y + r.height; ++y)
      for (uint32_t x = r.x; x < r.x + r.width; ++x) lit += (p.argb[size_t(y) * p.width + x] & 0xFFFFFF) == 0xFFFFFF;
    return lit;
  }
  bool MainMenuShown() const {
    VX_TaskNode* scene = app->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority));
    auto* menu = dynamic_cast<const SCENE_CMainMenu*>(scene);
    return menu && menu->phase == kTitleFramePhase;
  }

  VXWin_CApplication* app = nullptr;
  int32_t pad = -1;
  uint32_t frames_ = 0;
};

TEST_F(TitleScreenTest, TheTitleLeadsToTheMainMenuWhoseRankingShowsItsFirstPage) {
  // A press skips the logo, another the movie; neither starts the game.
  ASSERT_TRUE(RunToState(1));
  Run(0, 20);
  Press(host::kXPadA);
  ASSERT_TRUE(RunToState(4));
  // The movie keeps the clock's time: on a slow machine it may end by itself within a few
  // dozen frames, and a press then would land on the title menu.
  Run(0, 2);
  Press(host::kXPadA);
  ASSERT_TRUE(RunToState(3));
  EXPECT_EQ(Title().startPending, 0);

  // The start line blinks: shown in the first 60 frames of every 120, hidden in the next.
  RunToPicture(40);
  PngPicture shown, hidden;
  Shoot(&shown);
  RunToPicture(60);
  Shoot(&hidden);
  EXPECT_GT(LitPixels(shown, kStartLine), 500u);
  EXPECT_EQ(LitPixels(hidden, kStartLine), 0u);

  Press(host::kXPadStart);
  while (frames_ < kTitleMaxFrames && !MainMenuShown()) Run();
  ASSERT_TRUE(MainMenuShown()) << "a start reaches the main menu";
  Run(0, 30);  // its entries take keys from their 30th frame
  for (int i = 0; i < 2; ++i) Press(host::kXPadUp);  // from Tutorial over Exit to Option
  Press(host::kXPadA);
  Run(0, 16);  // the option hub takes keys from its 16th frame
  for (int i = 0; i < 6; ++i) Press(host::kXPadDown);  // to Ranking
  Press(host::kXPadA);
  ASSERT_TRUE(RunToState(6)) << "the option hub's Ranking opens the ranking pages";
  while (frames_ < kTitleMaxFrames && Title().stateFrames < kRankingShownFrame - int32_t(kDrawnFrames)) Run();
  VXSTEAM_CRenderer::Get()->SetDrawOnDemand(0);
  while (frames_ < kTitleMaxFrames && Title().stateFrames < kRankingShownFrame) Run();
  ASSERT_EQ(Title().pageType, 0);

  PngPicture page;
  Shoot(&page);
  const PngPicture taken = ShrinkPicture(page, kRankingRegion, kRankingStep);
  const std::string expectedPath = std::string(KS_TEST_SOURCE_DIR) + "/data/ranking_normal.png";
  // KS_WRITE_EXPECTED=1 writes the expected picture from this run.
  if (const char* write = std::getenv("KS_WRITE_EXPECTED"); write && std::string(write) == "1") {
    ASSERT_TRUE(host::gfx::WritePngBgra(expectedPath, taken.width, taken.height,
                                        reinterpret_cast<const uint8_t*>(taken.argb.data()), taken.width * 4));
    GTEST_SKIP() << "wrote " << expectedPath;
  }
  PngPicture expected;
  ASSERT_TRUE(ReadPng(expectedPath, &expected));
  EXPECT_LT(MeanColourDifference(taken, expected), 1.0);
}

}  // namespace
