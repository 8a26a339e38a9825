#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "program/test/replay_run_fixture.h"

namespace {

// KS_OTHER_PROGRAM names the program built by the other compiler (clang when this build
// is gcc's, or the other way round), optimised (a sanitizer build's runs outlast their two
// minutes): a battle it records plays back here to the same hashes, and one recorded here
// plays back there.
TEST_F(ReplayRunTest, ARecordPlaysBackToTheSameHashesInAProgramOfTheOtherCompiler) {
  const char* other = std::getenv("KS_OTHER_PROGRAM");
  if (!other || !*other) GTEST_SKIP() << "KS_OTHER_PROGRAM names no program of the other compiler";
  const std::string programs[2][2] = {{KS_PROGRAM, other}, {other, KS_PROGRAM}};
  for (const auto& [recorder, player] : programs) {
    ASSERT_EQ(Record("computers.txt", "recorded.txt", recorder), 0) << recorder;
    ASSERT_EQ(Log(), "") << recorder;
    const std::vector<std::string> recorded = Lines("recorded.txt");
    ASSERT_GT(recorded.size(), kShortestBattle) << recorder;
    ASSERT_EQ(RunWith("computers.txt", "played.txt", "KS_REPLAY_PLAY=match.rec", player), 0) << player;
    ASSERT_EQ(Log(), "") << player;
    EXPECT_EQ(Difference(recorded, Lines("played.txt")), "") << "recorded by " << recorder << ", played by " << player;
  }
}

}  // namespace
