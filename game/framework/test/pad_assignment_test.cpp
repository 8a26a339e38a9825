/*
 * Checks which pad each side gets when input starts, when a pad arrives later and when one side
 * takes over the other's. Pads are attached to the scripted backend, StartInput runs the manager's
 * start-up steps, and the tests read padOfSide, where -1 means no pad. Pads attached with a last
 * argument of 1 turn up in xinputPads, those with 0 in directInputPads.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/platform/input_device_table.h"
#include "game/framework/input_device_check.h"
#include "game/framework/steam_system_manager.h"
#include "host/app/clock.h"
#include "host/input/input_system.h"
#include "host/input/scripted_input.h"

namespace {

// The tag in the first byte gives each scripted pad a different GUID.
host::PadGuid Product(uint8_t tag) {
  host::PadGuid g;
  g.bytes[0] = tag;
  return g;
}

// The input start-up steps of the PC manager on scripted pads.
class PadAssignmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::SelectInputBackend(host::InputBackend::Scripted);
    host::script::Reset();
    manager = new VXSTEAM_SystemManager;
    manager->application = new VXWin_CApplication;
    VX_SetSystemManager(manager);
  }
  void TearDown() override {
    delete manager;
    VX_SetSystemManager(nullptr);
    host::script::Reset();
  }
  // Pads meant to be present at start must be attached before this call, since UpdateInput runs
  // ahead of the manager's steps.
  void StartInput() {
    host::UpdateInput();
    ASSERT_EQ(manager->InitInput(), 1);
    ASSERT_EQ(manager->InitSystemKey(), 1);
    ASSERT_EQ(manager->InitBattleKey(), 1);
  }

  VXSTEAM_SystemManager* manager = nullptr;
};

TEST_F(PadAssignmentTest, ControllersGoToSidesInSlotOrderAndTheThirdStaysFree) {
  for (uint8_t tag = 1; tag <= 3; ++tag) host::script::AttachPad("controller", Product(tag), 1);
  StartInput();
  // The list has 4 entries although three pads are attached, so its size doesn't tell how many are
  // plugged in.
  ASSERT_EQ(manager->xinputPads.size(), 4u);
  EXPECT_EQ(manager->padOfSide[0], int32_t(manager->xinputPads[0]));
  EXPECT_EQ(manager->padOfSide[1], int32_t(manager->xinputPads[1]));
  EXPECT_TRUE(manager->directInputPads.empty());
}

TEST_F(PadAssignmentTest, WithoutPadsTheKeyboardPlaysAndAPadPluggedInLaterIsTaken) {
  StartInput();
  EXPECT_EQ(manager->padOfSide[0], -1);
  EXPECT_EQ(manager->padOfSide[1], -1);
  EXPECT_GE(manager->keyboardId, 0);

  host::script::AttachPad("stick", Product(9), 0);
  host::UpdateInput();

  // The pad may not be taken on the first call, so this retries for about two seconds, 400 x 5 ms,
  // and stops once side 0 has one.
  for (int tries = 0; tries < 400 && manager->padOfSide[0] < 0; ++tries) {
    manager->RefillPads();
    host::SleepMillis(5);
  }
  ASSERT_EQ(manager->directInputPads.size(), 1u);
  EXPECT_EQ(manager->padOfSide[0], int32_t(manager->directInputPads[0]));
  EXPECT_EQ(manager->padOfSide[1], -1);
}

TEST_F(PadAssignmentTest, TakingOverMovesTheOtherSidesPad) {
  host::script::AttachPad("controller", Product(1), 1);
  StartInput();
  const int32_t pad = manager->padOfSide[0];
  // Without this check a pad of -1 would let the comparison for side 1 pass with nothing moved.
  ASSERT_GE(pad, 0);
  manager->TakeOverPad(1);
  EXPECT_EQ(manager->padOfSide[1], pad);
  EXPECT_EQ(manager->padOfSide[0], -1);
}

}  // namespace
