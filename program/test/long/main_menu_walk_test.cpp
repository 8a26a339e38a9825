#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "program/test/program_run_fixture.h"

namespace {

// A walk through the main menu's entries in the real program, headless and unpaced: each
// visit moves the cursor (which comes back on the entry decided last) to the next entry of
// the walk and decides it. Abyss opens its course select, whose cancel leads back to the
// menu, and so does Legion's title; Tutorial opens its class select and Story its category
// select, which sync the script as the menu does and whose cancel leads back to the menu;
// so do the gallery and the replay theater's list. Network, without a hub, says that online
// play could not start and, confirmed, leads back to the menu. Option opens the hub, whose
// Exit closes it; Exit leads to the title, whose start leads into the menu again. Arcade,
// Score and Zarnith start battles against the computer, lost: the continue count runs out
// and game over leads back to the menu, which shows the play counter notice. The walk ends with Versus: its battle to time-up is reached only when
// every visit before it came back to the menu.
class MainMenuWalkTest : public ProgramRunTest {
 protected:
  static constexpr uint32_t kFrames = 250000;
  static constexpr uint32_t kVisitFrames = 20000;
  // The sample save's versus rules: two wins, 99 seconds a round; three rounds drawn.
  static constexpr long kTimeUpMatchFrames = 3 * 99 * 60;

  // The button every 40 frames from the frame given: through the mode's screens, the
  // title and the notices (loading takes a varying number of frames: the presses go on
  // until the next visit's sync point cuts them; the menu takes no key before it).
  static std::string Every40(const char* button, uint32_t from = 200) {
    std::string out;
    for (uint32_t f = from; f < kVisitFrames; f += 40)
      out += std::to_string(f) + ' ' + button + '\n' + std::to_string(f + 2) + " -\n";
    return out;
  }
  // A visit's steps from the menu's sync point: the presses, then the button (a unless
  // named) every 40 frames.
  static std::string Visit(const std::string& steps, const char* button = "a") {
    return "sync menu\n" + steps + Every40(button);
  }
};

TEST_F(MainMenuWalkTest, EveryEntryLeadsToItsScreenAndBack) {
  std::string script = Every40("a", 40);                                   // the start and the title
  // Tutorial: its class select syncs as the menu does, and b leads back to the menu.
  script += Visit(ChooseMainMenuEntry(0, 9) + "sync menu\n1 b\n3 -\n", "b");
  // Abyss; its course select syncs as the menu does.
  script += Visit(ChooseMainMenuEntry(7, 41) + "sync menu\n1 b\n3 -\n");
  // Story: b refuses a question on the way; its category select syncs as the menu does,
  // and b there leads back to the menu.
  script += Visit(ChooseMainMenuEntry(1, 9) + Every40("b") + "sync menu\n1 b\n3 -\n", "b");
  // Gallery: it syncs as the menu does, and b leads back to the menu.
  script += Visit(ChooseMainMenuEntry(1, 9) + "sync menu\n1 b\n3 -\n", "b");
  // Replay: the theater's list syncs as the menu does, and b leads back to the menu.
  script += Visit(ChooseMainMenuEntry(1, 9) + "sync menu\n1 b\n3 -\n", "b");
  script += Visit(ChooseMainMenuEntry(1, 9));  // Network
  // Legion: its title syncs as the menu does; b there fades back to the menu, and the fade
  // syncs once more.
  script += Visit(ChooseMainMenuEntry(1, 9) + "sync menu\n30 b\n32 -\nsync menu\n");
  // Option, Exit
  script += Visit(ChooseMainMenuEntry(1, 9) + "60 up\n62 -\n64 a\n66 -\n100 down\n102 -\n104 a\n106 -\n");
  // Arcade, Score and Zarnith: a side taken by left, fighter 2 chosen against the
  // computer; their battles end in the menu. Versus last, two people (the second on the
  // keyboard) who only stand: its battle, the one the log keeps, lasts to time-up.
  const std::string toFighter2 = "sync select\n1 left+up\n10 left\n16 -\n";
  const struct {
    int steps;
    std::string panel;
    std::string select;
  } battles[] = {{2, "60 left\n62 -\n64 a\n66 -\n", toFighter2},
                 {2, "60 left\n62 -\n64 a\n66 -\n", toFighter2},
                 {1, "60 left\n62 -\n64 a\n66 -\n", toFighter2},
                 {-2, "60 left\n62 -\n63 key:20\n65 -\n68 a\n70 -\n",
                  WalkTheCharacterSelect(VersusSides::kTwoPeople)}};
  for (const auto& b : battles) {
    script += "sync menu\n" + ChooseMainMenuEntry(b.steps, 20) + b.panel + b.select + Every40("a");
  }
  script += "sync\n1 -\n";
  std::ofstream(PathOf("walk.txt")) << script;
  ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=hashes.txt", kFrames), 0);
  EXPECT_EQ(Log(), "");
  const std::string hashes = Read("hashes.txt");
  EXPECT_GT(std::count(hashes.begin(), hashes.end(), '\n'), kTimeUpMatchFrames)
      << "no versus battle to time-up: a visit did not come back to the menu";
}

}  // namespace
