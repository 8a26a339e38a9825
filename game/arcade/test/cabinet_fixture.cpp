/*
 * Builds the managers a cabinet test needs, boots them against a board and steps them frame by
 * frame. SetUp comes first, then Boot, then Frames; TearDown takes everything down again. The JVS
 * library is reached through a global accessor and holds a pointer to this fixture's clock, so
 * TearDown has to take that pointer back.
 */
#include "game/arcade/test/cabinet_fixture.h"

#include <stdlib.h>

#include "engine/core/application.h"
#include "engine/platform/input_device_table.h"
#include "game/arcade/jvs_credit_task.h"
#include "game/arcade/jvs_io.h"
#include "game/framework/test/game_state_fixture.h"

void CabinetTest::SetUp() {
  ResetGameState();
  GAME_GetGameWork().Cabinet = GAME_CCabinetSettings{};
  GAME_GetGameWork().Flags = 0;
  platform = new VX_SystemManager;
  platform->application = new VXWin_CApplication;
  VX_SetSystemManager(platform);
  VX_InputDeviceTable::GetInstance().Create(kInputDeviceCapacity);
  arcade = new VXJVS_SystemManager;
  VXJVS_SetSystemManager(arcade);
  VXJVS_IO::Get()->Library().SetClock(&clock);
}

void CabinetTest::TearDown() {
  VXJVS_SetSystemManager(nullptr);
  delete arcade;
  delete platform->application;
  VX_SetSystemManager(nullptr);
  delete platform;
  VX_InputDeviceTable::GetInstance().Clear();
  VXJVS_IO::Get()->Library().SetClock(nullptr);
  board.reset();
}

int CabinetTest::Boot(const std::vector<std::string>& arguments) {
  if (!arguments.empty()) {
    board = std::make_unique<JvsBoardProcess>(arguments);
    EXPECT_TRUE(board->Started());
  }
  VXJVS_IO::Get()->Library().SetReadWait(2000);
  // These steps run even when no arguments were given; the result then depends on whether the test
  // started a board itself.
  const int open = arcade->InitApplication(nullptr);
  EXPECT_EQ(arcade->InitCredit(), 1);
  return open;
}

void CabinetTest::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    VX_InputDeviceTable::GetInstance().PollAll();
    platform->application->TaskList().Run();
    VXJVS_IO::Get()->WaitWhileBusy(1u << 30);
  }
}

GAMEJVS_CCreditTask* CabinetTest::Credit() { return static_cast<GAMEJVS_CCreditTask*>(arcade->creditTask); }
