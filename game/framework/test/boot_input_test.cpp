// A person's devices after a real boot on the kit's sample data and its save: the keyboard
// of both players and a pad plugged in at the title reach the battle key controllers the
// fighters read. Input is the scripted back end, played through the program's own input
// task and key controllers.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "game/framework/game_main.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "host/app/window.h"
#include "host/input/input_system.h"
#include "host/input/key_codes.h"
#include "host/input/scripted_input.h"

namespace {

class BootInputTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    SampleTreeTest::SetUp();
    host::SelectInputBackend(host::InputBackend::Scripted);
    host::script::Reset();
    ASSERT_EQ(GAME_Startup(0), 1);
    app = GAME_GetPlatformManager()->application;
    Frames(120);  // to the title
  }
  void TearDown() override {
    GAME_Shutdown();
    host::script::Reset();
    host::SelectInputBackend(host::InputBackend::Sdl);
    SampleTreeTest::TearDown();
  }
  void Frames(uint32_t n) {
    host::QuitAfterIdlePasses(n);
    EXPECT_EQ(app->MainLoop(), 0);
  }
  static uint32_t Held(int pad) { return VX_GetSystemManager()->GetBattleKeyControler(pad)->TestOn(0xFFFFFFFFu); }

  VXWin_CApplication* app = nullptr;
};

constexpr uint32_t kRight = 0x2, kLeft = 0x8;

// Player one's arrows and player two's W A S D, and each player's attack keys, as the save
// assigns them.
TEST_F(BootInputTest, BothPlayersKeyboardsReachTheirBattleKeyControllers) {
  const struct {
    uint8_t key;
    int pad;
    uint32_t mask;
  } cases[] = {
      {host::kKeyRight, 0, kRight}, {host::kKeyLeft, 0, kLeft}, {host::kKeyD, 1, kRight}, {host::kKeyA, 1, kLeft},
      {host::kKeyPad7, 0, GAME_GetButtonMaskCfg0(0)},      {host::kKeyU, 1, GAME_GetButtonMaskCfg0(1)},
  };
  for (const auto& c : cases) {
    host::script::SetKey(c.key, 1);
    Frames(2);
    EXPECT_EQ(Held(c.pad) & c.mask, c.mask) << int(c.key);
    EXPECT_EQ(Held(c.pad ^ 1), 0u) << int(c.key);
    host::script::SetKey(c.key, 0);
    Frames(2);
    EXPECT_EQ(Held(c.pad), 0u) << int(c.key);
  }
}

// No pad at start-up; one plugged in at the title goes to player one, and its stick and
// buttons reach player one's battle key controller.
TEST_F(BootInputTest, APadPluggedInAtTheTitleGoesToPlayerOne) {
  VXSTEAM_SystemManager* platform = GAME_GetPlatformManager();
  ASSERT_EQ(platform->padOfSide[0], -1);
  const int32_t pad = host::script::AttachPad("controller", host::PadGuid{}, 1);
  Frames(4);
  ASSERT_GE(platform->padOfSide[0], 0);
  EXPECT_EQ(platform->padOfSide[1], -1);
  host::XPadState state;
  state.buttons = host::kXPadRight | host::kXPadX;
  host::script::SetXPadState(pad, state);
  Frames(2);
  const uint32_t attackA = GAME_GetButtonMaskCfg0(0);
  EXPECT_EQ(Held(0) & (kRight | attackA), kRight | attackA);
  EXPECT_EQ(Held(1), 0u);
}

}  // namespace
