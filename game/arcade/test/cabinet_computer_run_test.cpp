// A whole arcade run on the cabinet, two computers fighting: the booted program on the
// simulated board (one device, two players, two coin slots), without a window or graphics
// device, unpaced, on a save of one 30-second round, paid play. The board's switches take
// Arcade and fighter 2; a pad script's "computer" line hands the player's fighting to the
// computer. After every lost fight a coin goes in during the continue count and start
// continues; the character select follows and the same fighter is chosen again. So the run
// goes on until the ladder is finished: the ending, the winner screen's game over and the
// main menu. Labelled long: tools/long-tests runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/arcade/credit_task.h"
#include "game/arcade/test/cabinet_program_fixture.h"
#include "host/gfx/device.h"

namespace {

constexpr int32_t kLastStage = 10;

class CabinetComputerRunTest : public CabinetProgramTest {
 protected:
  void SetUp() override {
    CabinetProgramTest::SetUp();
    maxFrames_ = 400000;
    host::SelectBackend(host::Backend::Null);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
    std::ofstream(PathOf("computer.txt")) << "computer\n";
    ::setenv("KS_PAD_SCRIPT", PathOf("computer.txt").c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(StartOnCabinet("1"));
  }
  void TearDown() override {
    CabinetProgramTest::TearDown();
    ::unsetenv("KS_PAD_SCRIPT");
    host::SelectBackend(host::Backend::Sdl);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Gl);
  }
};

TEST_F(CabinetComputerRunTest, ContinuesCarryTwoComputersThroughTheLadderToTheEndingAndTheMainMenu) {
  ASSERT_TRUE(ReachTheMainMenu()) << "the main menu did not take keys: " << Trace();
  TakeArcade();
  ASSERT_NO_FATAL_FAILURE(ChooseFighter2());

  const WinnerState& winner = GAME_CETCManager::GetInstance()->winnerState;
  const GAME_CPlayerRecord& record = GAME_GetGameWork().PlayerRecord[0];
  GAME_CCreditTask* credits = GAME_CCreditTask::Get();
  ASSERT_NE(credits, nullptr);
  int continues = 0;
  int32_t lastStage = 0;
  for (;;) {
    ASSERT_TRUE(RunUntil([&] {
      if (Scene() == "Battle") lastStage = record.Stage;
      return Scene() == "Ending" ||
             (Scene() == "Winner" && winner.state == WinnerState::kContinueMain && winner.countIndex >= 1 &&
              winner.countIndex <= 10 && winner.countFrames < 8 * WinnerState::kFramesPerDigit);
    })) << "neither the ending nor a continue count: " << Trace();
    if (Scene() == "Ending") break;
    // Lost: a coin, then start on the credit.
    plan_.insert({frame_, "coin 1 1"});
    ASSERT_TRUE(RunUntil([&] { return credits->IsCoinInserted(0) != 0; })) << "the coin was not counted";
    Tap(kStart, 10);
    ++continues;
    ASSERT_NO_FATAL_FAILURE(ChooseFighter2());
    ASSERT_TRUE(RunUntil([&] { return Scene() != "CharSelect" && !Scene().empty(); })) << Trace();
  }
  EXPECT_EQ(lastStage, kLastStage) << Trace();
  // The ending, then the winner screen's game over, then the main menu.
  ASSERT_TRUE(RunUntil([&] { return Scene() == "MainMenu"; })) << "no way back to the main menu: " << Trace();
  const std::vector<std::string> end = {"Battle", "Ending", "Winner", "MainMenu"};
  ASSERT_GE(scenes_.size(), end.size());
  std::vector<std::string> last;
  for (auto it = scenes_.end() - 4; it != scenes_.end(); ++it) last.push_back(it->scene);
  EXPECT_EQ(last, end) << Trace();
  std::printf("continues: %d, frames: %u\n", continues, frame_);
}

}  // namespace
