#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program/test/person_controls.h"
#include "program/test/program_run_fixture.h"

namespace {

// A walk through every main-menu entry and the first screens of each mode, in the real
// program, headless and unpaced, on the sample data: each visit is a run of its own from
// the title, and none may log a missing text key or a refused file. Each visit's trace
// (KS_TRACE) must hold the screens it means to show, in order, so a visit stuck on an
// earlier screen fails rather than passing with an empty log. A visit that fights shows
// the battle's start (its hash log) before it pauses or hands the fight to the computer.
class EveryScreenWalkTest : public ProgramRunTest {
 protected:
  static constexpr uint32_t kFrames = 14000;

  // Steps a frame apart from `at` on, each button pressed for two frames.
  static std::string Steps(uint32_t at, const std::string& buttons, uint32_t gap) {
    std::string out;
    size_t from = 0;
    while (from < buttons.size()) {
      const size_t end = buttons.find(' ', from);
      const std::string button = buttons.substr(from, end == std::string::npos ? std::string::npos : end - from);
      out += std::to_string(at) + ' ' + button + '\n' + std::to_string(at + 2) + " -\n";
      at += gap;
      from = end == std::string::npos ? buttons.size() : end + 1;
    }
    return out;
  }
  static std::string Repeat(const std::string& button, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? " " : "") + button;
    return out;
  }
  // The battle's pause menu from frame 600 of the battle: down to the row given, decide,
  // and yes (up from the preselected no) to its question.
  // `first` is pressed in the battle before the pause (the tutorial's coach speaks first).
  static std::string PauseAndLeave(int rowsDown, const std::string& first = "") {
    return "sync\n" + first + Steps(600, "start", 60) + Steps(660, Repeat("down", rowsDown), 6) + Steps(720, "a", 60) +
           Steps(800, "up a", 20);
  }

  // The run of the script, whose trace holds the screens given after the main menu.
  void Walk(const std::string& script, const std::vector<std::string>& screens) {
    std::remove(PathOf("hash.txt").c_str());
    std::remove(PathOf("assert.txt").c_str());
    std::remove(PathOf("trace.txt").c_str());
    std::ofstream(PathOf("walk.txt")) << script;
    ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=hash.txt KS_TRACE=trace.txt",
                  kFrames),
              0);
    EXPECT_EQ(Log(), "");
    std::vector<std::string> steps = {"scene TitleLoop", "scene MainMenu"};
    steps.insert(steps.end(), screens.begin(), screens.end());
    person_controls::ExpectSteps(Lines("trace.txt"), steps);
  }
  bool Fought() const { return !Read("hash.txt").empty(); }
};

// The option hub and each of its windows walked row by row (the help line follows the
// cursor), the key configuration's keyboard and pad pages, and the ranking.
TEST_F(EveryScreenWalkTest, OptionsAndKeyConfiguration) {
  std::string script = ToTheMainMenuEntry(-2);
  uint32_t at = 40;
  for (int row = 0; row < 5; ++row) {
    script += Steps(at, (row ? "down a" : "a"), 4);
    script += Steps(at + 50, Repeat("down", 25), 4);
    script += Steps(at + 160, "b", 40);
    at += 210;
  }
  script += Steps(at, "down a", 4) + Steps(at + 60, Repeat("down", 17), 4) + Steps(at + 140, "rb", 30) +
            Steps(at + 180, Repeat("down", 13), 4) + Steps(at + 240, "back", 40);
  script += Steps(at + 300, "down a", 20) + "sync menu\n" + Steps(40, "down", 4);
  Walk(script, {"focus Main Option", "focus System Option", "focus Game Option", "focus Display Setting",
                "focus Sound & Language", "focus Network Option", "focus KeyConfigMenu", "scene TitleLoop",
                "scene MainMenu"});
}

// Tutorial: the class select, a class's lessons, a lesson's battle and its pause menu
// (Return to Main Menu, the eighth row) once the coach's first text is read.
TEST_F(EveryScreenWalkTest, Tutorial) {
  std::string script = ToTheMainMenuEntry(0, 9);
  for (int menu = 0; menu < 3; ++menu) script += "sync menu\n5 a\n7 -\n";
  script += PauseAndLeave(7, Steps(100, "a", 40)) + "sync menu\n";
  Walk(script, {"focus Tutorial Class Select", "scene TutorialUI", "focus Tutorial Class Menu", "focus Tutorial Option",
                "scene VSInfo", "scene Battle", "focus Pause Menu", "scene MainMenu"});
  EXPECT_TRUE(Fought());
}

// Arcade against the computer, who wins: the character select, the VS screen, the battle,
// the continue screen and game over back to the menu.
TEST_F(EveryScreenWalkTest, ArcadeToGameOver) {
  Walk(ToTheMainMenuEntry(1, 20) + "60 left\n62 -\n64 a\n66 -\n" +
       WalkTheCharacterSelect(VersusSides::kAgainstTheComputer) + PressesEvery40(200, 1400) + "sync\n" +
       PressesEvery40(6000, 13600),
       {"scene CharSelect", "scene Profile", "scene StageInfo", "scene VSInfo", "scene Battle", "scene Winner",
        "scene MainMenu"});
  EXPECT_TRUE(Fought());
}

// Versus for two people, fought by the computer for both: the battle to its winner and
// back to the character select, whose back asks to leave for the menu.
TEST_F(EveryScreenWalkTest, VersusToTheWinner) {
  Walk(ToTheMainMenuEntry(2, 20) + "60 left\n62 -\n63 key:20\n65 -\n68 a\n70 -\n" +
           WalkTheCharacterSelect(VersusSides::kTwoPeople) + PressesEvery40(200, 1400) + "sync\ncomputer\n" +
           PressesEvery40(3000, 12000) + "sync select\n" + Steps(40, "back up a", 40) + "sync menu\n",
       {"scene CharSelect", "scene VSInfo", "scene Battle", "scene CharSelect", "ask BTPM_ReturnToMainMenuYesNo",
        "answer 1", "scene MainMenu"});
  EXPECT_TRUE(Fought());
}

// Score and Zarnith: the battle's start and the pause menu back to the main menu.
TEST_F(EveryScreenWalkTest, ScoreAndZarnith) {
  for (int down : {3, 4}) {
    Walk(ToTheMainMenuEntry(down, 30) + "70 left\n72 -\n74 a\n76 -\n" +
             WalkTheCharacterSelect(VersusSides::kAgainstTheComputer) + PressesEvery40(200, 1400) + PauseAndLeave(3) +
             "sync menu\n",
         {"scene CharSelect", "scene VSInfo", "scene Battle", "focus Pause Menu", "ask BTPM_ReturnToMainMenuYesNoEx",
          "answer 1", "scene MainMenu"});
    EXPECT_TRUE(Fought()) << down;
  }
}

// Training: the training menu's pages, the command list, and the key configuration row.
TEST_F(EveryScreenWalkTest, Training) {
  Walk(ToTheMainMenuEntry(5, 25) + "60 left\n62 -\n64 a\n66 -\n" +
       WalkTheCharacterSelect(VersusSides::kAgainstTheComputer) + PressesEvery40(200, 1400) + "sync\n" +
       Steps(300, "start", 30) + Steps(330, Repeat("rb", 4), 20) + Steps(420, Repeat("down", 12), 6) +
           Steps(520, Repeat("lb", 4), 20) + Steps(620, "down a", 10) + Steps(680, "down b", 30) + Steps(760, "b", 40),
       {"scene CharSelect", "scene VSInfo", "scene Battle", "training menu", "focus CmdList"});
  EXPECT_TRUE(Fought());
}

// Challenge: the mission select, a mission's battle and its pause menu.
TEST_F(EveryScreenWalkTest, Challenge) {
  Walk(ToTheMainMenuEntry(6, 29) + "sync select\n1 left+up\n10 left\n16 -\n40 a\n42 -\n" +
       "80 down\n82 -\n100 a\n102 -\n" + PressesEvery40(160, 1400) + "sync\n" + Steps(600, "start", 60) +
           Steps(660, Repeat("down", 3), 10) + Steps(720, "b", 40),
       {"scene CharSelect", "focus ChallengeMainMenu", "scene VSInfo", "scene Battle", "focus Pause Menu"});
  EXPECT_TRUE(Fought());
}

// Abyss: the course select, the character select, the abyss menu and its shop, which
// refuses a row the money does not reach (the descent's battles are reached by the
// abyss's own run tests).
TEST_F(EveryScreenWalkTest, Abyss) {
  Walk(ToTheMainMenuEntry(7) + "sync menu\n1 a\n3 -\nsync select\n" +
       PressesEvery40(40, 280) + "sync menu\n1 a\n3 -\n40 a\n42 -\n80 b\n82 -\n120 down\n122 -\n140 a\n142 -\n" +
           PressesEvery40(300, 1000),
       {"scene ABYSS", "scene CharSelect", "focus ABYSS MAIN MENU", "focus SHOP LIST", "ask GV_NotEnoughMoney"});
}

// Story: the category select, the board, the saved stories, the opening's dialogue with
// its backlog, the story options and a speaker's voice and colour windows.
TEST_F(EveryScreenWalkTest, Story) {
  Walk(ToTheMainMenuEntry(8, 40) + PressesEvery40(100, 600) + "sync menu\n" +
       Steps(1, "a", 60) + Steps(61, "rb", 40) + Steps(101, "lb", 40) + Steps(141, "down", 40) + Steps(181, "a", 10) +
       Steps(510, "lb down lb", 30) + Steps(620, "start", 60) + Steps(680, Repeat("down", 7), 6) + Steps(730, "a", 60) +
       Steps(790, Repeat("down", 3), 6) + Steps(820, "a", 60) + Steps(880, "down down b b b", 30) +
           PressesEvery40(1100, 2000),
       {"focus StoryCategorySelect", "scene StoryUI", "focus StoryMainMenu", "focus StoryLoadMenu", "scene Adventure",
        "focus Story Option", "focus Character Option", "focus Color Setting", "scene StoryUI", "scene Adventure",
        "scene VSInfo", "scene Battle"});
}

// Gallery: the grid and a locked item, then the sound page's rows and a piece played and
// stopped.
TEST_F(EveryScreenWalkTest, Gallery) {
  Walk(ToTheMainMenuEntry(-6, 30) + "sync menu\n" + Steps(1, "down down down right right", 20) +
           Steps(140, "a", 60) + Steps(300, "lb", 60) + Steps(400, Repeat("down", 10), 20) +
           Steps(620, "a", 60) + Steps(680, "a", 60),
       {"scene GALLERY", "gallery sounds"});
}

// Replay: the theater's list, the sample replay's playback and its pause menu back to the
// theater.
TEST_F(EveryScreenWalkTest, ReplayTheater) {
  Walk(ToTheMainMenuEntry(-5, 30) + "sync menu\n30 a\n32 -\n" + PauseAndLeave(1) +
           "sync menu\n",
       {"focus ReplayTheaterMenu", "scene VSInfo", "scene Battle", "focus Pause Menu",
        "ask BTPM_ReturnToReplayTheaterYesNo", "answer 1", "focus ReplayTheaterMenu"});
  EXPECT_TRUE(Fought());
}

// Network without a hub: the notice that online play could not start, back to the menu.
TEST_F(EveryScreenWalkTest, NetworkOffline) {
  Walk(ToTheMainMenuEntry(-4, 30) + PressesEvery40(100, 1000) + "sync menu\n",
       {"ask NTER_InitError", "answer 1", "scene MainMenu"});
}

// Legion: the title, a new campaign's map choice, the character select and the map.
TEST_F(EveryScreenWalkTest, Legion) {
  Walk(ToTheMainMenuEntry(-3) + "sync menu\n20 a\n22 -\nsync menu\n" +
       Steps(1, "right right", 10) + "24 a\n26 -\nsync select\n1 left+up\n10 left\n16 -\n40 a\n42 -\nsync menu\n" +
           Steps(60, "start", 60),
       {"scene LEGION", "scene CharSelect", "scene LEGION", "ask LEGION_Map_Option"});
}

// Exit: the title, whose start leads into the menu again.
TEST_F(EveryScreenWalkTest, ExitToTheTitle) {
  Walk(ToTheMainMenuEntry(-1, 11) + PressesEvery40(100, 1000) + "sync menu\n",
       {"scene TitleLoop", "scene MainMenu"});
}

}  // namespace
