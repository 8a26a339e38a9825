// An arcade run in the booted program, without a window or graphics device and unpaced, on
// a save of one 30-second round: a scripted pad takes Arcade in the main menu and chooses a
// fighter, then presses nothing. The screens follow in their order (profile, stage
// information, VS, the battle, the winner screen); the person who only stood loses, the
// continue count runs out over its 1,260 frames without a cabinet to continue on, time up
// and game over follow, and the main menu comes back. No match screen logs a missing file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Scene/Battle/battle_scene.h"
#include "game/framework/game_main.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/pad_script_run_fixture.h"
#include "game/ui/etc_manager.h"
#include "host/app/window.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kMaxFrames = 30000;
// Save words: the arcade's rounds to win (0: one) and the round time (0: 30 seconds).
constexpr uint32_t kArcadeRoundsWord = 24, kRoundTimeWord = 36;

class ArcadeRunTest : public PadScriptRunTest {
 protected:
  void SetUp() override {
    PadScriptRunTest::SetUp();
    ASSERT_TRUE(kit::WriteFile(PathOf("Save/kssave.dat"),
                               kit::WriteDefaultSave(0, 1, {{kArcadeRoundsWord, 0}, {kRoundTimeWord, 0}})));
  }
};

TEST_F(ArcadeRunTest, ALostRunCountsDownToGameOverAndTheMainMenu) {
  std::ostringstream script;
  // Arcade, one below Tutorial; the pad's side; fighter 2 chosen.
  script << ToTheMainMenuEntry(1, 9, 4000) << "40 left\n42 -\n48 a\n50 -\n"
         << "sync select\n1 left+up\n10 left\n16 -\n40 a\n42 -\n";
  ASSERT_NO_FATAL_FAILURE(Boot(script.str()));
  const WinnerState& winner = GAME_CETCManager::GetInstance()->winnerState;
  std::vector<std::string> scenes;
  std::vector<int32_t> states;
  uint32_t countFrames = 0;
  for (uint32_t frame = 0; frame < kMaxFrames; ++frame) {
    host::QuitAfterIdlePasses(1);
    ASSERT_EQ(app_->MainLoop(), 0);
    const std::string scene = Scene();
    if (!scene.empty() && (scenes.empty() || scenes.back() != scene)) scenes.push_back(scene);
    if (scene == "Winner") {
      if (states.empty() || states.back() != winner.state) states.push_back(winner.state);
      countFrames += winner.state == WinnerState::kContinueMain;
    }
    if (scene == "MainMenu" && states.size()) break;
  }
  const std::vector<std::string> run = {"TitleLoop", "MainMenu", "CharSelect", "Profile", "StageInfo",
                                        "VSInfo",    "Battle",   "Winner",     "MainMenu"};
  EXPECT_EQ(scenes, run);
  const std::vector<int32_t> shown = {WinnerState::kWinnerMain, WinnerState::kContinueMain, WinnerState::kTimeUpMain,
                                      WinnerState::kGameOverMain, WinnerState::kNameEntryWait, WinnerState::kFinished};
  EXPECT_EQ(states, shown);
  EXPECT_EQ(countFrames, 92u + WinnerState::kCountFrames) << "the introduction and the count";
  EXPECT_EQ(winner.result, WinnerState::kLost);
  std::ifstream log(PathOf("assert.txt"));
  for (std::string line; std::getline(log, line);)
    EXPECT_EQ(line.find("the screen goes on"), std::string::npos) << line;
}

}  // namespace
