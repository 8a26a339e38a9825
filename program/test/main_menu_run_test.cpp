#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program/test/program_run_fixture.h"

namespace {

// The main menu in the real program, headless and unpaced, played by a scripted pad: from
// the title into the menu, Option opens the option hub, its Exit closes it, the menu's Exit
// leads back to the title, whose start leads into the menu again; Versus for two people then
// reaches a battle through the character select, which only a pad that went all that way
// can start.
class MainMenuRunTest : public ProgramRunTest {
 protected:
  static constexpr uint32_t kFrames = 12000;
  static std::string Presses(uint32_t from) { return PressesEvery40(from, kFrames); }
};

TEST_F(MainMenuRunTest, OptionAndExitLeadBackToTheTitleAndOnIntoABattle) {
  std::ofstream(PathOf("walk.txt")) << "# a through the title, up twice from Tutorial to Option: the hub opens\n"
                                    << ToTheMainMenuEntry(-2, 0, kFrames)
                                    << "# the hub: up wraps from its first row to Exit\n"
                                    << "60 up\n62 -\n64 a\n66 -\n"
                                    << "# the menu again: down from Option to Exit, to the title\n"
                                    << "100 down\n102 -\n104 a\n106 -\n" << Presses(240)
                                    << "# back on Exit: down three times to Versus, for two people\n"
                                    << "sync menu\n" << ChooseMainMenuEntry(3)
                                    << "40 left\n42 -\n43 key:20\n45 -\n48 a\n50 -\n"
                                    << WalkTheCharacterSelect(VersusSides::kTwoPeople) << Presses(200) << "sync\n1 -\n";
  ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=hashes.txt", kFrames), 0);
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(Read("hashes.txt").empty()) << "no battle: the walk through the menu went astray";
}

}  // namespace
