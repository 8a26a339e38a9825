// A cabinet for a test: a platform manager with an application (no window) and the input
// device table, the game state at its defaults, and an arcade manager whose start-up steps
// run against a simulated board process. A frame polls the devices, runs the task list
// and waits until the cycle it queued has ended, so the board is idle between frames.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/arcade/jvs_system_manager.h"
#include "game/arcade/test/jvsboard_fixture.h"

class GAMEJVS_CCreditTask;

class CabinetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a board with these arguments (none: no board at all) and runs the arcade
  // manager's board and credit steps; answers the board step's result.
  int Boot(const std::vector<std::string>& arguments);
  void Frames(int n = 1);
  std::string Ask(const std::string& command) { return board->Command(command); }
  GAMEJVS_CCreditTask* Credit();

  JvsVirtualClock clock;
  std::unique_ptr<JvsBoardProcess> board;
  VX_SystemManager* platform = nullptr;
  VXJVS_SystemManager* arcade = nullptr;
};
