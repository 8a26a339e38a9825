// A class-B lesson of the sample played from the keyboard through the real program,
// headless: Enter through the title, the main menu's Tutorial, down to class B, its first
// lesson ("the heat move") and Start; in the battle Enter confirms the coach's guide, then
// down, down-forward, forward and Num 9 (C) strike the heat move with the gauge the lesson
// keeps full; Enter answers the coach's last words. The lesson clears: its mark is in the save that the mission-end menu's
// automatic save writes, and nothing was refused or missing on the way. Class A's last two
// lessons (the medium and the heavy attack) clear the same way: down the lesson list to
// them, walk in and strike with Num 8 (B) or Num 9 (C). So do a lesson of each later class:
// class B's air dash (up, then right twice in the air), class C's chain of A, B and C into
// the heat move (walked in, Num 7, 8, 9, then the quarter circle and Num 9) and class D's
// first fighter's special (the quarter circle and Num 7). Every lesson of class D clears
// the same way, down the list to its fighter, with the keys of the lesson's own sample play
// (its technique: a move or a combo, walked or dashed in), and the mission-end menu after it
// answers the arrow keys and Enter and leads back to the class select; the first lesson
// clears the same way from a pad alone, whose buttons that menu answers too. "Next lesson"
// on a fighter's lesson goes on to the next fighter's lesson.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/save_block.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/boot_packs.h"
#include "tools/kit/lesson_packs.h"

namespace {

constexpr const char* kKeyEnter = "key:1c", *kKeyDownArrow = "key:d0", *kKeyRightArrow = "key:cd", *kKeyNum9 = "key:49";
constexpr const char* kKeyNum8 = "key:48", *kKeyNum7 = "key:47", *kKeyUpArrow = "key:c8";
constexpr const char* kKeyLeftArrow = "key:cb";

// What a person presses on one device: the menus' decide and arrows, what answers the coach
// in the fight, and attacks A, B and C. On the keyboard Enter decides and answers; on a pad
// (its default assignment) A does both (its start would pause the fight), and X, Y and B are
// the attacks.
struct Controls {
  const char* name;
  const char *decide, *answer, *up, *down, *left, *right, *attackA, *attackB, *attackC;
};
constexpr Controls kKeyboard = {"keyboard", kKeyEnter, kKeyEnter, kKeyUpArrow, kKeyDownArrow, kKeyLeftArrow,
                                kKeyRightArrow, kKeyNum7, kKeyNum8, kKeyNum9};
constexpr Controls kPad = {"pad", "a", "a", "up", "down", "left", "right", "x", "y", "b"};

// `key`, pressed every 30 frames from `from` until `until`.
void Every30(std::ostream& script, const char* key, uint32_t from, uint32_t until) {
  for (uint32_t frame = from; frame < until; frame += 30) script << frame << ' ' << key << '\n' << frame + 2 << " -\n";
}

void EnterEvery30(std::ostream& script, uint32_t from, uint32_t until) { Every30(script, kKeyEnter, from, until); }

// Down, pressed `times` times 10 frames apart from `from`.
void Down10(std::ostream& script, uint32_t from, uint32_t times, const Controls& c = kKeyboard) {
  for (uint32_t n = 0; n < times; ++n) script << from + 10 * n << ' ' << c.down << '\n' << from + 10 * n + 2 << " -\n";
}

// From the title down the class select to the class and its lesson list to the lesson, Start
// at frame `chosen`, then through the coach's guide: the battle's keys follow from frame 400.
void WalkIntoLesson(std::ostream& script, uint32_t lessonClass, uint32_t lesson, uint32_t chosen,
                    const Controls& c = kKeyboard) {
  Every30(script, c.decide, 40, 400);
  script << "sync menu\n9 " << c.decide << "\n11 -\n";
  script << "sync menu\n";
  Down10(script, 40, lessonClass, c);
  script << "90 " << c.decide << "\n92 -\n";
  Down10(script, 130, lesson, c);
  script << chosen << ' ' << c.decide << '\n' << chosen + 2 << " -\n" << chosen + 60 << ' ' << c.decide << '\n'
         << chosen + 62 << " -\n";
  Every30(script, c.decide, chosen + 130, 2000);
  script << "sync\n1 -\n";
  Every30(script, c.answer, 100, 400);  // the coach's guide
}

// The keys of a sample play's input code for the player on the left: toward the opponent
// (4) is right, the buttons A, B and C the device's attacks; "-" for none.
std::string KeysOfCode(uint32_t code, const Controls& c) {
  namespace in = kit::demo_input;
  std::string keys;
  const auto add = [&keys](const char* key) { keys += (keys.empty() ? "" : "+") + std::string(key); };
  const uint32_t stick = code & 0xF;
  if (stick == in::kDown || stick == in::kDownToward) add(c.down);
  if (stick == in::kToward || stick == in::kDownToward) add(c.right);
  if (stick == in::kAway) add(c.left);
  if (stick == in::kUp) add(c.up);
  if (code & in::kButtonA) add(c.attackA);
  if (code & in::kButtonB) add(c.attackB);
  if (code & in::kButtonC) add(c.attackC);
  return keys.empty() ? "-" : keys;
}

TEST_F(ProgramRunTest, TheFirstLessonOfClassBClearsWithTheHeatMoveFromTheKeyboard) {
  std::ostringstream script;
  EnterEvery30(script, 40, 400);
  script << "sync menu\n9 " << kKeyEnter << "\n11 -\n";  // the main menu's cursor starts on Tutorial
  script << "sync menu\n70 " << kKeyDownArrow << "\n72 -\n90 " << kKeyEnter << "\n92 -\n150 " << kKeyEnter << "\n152 -\n210 "
         << kKeyEnter << "\n212 -\n";
  EnterEvery30(script, 300, 2000);
  script << "sync\n1 -\n";
  EnterEvery30(script, 100, 400);
  script << "450 " << kKeyDownArrow << "\n453 " << kKeyDownArrow << '+' << kKeyRightArrow << "\n456 " << kKeyRightArrow << '+' << kKeyNum9 << "\n459 -\n";
  EnterEvery30(script, 600, 1600);  // the coach's last words, then the mission-end menu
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
    EnterEvery30(script, 40, 400);
    script << "sync menu\n9 " << kKeyEnter << "\n11 -\n";
    // Class A, then down the lesson list to the lesson, and Start.
    script << "sync menu\n90 " << kKeyEnter << "\n92 -\n";
    for (uint32_t n = 0; n < c.lesson; ++n) script << 130 + 10 * n << ' ' << kKeyDownArrow << '\n' << 132 + 10 * n << " -\n";
    script << "170 " << kKeyEnter << "\n172 -\n230 " << kKeyEnter << "\n232 -\n";
    EnterEvery30(script, 300, 2000);
    script << "sync\n1 -\n";
    EnterEvery30(script, 100, 400);  // the coach's guide
    script << "420 " << kKeyRightArrow << "\n470 -\n";
    for (uint32_t frame = 480; frame < 700; frame += 40) script << frame << ' ' << c.attack << '\n' << frame + 3 << " -\n";
    EnterEvery30(script, 760, 1800);  // the coach's last words, then the mission-end menu
    std::ofstream(PathOf("pad.txt")) << script.str();
    ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt", 3000), 0) << Log();
    EXPECT_EQ(Log(), "");
    const std::string save = Read("Save/kssave.dat");
    ASSERT_GT(save.size(), size_t(kSaveLessonMarks + 30 * kClassA + c.lesson));
    EXPECT_EQ(save[kSaveLessonMarks + 30 * kClassA + c.lesson] & 0x2, 0x2) << "the lesson was not cleared";
    Put("Save/kssave.dat", sampleSave);
  }
}

TEST_F(ProgramRunTest, ALessonOfEachLaterClassClearsFromTheKeyboard) {
  const std::string down = kKeyDownArrow, right = kKeyRightArrow;
  const struct {
    uint32_t lessonClass, lesson;
    std::vector<std::pair<uint32_t, std::string>> moves;  // keys from a frame on, after the coach's guide
  } cases[] = {
      {1, 6, {{420, kKeyUpArrow}, {423, "-"}, {435, right}, {437, "-"}, {439, right}, {442, "-"}}},
      {2,
       1,
       {{420, right}, {620, "-"}, {630, kKeyNum7}, {632, "-"}, {642, kKeyNum8}, {644, "-"}, {654, kKeyNum9}, {656, "-"},
        {670, down}, {672, down + '+' + right}, {674, right + '+' + kKeyNum9}, {676, "-"}}},
      {3, 0, {{450, down}, {453, down + '+' + right}, {456, right + '+' + kKeyNum7}, {459, "-"}}},
  };
  const std::vector<uint8_t> sampleSave = Get("Save/kssave.dat");  // each case starts on it
  for (const auto& c : cases) {
    SCOPED_TRACE("class " + std::to_string(c.lessonClass) + " lesson " + std::to_string(c.lesson));
    std::ostringstream script;
    WalkIntoLesson(script, c.lessonClass, c.lesson, 200);
    for (const auto& [frame, keys] : c.moves) script << frame << ' ' << keys << '\n';
    EnterEvery30(script, 760, 2000);  // the coach's last words, then the mission-end menu
    std::ofstream(PathOf("pad.txt")) << script.str();
    ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt", 3000), 0) << Log();
    EXPECT_EQ(Log(), "");
    const std::string save = Read("Save/kssave.dat");
    const size_t mark = kSaveLessonMarks + 30 * c.lessonClass + c.lesson;
    ASSERT_GT(save.size(), mark);
    EXPECT_EQ(save[mark] & 0x2, 0x2) << "the lesson was not cleared";
    Put("Save/kssave.dat", sampleSave);
  }
}

constexpr uint32_t kClassD = 3;

// From the title into a fighter's lesson of class D and through it with the keys of the
// lesson's own sample play; the answers wait until the step is judged (on the keyboard Enter is
// the fight's start): the coach's last words, then the mission-end menu.
void PlayClassDLesson(std::ostream& script, uint32_t lesson, const Controls& c = kKeyboard) {
  constexpr uint32_t kPlayFrom = 410;  // the play starts once the coach's guide is answered
  WalkIntoLesson(script, kClassD, lesson, 200 + 10 * lesson, c);
  const std::vector<uint32_t> play = kit::SampleLessonClassDPlay(lesson);
  std::string held = "-";
  uint32_t lastKey = kPlayFrom;
  for (uint32_t i = 0; i < play.size(); ++i) {
    const std::string keys = KeysOfCode(play[i], c);
    if (keys == held) continue;
    script << kPlayFrom + i << ' ' << keys << '\n';
    held = keys;
    lastKey = kPlayFrom + i;
  }
  Every30(script, c.answer, lastKey + 200, 2600);
}

// The mission-end menu that follows takes the device's down and decide whatever the lesson
// left behind: down to "Tutorial menu" and decide ask whether to go back there, and yes (up
// from no) leads back to the class select. Every lesson from the keyboard, one from a pad.
TEST_F(ProgramRunTest, EveryLessonOfClassDClearsFromTheKeyboardAndOneFromAPad) {
  std::vector<std::pair<const Controls*, uint32_t>> cases;
  for (uint32_t lesson = 0; lesson < uint32_t(kit::kRosterFighters); ++lesson) cases.emplace_back(&kKeyboard, lesson);
  cases.emplace_back(&kPad, 0);
  const std::vector<uint8_t> sampleSave = Get("Save/kssave.dat");  // each lesson starts on it
  for (const auto& [controls, lesson] : cases) {
    const Controls& c = *controls;
    SCOPED_TRACE(std::string(c.name) + ", class D lesson " + std::to_string(lesson));
    std::ostringstream script;
    PlayClassDLesson(script, lesson, c);
    script << "sync menu\n20 " << c.down << "\n22 -\n40 " << c.decide << "\n42 -\nsync ask\n20 " << c.up << "\n22 -\n40 "
           << c.decide << "\n42 -\n600 -\nend\n";  // the class select takes keys by then
    std::ofstream(PathOf("pad.txt")) << script.str();
    ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt KS_TRACE=trace.txt", 6000), 0) << Log();
    EXPECT_EQ(Log(), "");
    const std::vector<std::string> trace = Lines("trace.txt");
    const auto next = std::find(trace.begin(), trace.end(), "focus Next");
    ASSERT_NE(next, trace.end()) << "no mission-end menu";
    const auto ask = std::find(next, trace.end(), "ask TMEM_ReturnToTutorialMenuYesNo");
    EXPECT_NE(ask, trace.end()) << "the mission-end menu took no keys";
    EXPECT_NE(std::find(ask, trace.end(), "focus Tutorial Class Select"), trace.end()) << "the menu did not lead back";
    const std::string save = Read("Save/kssave.dat");
    const size_t mark = kSaveLessonMarks + 30 * kClassD + lesson;
    ASSERT_GT(save.size(), mark);
    EXPECT_EQ(save[mark] & 0x2, 0x2) << "the lesson was not cleared";
    Put("Save/kssave.dat", sampleSave);
  }
}

// "Next lesson" on a fighter's lesson's mission-end menu (one mission a fighter) starts the
// next fighter's lesson through the tutorial's scene and its VS screen, without the class
// select; the walk ends at the next lesson's battle.
TEST_F(ProgramRunTest, NextLessonAfterAFightersLessonStartsTheNextFightersLesson) {
  const std::vector<std::string> steps = {"focus Next", "scene TutorialUI", "scene VSInfo", "scene Battle"};
  const std::vector<uint8_t> sampleSave = Get("Save/kssave.dat");  // each lesson starts on it
  for (uint32_t lesson : {0u, 1u}) {
    SCOPED_TRACE("class D lesson " + std::to_string(lesson));
    std::ostringstream script;
    PlayClassDLesson(script, lesson);
    // The mission-end menu taking keys cuts the Enter presses short; Enter on "Next lesson".
    script << "sync menu\n20 " << kKeyEnter << "\n22 -\nsync\nend\n";
    std::ofstream(PathOf("pad.txt")) << script.str();
    ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt KS_TRACE=trace.txt", 20000), 0) << Log();
    EXPECT_EQ(Log(), "");
    const std::vector<std::string> trace = Lines("trace.txt");
    const auto next = std::find(trace.begin(), trace.end(), "focus Next");
    ASSERT_NE(next, trace.end()) << "no mission-end menu";
    size_t met = 0;
    for (auto line = next; line != trace.end(); ++line)
      if (met < steps.size() && *line == steps[met]) ++met;
    EXPECT_EQ(met, steps.size()) << "missing from the trace: " << (met < steps.size() ? steps[met] : "");
    EXPECT_EQ(std::count(next, trace.end(), "focus Tutorial Class Select"), 0) << "the class select opened";
    Put("Save/kssave.dat", sampleSave);
  }
}

}  // namespace
