#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/framework/save_checksum.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/save_files.h"

namespace {

// Abyss mode through the real program on the scripted pad: the main menu's seventh entry
// below the first, the course select, the character select, the abyss menu with its shop,
// the descent and a battle against the computer; a suspended run in the save resumes from
// the course select straight into the descent and its battle.
class AbyssProgramRunTest : public ProgramRunTest {
 protected:
  static constexpr uint32_t kFrames = 24000;
  // Save offsets: the purse of the save and the abyss block's starter slots and run.
  static constexpr uint32_t kMoney = 930144, kAbyss = 930284;

  static void Put(kit::Bytes& b, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  }
  // A save with 5,000 money, the starter items and, when asked, a run suspended at depth 30
  // of course 1 with fighter 2 at 80 % HP.
  void WriteSave(bool suspended) {
    kit::Bytes save = kit::WriteDefaultSave(0, 1);
    Put(save, kMoney, 5000);
    for (uint32_t slot : {0u, 9u, 18u, 27u}) Put(save, kAbyss + 84 + 4 * slot, 2);
    if (suspended) {
      Put(save, kAbyss + 600, 30);   // depth
      Put(save, kAbyss + 604, 700);  // money
      Put(save, kAbyss + 612, 1);    // course
      Put(save, kAbyss + 1132, 2);   // fighter
      Put(save, kAbyss + 1136, 80);  // HP percentage
    }
    SaveDataChecksum(save.data(), uint32_t(save.size()), 0);
    std::ofstream(PathOf("Save/kssave.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(save.data()), std::streamsize(save.size()));
  }
  // Through the title to the main menu, down to the abyss entry and into it.
  static std::string ToTheCourseSelect() {
    std::ostringstream script;
    for (uint32_t frame = 40; frame < 400; frame += 40) script << frame << " a\n" << frame + 2 << " -\n";
    script << "sync menu\n";
    for (uint32_t k = 0; k < 7; ++k) script << 1 + 4 * k << " down\n" << 3 + 4 * k << " -\n";
    script << "29 a\n31 -\nsync menu\n";
    return script.str();
  }
  // The battle frames the run logged.
  size_t BattleFrames() const {
    std::istringstream in(Read("hash.txt"));
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  // Only the sample's missing fighters and their sounds may be reported.
  void ExpectOnlyMissingPacks() const {
    std::istringstream in(Log());
    for (std::string line; std::getline(in, line);)
      EXPECT_NE(line.find("cannot be found"), std::string::npos) << line;
  }
  void Play(const std::string& script) {
    std::ofstream(PathOf("pad.txt")) << script;
    ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt KS_HASH_LOG=hash.txt", kFrames), 0)
        << Log();
  }
};

// Course 1, the first fighter the character select offers, a visit to the shop (a purchase
// sold back, which closes the shop), start, the descent's departure and the battle, which
// the idle player loses, then the result screen.
TEST_F(AbyssProgramRunTest, ACourseLeadsThroughTheShopAndTheDescentIntoABattle) {
  WriteSave(false);
  std::ostringstream script;
  script << ToTheCourseSelect() << "1 a\n3 -\nsync select\n";
  for (uint32_t frame = 40; frame <= 240; frame += 40) script << frame << " a\n" << frame + 2 << " -\n";
  script << "sync menu\n1 a\n3 -\n40 a\n42 -\n80 b\n82 -\n120 down\n122 -\n140 a\n142 -\n";
  for (uint32_t frame = 300; frame <= 900; frame += 100) script << frame << " a\n" << frame + 2 << " -\n";
  script << "sync\n";
  for (uint32_t frame = 7000; frame <= 7400; frame += 100) script << frame << " a\n" << frame + 2 << " -\n";
  Play(script.str());
  ExpectOnlyMissingPacks();
  EXPECT_GT(BattleFrames(), 5940u) << "a whole round against the computer";
}

// "Continue" on the course select resumes the saved run: no character select, the descent
// at the saved depth, and its battle.
TEST_F(AbyssProgramRunTest, ASuspendedRunResumesFromTheSaveIntoItsDescent) {
  WriteSave(true);
  std::ostringstream script;
  script << ToTheCourseSelect() << "1 down\n3 -\n10 a\n12 -\nsync menu\n";
  // The departure, then the VS screen.
  for (uint32_t frame = 20; frame < 900; frame += 80) script << frame << " a\n" << frame + 2 << " -\n";
  script << "sync\n";
  Play(script.str());
  ExpectOnlyMissingPacks();
  EXPECT_GT(BattleFrames(), 100u) << "the resumed run's battle";
}

}  // namespace
