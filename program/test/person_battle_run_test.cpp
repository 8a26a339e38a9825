#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "program/test/program_run_fixture.h"

namespace {

// A person's battle, headless and unpaced, on the scripted pad: the pad confirms through
// the menus to a person-against-person battle; from its start it keeps right held (player
// one walks toward player two) with a standing attack every 40 frames; player two stands
// still.
class PersonBattleRunTest : public ProgramRunTest {
 protected:
  // The sample save's versus rules: two wins, 99 seconds a round.
  static constexpr uint32_t kRoundFrames = 99 * 60;
  // Enough for the menus, the match and a long load (an unpaced run on a busy machine counts
  // tens of thousands of frames while it loads); a fighter that cannot move runs the match
  // past two rounds' time before the run ends.
  static constexpr uint32_t kRunFrames = 60000;

  // The lines of the hash log of the last battle that ended: its frames.
  size_t BattleFrames() const {
    const std::string hashes = Read("hashes.txt");
    return size_t(std::count(hashes.begin(), hashes.end(), '\n'));
  }
};

// Player one reaches player two and knocks it out in two rounds, well inside two rounds'
// time: a fighter that cannot move (or a pad that does not reach it) lets at least one
// round run to time-up, and the match then lasts longer than that (the run stops it
// there, the log holding what it reached).
TEST_F(PersonBattleRunTest, PlayerOneWalksInAndWinsByKnockOuts) {
  std::ostringstream script;
  script << "# confirm (a) through the menus; in the battle hold right and attack (y)\n";
  // Loading may take many unpaced frames: the pad confirms until the battle starts.
  script << ThroughTheMenuToVersus("a", kRunFrames) << "sync\n1 right\n";
  for (uint32_t frame = 100; frame < 3 * kRoundFrames; frame += 40) script << frame << " right+y\n" << frame + 2 << " right\n";
  std::ofstream(PathOf("walk.txt")) << script.str();
  ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=hashes.txt", kRunFrames), 0);
  EXPECT_EQ(Log(), "");
  EXPECT_GT(BattleFrames(), 600u) << "no battle";
  EXPECT_LT(BattleFrames(), 2 * kRoundFrames) << "the match lasted longer than two rounds' time";
}

}  // namespace
