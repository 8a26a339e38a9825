// A class-B lesson of the sample played from the keyboard through the real program,
// headless: Enter through the title, the main menu's Tutorial, down to class B, its first
// lesson ("the heat move") and Start; in the battle Enter confirms the coach's guide, then
// down, down-forward, forward and Num 9 (C) strike the heat move with the gauge the lesson
// keeps full; Enter answers the coach's last words. The lesson clears: its mark is in the save that the mission-end menu's
// automatic save writes, and nothing was refused or missing on the way. Class A's last two
// lessons (the medium and the heavy attack) clear the same way: down the lesson list to
// them, walk in and strike with Num 8 (B) or Num 9 (C).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/framework/save_block.h"
#include "program/test/program_run_fixture.h"

namespace {

constexpr const char* kKeyEnter = "key:1c", *kKeyDownArrow = "key:d0", *kKeyRightArrow = "key:cd", *kKeyNum9 = "key:49";
constexpr const char* kKeyNum8 = "key:48";

TEST_F(ProgramRunTest, TheFirstLessonOfClassBClearsWithTheHeatMoveFromTheKeyboard) {
  std::ostringstream script;
  const auto enterEvery30 = [&script](uint32_t from, uint32_t until) {
    for (uint32_t frame = from; frame < until; frame += 30) script << frame << ' ' << kKeyEnter << '\n' << frame + 2 << " -\n";
  };
  enterEvery30(40, 400);
  script << "sync menu\n9 " << kKeyEnter << "\n11 -\n";  // the main menu's cursor starts on Tutorial
  script << "sync menu\n70 " << kKeyDownArrow << "\n72 -\n90 " << kKeyEnter << "\n92 -\n150 " << kKeyEnter << "\n152 -\n210 "
         << kKeyEnter << "\n212 -\n";
  enterEvery30(300, 2000);
  script << "sync\n1 -\n";
  enterEvery30(100, 400);
  script << "450 " << kKeyDownArrow << "\n453 " << kKeyDownArrow << '+' << kKeyRightArrow << "\n456 " << kKeyRightArrow << '+' << kKeyNum9 << "\n459 -\n";
  enterEvery30(600, 1600);  // the coach's last words, then the mission-end menu
  std::ofstream(PathOf("pad.txt")) << script.str();
  ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt", 2500), 0) << Log();
  EXPECT_EQ(Log(), "");
  const std::string save = Read("Save/kssave.dat");
  constexpr uint32_t kClassB = 1, kLesson = 0;
  ASSERT_GT(save.size(), size_t(kSaveLessonMarks + 30 * kClassB + kLesson));
  EXPECT_EQ(save[kSaveLessonMarks + 30 * kClassB + kLesson] & 0x2, 0x2) << "the lesson was not cleared";
}

TEST_F(ProgramRunTest, ClassAsMediumAndHeavyAttackLessonsClearFromTheKeyboard) {
  constexpr uint32_t kClassA = 0;
  const struct {
    uint32_t lesson;
    const char* attack;
  } cases[] = {{2, kKeyNum8}, {3, kKeyNum9}};
  const std::vector<uint8_t> sampleSave = Get("Save/kssave.dat");  // each case starts on it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attack);
    std::ostringstream script;
    const auto enterEvery30 = [&script](uint32_t from, uint32_t until) {
      for (uint32_t frame = from; frame < until; frame += 30) script << frame << ' ' << kKeyEnter << '\n' << frame + 2 << " -\n";
    };
    enterEvery30(40, 400);
    script << "sync menu\n9 " << kKeyEnter << "\n11 -\n";
    // Class A, then down the lesson list to the lesson, and Start.
    script << "sync menu\n90 " << kKeyEnter << "\n92 -\n";
    for (uint32_t n = 0; n < c.lesson; ++n) script << 130 + 10 * n << ' ' << kKeyDownArrow << '\n' << 132 + 10 * n << " -\n";
    script << "170 " << kKeyEnter << "\n172 -\n230 " << kKeyEnter << "\n232 -\n";
    enterEvery30(300, 2000);
    script << "sync\n1 -\n";
    enterEvery30(100, 400);  // the coach's guide
    script << "420 " << kKeyRightArrow << "\n470 -\n";
    for (uint32_t frame = 480; frame < 700; frame += 40) script << frame << ' ' << c.attack << '\n' << frame + 3 << " -\n";
    enterEvery30(760, 1800);  // the coach's last words, then the mission-end menu
    std::ofstream(PathOf("pad.txt")) << script.str();
    ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt", 3000), 0) << Log();
    EXPECT_EQ(Log(), "");
    const std::string save = Read("Save/kssave.dat");
    ASSERT_GT(save.size(), size_t(kSaveLessonMarks + 30 * kClassA + c.lesson));
    EXPECT_EQ(save[kSaveLessonMarks + 30 * kClassA + c.lesson] & 0x2, 0x2) << "the lesson was not cleared";
    Put("Save/kssave.dat", sampleSave);
  }
}

}  // namespace
