// A lost arcade run continued on the cabinet: the booted program on the simulated board
// (one device, two players, two coin slots) and the offscreen renderer, unpaced, on a save
// of one 30-second round. The board's switches are the only keys: player 1 takes Arcade
// and fighter 2 the way a person does, then stands; the computer wins. In the continue
// count a coin restarts the count at its top (a picture of the count shown again against
// an expected one) and start continues on that credit: the character select follows and
// the run goes on. KS_WRITE_EXPECTED=1 writes the expected picture instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Scene/Battle/battle_scene.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "engine/core/application.h"
#include "engine/render/device_renderer.h"
#include "game/arcade/credit_task.h"
#include "game/arcade/jvs_io.h"
#include "game/arcade/test/jvsboard_fixture.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/png_fixture.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/ui/etc_manager.h"
#include "host/app/window.h"
#include "host/gfx/device.h"
#include "tools/kit/config_files.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kMaxFrames = 12000;
// Save words: the arcade's rounds to win (0: one) and the round time (0: 30 seconds).
constexpr uint32_t kArcadeRoundsWord = 24, kRoundTimeWord = 36;
// The board's switches of a player (press DEVICE PLAYER SWITCH); the menus decide on push
// button 3.
constexpr int kStart = 0, kUp = 2, kDown = 3, kLeft = 4, kDecide = 8;
// The count's digit on which the coin goes in: "Count_08".
constexpr int32_t kCoinBelowFrames = 8 * WinnerState::kFramesPerDigit;
// The run's scenes and the frame (of this test's count) each began on.
struct Shown {
  std::string scene;
  uint32_t frame;
};

class CabinetContinueRunTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL context on the offscreen video driver";
    SampleTreeTest::SetUp();
    kit::DisplaySettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.window = true;
    settings.antiAliasing = settings.lightBloom = false;
    ASSERT_TRUE(kit::WriteDisplaySettings(PathOf("Documents"), settings));
    ASSERT_TRUE(kit::WriteFile(PathOf("Save/kssave.dat"),
                               kit::WriteDefaultSave(0, 1, {{kArcadeRoundsWord, 0}, {kRoundTimeWord, 0}})));
    board_ = std::make_unique<JvsBoardProcess>(std::vector<std::string>{"2:13:2"});
    ASSERT_TRUE(board_->Started());
    VXJVS_IO::Get()->Library().SetClock(&clock_);
    VXJVS_IO::Get()->Library().SetReadWait(2000);
    ::setenv("KS_UNPACED", "1", 1);
    // The ladder's opponents and the computer's play come from a fixed seed.
    ::setenv("KS_SEED", "1", 1);
    ASSERT_EQ(GAME_Startup(0), 1);
    app_ = GAME_GetPlatformManager()->application;
    // The operator's setting: paid play from one shared pool, a coin a credit (the
    // cabinet's default is free play, where coins give nothing to count).
    GAME_GetGameWork().Cabinet.Credit[0] = 0;
  }
  void TearDown() override {
    if (app_) GAME_Shutdown();
    ::unsetenv("KS_UNPACED");
    ::unsetenv("KS_SEED");
    VXJVS_IO::Get()->Library().SetClock(nullptr);
    board_.reset();
    SampleTreeTest::TearDown();
  }

  // One program frame; the board is idle between frames. The commands planned for this
  // frame go to the board first.
  void Frame() {
    for (auto it = plan_.begin(); it != plan_.end() && it->first <= frame_;) {
      ASSERT_EQ(board_->Command(it->second), "ok") << it->second;
      it = plan_.erase(it);
    }
    host::QuitAfterIdlePasses(1);
    ASSERT_EQ(app_->MainLoop(), 0);
    VXJVS_IO::Get()->WaitWhileBusy(1u << 30);
    ++frame_;
    const std::string scene = Scene();
    if (!scene.empty() && (scenes_.empty() || scenes_.back().scene != scene)) scenes_.push_back({scene, frame_});
  }
  // A switch of player 1 held over two frames, `after` frames from now.
  void Tap(int switchId, uint32_t after) {
    plan_.insert({frame_ + after, "press 1 1 " + std::to_string(switchId)});
    plan_.insert({frame_ + after + 2, "release 1 1 " + std::to_string(switchId)});
  }
  // Frames until `done` holds; false when the limit came first.
  bool RunUntil(const std::function<bool()>& done) {
    while (!done() && frame_ < kMaxFrames) {
      Frame();
      if (::testing::Test::HasFatalFailure()) return false;
    }
    return done();
  }
  // The scenes so far with the frames they began on, for a failure's message.
  std::string Trace() const {
    std::string text;
    for (const Shown& s : scenes_) text += s.scene + "@" + std::to_string(s.frame) + " ";
    return text + "now " + std::to_string(frame_);
  }
  // The scene running now ("Battle" for the battle's), empty between scenes.
  std::string Scene() const {
    VX_TaskNode* node = app_->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority));
    auto* scene = dynamic_cast<SCENE_CBase*>(node);
    if (!scene) return "";
    if (dynamic_cast<SCENE_CBattle*>(scene)) return "Battle";
    return scene->name;
  }
  template <typename T>
  T* SceneAs() const {
    return dynamic_cast<T*>(app_->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority)));
  }

  JvsVirtualClock clock_;
  std::unique_ptr<JvsBoardProcess> board_;
  VXWin_CApplication* app_ = nullptr;
  std::multimap<uint32_t, std::string> plan_;
  uint32_t frame_ = 0;
  std::vector<Shown> scenes_;
};

TEST_F(CabinetContinueRunTest, ACoinInTheCountRestartsItAndStartContinuesToTheCharacterSelect) {
  // Through the start and the title: start every 40 frames until the main menu.
  ASSERT_TRUE(RunUntil([&] {
    if (frame_ % 40 == 0 && Scene() != "MainMenu") Tap(kStart, 0);
    return SceneAs<SCENE_CMainMenu>() && SceneAs<SCENE_CMainMenu>()->padScriptSynced;
  })) << "the main menu did not take keys: " << Trace();
  plan_.clear();
  ASSERT_EQ(board_->Command("release 1 1 " + std::to_string(kStart)), "ok");
  // Arcade (one below Tutorial), then the panel's side of the player and decide.
  Tap(kDown, 1);
  Tap(kDecide, 9);
  Tap(kLeft, 40);
  Tap(kDecide, 48);
  GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
  ASSERT_TRUE(RunUntil([&] { return Scene() == "CharSelect" && ui->charSelectController.frameCounter > 45; }))
      << "no character select: " << Trace();
  // Fighter 2: from fighter 0's portrait up-left, then left; decide.
  plan_.insert({frame_, "press 1 1 " + std::to_string(kUp)});
  plan_.insert({frame_, "press 1 1 " + std::to_string(kLeft)});
  plan_.insert({frame_ + 9, "release 1 1 " + std::to_string(kUp)});
  plan_.insert({frame_ + 15, "release 1 1 " + std::to_string(kLeft)});
  Tap(kDecide, 39);

  const WinnerState& winner = ui->winnerState;
  ASSERT_TRUE(RunUntil([&] {
    return Scene() == "Winner" && winner.state == WinnerState::kContinueMain && winner.countIndex >= 1 &&
           winner.countIndex <= 10 && winner.countFrames < kCoinBelowFrames;
  })) << "no continue count: " << Trace();
  EXPECT_EQ(winner.result, WinnerState::kLost);
  GAME_CCreditTask* credits = GAME_CCreditTask::Get();
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(credits->GetCredits(0), 0);
  plan_.insert({frame_, "coin 1 1"});
  ASSERT_TRUE(RunUntil([&] { return credits->IsCoinInserted(0) != 0; })) << "the coin was not counted";
  EXPECT_EQ(winner.countFrames, WinnerState::kCoinCountFrames) << "the coin did not restart the count";
  // The count shown again from its top.
  ASSERT_TRUE(RunUntil([&] { return winner.countFrames <= WinnerState::kCoinCountFrames - 30; }));
  const std::string shot = PathOf("count.png");
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
  PngPicture count;
  ASSERT_TRUE(ReadPng(shot, &count));
  ExpectLikeExpectedPicture(ShrinkPicture(count, {0, 0, count.width, count.height}, count.width / 160),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/continue_count_after_coin.png", 3.0);

  // Start continues on the credit.
  Tap(kStart, 10);
  ASSERT_TRUE(RunUntil([&] { return Scene() == "CharSelect"; })) << "the continue did not lead on: " << Trace();
  std::vector<std::string> run;
  for (const Shown& s : scenes_) run.push_back(s.scene);
  const std::vector<std::string> expected = {"TitleLoop", "MainMenu", "CharSelect", "Profile", "StageInfo",
                                             "VSInfo",    "Battle",   "Winner",     "CharSelect"};
  EXPECT_EQ(run, expected);
  EXPECT_EQ(credits->GetCredits(0), 0) << "the continue took the credit";
  EXPECT_EQ(GAME_GetGameWork().PlayerRecord[0].State, uint32_t(GAME_CCreditTask::kPlaying));
}

}  // namespace
