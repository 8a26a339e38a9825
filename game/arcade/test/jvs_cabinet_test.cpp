// The arcade manager's start-up steps, the board front, the cabinet pads and key
// controllers against the simulated board.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/platform/input_device_table.h"
#include "game/arcade/jvs_credit_task.h"
#include "game/arcade/jvs_input_pad.h"
#include "game/arcade/jvs_io.h"
#include "game/arcade/jvs_key_controler.h"
#include "game/arcade/test/cabinet_fixture.h"

namespace {

// For a pad the second number is the player on that node. In a coin input it holds the slot
// instead, and node -1 means the player has no coin input.
struct Pad {
  int node, player;
};

// Goes from a controller to its pad through the shared device table. The cast gives null when the
// entry at that index is another kind of device.
VXJVS_CInputPad* PadOf(GAME_KeyControler* controler) {
  return dynamic_cast<VXJVS_CInputPad*>(VX_InputDeviceTable::GetInstance().Get(controler->deviceIndex));
}

using JvsCabinetTest = CabinetTest;

TEST_F(JvsCabinetTest, DevicesDecidePadsAndCoinInputs) {
  struct Case {
    std::vector<std::string> board;
    int battleKey;  // the battle-key step's answer
    std::vector<Pad> pads;
    Pad coins[2];  // {node, slot} of each player's coin input
  };
  // A board argument reads players:switches:coin slots, and "3x" repeats a device three times.
  // With "2:13:1" and "1:10:1" player 1 sits on node 2 and player 2 on node 1, and the coin inputs
  // follow them as {2, 0} and {1, 0}. In the last two cases the step answers 0 and leaves neither
  // player a pad or a coin input.
  const Case cases[] = {
      {{"2:13:2"}, 1, {{1, 1}, {1, 2}}, {{1, 0}, {1, 1}}},
      {{"2:13:1"}, 1, {{1, 1}, {1, 2}}, {{1, 0}, {-1, 0}}},
      {{"1:13:2"}, 1, {{1, 1}}, {{1, 0}, {1, 1}}},
      {{"2:13:0"}, 1, {{1, 1}, {1, 2}}, {{-1, 0}, {-1, 0}}},
      {{"2:13:1", "1:10:1"}, 1, {{2, 1}, {1, 1}}, {{2, 0}, {1, 0}}},
      {{"2:13:1", "0:0:1"}, 0, {}, {{-1, 0}, {-1, 0}}},
      {{"3x1:8:1"}, 0, {}, {{-1, 0}, {-1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board.front());
    // The cases share one test body, so the fixture is rebuilt by hand. The first TearDown pairs
    // with the SetUp already run by the framework, and the last SetUp is left for the framework's
    // own TearDown.
    TearDown();
    SetUp();
    ASSERT_EQ(Boot(c.board), 1);
    ASSERT_EQ(arcade->InitBattleKey(), c.battleKey);
    for (size_t p = 0; p < 2; ++p) {
      GAME_KeyControler* battle = platform->battleKey[p];
      GAME_KeyControler* menu = platform->menuKey[p];
      // A player beyond the expected pads must have no battle controller. The loop moves on here
      // because the checks below dereference both controllers.
      if (p >= c.pads.size()) {
        EXPECT_EQ(battle, nullptr);
        continue;
      }
      ASSERT_NE(dynamic_cast<GAMEJVS_BattleKeyControler*>(battle), nullptr);
      ASSERT_NE(dynamic_cast<GAMEJVS_BattleKeyControler*>(menu), nullptr);
      EXPECT_EQ(battle->priority, 0x1003000u + p);
      EXPECT_EQ(menu->priority, 0x1003800u + p);
      EXPECT_EQ(battle->padNumber, int(p));
      EXPECT_EQ(battle->buttonCount, 26u);
      // Both controllers read the same device, so checking the pad behind the battle controller
      // covers the menu one too.
      EXPECT_EQ(menu->deviceIndex, battle->deviceIndex);
      ASSERT_NE(PadOf(battle), nullptr);
      EXPECT_EQ(PadOf(battle)->node, c.pads[p].node);
      EXPECT_EQ(PadOf(battle)->player, c.pads[p].player);
    }
    const GAMEJVS_CCoinState& coins = GAMEJVS_CCoinState::Get();
    for (int p = 0; p < 2; ++p) {
      EXPECT_EQ(coins.players[p].node, c.coins[p].node) << p;
      // The slot counts only when there is a node; the 0 beside a -1 in the table is not compared.
      if (c.coins[p].node >= 0) {
        EXPECT_EQ(coins.players[p].slot, c.coins[p].player) << p;
      }
    }
  }
}

TEST_F(JvsCabinetTest, WithoutABoardTheStepsDeclineAndTheCreditTaskStillRuns) {
  unsetenv("KS_JVS_PORT");
  EXPECT_EQ(Boot({}), 0);
  EXPECT_EQ(arcade->boardOpen, 0u);
  EXPECT_EQ(arcade->InitBattleKey(), 0);
  VX_TaskList& tasks = platform->application->TaskList();
  // Tasks are found by priority, so null means no task of the system controller's priority is
  // listed. The credit task's lookup must give the very object the manager holds.
  EXPECT_EQ(tasks.Find(VX_TaskSerchEngine_PriorityEqual(GAME_JVSSystemCtr::kPriority)), nullptr);
  EXPECT_EQ(tasks.Find(VX_TaskSerchEngine_PriorityEqual(GAME_CCreditTask::kPriority)), arcade->creditTask);
  EXPECT_NE(Credit(), nullptr);
  EXPECT_EQ(GAMEJVS_CCoinState::Get().players[0].node, -1);
}

TEST_F(JvsCabinetTest, ABoardThatNeverGetsReadyIsClosedAgain) {
  // Reset never succeeds on an empty bus: ten resets of a second pass the 120 checks.
  EXPECT_EQ(Boot({"--echo"}), 0);
  EXPECT_EQ(VXJVS_IO::Get()->Library().GetStatus(), JvsLib::kClosed);
  EXPECT_EQ(arcade->InitBattleKey(), 0);
}

TEST_F(JvsCabinetTest, PadsReportTheirNodesSwitchesAndTheStartBitReachesTheController) {
  ASSERT_EQ(Boot({"2:10:2"}), 1);
  ASSERT_EQ(arcade->InitBattleKey(), 1);
  Frames();
  // Every switch bit of player 1's two bytes, and test and tilt 1.
  for (int s = 0; s < 16; ++s) ASSERT_EQ(Ask("press 1 1 " + std::to_string(s)), "ok");
  ASSERT_EQ(Ask("press 1 0 0"), "ok");
  ASSERT_EQ(Ask("press 1 0 1"), "ok");
  Frames(2);
  VXJVS_CInputPad* pad = PadOf(platform->battleKey[0]);
  // The device has ten switches per player, which gives ids 0 to 9. Of the ids from 10 up only 14
  // and 15 read as held.
  for (uint32_t id = 0; id < 20; ++id) EXPECT_EQ(pad->GetButtonState(id), id < 10 || id == 14 || id == 15) << id;
  EXPECT_EQ(PadOf(platform->battleKey[1])->GetButtonState(0), 0);
  // Up+down and left+right cancel; start is bit 24 of the held mask.
  EXPECT_EQ(platform->battleKey[0]->TestOn(0xFFFFFFFF), 0x03C0F000u);
  EXPECT_EQ(platform->menuKey[0]->TestOn(0x1000000), 0x1000000u);
  // No switch of player 2 is down, yet bits 22 and 23 are held, because test and tilt belong to
  // the node and reach both of its players. Player 1's mask above contains the same two bits.
  EXPECT_EQ(platform->battleKey[1]->TestOn(0xFFFFFFFF), 0x00C00000u) << "the node's test and tilt";

  // Test and tilt stay pressed, so the checks below mask bit 24 alone.
  for (int s = 0; s < 16; ++s) ASSERT_EQ(Ask("release 1 1 " + std::to_string(s)), "ok");
  ASSERT_EQ(Ask("press 1 2 0"), "ok");
  Frames(2);
  EXPECT_EQ(platform->battleKey[0]->TestOn(0x1000000), 0u);
  EXPECT_EQ(platform->battleKey[1]->TestOn(0x1000000), 0x1000000u);

}

TEST_F(JvsCabinetTest, TheBoardFrontAnswersNothingUnlessReady) {
  ASSERT_EQ(Boot({"2:13:2", "1:8:1"}), 1);
  VXJVS_IO* io = VXJVS_IO::Get();
  EXPECT_EQ(io->GetDeviceCount(), 2);
  EXPECT_EQ(io->GetPlayers(1), 2);
  EXPECT_EQ(io->GetSwitchesPerPlayer(1), 13);
  EXPECT_EQ(io->GetCoinSlots(2), 1);
  EXPECT_EQ(io->GetPlayers(3), 0) << "above the device count";
  EXPECT_EQ(io->GetCoins(1, 0), 0);

  // Slot 2 of node 1 is nobody's coin input, so the credit task leaves it alone.
  for (const char* c : {"coin 1 2 7", "jam 1 1", "unplug 2 1"}) ASSERT_EQ(Ask(c), "ok");
  Frames();
  // Board commands count slots from 1 and this interface from 0, so "coin 1 2 7" shows up as
  // GetCoins(1, 1).
  EXPECT_EQ(io->GetCoins(1, 1), 7);
  EXPECT_EQ(io->GetCoins(1, 0), -2) << "jammed";
  EXPECT_EQ(io->GetCoins(2, 0), 0) << "disconnected";
  EXPECT_EQ(io->GetCoins(1, 4), -1);
  // The decrease only waits here. The next cycle sends it, which takes the counter from 7 to 4 and
  // the pending amount back to 0.
  EXPECT_EQ(io->AddCoinDecrease(1, 1, 3), 1);
  EXPECT_EQ(io->GetPendingDecrease(1, 1), 3);
  Frames();
  EXPECT_EQ(io->GetCoins(1, 1), 4);
  EXPECT_EQ(io->GetPendingDecrease(1, 1), 0);

  // After a failure nothing is answered and no cycle is queued; the records keep their values.
  ASSERT_EQ(Ask("status 2"), "ok");
  Frames();
  EXPECT_EQ(io->Poll(), 0);
  EXPECT_EQ(io->IsReady(), 0);
  // A coin query answers -1 here and not 0, which keeps a failed bus apart from an empty or
  // disconnected slot.
  EXPECT_EQ(io->GetCoins(1, 1), -1);
  EXPECT_EQ(io->GetPendingDecrease(1, 1), -1);
  EXPECT_EQ(io->AddCoinDecrease(1, 1, 1), -1);
  EXPECT_EQ(io->GetSwitchBytes(1, 1), nullptr);
  EXPECT_EQ(io->GetPlayers(1), 0);
  // Reads the library's record directly, past the front that now refuses: 4 is the count from the
  // last good cycle.
  EXPECT_EQ(io->Library().GetNode(1)->coins[1], 4);
}

}  // namespace
