// A whole arcade run in the booted program, without a window or graphics device and
// unpaced, on a save of one 30-second round: a scripted pad takes Arcade and fighter 2 in
// the menus, then hands the fighting to the computer (the pad script's "computer" line),
// so two computers fight every battle of the ladder. The run is followed to its end,
// whichever fight ends it: every won fight leads through the screens between fights to
// the next one (stage information or the winner screen, then VS); a lost one to the
// continue count, which runs out without a cabinet, time up, game over, name entry and the
// main menu; a finished ladder to the ending, the winner screen's game over and the main
// menu. Labelled long: tools/long-tests runs it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_scene.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/pad_script_run_fixture.h"
#include "game/ui/etc_manager.h"
#include "host/app/window.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kMaxFrames = 200000;
constexpr int32_t kLastStage = 10;
// Save words: the arcade's rounds to win (0: one) and the round time (0: 30 seconds).
constexpr uint32_t kArcadeRoundsWord = 24, kRoundTimeWord = 36;

// One battle of the run: the fight it was, the health each fighter had left of its
// maximum in thousandths, and the scene that followed.
struct Fight {
  int32_t stage = 0;
  int32_t healthLeft[2] = {1000, 1000};
  std::string next;
};

class ArcadeComputerRunTest : public PadScriptRunTest {
 protected:
  void SetUp() override {
    PadScriptRunTest::SetUp();
    ASSERT_TRUE(kit::WriteFile(PathOf("Save/kssave.dat"),
                               kit::WriteDefaultSave(0, 1, {{kArcadeRoundsWord, 0}, {kRoundTimeWord, 0}})));
  }
  // Each fighter's health left, in thousandths of its maximum.
  static void HealthLeft(int32_t out[2]) {
    for (int side = 0; side < 2; ++side) {
      const OBJ_CCharBase* fighter = BATTLE_CObjectManager::GetInstance()->GetPlayer(side);
      if (fighter && fighter->GetMaxHealth() > 0)
        out[side] = int32_t(int64_t(fighter->GetHealth()) * 1000 / fighter->GetMaxHealth());
    }
  }
};

TEST_F(ArcadeComputerRunTest, TwoComputersFightTheLadderAndTheRunEndsInTheMainMenu) {
  std::ostringstream script;
  // Arcade, one below Tutorial; the pad's side; fighter 2 chosen; then the computer fights.
  script << ToTheMainMenuEntry(1, 9, 4000) << "40 left\n42 -\n48 a\n50 -\n"
         << "sync select\n1 left+up\n10 left\n16 -\n40 a\n42 -\ncomputer\n";
  ASSERT_NO_FATAL_FAILURE(Boot(script.str(), "5"));
  const WinnerState& winner = GAME_CETCManager::GetInstance()->winnerState;
  const GAME_CPlayerRecord& record = GAME_GetGameWork().PlayerRecord[0];
  std::vector<std::string> scenes;
  std::vector<Fight> fights;
  std::vector<int32_t> lastStates;  // the winner screen's states after the last fight
  for (uint32_t frame = 0; frame < kMaxFrames; ++frame) {
    host::QuitAfterIdlePasses(1);
    ASSERT_EQ(app_->MainLoop(), 0);
    const std::string scene = Scene();
    if (scene == "Battle") HealthLeft(fights.back().healthLeft);
    // The state an earlier winner screen finished in stays until the new one starts.
    const bool stale = lastStates.empty() && winner.state == WinnerState::kFinished;
    if (scene == "Winner" && !stale && (lastStates.empty() || lastStates.back() != winner.state))
      lastStates.push_back(winner.state);
    if (scene.empty() || (!scenes.empty() && scenes.back() == scene)) continue;
    if (!scenes.empty() && scenes.back() == "Battle") fights.back().next = scene;
    if (scene == "Battle") {
      fights.push_back({});
      fights.back().stage = record.Stage;
    }
    if (scene == "Winner") lastStates.clear();
    scenes.push_back(scene);
    if (scene == "MainMenu" && scenes.size() > 2) break;
  }
  ASSERT_EQ(scenes.back(), "MainMenu") << "the run did not end in the main menu";
  ASSERT_FALSE(fights.empty());
  const std::vector<std::string> start = {"TitleLoop", "MainMenu", "CharSelect", "Profile", "StageInfo", "VSInfo", "Battle"};
  ASSERT_GE(scenes.size(), start.size());
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + std::ptrdiff_t(start.size())), start);
  std::string trace;
  for (const std::string& s : scenes) trace += s + " ";
  // Every fight but the last was won and the next fight of the ladder followed; both
  // computers fought in every one.
  for (size_t i = 0; i < fights.size(); ++i) {
    const Fight& f = fights[i];
    EXPECT_EQ(f.stage, int32_t(i) + 1) << "fight " << i + 1 << ": " << trace;
    EXPECT_LT(f.healthLeft[0], 1000) << "the player's computer was never hit in fight " << f.stage;
    EXPECT_LT(f.healthLeft[1], 1000) << "the opponent was never hit in fight " << f.stage;
    if (i + 1 < fights.size()) {
      EXPECT_TRUE(f.next == "Winner" || f.next == "StageInfo" || f.next == "VSInfo") << f.next;
    }
  }
  const Fight& last = fights.back();
  if (last.next == "Ending") {
    // The ladder was finished: the ending, then the winner screen's game over.
    EXPECT_EQ(last.stage, kLastStage) << trace;
    const std::vector<std::string> end = {"Battle", "Ending", "Winner", "MainMenu"};
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 4, scenes.end()), end) << trace;
    ASSERT_FALSE(lastStates.empty());
    EXPECT_EQ(lastStates.front(), WinnerState::kGameOverMain);
  } else {
    // The last fight was lost: the count runs out, time up and game over come, then the
    // name entry.
    EXPECT_EQ(last.next, "Winner") << trace;
    EXPECT_GT(last.healthLeft[1], last.healthLeft[0]) << "the opponent won on time";
    const std::vector<int32_t> shown = {WinnerState::kWinnerMain,   WinnerState::kContinueMain,
                                        WinnerState::kTimeUpMain,   WinnerState::kGameOverMain,
                                        WinnerState::kNameEntryWait, WinnerState::kFinished};
    EXPECT_EQ(lastStates, shown);
    EXPECT_EQ(winner.result, WinnerState::kLost);
  }
  std::printf("fights: %zu, the last %s\n", fights.size(), last.next == "Ending" ? "finished the ladder" : "lost");
}

}  // namespace
