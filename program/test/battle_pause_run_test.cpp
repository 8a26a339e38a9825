#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "program/test/program_run_fixture.h"

namespace {

// The battle pause menu in the real program, headless and unpaced, played by a scripted pad:
// Versus for two people into a battle, where start pauses it; the menu's rows (Command List,
// Key Config, Character Select, Hide Menu, Return to Main Menu, Exit) are walked down to
// Return to Main Menu, whose question is answered yes; back on the main menu, Versus leads
// into a second battle, which only a pad that reached the menu can start.
class BattlePauseRunTest : public ProgramRunTest {
 protected:
  static constexpr uint32_t kFrames = 14000;
  // The battle frame the pad presses start on, and the one it answers the question on.
  static constexpr uint32_t kPauseFrame = 600, kYesFrame = 800;
  static std::string Presses(uint32_t from) { return PressesEvery40(from, kFrames); }
  // Into a two-person battle, start pauses it, then `keys`; the picture `shown` showings
  // after the halt, shrunk by 4, against the expected one (KS_WRITE_EXPECTED=1 writes it).
  void ExpectPausedPicture(const std::string& keys, uint32_t shown, const std::string& expected) {
    std::ofstream(PathOf("walk.txt")) << ThroughTheMenuToVersus("a", kFrames) << "sync\n"
                                      << Taps("start", 1, kPauseFrame) << keys;
    const std::string shot = std::to_string(kPauseFrame - 1) + "+" + std::to_string(shown) + ":paused.png";
    ASSERT_EQ(Run("KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=walk.txt KS_SHOTS=" + shot, kFrames), 0);
    EXPECT_EQ(Log(), "");
    PngPicture paused;
    ASSERT_TRUE(ReadPng(PathOf("paused.png"), &paused)) << "the paused battle was not shown";
    ExpectLikeExpectedPicture(ShrinkPicture(paused, {0, 0, paused.width, paused.height}, 4),
                              std::string(KS_TEST_SOURCE_DIR) + "/data/" + expected, 2.0);
  }
};

TEST_F(BattlePauseRunTest, StartPausesTheBattleAndReturnToMainMenuLeadsBackToTheMenu) {
  std::ofstream(PathOf("walk.txt")) << ThroughTheMenuToVersus("a", kFrames) << "sync\n"
                                    << "# the battle: start pauses it; down four rows to Return to Main Menu\n"
                                    << Taps("start", 1, kPauseFrame) << Taps("down", 4, kPauseFrame + 60)
                                    << kPauseFrame + 100 << " a\n" << kPauseFrame + 102 << " -\n"
                                    << "# the question starts on no: up to yes\n"
                                    << Taps("up", 1, kYesFrame - 20) << kYesFrame << " a\n" << kYesFrame + 2 << " -\n"
                                    << "# the menu again, its cursor still on Versus\n"
                                    << "sync menu\n" << ChooseMainMenuEntry(0)
                                    << "40 left\n42 -\n43 key:20\n45 -\n48 a\n50 -\n"
                                    << WalkTheCharacterSelect(VersusSides::kTwoPeople) << Presses(200) << "sync\n1 -\n";
  // The run ends once the second battle has ended: its log moves the paused one's aside.
  ASSERT_EQ(RunUntil("KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=hashes.txt", kFrames,
                     [&] { return std::filesystem::exists(PathOf("hashes.txt.previous")); }),
            0);
  EXPECT_EQ(Log(), "");
  const std::string paused = Read("hashes.txt.previous");
  ASSERT_FALSE(paused.empty()) << "no second battle: the pause menu did not lead back to the main menu";
  // Frame 0 and every frame before the one start was pressed on: none after it, though the
  // battle stayed on screen until the question was answered.
  EXPECT_EQ(std::count(paused.begin(), paused.end(), '\n'), kPauseFrame);
  EXPECT_FALSE(Read("hashes.txt").empty());
}

// The menu as a person sees it, on the real renderer: the pad pauses the battle and moves the
// cursor two rows down; the picture of the halted battle under the open menu, with the
// pausing pad's number beside the menu's title, matches the expected one.
TEST_F(BattlePauseRunTest, TheOpenMenuIsDrawnOverTheHaltedBattle) {
  ExpectPausedPicture(Taps("down", 2, kPauseFrame + 20), 60, "battle_pause_menu.png");
}

// The key configuration from the pause menu's second row, turned to its pad page (right
// shoulder): the cursor stands on Exit, a row that binds no button, which shows the "OK"
// icon and the blinking cursor beside it.
TEST_F(BattlePauseRunTest, TheKeyConfigurationShowsOkOnAPadRowThatBindsNothing) {
  ExpectPausedPicture(Taps("down", 1, kPauseFrame + 20) + std::to_string(kPauseFrame + 40) + " a\n" +
                          std::to_string(kPauseFrame + 42) + " -\n" + Taps("rb", 1, kPauseFrame + 80),
                      100, "battle_pause_key_config.png");
}

}  // namespace
