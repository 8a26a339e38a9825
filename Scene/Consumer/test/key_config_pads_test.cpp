// Key configuration with the PC system manager's input steps on scripted pads: a pad
// plugged in while the configuration is open is given to the side without one (the
// pad-enumeration thread finds it), and the service stops handing pads out once closed.
#include <gtest/gtest.h>

#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/application.h"
#include "game/framework/steam_system_manager.h"
#include "host/app/clock.h"
#include "host/input/input_system.h"
#include "host/input/scripted_input.h"

namespace {

class KeyConfigPads : public ::testing::Test {
 protected:
  void SetUp() override {
    host::SelectInputBackend(host::InputBackend::Scripted);
    host::script::Reset();
    manager = new VXSTEAM_SystemManager;
    manager->application = new VXWin_CApplication;
    VX_SetSystemManager(manager);
    host::UpdateInput();
    ASSERT_EQ(manager->InitInput(), 1);
    ASSERT_EQ(manager->InitSystemKey(), 1);
    ASSERT_EQ(manager->InitBattleKey(), 1);
  }
  void TearDown() override {
    GetUIInputState()->ResetUIState();
    delete manager;
    VX_SetSystemManager(nullptr);
    host::script::Reset();
  }
  // Runs the service until side 0 has a pad or the tries run out.
  void RunService(int tries) {
    for (int i = 0; i < tries && manager->padOfSide[0] < 0; ++i) {
      UpdateKeyConfigMenus();
      host::SleepMillis(5);
    }
  }

  VXSTEAM_SystemManager* manager = nullptr;
};

TEST_F(KeyConfigPads, APadPluggedInWhileTheConfigurationIsOpenIsHandedOut) {
  ASSERT_EQ(manager->padOfSide[0], -1);
  host::PadGuid product;
  product.bytes[0] = 7;
  host::script::AttachPad("stick", product, 0);
  host::UpdateInput();
  RunService(40);
  EXPECT_EQ(manager->padOfSide[0], -1) << "not while the configuration is closed";
  OpenKeyConfigMenu(0);
  RunService(400);
  ASSERT_EQ(manager->directInputPads.size(), 1u);
  EXPECT_EQ(manager->padOfSide[0], int32_t(manager->directInputPads[0]));
}

}  // namespace
