// A whole arcade run on the cabinet, two computers fighting: the booted program on the
// simulated board (one device, two players, two coin slots), without a window or graphics
// device, unpaced, on a save of one 30-second round, paid play. The board's switches take
// Arcade and fighter 2; a pad script's "computer" line hands the player's fighting to the
// computer. After every lost fight a coin goes in during the continue count and start
// continues; the character select follows and the same fighter is chosen again. So the run
// goes on until the ladder is finished: the ending, the winner screen's game over and the
// main menu. Labelled long: tools/long-tests runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scene/Battle/battle_scene.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "engine/core/application.h"
#include "game/arcade/credit_task.h"
#include "game/arcade/jvs_io.h"
#include "game/arcade/test/jvsboard_fixture.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/ui/etc_manager.h"
#include "host/app/window.h"
#include "host/gfx/device.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kMaxFrames = 400000;
constexpr int32_t kLastStage = 10;
// Save words: the arcade's rounds to win (0: one) and the round time (0: 30 seconds).
constexpr uint32_t kArcadeRoundsWord = 24, kRoundTimeWord = 36;
// The board's switches of a player; the menus decide on push button 3.
constexpr int kStart = 0, kUp = 2, kDown = 3, kLeft = 4, kDecide = 8;

class CabinetComputerRunTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    SampleTreeTest::SetUp();
    ASSERT_TRUE(kit::WriteFile(PathOf("Save/kssave.dat"),
                               kit::WriteDefaultSave(0, 1, {{kArcadeRoundsWord, 0}, {kRoundTimeWord, 0}})));
    board_ = std::make_unique<JvsBoardProcess>(std::vector<std::string>{"2:13:2"});
    ASSERT_TRUE(board_->Started());
    VXJVS_IO::Get()->Library().SetClock(&clock_);
    VXJVS_IO::Get()->Library().SetReadWait(2000);
    host::SelectBackend(host::Backend::Null);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
    std::ofstream(PathOf("computer.txt")) << "computer\n";
    ::setenv("KS_PAD_SCRIPT", PathOf("computer.txt").c_str(), 1);
    ::setenv("KS_UNPACED", "1", 1);
    // The ladder and both computers' play come from a fixed seed.
    ::setenv("KS_SEED", "1", 1);
    ASSERT_EQ(GAME_Startup(0), 1);
    app_ = GAME_GetPlatformManager()->application;
    // Paid play from one shared pool, a coin a credit.
    GAME_GetGameWork().Cabinet.Credit[0] = 0;
  }
  void TearDown() override {
    if (app_) GAME_Shutdown();
    ::unsetenv("KS_UNPACED");
    ::unsetenv("KS_SEED");
    ::unsetenv("KS_PAD_SCRIPT");
    VXJVS_IO::Get()->Library().SetClock(nullptr);
    board_.reset();
    host::SelectBackend(host::Backend::Sdl);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Gl);
    SampleTreeTest::TearDown();
  }

  // One program frame; the commands planned for this frame go to the board first.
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
    if (!scene.empty() && (scenes_.empty() || scenes_.back() != scene)) scenes_.push_back(scene);
  }
  // A switch of player 1 held over two frames, `after` frames from now.
  void Tap(int switchId, uint32_t after) {
    plan_.insert({frame_ + after, "press 1 1 " + std::to_string(switchId)});
    plan_.insert({frame_ + after + 2, "release 1 1 " + std::to_string(switchId)});
  }
  bool RunUntil(const std::function<bool()>& done) {
    while (!done() && frame_ < kMaxFrames) {
      Frame();
      if (::testing::Test::HasFatalFailure()) return false;
    }
    return done();
  }
  std::string Trace() const {
    std::string text;
    for (const std::string& s : scenes_) text += s + " ";
    return text + "at frame " + std::to_string(frame_);
  }
  std::string Scene() const {
    VX_TaskNode* node = app_->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority));
    auto* scene = dynamic_cast<SCENE_CBase*>(node);
    if (!scene) return "";
    if (dynamic_cast<SCENE_CBattle*>(scene)) return "Battle";
    return scene->name;
  }
  // Fighter 2 on the character select, once it takes keys: from fighter 0's portrait
  // up-left, then left; decide.
  void ChooseFighter2() {
    GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
    ASSERT_TRUE(RunUntil([&] { return Scene() == "CharSelect" && ui->charSelectController.frameCounter > 45; }))
        << "no character select: " << Trace();
    plan_.insert({frame_, "press 1 1 " + std::to_string(kUp)});
    plan_.insert({frame_, "press 1 1 " + std::to_string(kLeft)});
    plan_.insert({frame_ + 9, "release 1 1 " + std::to_string(kUp)});
    plan_.insert({frame_ + 15, "release 1 1 " + std::to_string(kLeft)});
    Tap(kDecide, 39);
    ASSERT_TRUE(RunUntil([&] { return Scene() != "CharSelect" && !Scene().empty(); })) << Trace();
  }

  JvsVirtualClock clock_;
  std::unique_ptr<JvsBoardProcess> board_;
  VXWin_CApplication* app_ = nullptr;
  std::multimap<uint32_t, std::string> plan_;
  uint32_t frame_ = 0;
  std::vector<std::string> scenes_;
};

TEST_F(CabinetComputerRunTest, ContinuesCarryTwoComputersThroughTheLadderToTheEndingAndTheMainMenu) {
  ASSERT_TRUE(RunUntil([&] {
    if (frame_ % 40 == 0 && Scene() != "MainMenu") Tap(kStart, 0);
    return Scene() == "MainMenu" && static_cast<SCENE_CMainMenu*>(app_->TaskList().Find(
                                        VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority)))
                                        ->padScriptSynced;
  })) << "the main menu did not take keys: " << Trace();
  plan_.clear();
  ASSERT_EQ(board_->Command("release 1 1 " + std::to_string(kStart)), "ok");
  // Arcade (one below Tutorial), then the panel's side of the player and decide.
  Tap(kDown, 1);
  Tap(kDecide, 9);
  Tap(kLeft, 40);
  Tap(kDecide, 48);
  ASSERT_NO_FATAL_FAILURE(ChooseFighter2());

  const WinnerState& winner = GAME_CETCManager::GetInstance()->winnerState;
  const GAME_CPlayerRecord& record = GAME_GetGameWork().PlayerRecord[0];
  GAME_CCreditTask* credits = GAME_CCreditTask::Get();
  ASSERT_NE(credits, nullptr);
  int continues = 0;
  int32_t lastStage = 0;
  for (;;) {
    ASSERT_TRUE(RunUntil([&] {
      if (Scene() == "Battle") lastStage = record.Stage;
      return Scene() == "Ending" ||
             (Scene() == "Winner" && winner.state == WinnerState::kContinueMain && winner.countIndex >= 1 &&
              winner.countIndex <= 10 && winner.countFrames < 8 * WinnerState::kFramesPerDigit);
    })) << "neither the ending nor a continue count: " << Trace();
    if (Scene() == "Ending") break;
    // Lost: a coin, then start on the credit.
    plan_.insert({frame_, "coin 1 1"});
    ASSERT_TRUE(RunUntil([&] { return credits->IsCoinInserted(0) != 0; })) << "the coin was not counted";
    Tap(kStart, 10);
    ++continues;
    ASSERT_NO_FATAL_FAILURE(ChooseFighter2());
  }
  EXPECT_EQ(lastStage, kLastStage) << Trace();
  // The ending, then the winner screen's game over, then the main menu.
  ASSERT_TRUE(RunUntil([&] { return Scene() == "MainMenu"; })) << "no way back to the main menu: " << Trace();
  const std::vector<std::string> end = {"Battle", "Ending", "Winner", "MainMenu"};
  ASSERT_GE(scenes_.size(), end.size());
  EXPECT_EQ(std::vector<std::string>(scenes_.end() - 4, scenes_.end()), end) << Trace();
  std::printf("continues: %d, frames: %u\n", continues, frame_);
}

}  // namespace
