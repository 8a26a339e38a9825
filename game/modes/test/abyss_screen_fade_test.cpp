// The abyss screens' own fade, drawn over them, from the screens' rules. The descent's
// intro opens from black over 40 frames, flies over the map from frame 100 to 219, closes
// to black over 40 frames from frame 220 and, once closed, opens the descent proper.
// The descent screen at the course's goal: from its 121st
// frame, with no elevator running, it counts 60 frames of goal wait while the screen's own
// fade turns it white (a 60-frame fade that starts when the wait does), then leaves; the
// goal screen's first frame fades the game's layers and that white back over 20 frames.
#include <gtest/gtest.h>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/framework/fade_controller.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/abyss_state.h"
#include "game/modes/abyss_ui_state.h"

namespace {

class AbyssScreenFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint32_t n = 0; n < GAME_CFadeState::kLayers; ++n) {
      GAMEDX_CFadeTaskFactory factory(n, n == 1 ? 0xFFFFFF : 0);
      ASSERT_EQ(GAME_CFadeController::SetLayer(&factory, n), 1);
    }
    GAME_FadeReset(-1);
    ClearAbyssSaveData();
    run = GetAbyssState();
    run->StartRun(0);
    run->LoadPersistent();
    run->course = 1;
    run->depth = uint32_t(run->GetCourseGoal());
    run->firstStage = 0;
    *GetAbyssUIState() = AbyssUIState();
    ui = GetAbyssUIState();
    ui->mode = AbyssUIState::kModeDescent;
    ui->introDone = 1;
    ui->shownDepth = run->depth;
    MsgWindow_ResetAll();
  }
  void TearDown() override {
    GAME_FadeReset(-1);
    run->StartRun(0);
  }
  static const GAME_CFadeTask& Layer(uint32_t n) { return *GAME_CFadeController::GetLayer(n); }
  AbyssState* run = nullptr;
  AbyssUIState* ui = nullptr;
};

TEST_F(AbyssScreenFadeTest, TheGoalWaitWhitensTheScreenForSixtyFramesThenLeavesAndTheGoalScreenClearsIt) {
  ASSERT_EQ(run->IsAtGoal(), 1) << "course 1 stops at its goal";
  // One scene frame: the screen, then its fade.
  auto frame = [this] {
    ui->UpdateDescent();
    ui->fade.Step();
  };
  // Frames 1..120 of the screen: arrived, nothing fades.
  for (int f = 0; f < 120; ++f) frame();
  EXPECT_EQ(ui->elevatorState, 0) << "arrived without a ride";
  EXPECT_EQ(ui->goalWait, 0);
  EXPECT_EQ(ui->fade.Cover(), 0.0f);
  // The 121st frame starts the wait and the white fade together.
  frame();
  EXPECT_EQ(ui->goalWait, 1);
  EXPECT_EQ(ui->fade.flags & AbyssScreenFade::kOut, AbyssScreenFade::kOut);
  EXPECT_EQ(ui->fade.colour, 0xFFFFFFu);
  EXPECT_EQ(ui->fade.length, 60);
  EXPECT_FLOAT_EQ(ui->fade.Cover(), 1.0f / 60.0f);
  for (int f = 1; f < 59; ++f) frame();
  EXPECT_EQ(ui->leave, 0u) << "59 frames of the wait";
  EXPECT_FALSE(ui->fade.Finished());
  frame();
  EXPECT_EQ(ui->goalWait, 60);
  EXPECT_NE(ui->leave, 0u) << "the 60th frame leaves";
  EXPECT_TRUE(ui->fade.Finished());
  EXPECT_EQ(ui->fade.Cover(), 1.0f) << "white";
  for (int f = 0; f < 39; ++f) frame();
  EXPECT_EQ(ui->fade.Cover(), 1.0f) << "the screen stays white while leaving";
  EXPECT_EQ(Layer(1).active, 0u) << "the game's white layer is not the screen's";

  // The goal screen takes the white away over 20 frames, with the game's layers.
  ui->ResetScreen();
  ui->mode = AbyssUIState::kModeGoal;
  ui->UpdateConquest();
  EXPECT_EQ(ui->fade.flags & AbyssScreenFade::kIn, AbyssScreenFade::kIn);
  EXPECT_EQ(ui->fade.Cover(), 1.0f);
  for (int f = 0; f < 20; ++f) ui->fade.Step();
  EXPECT_EQ(ui->fade.Cover(), 0.0f);
}

TEST_F(AbyssScreenFadeTest, TheIntroOpensFromBlackFliesOverTheMapAndClosesBeforeTheDescent) {
  ui->introDone = 0;
  auto frame = [this] {
    ui->UpdateDescent();
    ui->fade.Step();
  };
  frame();
  EXPECT_EQ(ui->mapScroll, -1280.0f);
  EXPECT_EQ(ui->fade.flags & AbyssScreenFade::kIn, AbyssScreenFade::kIn);
  EXPECT_EQ(ui->fade.colour, 0u);
  EXPECT_FLOAT_EQ(ui->fade.Cover(), 39.0f / 40.0f);
  for (int f = 1; f < 100; ++f) frame();
  EXPECT_EQ(ui->fade.Cover(), 0.0f) << "open after 40 frames";
  EXPECT_EQ(ui->mapScroll, -1280.0f) << "the map waits until frame 100";
  for (int f = 100; f < 220; ++f) frame();
  EXPECT_NEAR(ui->mapScroll, 0.0f, 0.01f) << "120 frames of 10.67 pixels";
  EXPECT_EQ(ui->fade.flags & AbyssScreenFade::kOut, 0);
  frame();
  EXPECT_EQ(ui->fade.flags & AbyssScreenFade::kOut, AbyssScreenFade::kOut) << "frame 220 closes";
  for (int f = 1; f < 40; ++f) frame();
  EXPECT_EQ(ui->introDone, 0u) << "39 frames of closing";
  frame();
  EXPECT_EQ(ui->introDone, 1u);
  EXPECT_EQ(ui->fade.flags & AbyssScreenFade::kIn, AbyssScreenFade::kIn) << "the descent opens";
  EXPECT_EQ(ui->frame, 0);
}

TEST_F(AbyssScreenFadeTest, AGoalScreenReachedWithoutTheWaitHasNoWhiteToClear) {
  ui->mode = AbyssUIState::kModeGoal;
  GAME_FadeOut(10);
  ui->UpdateConquest();
  EXPECT_EQ(ui->fade.Cover(), 0.0f);
  EXPECT_EQ(Layer(0).direction, GAME_CFadeTask::kUncover) << "the black layer clears";
  EXPECT_EQ(Layer(0).duration, 20);
}

}  // namespace
