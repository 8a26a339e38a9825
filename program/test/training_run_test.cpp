#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "game/framework/test/menu_walk_script.h"
#include "program/test/program_run_fixture.h"

namespace {

// Training through the real program on the scripted pad: down five times from the first
// main-menu entry to Training, take side one, walk the character select as a person does,
// then in the battle hold right (player one pushes the dummy). "Num 5" twice arms and starts
// recording, "Num 6" stops it and, later, plays it back on the dummy.
class TrainingRunTest : public ProgramRunTest {
 protected:
  static constexpr uint32_t kRunFrames = 30000;

  std::string Script(bool recordAndPlay) const {
    std::ostringstream script;
    script << ToTheMainMenuEntry(5, 25) << "60 left\n62 -\n64 a\n66 -\n";  // Training, and side one on the side panel
    script << WalkTheCharacterSelect(VersusSides::kAgainstTheComputer);
    for (uint32_t frame = 200; frame < kRunFrames; frame += 40) script << frame << " a\n" << frame + 2 << " -\n";
    script << "sync\n1 right\n";
    if (recordAndPlay) {
      constexpr const char* kNum5 = "right+key:4c", *kNum6 = "right+key:4d";
      script << "100 " << kNum5 << "\n102 right\n104 " << kNum5 << "\n106 right\n";
      script << "200 " << kNum6 << "\n202 right\n300 " << kNum6 << "\n302 right\n";
    }
    script << "700 -\n";
    return script.str();
  }

  std::vector<std::string> HashLines(const std::string& file) const {
    std::istringstream in(Read(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// Both runs reach a training battle; they run alike until the record key is pressed, and the
// recording run's battle then departs from the plain one.
TEST_F(TrainingRunTest, TheRecordAndPlayKeysDriveTheDummyInATrainingBattle) {
  for (bool keys : {false, true}) {
    std::ofstream(PathOf("pad.txt")) << Script(keys);
    const std::string log = keys ? "keys.txt" : "plain.txt";
    ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt KS_HASH_LOG=" + log, kRunFrames), 0)
        << Log();
    EXPECT_EQ(Log(), "");
  }
  const std::vector<std::string> plain = HashLines("plain.txt"), keys = HashLines("keys.txt");
  ASSERT_GT(plain.size(), 400u) << "no training battle";
  ASSERT_GT(keys.size(), 400u) << "no training battle";
  const auto differ = std::mismatch(plain.begin(), plain.end(), keys.begin(), keys.end());
  const size_t first = size_t(differ.first - plain.begin());
  EXPECT_GE(first, 90u);
  EXPECT_LE(first, 110u);
}

}  // namespace
