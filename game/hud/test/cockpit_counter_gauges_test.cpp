// Counter gauges as segment rows, digits or a caption with their icon, and the burst-mark
// row with its mark elements.
#include <cstring>

#include "Scene/Battle/Object/obj_ColorLerp.h"
#include "game/hud/test/cockpit_fixture.h"

namespace {

// Single HUD elements are put through the per-kind update, and the quads, text slots, flags and
// child objects it leaves behind are checked. Each test picks the element's kind and params,
// writes the fake fighter or its counter record, and calls Update, which copies the fakes into the
// fighters before it runs the element. A change to a fake therefore shows no effect before the
// next Update. Positions in this table double as script entry indices, because SetUp loads the
// names in the same order and Made turns a name back into its index.
const char* const kEntries[] = {"Element",
                                "UpGage15_BurstBase",
                                "UpGage15_BurstMarkRound",
                                "UpGage15_BurstDisable",
                                "UpGage15_BurstAdd",
                                "UpGage15_BurstMarkFirst",
                                "UpGage175_KeyTypeMarkA",
                                "UpGage175_KeyTypeMarkB"};

class CockpitCounterGauges : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    LoadIdleEntries({std::begin(kEntries), std::end(kEntries)});
    element = Create("Element");
  }
  void TearDown() override {
    // The game work is global, so the control style and the committed slot that the burst row test
    // sets could otherwise carry over into a later test.
    GAME_CGameWork& work = GAME_GetGameWork();
    work.PlayerRecord[0].ControlStyle = 0;
    work.BattleSlot[0].Committed = 0;
    CockpitTest::TearDown();
  }
  // Index 2 pairs with an elementParam of 2: a test that uses this record must set that param on
  // its element.
  static FakeCounter& Record() { return Fighter().counters[2]; }
  using CockpitTest::Made;
  // Finds the name's position in kEntries and hands it to the fixture's Made as the entry index.
  // The name has to be in the table, since the loop ends only on a match.
  std::vector<GAME_CETCObjParam*> Made(const char* name) {
    uint32_t entry = 0;
    while (std::strcmp(kEntries[entry], name) != 0) ++entry;
    return Made(entry);
  }
};

TEST_F(CockpitCounterGauges, ACounterRowShowsEmptySegmentsBehindPulsingFullOnes) {
  element->kind = hud::kCounterGauge;
  hud::elementParam(*element) = 2;
  // A width of 100 over 4 segments leaves 97 after three gaps of 1, so a segment is 24.25 wide and
  // the next one starts 25.25 further left.
  Record() = {1, 7, 4, 4, 2, 100.0f, 0xFF112233, 0xFF00FF00, 0};
  Update();
  // Backgrounds of segments 2 to 4, fills of segments 1 and 2, the icon.
  ASSERT_EQ(element->quadCount, 6u);
  const float xs[3] = {-25.0f - 25.25f, -25.0f - 2 * 25.25f, -25.0f - 3 * 25.25f};
  for (int i = 0; i < 3; ++i) {
    // points[0] is the corner and points[1] the extent; the negative width makes the row grow to
    // the left on side 0.
    EXPECT_FLOAT_EQ(element->quads[i].points[0].x, xs[i]) << i;
    EXPECT_FLOAT_EQ(element->quads[i].points[1].x, -24.25f);
    EXPECT_EQ(element->quads[i].colour, 0xBF000000u);
  }
  // Both full: a ripple 10 frames apart (at frame 0, white, then a fifth of colourAlt).
  const uint32_t pulses[2] = {0xFFFFFFFF, LerpColorARGB(0.2f, 0xFF00FF00, 0xFFFFFFFF)};
  for (int i = 3; i < 5; ++i) {
    EXPECT_FLOAT_EQ(element->quads[i].points[1].x, -24.25f);
    EXPECT_EQ(element->quads[i].priority, -10.0f);
    EXPECT_EQ(element->quads[i].colour, pulses[i - 3]) << i;
  }
  EXPECT_EQ(element->quads[3].points[0].x, -25.0f);
  const KS_ColorQuad& icon = element->quads[5];
  EXPECT_EQ(icon.kind, KS_ColorQuad::kImageRect);
  EXPECT_EQ(icon.uvPoints[0].x, 40.0f);
  EXPECT_EQ(icon.uvPoints[0].y, 40.0f);
  EXPECT_EQ(icon.points[0].x, 20.0f);
  EXPECT_EQ(icon.points[1].x, -40.0f) << "mirrored on side 0";

  // The same record switches from segments to a zero-padded number, so the earlier five segment
  // quads must be gone after the next update.
  Record().flags = CharCounterRecord::kDigits;
  Record().maximum = 250;
  Record().value = 7;
  Update();
  ASSERT_EQ(element->textSlotCount, 1u);
  EXPECT_STREQ(element->textSlots[0].text, "007");
  EXPECT_EQ(element->textSlots[0].fontSelector, 1u);
  EXPECT_EQ(element->textSlots[0].flags, 0x10100u);
  EXPECT_EQ(element->quadCount, 1u) << "only the icon";
}

TEST_F(CockpitCounterGauges, RecordsThatCannotShowDrawNothing) {
  element->kind = hud::kCounterGauge;
  struct Case {
    const char* what;
    FakeCounter record;
  } const cases[] = {
      {"not shown", {0, 0, 4, 4, 2, 100, 0, 0, 0}},
      {"empty, hidden when empty", {1, 0, 4, 4, 0, 100, 0, 0, CharCounterRecord::kHideEmpty}},
      {"full, hidden when full", {1, 0, 4, 4, 4, 100, 0, 0, CharCounterRecord::kHideFull}},
      // Mend: no segment, more than 8 or no positive maximum.
      {"no segment", {1, 0, 0, 4, 2, 100, 0, 0, 0}},
      {"nine segments", {1, 0, 9, 9, 2, 100, 0, 0, 0}},
      {"maximum 0", {1, 0, 4, 0, 2, 100, 0, 0, 0}},
      {"negative maximum", {1, 0, 4, -4, 2, 100, 0, 0, 0}},
  };
  // Both kinds run through the same cases, and each pass replaces the kind set above.
  for (uint32_t kind : {29u, 55u}) {
    element->kind = kind;
    for (const Case& c : cases) {
      Fighter().counters[0] = c.record;
      // Leftover counts are planted first, so a zero afterwards proves that the update cleared the
      // old output and did not merely add nothing.
      element->quadCount = 3;
      element->textSlotCount = 1;
      Update();
      EXPECT_EQ(element->quadCount + element->textSlotCount, 0u) << kind << " " << c.what;
    }
  }
  // Record 0 is now drawable, so falling back to it would show up; param 5 is one past the last of
  // the five records.
  Fighter().counters[0] = {1, 0, 4, 4, 2, 100, 0, 0, 0};
  hud::elementParam(*element) = 5;
  Update();
  EXPECT_EQ(element->quadCount, 0u) << "no record 5";
}

TEST_F(CockpitCounterGauges, TheSecondStyleDrawsTheSpecialFightersStaircase) {
  element->kind = hud::kCounterGauge2;
  hud::elementParam(*element) = 2;
  std::strcpy(Fighter().charCode, "rp");
  // The three words are the upper bounds of the bars. Of the width of 102, two gaps of 1 leave 100
  // for a maximum of 10000, so the bars are 30, 30 and 40 wide.
  Fighter().scriptWords[0] = 3000;
  Fighter().scriptWords[1] = 6000;
  Fighter().scriptWords[2] = 10000;
  // A value of 6500 fills the first two bars and 500 of the third one's 4000, which is 5 of its 40
  // units. kNoPulse keeps the full bars at the plain colourAlt, while the partly filled one takes
  // colour.
  Record() = {1, 0, 3, 10000, 6500, 102.0f, 0xFF0000FF, 0xFFFF0000, CharCounterRecord::kNoPulse};
  Update();
  // Background of the third bar, three fills, the icon.
  ASSERT_EQ(element->quadCount, 5u);
  EXPECT_EQ(element->quads[0].points[1].x, -40.0f);
  EXPECT_EQ(element->quads[0].points[1].y, 18.0f);
  EXPECT_EQ(element->quads[0].colour, 0xFF000000u);
  struct Fill {
    float x, width, top, height;
    // Heights grow by 6 a bar while the tops rise by 6, so top plus height is 14 for each bar and
    // they share one base line.
    uint32_t colour;
  } const fills[] = {{-25, -30, 8, 6, 0xFFFF0000}, {-56, -30, 2, 12, 0xFFFF0000}, {-87, -5, -4, 18, 0xFF0000FF}};
  for (int i = 0; i < 3; ++i) {
    const KS_ColorQuad& q = element->quads[1 + i];
    EXPECT_FLOAT_EQ(q.points[0].x, fills[i].x) << i;
    EXPECT_FLOAT_EQ(q.points[1].x, fills[i].width) << i;
    EXPECT_EQ(q.points[0].y, fills[i].top) << i;
    EXPECT_EQ(q.points[1].y, fills[i].height) << i;
    EXPECT_EQ(q.colour, fills[i].colour) << i;
  }

  Record().flags = CharCounterRecord::kNextCaption;
  Update();
  ASSERT_EQ(element->textSlotCount, 1u);
  EXPECT_STREQ(element->textSlots[0].text, "NEXT");
  EXPECT_EQ(element->textSlots[0].fontSelector, 0u);

  // Variants other than 0 show the element's own frame, or nothing.
  hud::elementParam2(*element) = 1;
  Update();
  EXPECT_FALSE(element->flags & GAME_CETCObjParam::kQuadsOnly);
  hud::elementParam2(*element) = 2;
  Update();
  EXPECT_TRUE(element->flags & GAME_CETCObjParam::kQuadsOnly);
  EXPECT_EQ(element->quadCount, 0u);
  // Variant 1 would show its own frame with a visible record, so the flag set here comes from the
  // record's kind of 0.
  Record().kind = 0;
  hud::elementParam2(*element) = 1;
  Update();
  EXPECT_TRUE(element->flags & GAME_CETCObjParam::kQuadsOnly) << "a hidden record draws nothing";
  std::strcpy(Fighter().charCode, "");
}

TEST_F(CockpitCounterGauges, BurstMarksFollowTheirMark) {
  GAME_CETCObjParam* base = Create("Element");
  base->kind = hud::kBurstMark;
  // The first param picks the burst mark to follow, here mark 1, and the second picks the role: 0
  // for the base, 1 for the round mark, 2 for the disabled sign.
  hud::elementParam(*base) = 1;
  GAME_CETCObjParam* round = Create("Element");
  round->kind = hud::kBurstMark;
  hud::elementParam(*round) = 1;
  hud::elementParam2(*round) = 1;
  GAME_CETCObjParam* disabled = Create("Element");
  disabled->kind = hud::kBurstMark;
  hud::elementParam(*disabled) = 1;
  hud::elementParam2(*disabled) = 2;
  auto hidden = [](const GAME_CETCObjParam* o) { return (o->flags & GAME_CETCObjParam::kHidden) != 0; };

  // A mark's word is 1 while it is available and 2 once it is used.
  Fighter().burstMarks[1] = 1;
  Fighter().burstAllowed = false;
  for (GAME_CETCObjParam* o : {base, round, disabled}) Update(o);
  EXPECT_FALSE(hidden(base));
  EXPECT_EQ(round->switches[0], 1u);
  EXPECT_FALSE(hidden(disabled)) << "available but bursting blocked";
  Fighter().burstAllowed = true;
  Update(disabled);
  EXPECT_TRUE(hidden(disabled));
  Fighter().burstMarks[1] = 2;
  for (GAME_CETCObjParam* o : {base, round, disabled}) Update(o);
  EXPECT_TRUE(hidden(base)) << "used";
  EXPECT_EQ(round->switches[0], 0u);
}

TEST_F(CockpitCounterGauges, TheBurstRowBuildsItsMarksAndMarksAComeback) {
  element->kind = hud::kBurstRow;
  element->position = {10, 20};
  // Mark 0 starts as used and mark 1 as available, so the row has to treat its two places
  // differently: both get a base, but a single round mark is made, carrying index 1.
  Fighter().burstMarks[0] = 2;
  Fighter().burstMarks[1] = 1;
  Update();
  ASSERT_EQ(Made("UpGage15_BurstBase").size(), 2u);
  EXPECT_EQ(Made("UpGage15_BurstBase")[0]->offset.x, 32.0f);
  EXPECT_EQ(Made("UpGage15_BurstBase")[1]->offset.x, -32.0f);
  ASSERT_EQ(Made("UpGage15_BurstMarkRound").size(), 1u) << "a round mark only for an available mark";
  GAME_CETCObjParam* round = Made("UpGage15_BurstMarkRound")[0];
  EXPECT_EQ(round->kind, uint32_t(hud::kBurstMark));
  EXPECT_EQ(hud::elementParam(*round), 1);
  EXPECT_EQ(hud::elementParam2(*round), 1);
  EXPECT_EQ(Made("UpGage15_BurstDisable").size(), 2u);
  ASSERT_EQ(Made("UpGage175_KeyTypeMarkB").size(), 1u);
  EXPECT_EQ(Made("UpGage175_KeyTypeMarkB")[0]->position.x, 10.0f + 640 - 84);
  EXPECT_EQ(Made("UpGage175_KeyTypeMarkB")[0]->position.y, 20.0f + 536);

  // An update without a change must not count as a comeback, even though mark 1 is available the
  // whole time.
  Update();
  EXPECT_EQ(Made("UpGage15_BurstAdd").size(), 0u);
  Fighter().burstMarks[0] = 1;  // the used mark comes back
  Update();
  ASSERT_EQ(Made("UpGage15_BurstAdd").size(), 1u);
  EXPECT_EQ(Made("UpGage15_BurstAdd")[0]->offset.x, 32.0f);
  ASSERT_EQ(Made("UpGage15_BurstMarkFirst").size(), 1u);
  EXPECT_EQ(Made("UpGage15_BurstMarkFirst")[0]->offset.x, 32.0f);
  // The row keeps the handle of the first-mark object in its own second param, so that param is
  // not free for other use on this kind.
  EXPECT_EQ(uint32_t(hud::elementParam2(*element)), Made("UpGage15_BurstMarkFirst")[0]->handle);
  Update();
  EXPECT_EQ(Made("UpGage15_BurstAdd").size(), 1u) << "once";

  GAME_CGameWork& work = GAME_GetGameWork();
  work.PlayerRecord[0].ControlStyle = 2;
  work.BattleSlot[0].Committed = 1;
  GAME_CETCObjParam* easy = Create("Element");
  easy->kind = hud::kBurstRow;
  Update(easy);
  // Mark 1 goes from available to 0 and back, the sort of return that could add a comeback effect,
  // yet this row must add none.
  Fighter().burstMarks[1] = 0;
  Update(easy);
  Fighter().burstMarks[1] = 1;
  Update(easy);
  EXPECT_EQ(Made("UpGage175_KeyTypeMarkA").size(), 1u);
  // Made searches the whole layer, so the two bases and the one added effect counted here still
  // belong to the first row.
  EXPECT_EQ(Made("UpGage15_BurstBase").size(), 2u) << "no marks for the easy control style";
  EXPECT_EQ(Made("UpGage15_BurstAdd").size(), 1u);
}

}  // namespace
