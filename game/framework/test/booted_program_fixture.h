// The real program booted in the test's process on the kit's sample data, without a window
// or graphics device, unpaced, with scripted input: Boot starts it (a scripted pad plugged
// in first), Frame runs one program frame with the pad's buttons held, RunUntil runs frames
// until a condition holds. Everything is shut down and put back after the test.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/application.h"
#include "engine/core/task_list.h"
#include "game/framework/game_main.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/find_task.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/ui/etc_manager.h"
#include "host/app/window.h"
#include "host/gfx/device.h"
#include "host/input/input_system.h"
#include "host/input/scripted_input.h"

class BootedProgramTest : public SampleTreeTest {
 protected:
  // A run that reaches no goal in this many frames, and this long, has stalled (a movie
  // keeps the clock's time, so frames alone do not bound it).
  static constexpr uint32_t kStallFrames = 3000;
  static constexpr std::chrono::seconds kStallTime{20};

  void SetUp() override {
    SampleTreeTest::SetUp();
    ::setenv("KS_UNPACED", "1", 1);
    host::SelectBackend(host::Backend::Null);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
    host::SelectInputBackend(host::InputBackend::Scripted);
  }
  void TearDown() override {
    if (app_) GAME_Shutdown();
    host::script::Reset();
    host::SelectInputBackend(host::InputBackend::Sdl);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Gl);
    host::SelectBackend(host::Backend::Sdl);
    ::unsetenv("KS_UNPACED");
    SampleTreeTest::TearDown();
  }

  void Boot() {
    host::script::Reset();
    pad_ = host::script::AttachPad("controller", host::PadGuid{}, 1);
    ASSERT_EQ(GAME_Startup(0), 1);
    app_ = GAME_GetPlatformManager()->application;
  }

  // One program frame with the pad's buttons held; false when the main loop ended.
  bool Frame(uint16_t buttons = 0) {
    host::XPadState state;
    state.buttons = buttons;
    host::script::SetXPadState(pad_, state);
    host::QuitAfterIdlePasses(1);
    return app_->MainLoop() == 0;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The buttons held for two frames, then let go for `released`.
  void Press(uint16_t buttons, int released = 2) {
    Frame(buttons);
    Frame(buttons);
    Frames(released);
  }
  template <typename Done>
  bool RunUntil(Done done, uint32_t stallFrames = kStallFrames, std::chrono::seconds stallTime = kStallTime) {
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t i = 0; !done() && (i < stallFrames || std::chrono::steady_clock::now() - start < stallTime); ++i)
      if (!Frame()) return false;
    return done();
  }

  template <typename T>
  T* FindTask() const {
    return ::FindTask<T>(app_->TaskList());
  }
  // The scene of that type has been built and runs its frames.
  template <typename Scene>
  bool SceneRuns() const {
    const Scene* scene = FindTask<Scene>();
    return scene && scene->phase == kFramePhase;
  }

  // The title shows its menu (past the logo and the movie).
  static bool TitleMenuShown() { return GAME_CETCManager::GetInstance()->titleLoopState.state == kTitleMenuState; }

  static std::string Log() {
    std::ifstream in("assert.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static constexpr uint32_t kFramePhase = 8;
  static constexpr int32_t kTitleMenuState = 3;
  VXWin_CApplication* app_ = nullptr;
  int32_t pad_ = -1;
};
