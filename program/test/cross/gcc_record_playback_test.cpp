// A battle recorded by the gcc tree's program plays back in this tree's program, built by
// clang under AddressSanitizer and UndefinedBehaviorSanitizer, to the same state hashes from
// frame 0: a battle of two people and one against the computer. The test command builds and
// tests the gcc tree (build/) before the sanitizer tree, whose run this test belongs to;
// run elsewhere, or without an up-to-date gcc program beside this tree, it says why it skips.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "program/test/replay_run_fixture.h"

namespace {

class GccRecordPlaybackTest : public ReplayRunTest {
 protected:
  void SetUp() override {
    if (!KS_SANITIZER_TREE) GTEST_SKIP() << "runs in the sanitizer tree (build-san), against the gcc tree's program";
    const std::string tree = std::filesystem::weakly_canonical(KS_GCC_TREE).string();
    gcc_ = tree + "/program/kestrion";
    if (!std::filesystem::exists(gcc_)) GTEST_SKIP() << "no gcc tree's program at " << gcc_ << " (build " << tree << " first)";
    // A program built from other sources records other battles: ninja knows whether it is up to date.
    const std::string command = "ninja -C '" + tree + "' -n program/kestrion 2>&1";
    std::string answer;
    if (std::FILE* out = ::popen(command.c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, out)) answer += buffer;
      ::pclose(out);
    }
    if (answer.find("no work to do") == std::string::npos)
      GTEST_SKIP() << gcc_ << " is not up to date with the sources (ninja: " << answer.substr(0, 200) << ")";
    ReplayRunTest::SetUp();
  }

  // The gcc program records the battle of the pad script; this program plays the record to
  // the battle's last frame (its run ends there): both hash logs agree.
  void RecordThereAndPlayHere(const std::string& script) {
    ASSERT_EQ(RunWith(script, "recorded.txt", "KS_REPLAY_RECORD=match.rec", gcc_), 0);
    ASSERT_EQ(Log(), "");
    const std::vector<std::string> recorded = Lines("recorded.txt");
    ASSERT_GT(recorded.size(), kShortestBattle);
    const std::string end = " KS_SHOTS=" + std::to_string(recorded.size() - 1) + ":end.png";
    ASSERT_EQ(RunWith(script, "played.txt", "KS_REPLAY_PLAY=match.rec" + end), 0);
    ASSERT_EQ(Log(), "");
    EXPECT_EQ(Difference(recorded, Lines("played.txt")), "") << "recorded by " << gcc_ << ", played by " KS_PROGRAM;
  }

  std::string gcc_;
};

TEST_F(GccRecordPlaybackTest, TwoPeoplesBattlePlaysBackToTheSameHashes) { RecordThereAndPlayHere("people.txt"); }

TEST_F(GccRecordPlaybackTest, AComputerBattlePlaysBackToTheSameHashes) { RecordThereAndPlayHere("computers.txt"); }

}  // namespace
