#include <gtest/gtest.h>

#include <cstring>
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
  // A bound only: each script ends the run ("end") once what its test checks has played.
  static constexpr uint32_t kFrames = 24000;
  // Save offsets: the purse of the save and the abyss block's starter slots and run.
  static constexpr uint32_t kMoney = 930144, kAbyss = 930284;

  static void Put(kit::Bytes& b, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  }
  static uint32_t Get(const std::string& b, uint32_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(b[at + uint32_t(i)]);
    return v;
  }
  // A save with 5,000 money, the starter items and, when asked, a run suspended at depth 30
  // of course 1 with fighter 2 at 80 % HP.
  void WriteSave(bool suspended) {
    kit::Bytes save = StarterSave();
    if (suspended) {
      Put(save, kAbyss + 600, 30);   // depth
      Put(save, kAbyss + 604, 700);  // money
      Put(save, kAbyss + 612, 1);    // course
      Put(save, kAbyss + 1132, 2);   // fighter
      Put(save, kAbyss + 1136, 80);  // HP percentage
    }
    WriteSaveFile(save);
  }
  static kit::Bytes StarterSave() {
    kit::Bytes save = kit::WriteDefaultSave(0, 1);
    Put(save, kMoney, 5000);
    for (uint32_t slot : {0u, 9u, 18u, 27u}) Put(save, kAbyss + 84 + 4 * slot, 2);
    return save;
  }
  void WriteSaveFile(kit::Bytes& save) const {
    SaveDataChecksum(save.data(), uint32_t(save.size()), 0);
    std::ofstream(PathOf("Save/kssave.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(save.data()), std::streamsize(save.size()));
  }
  // Through the title to the main menu, down to the abyss entry and into it.
  static std::string ToTheCourseSelect() { return ToTheMainMenuEntry(7) + "sync menu\n"; }
  // Presses of one button every `step` frames from `first` up to `last`, walking right
  // meanwhile when asked (a fighter closing in on the computer and attacking).
  static std::string Presses(uint32_t first, uint32_t last, uint32_t step, const char* buttons, bool walk) {
    std::ostringstream script;
    const std::string held = walk ? "right" : "-";
    for (uint32_t frame = first, n = 0; frame < last; frame += step, ++n) {
      const char* button = &buttons[n % std::strlen(buttons)];
      script << frame << " " << (walk ? "right+" : "") << std::string(button, 1) << "\n"
             << frame + 3 << " " << held << "\n";
    }
    return script.str();
  }
  // "Continue" on the course select (after a first frame to let a save message close), the
  // descent's departure, then the battle's start.
  static std::string Continue(uint32_t wait) {
    std::ostringstream script;
    script << wait << " down\n" << wait + 2 << " -\n" << wait + 10 << " a\n" << wait + 12 << " -\nsync menu\n";
    for (uint32_t frame = 20; frame < 900; frame += 80) script << frame << " a\n" << frame + 2 << " -\n";
    script << "sync\n";
    return script.str();
  }
  // The last hash of the last battle's log (or of the battle before it): the frame its
  // round ended on.
  std::string LastBattleHash(const char* log = "hash.txt") const {
    std::istringstream in(Read(log));
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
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
  script << "7500 -\nend\n";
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
  script << "sync\n600 -\nend\n";
  Play(script.str());
  ExpectOnlyMissingPacks();
  EXPECT_GT(BattleFrames(), 100u) << "the resumed run's battle";
}

// A run suspended one depth above course 1's first boss, strong enough to beat it: the
// first hits take it to the stop depth and the boss breaks into the battle; the boss is
// knocked out, the suspend prompt asked for and answered yes, the get menu's first row
// taken, and the run is suspended into the save file. A second program resumes that file:
// the battle at depth 20 is lost standing still, the result shows the purse and the save
// keeps it at the course's goal with the best depth.
TEST_F(AbyssProgramRunTest, ABossBreaksInItsGetMenuSuspendsAndTheResumedRunLosesItsPurse) {
  kit::Bytes save = StarterSave();
  Put(save, kAbyss + 600, 19);   // depth: the first boss stops the descent at 20
  Put(save, kAbyss + 604, 700);  // money
  Put(save, kAbyss + 612, 1);    // course
  Put(save, kAbyss + 1132, 2);   // fighter
  Put(save, kAbyss + 1136, 100);
  const uint32_t skills[3] = {27, 51, 54};  // critical hits, less damage taken, a weaker boss
  for (uint32_t i = 0; i < 3; ++i) Put(save, kAbyss + 1144 + 8 * i, skills[i]);
  for (uint32_t i = 0; i < 4; ++i) Put(save, kAbyss + 1164 + 4 * i, 50);
  WriteSaveFile(save);

  std::ostringstream script;
  script << ToTheCourseSelect() << Continue(1) << "1 right\n" << Presses(20, 2280, 12, "xya", true) << "sync\n"
         << "1 right\n"
         << Presses(20, 2280, 12, "xya", true) << "2284 -\n"
         // The boss is down: ask to suspend (the left shoulder button) and say yes.
         << "2300 lb\n2302 -\n2340 up\n2342 -\n2350 a\n2352 -\n"
         // The get menu: its first row, and yes.
         << "3140 a\n3142 -\n3180 up\n3182 -\n3190 a\n3192 -\n"
         // The course select again, after the suspension.
         << "sync menu\n200 -\nend\n";
  Play(script.str());
  ExpectOnlyMissingPacks();
  const std::string suspended = Read("Save/kssave.dat");
  ASSERT_GT(suspended.size(), size_t(kAbyss + 1180));
  EXPECT_EQ(Get(suspended, kAbyss + 600), 20u) << "suspended at the boss's depth";
  EXPECT_EQ(Get(suspended, kAbyss + 604), 1270u) << "700 and the boss's 300 at 95 % health, doubled";
  EXPECT_EQ(Get(suspended, kAbyss + 1124) >> 16, 2u) << "the intruded battle and the boss battle";
  EXPECT_EQ(Get(suspended, kAbyss + 0), 0u) << "no purse yet";
  const std::string bossRoundEnd = LastBattleHash();
  const std::string intrusion = LastBattleHash("hash.txt.previous");  // the battle the boss broke into

  script.str("");
  script << ToTheCourseSelect() << Continue(1) << "sync menu\n";
  for (uint32_t frame = 60; frame < 700; frame += 60) script << frame << " a\n" << frame + 2 << " -\n";
  script << "sync menu\n30 -\nend\n";
  Play(script.str());
  ExpectOnlyMissingPacks();
  const std::string after = Read("Save/kssave.dat");
  ASSERT_GT(after.size(), size_t(kAbyss + 1180));
  EXPECT_EQ(Get(after, kAbyss + 600), 0u) << "the resume took the run out of the save";
  EXPECT_EQ(Get(after, kAbyss + 0), 100u) << "the purse lies at course 1's goal";
  EXPECT_EQ(Get(after, kAbyss + 4), 1270u);
  EXPECT_EQ(Get(after, kAbyss + 8 + 4 * 2), 20u) << "fighter 2's best depth";
  EXPECT_EQ(Get(after, kMoney), 5000u) << "a lost run banks nothing";
  const std::string lossRoundEnd = LastBattleHash();
  // The frames the battle the boss broke into and the two rounds ended on, as the battles'
  // state hashes.
  EXPECT_EQ(intrusion, "73b3ea8b1759e2c0");
  EXPECT_EQ(bossRoundEnd, "e110f4595a55a29a");
  EXPECT_EQ(lossRoundEnd, "67a06b67264e8389");
}

}  // namespace
