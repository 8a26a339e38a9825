// The real program booted in the test's process on the kit's sample data, without a window
// or graphics device, unpaced, driven by a pad script (KS_PAD_SCRIPT) as a person's keys
// would be: Boot writes the script and starts the program with a fixed random seed, Scene
// names the scene running now. Everything is shut down and put back after the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "Scene/Battle/battle_scene.h"
#include "engine/core/application.h"
#include "game/framework/game_main.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "host/app/window.h"
#include "host/gfx/device.h"
#include "host/input/scripted_input.h"

class PadScriptRunTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    SampleTreeTest::SetUp();
    host::SelectBackend(host::Backend::Null);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
  }
  void TearDown() override {
    if (app_) GAME_Shutdown();
    host::script::Reset();
    ::unsetenv("KS_UNPACED");
    ::unsetenv("KS_SEED");
    ::unsetenv("KS_PAD_SCRIPT");
    host::SelectBackend(host::Backend::Sdl);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Gl);
    SampleTreeTest::TearDown();
  }
  // `seed` fixes the run's draws (the ladder's opponents, the computer's play).
  void Boot(const std::string& script, const char* seed = "1") {
    std::ofstream(PathOf("walk.txt")) << script;
    ::setenv("KS_UNPACED", "1", 1);
    ::setenv("KS_SEED", seed, 1);
    ::setenv("KS_PAD_SCRIPT", PathOf("walk.txt").c_str(), 1);
    ASSERT_EQ(GAME_Startup(0), 1);
    app_ = GAME_GetPlatformManager()->application;
  }
  // The scene running now ("Battle" for the battle's), empty between scenes.
  std::string Scene() const {
    VX_TaskNode* node = app_->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority));
    auto* scene = dynamic_cast<SCENE_CBase*>(node);
    if (!scene) return "";
    if (dynamic_cast<SCENE_CBattle*>(scene)) return "Battle";
    return scene->name;
  }

  VXWin_CApplication* app_ = nullptr;
};
