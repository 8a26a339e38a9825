// The real program booted in the test's process on the simulated board (one device, two
// players, two coin slots), unpaced, on a save of one 30-second round, paid play from one
// pool: StartOnCabinet boots it once the test has chosen its devices; Frame runs one
// program frame after sending the board the switch commands planned for it (Tap plans a
// press), so the board is idle between frames; the scenes shown are kept for messages.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scene/Battle/battle_scene.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "engine/core/application.h"
#include "game/arcade/jvs_io.h"
#include "game/arcade/test/jvsboard_fixture.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/ui/etc_manager.h"
#include "host/app/window.h"
#include "tools/kit/save_files.h"

class CabinetProgramTest : public SampleTreeTest {
 protected:
  // The board's switches of a player; the menus decide on push button 3.
  static constexpr int kStart = 0, kUp = 2, kDown = 3, kLeft = 4, kDecide = 8;
  // Save words: the arcade's rounds to win (0: one) and the round time (0: 30 seconds).
  static constexpr uint32_t kArcadeRoundsWord = 24, kRoundTimeWord = 36;

  // The run's scenes and the frame (of this test's count) each began on.
  struct Shown {
    std::string scene;
    uint32_t frame;
  };

  // `seed` fixes the ladder's opponents and the computer's play.
  void StartOnCabinet(const char* seed) {
    ASSERT_TRUE(kit::WriteFile(PathOf("Save/kssave.dat"),
                               kit::WriteDefaultSave(0, 1, {{kArcadeRoundsWord, 0}, {kRoundTimeWord, 0}})));
    board_ = std::make_unique<JvsBoardProcess>(std::vector<std::string>{"2:13:2"});
    ASSERT_TRUE(board_->Started());
    VXJVS_IO::Get()->Library().SetClock(&clock_);
    VXJVS_IO::Get()->Library().SetReadWait(2000);
    ::setenv("KS_UNPACED", "1", 1);
    ::setenv("KS_SEED", seed, 1);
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
  // Frames until `done` holds; false when the frame limit came first.
  bool RunUntil(const std::function<bool()>& done) {
    while (!done() && frame_ < maxFrames_) {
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
    auto* scene = SceneAs<SCENE_CBase>();
    if (!scene) return "";
    if (dynamic_cast<SCENE_CBattle*>(scene)) return "Battle";
    return scene->name;
  }
  template <typename T>
  T* SceneAs() const {
    return dynamic_cast<T*>(app_->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority)));
  }
  // Through the start and the title, start every 40 frames, until the main menu takes keys.
  bool ReachTheMainMenu() {
    const bool reached = RunUntil([&] {
      if (frame_ % 40 == 0 && Scene() != "MainMenu") Tap(kStart, 0);
      return SceneAs<SCENE_CMainMenu>() && SceneAs<SCENE_CMainMenu>()->padScriptSynced;
    });
    plan_.clear();
    return reached && board_->Command("release 1 1 " + std::to_string(kStart)) == "ok";
  }
  // Arcade (one below Tutorial), then the panel's side of the player and decide.
  void TakeArcade() {
    Tap(kDown, 1);
    Tap(kDecide, 9);
    Tap(kLeft, 40);
    Tap(kDecide, 48);
  }
  // Fighter 2 once the character select takes keys: from fighter 0's portrait up-left,
  // then left; decide.
  void ChooseFighter2() {
    GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
    ASSERT_TRUE(RunUntil([&] { return Scene() == "CharSelect" && ui->charSelectController.frameCounter > 45; }))
        << "no character select: " << Trace();
    plan_.insert({frame_, "press 1 1 " + std::to_string(kUp)});
    plan_.insert({frame_, "press 1 1 " + std::to_string(kLeft)});
    plan_.insert({frame_ + 9, "release 1 1 " + std::to_string(kUp)});
    plan_.insert({frame_ + 15, "release 1 1 " + std::to_string(kLeft)});
    Tap(kDecide, 39);
  }

  uint32_t maxFrames_ = 12000;
  JvsVirtualClock clock_;
  std::unique_ptr<JvsBoardProcess> board_;
  VXWin_CApplication* app_ = nullptr;
  std::multimap<uint32_t, std::string> plan_;
  uint32_t frame_ = 0;
  std::vector<Shown> scenes_;
};
