// The clock digits and dial, the round number, the round-win marks and the combo counters.
#include <string>

#include "game/hud/test/cockpit_fixture.h"

namespace {

// These tests feed the round sequence or the fake fighter's combo words to one HUD element and
// read back its texts, quads, rotation, visibility or child marks. Update copies the fighter words
// and runs the element's per-kind update once, so each call stands for one frame and several calls
// show what the element remembers between frames. The sequence is written directly and keeps its
// values from one case to the next within a test. Entries 1 and 2 of the loaded script are the two
// win-mark styles, which is why the tests look for children with Made(1) and Made(2).
class CockpitCounters : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    LoadIdleEntries({"Element", "WinMark", "UpGage15_WinMark"});
    element = Create("Element");
  }
  // The labels' texts in order.
  std::vector<std::string> Texts() const {
    // Reads the fixture's element alone; a test that makes a second object has to look at that
    // object's text slots itself.
    std::vector<std::string> out;
    for (uint32_t i = 0; i < element->textSlotCount; ++i) out.push_back(element->textSlots[i].text);
    return out;
  }
  bool Shown() const { return element->flags & GAME_CETCObjParam::kVisible; }
};

TEST_F(CockpitCounters, TheClockShowsTwoOrThreeDigits) {
  element->kind = hud::kTimer;
  struct Case {
    int32_t seconds;
    uint32_t flags, flags2;
    const char* text;
    uint32_t font;
  } const cases[] = {
      {99, 0, 0, "99", 3},
      {100, 0, 0, "00", 3},  // the hundreds digit is dropped
      {5, 0, 0, "05", 3},
      {120, hud::kSpecialClock, 0, "120", 7},
      {45, 0, hud::kThreeDigitClock, "045", 7},
  };
  for (const Case& c : cases) {
    Sequence().secondsShown = c.seconds;
    Sequence().flags = c.flags;
    Sequence().flags2 = c.flags2;
    Update();
    ASSERT_EQ(Texts(), std::vector<std::string>{c.text}) << c.seconds;
    EXPECT_EQ(element->textSlots[0].fontSelector, c.font);
    EXPECT_EQ(element->textSlots[0].flags, 0x10101u);
    EXPECT_TRUE(element->flags & GAME_CETCObjParam::kQuadsOnly);
  }
  // flags2 still asks for three digits from the last case, so this also shows that the no-digits
  // flag wins over it.
  Sequence().flags = hud::kNoClockDigits;
  Update();
  EXPECT_EQ(element->textSlotCount, 0u);
  EXPECT_FALSE(element->flags & GAME_CETCObjParam::kQuadsOnly) << "its animation frame is drawn instead";
}

TEST_F(CockpitCounters, TheDialTurns45DegreesASecondInItsLast10Frames) {
  element->kind = hud::kTimerDial;
  // With 60 frames a second the round starts in second 98, which has angle 0. Each second passed
  // adds 45 degrees, and a frame remainder below 9 adds 4.5 for each frame under 9: 5888 is 98 *
  // 60 + 8 and gives 4.5, 5880 has remainder 0 and gives 40.5, and 5879 falls into second 97 and
  // gives 45, so the turn ends without a jump.
  Sequence().roundTime = 99;
  struct Case {
    int32_t timer;
    float rotation;
  } const cases[] = {{5939, 0}, {5889, 0}, {5888, 4.5f}, {5880, 40.5f}, {5879, 45}, {5819, 90}};
  for (const Case& c : cases) {
    Sequence().timer = c.timer;
    Update();
    EXPECT_FLOAT_EQ(element->rotationZ, c.rotation) << c.timer;
  }
}

TEST_F(CockpitCounters, TheRoundNumberCutsItsDigitsFromTheImage) {
  element->kind = hud::kRoundNumber;
  Sequence().roundNumber = 3;
  Update();
  ASSERT_EQ(element->quadCount, 1u);
  // One digit is 80 wide and starts at -40 to be centred; its image column is the digit times 80,
  // so 3 is cut at 240.
  EXPECT_EQ(element->quads[0].points[0].x, -40.0f);
  EXPECT_EQ(element->quads[0].points[0].y, -64.0f);
  EXPECT_EQ(element->quads[0].uvPoints[0].x, 240.0f);
  EXPECT_EQ(element->quads[0].uvPoints[0].y, 640.0f);
  EXPECT_EQ(element->quads[0].uvPoints[1].x, 80.0f);
  Sequence().roundNumber = 12;  // shown as 10
  Update();
  ASSERT_EQ(element->quadCount, 2u);
  // Two digits stand 40 apart and overlap, covering -60 to 60 together, which keeps the pair
  // centred.
  EXPECT_EQ(element->quads[0].points[0].x, -60.0f);
  EXPECT_EQ(element->quads[0].uvPoints[0].x, 80.0f);
  EXPECT_EQ(element->quads[1].points[0].x, -20.0f);
  EXPECT_EQ(element->quads[1].uvPoints[0].x, 0.0f);
  EXPECT_TRUE(element->flags & GAME_CETCObjParam::kQuadsOnly);
}

TEST_F(CockpitCounters, WinMarksLightOneAFrameAsRoundsAreWon) {
  element->kind = hud::kWinMarks;
  Sequence().roundsToWin = 2;
  // The first update makes the marks; later ones only signal them, as the unchanged count further
  // down confirms.
  Update();
  std::vector<GAME_CETCObjParam*> marks = Made(1);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0]->position.x, 0.0f);
  EXPECT_EQ(marks[1]->position.x, 32.0f);
  EXPECT_EQ(marks[1]->parentHandle, element->handle);
  EXPECT_EQ(element->childCount, 2u);
  // A mark is signalled by writing 0 to its switch, so the switches are set to 1 beforehand to
  // make that write visible.
  for (GAME_CETCObjParam* m : marks) m->switches[0] = 1;
  // Mend: two rounds at once light mark 0, then mark 1 (not mark 1 twice).
  Sequence().roundWins[0] = 2;
  Update();
  EXPECT_EQ(marks[0]->switches[0], 0u);
  EXPECT_EQ(marks[1]->switches[0], 1u);
  // Raising the switch again tells a second signal for mark 0 apart from the 0 left by the first.
  marks[0]->switches[0] = 1;
  Update();
  EXPECT_EQ(marks[0]->switches[0], 1u) << "signalled once";
  EXPECT_EQ(marks[1]->switches[0], 0u);
  Update();
  EXPECT_EQ(Made(1).size(), 2u);
  // The part index counts the marks lit so far, which is how a won round is kept from being
  // signalled again.
  EXPECT_EQ(hud::partIndex(*element), 2);

  // The second style lights the rounds already won when it is made.
  GAME_CETCObjParam* second = Create("Element");
  second->kind = hud::kWinMarks15;
  second->side = 1;
  // The win is in place before the first update, so mark 0 must be lit in the same update that
  // makes it, and the part index starts at 1.
  Sequence().roundWins[1] = 1;
  Update(second);
  marks = Made(2);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1]->position.x, 48.0f);
  EXPECT_EQ(marks[0]->side, 1u);
  EXPECT_EQ(marks[0]->switches[0], 0u);
  EXPECT_EQ(marks[1]->switches[0], 1u);
  EXPECT_EQ(hud::partIndex(*second), 1);
}

TEST_F(CockpitCounters, WinMarksStayAwayInTrainingAndWithTheSpecialClockAndStopAt8) {
  element->kind = hud::kWinMarks;
  Sequence().roundsToWin = 3;
  GAME_GetGameWork().GameMode = kModeTraining;
  Update();
  Sequence().flags = hud::kSpecialClock;
  // Training is switched off before the update, so the special clock alone has to hold the marks
  // back.
  GAME_GetGameWork().GameMode = 0;
  Update();
  EXPECT_EQ(Made(1).size(), 0u);
  // The init word stays 0 while the marks are held back, so the same element can still make them
  // once the conditions allow it.
  EXPECT_EQ(hud::elementInit(*element), 0u);
  // Mend: more than 8 rounds to win show 8 marks.
  Sequence().flags = 0;
  Sequence().roundsToWin = 12;
  Update();
  EXPECT_EQ(Made(1).size(), 8u);
  Sequence().roundWins[0] = 9;
  // With one mark lit a frame, 12 updates would be enough to light all 8 marks if a count of 9
  // were accepted.
  for (int i = 0; i < 12; ++i) Update();
  EXPECT_EQ(hud::partIndex(*element), 0) << "a count past the marks lights none";
}

TEST_F(CockpitCounters, TheComboCounterSlidesTheNewCountIn) {
  element->kind = hud::kComboCounter;
  Fighter().comboCount = 7;
  Fighter().comboDamageShown = 1234;
  struct Case {
    int32_t shownFrames;
    std::vector<std::string> texts;
    float x0, x1;
    uint32_t alpha;
  } const cases[] = {
      {0, {"7", "6", "HEAT", "0000001234"}, 50, 0, 0},
      {5, {"7", "6", "HEAT", "0000001234"}, 0, -50, 255},
      {6, {"7", "HEAT", "0000001234"}, 0, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownFrames);
    Fighter().comboShownFrames = c.shownFrames;
    Update();
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_EQ(element->textSlots[0].offset.x, c.x0);
    EXPECT_EQ(element->textSlots[0].offset.y, c.x0);
    EXPECT_EQ(element->textSlots[0].fontSelector, 4u);
    EXPECT_EQ(element->textSlots[0].colour, c.alpha << 24 | 0xFFFFFF);
    if (c.texts.size() == 4) {
      EXPECT_EQ(element->textSlots[1].offset.x, c.x1);
      EXPECT_EQ(element->textSlots[1].colour, c.alpha << 24 | 0xFFFFFF);
    }
    // The caption and the damage are the last two slots, so they are found from the end: their
    // indices shift when the previous count leaves slot 1.
    const ETCTextSlot& heat = element->textSlots[element->textSlotCount - 2];
    EXPECT_EQ(heat.offset.x, -208.0f);
    EXPECT_EQ(heat.fontSelector, 0u);
    EXPECT_EQ(element->textSlots[element->textSlotCount - 1].offset.y, 48.0f);
    EXPECT_EQ(element->textSlots[element->textSlotCount - 1].flags, 0x1u);
  }
  // The count keeps its last three digits, so 1234 reads 234.
  Fighter().comboCount = 1234;
  Fighter().comboBroken = 1;
  Update();
  EXPECT_EQ(Texts()[0], "234");
  EXPECT_EQ(element->colourFrom, 0xFF7F7F7Fu) << "a broken combo is grey";
  Fighter().comboCount = 2;
  // Frame 2 lies inside the slide, where a higher count would still show its predecessor.
  Fighter().comboShownFrames = 2;
  Update();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"2", "HEAT", "0000001234"})) << "no 1 below a count of 2";
  Fighter().comboCount = 1;
  Update();
  EXPECT_EQ(element->textSlotCount, 0u);
}

TEST_F(CockpitCounters, TheComboCounterShowsFromTheFirstHitFor120Frames) {
  element->kind = hud::kComboCounter;
  element->flags &= ~GAME_CETCObjParam::kVisible;
  Fighter().comboCount = 3;
  struct Case {
    // Visibility depends on the past: frame 2 does not turn a hidden counter on, frame 1 does, and
    // it then stays on up to frame 120.
    int32_t shownFrames;
    bool shown;
  } const cases[] = {{2, false}, {1, true}, {60, true}, {120, true}, {121, false}, {1, true}};
  for (const Case& c : cases) {
    Fighter().comboShownFrames = c.shownFrames;
    Update();
    EXPECT_EQ(Shown(), c.shown) << c.shownFrames;
  }
  // The last case left the counter shown at frame 1, so the demo mode has to hide it actively.
  GAME_GetGameWork().GameMode = kModeTitleDemo;
  Update();
  EXPECT_FALSE(Shown());
}

TEST_F(CockpitCounters, TheSecondStyleKeepsTheLastComboAfterItEnds) {
  element->kind = hud::kComboCounter15;
  Fighter().comboCount = 12;
  Fighter().comboShownFrames = 1;
  // Damage of 123456 is capped at five nines. The gap text drops the 7 in the third word, as the
  // second word is 0.
  Fighter().comboDamageShown = 123456;
  Fighter().comboGapA = 12;
  Fighter().comboGapB = 0;
  Fighter().comboGapC = 7;
  Update();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"12", "11", "HEAT", "99999", "@12"}));
  EXPECT_EQ(element->textSlots[0].offset.x, -64.0f * 0.8f);
  // One frame into the slide both the offset and the alpha stand at 0.8, so the alpha is 204.
  EXPECT_EQ(element->textSlots[1].colour, uint32_t(int32_t(0.8f * 255.0f)) << 24 | 0xFFFFFF);
  EXPECT_EQ(element->textSlots[4].flags, 0x10002u);
  EXPECT_EQ(element->textSlots[4].offset.x, 144.0f);

  // The record resets; the copy stays, flashing white in the first frames after the end.
  Fighter().comboCount = 0;
  Fighter().comboShownFrames = 0;
  Fighter().comboGapA = 0;
  // The broken flag is raised after the combo has ended, so it must not reach the copy.
  Fighter().comboBroken = 1;
  Fighter().comboFrames = 10;
  Update();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"12", "HEAT", "99999"}));
  EXPECT_EQ(element->textSlots[0].fontSelector, 4u) << "the copy keeps its unbroken font";
  EXPECT_EQ(element->textSlots[0].addColour, 0x7F7F7Fu);
  Fighter().comboFrames = 121;
  Update();
  EXPECT_FALSE(Shown());
  Fighter().comboFrames = 20;
  Update();
  EXPECT_EQ(element->textSlots[0].addColour, 0u);

  // A new element has no copy from the earlier combo, and at frame 9 it first sees this one with
  // the slide already over.
  GAME_CETCObjParam* fresh = Create("Element");
  fresh->kind = hud::kComboCounter15;
  Fighter().comboCount = 3;
  Fighter().comboShownFrames = 9;
  Fighter().comboDamageShown = 0;
  Fighter().comboBroken = 1;
  Fighter().comboGapA = 5;
  Fighter().comboGapB = 123;
  Fighter().comboGapC = 0;
  Update(fresh);
  ASSERT_EQ(fresh->textSlotCount, 4u);
  EXPECT_STREQ(fresh->textSlots[0].text, "3");
  EXPECT_EQ(fresh->textSlots[0].fontSelector, 5u) << "a broken combo's count";
  // The empty damage text still takes up its slot, so the gap text stays at index 3.
  EXPECT_STREQ(fresh->textSlots[2].text, "") << "no damage, no digits";
  EXPECT_STREQ(fresh->textSlots[3].text, "@5@123");
  Fighter().comboCount = 0;
  Fighter().comboFrames = -1;  // a round reset hides it
  Update(fresh);
  EXPECT_FALSE(fresh->flags & GAME_CETCObjParam::kVisible);
}

}  // namespace
