// The program boots on the simulated board: the cabinet's key controllers take the place
// of the PC's, the board task and the credit task run, and the start switch reaches the
// game through them.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "game/arcade/credit_task.h"
#include "game/arcade/jvs_io.h"
#include "game/arcade/jvs_key_controler.h"
#include "game/arcade/test/jvsboard_fixture.h"
#include "game/framework/game_main.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "host/app/window.h"

namespace {

using CabinetBootTest = SampleTreeTest;

TEST_F(CabinetBootTest, BootsWithTheCabinetControllersAndReadsTheStartSwitch) {
  JvsBoardProcess board({"2:13:2"});
  ASSERT_TRUE(board.Started());
  JvsVirtualClock clock;
  VXJVS_IO::Get()->Library().SetClock(&clock);
  VXJVS_IO::Get()->Library().SetReadWait(2000);

  ASSERT_EQ(GAME_Startup(0), 1);
  VXSTEAM_SystemManager* platform = GAME_GetPlatformManager();
  VX_TaskList& tasks = platform->application->TaskList();
  host::QuitAfterIdlePasses(60);
  platform->application->MainLoop();

  for (int side = 0; side < 2; ++side) {
    EXPECT_NE(dynamic_cast<GAMEJVS_BattleKeyControler*>(platform->battleKey[side]), nullptr) << side;
    EXPECT_NE(dynamic_cast<GAMEJVS_BattleKeyControler*>(platform->menuKey[side]), nullptr) << side;
  }
  EXPECT_EQ(platform->battleKey[2], nullptr);
  EXPECT_NE(tasks.Find(VX_TaskSerchEngine_PriorityEqual(0x1006000)), nullptr) << "the board task";
  EXPECT_NE(GAME_CCreditTask::Get(), nullptr);
  EXPECT_EQ(VXJVS_IO::Get()->GetDeviceCount(), 1);

  // Frame by frame, with the board idle between frames.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      tasks.Run();
      VXJVS_IO::Get()->WaitWhileBusy(1u << 30);
    }
  };
  frames(1);
  ASSERT_EQ(board.Command("press 1 2 0"), "ok");
  frames(2);
  EXPECT_EQ(platform->battleKey[1]->TestOn(0x1000000), 0x1000000u);
  EXPECT_EQ(platform->battleKey[0]->TestOn(0x1000000), 0u);

  GAME_Shutdown();
  EXPECT_EQ(VXJVS_IO::Get()->Library().GetStatus(), JvsLib::kClosed) << "closed with the arcade manager";
  VXJVS_IO::Get()->Library().SetClock(nullptr);
}

}  // namespace
