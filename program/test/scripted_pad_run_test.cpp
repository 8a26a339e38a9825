#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "program/test/program_run_fixture.h"

namespace {

// Whole runs without a graphics device, unpaced, played by a scripted pad. Loading takes
// a varying number of frames, so the pad presses its keys every 40 frames up to frame
// 30,000; the run is ended once the first battle has ended, its log of state hashes whole.
class ScriptedPadRunTest : public ProgramRunTest {
 protected:
  static constexpr uint32_t kPressUntil = 30000;
  static constexpr uint32_t kFrames = 56000;
  // The sample save's versus rules: two wins, 99 seconds a round. Fighters that only
  // stand draw every round by time-up: two rounds drawn, the last one drawn too.
  static constexpr uint32_t kTimeUpMatchFrames = 3 * 99 * 60;
  // Two rounds won by knock-out, presentation included, take longer than this.
  static constexpr uint32_t kShortestMatchFrames = 2 * 10 * 60;

  // Writes a script that presses the buttons every 40 frames (and picks Versus in the main
  // menu); runs it until its first battle's log is written and answers the exit status.
  int RunPressing(const std::string& buttons, VersusSides sides = VersusSides::kTwoPeople) {
    std::ofstream(PathOf("walk.txt")) << "# a headless walk\n"
                                      << ThroughTheMenuToVersus(buttons, kPressUntil, 40, 0xFFFFFFFFu, sides);
    return RunUntil("KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=hashes.txt", kFrames,
                    [&] { return std::filesystem::exists(PathOf("hashes.txt")); });
  }
  // The hash log's lines: the last battle's frames.
  std::string Hashes() const { return Read("hashes.txt"); }
  static size_t Lines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }
};

// Confirm on the title, Versus in the main menu for two people, their fighters chosen on the
// character select: person against person, until time-up decides the match and the
// character select comes back (the battles after the first start from it).
TEST_F(ScriptedPadRunTest, APersonsBattleEndsByTimeUpAndTheCharacterSelectComesBack) {
  ASSERT_EQ(RunPressing("a"), 0);
  EXPECT_EQ(Log(), "");
  const std::string hashes = Hashes();
  EXPECT_GT(Lines(hashes), kTimeUpMatchFrames);
  EXPECT_LT(Lines(hashes), kTimeUpMatchFrames + 3000) << "the battle was cut, not decided";
}

// Versus for one person, who chooses both fighters: the computer plays side 2, to the
// match's result. The generators are seeded from the clock, so the match may end by
// knock-outs before time-up: it lasts at least two rounds' presentation and fighting,
// never beyond time-up.
// (That people and computers fight different battles is shown on one record, seeded
// alike, in replay_run_test.cpp: two runs seeded from the clock differ anyway.)
TEST_F(ScriptedPadRunTest, AComputersBattleIsPlayedToItsResult) {
  ASSERT_EQ(RunPressing("a", VersusSides::kAgainstTheComputer), 0);
  EXPECT_EQ(Log(), "");
  const std::string computers = Hashes();
  EXPECT_GT(Lines(computers), kShortestMatchFrames);
  EXPECT_LT(Lines(computers), kTimeUpMatchFrames + 3000) << "the battle was cut, not decided";
}

TEST_F(ScriptedPadRunTest, ABadScriptStopsTheStartWithItsLine) {
  std::ofstream(PathOf("walk.txt")) << "10 a\n12 jump\n";
  EXPECT_EQ(WEXITSTATUS(Run("KS_RENDERER=null KS_PAD_SCRIPT=walk.txt", 60)), 1);
  EXPECT_EQ(Log().rfind("KS_PAD_SCRIPT: walk.txt: pad script line 2: unknown button jump\n", 0), 0u) << Log();
  std::remove(PathOf("walk.txt").c_str());
  EXPECT_EQ(WEXITSTATUS(Run("KS_RENDERER=null KS_PAD_SCRIPT=walk.txt", 60)), 1);
  EXPECT_EQ(Log().rfind("KS_PAD_SCRIPT: walk.txt cannot be read (or is larger than 1 MiB)\n", 0), 0u) << Log();
}

}  // namespace
