// A battle recorded by the gcc tree's program plays back in this tree's program, built by
// clang under AddressSanitizer and UndefinedBehaviorSanitizer, to the same state hashes from
// frame 0: a battle of two people and one against the computer. The test command builds and
// tests the gcc tree (build/) before the sanitizer tree, whose run this test belongs to;
// run elsewhere, or without an up-to-date gcc program beside this tree, it says why it skips.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
    kit_ = tree + "/kskit";
    if (!std::filesystem::exists(gcc_)) GTEST_SKIP() << "no gcc tree's program at " << gcc_ << " (build " << tree << " first)";
    // A program built from other sources records other battles: ninja's dry run names the
    // steps it would take (beyond the look at the source folders it takes every time).
    const std::string command = "ninja -C '" + tree + "' -n program/kestrion kskit 2>&1";
    std::string steps;
    bool ran = false;
    if (std::FILE* out = ::popen(command.c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, out)) {
        const std::string line = buffer;
        const bool step = line.rfind('[', 0) == 0 && line.find("Re-checking globbed directories") == std::string::npos &&
                          line.find("Re-running CMake") == std::string::npos;
        if (step) steps += line;
      }
      ran = ::pclose(out) == 0;
    }
    if (!ran) GTEST_SKIP() << "ninja cannot tell whether " << gcc_ << " and " << kit_ << " are up to date";
    if (!steps.empty()) GTEST_SKIP() << gcc_ << " or " << kit_ << " is not up to date with the sources; ninja would take:\n" << steps.substr(0, 300);
    ReplayRunTest::SetUp();
  }

  // The gcc program records the battle of the pad script; this program plays the record:
  // both hash logs agree.
  void RecordThereAndPlayHere(const std::string& script) {
    ASSERT_EQ(Record(script, "recorded.txt", gcc_), 0);
    ASSERT_EQ(Log(), "");
    const std::vector<std::string> recorded = Lines("recorded.txt");
    ASSERT_GT(recorded.size(), kShortestBattle);
    ASSERT_EQ(RunWith(script, "played.txt", "KS_REPLAY_PLAY=match.rec"), 0);
    ASSERT_EQ(Log(), "");
    EXPECT_EQ(Difference(recorded, Lines("played.txt")), "") << "recorded by " << gcc_ << ", played by " KS_PROGRAM;
  }

  // The gcc tree's kit writes the sample data: the same as this tree's kit, which is far
  // slower under the sanitizers.
  bool PutData() override {
    return PutSampleData(root_, "gcc_sample_data", [this](const std::string& folder) {
      return std::system(("'" + kit_ + "' sample '" + folder + "' > /dev/null 2>&1").c_str()) == 0;
    });
  }

  std::string gcc_, kit_;
};

TEST_F(GccRecordPlaybackTest, TwoPeoplesBattlePlaysBackToTheSameHashes) { RecordThereAndPlayHere("people.txt"); }

TEST_F(GccRecordPlaybackTest, AComputerBattlePlaysBackToTheSameHashes) { RecordThereAndPlayHere("computers.txt"); }

}  // namespace
