// Life, heat and barrier gauges: bar widths in texels, the trail and break bars, tints and
// flashes, percentage labels, bands and the effects of filled heat blocks.
#include <string>

#include "game/hud/test/cockpit_fixture.h"

namespace {

// Drives the gauge kinds one update at a time and compares the quads, tints, text slots and child
// effects they leave with worked-out values. The gauge objects all come from the same "Element"
// entry, so only kind and parameter select the behaviour under test. A test writes the fake
// fighter's ratios and then calls Update, on the shared element or on an object it made itself.
// The heat block kinds react to blocks filled since their previous update, so the order of writes
// and updates within a test matters.
class CockpitGauges : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    // The order counts: the tests find the effects by their place in this list, Made(1) for the
    // heat blocks and Made(2) or Made(3) for the block marks of fighter kind 1 or 2.
    LoadIdleEntries({"Element", "TensionBlockEffect", "TensionBlock15_Q_Effect", "TensionBlock15_H_Effect"});
    element = Make(0);
  }
  // The tests rely on the image height of 32: the life bar must be 32 high, and the heat block
  // effects sit at y 16, half of it.
  GAME_CETCObjParam* Make(uint32_t kind, int32_t param = 0) {
    GAME_CETCObjParam* o = Create("Element");
    o->kind = kind;
    o->images.height[0] = 32;
    hud::elementParam(*o) = param;
    return o;
  }
  // This is the right edge's x, not the difference of two corners, so it equals a width only for a
  // bar that starts at 0. The band tests, whose bars start further in, read the corners
  // themselves.
  float Width(uint32_t quad = 0) const { return element->quads[quad].points[1].x; }
  bool Shown(const GAME_CETCObjParam* o) const { return !(o->flags & GAME_CETCObjParam::kHidden); }
};

// A full bar is 374 texels, so 5000 of 10000 gives 187. A ratio of 26 comes to 0.97 texels and
// must still show 1, while 0 shows none. The trail follows damageBarRatio alone, so it stays at 74
// in each case, even beside a full bar.
TEST_F(CockpitGauges, TheLifeGaugeShowsHealthWithItsTrail) {
  element->kind = hud::kLifeGauge;
  struct Case {
    int32_t ratio;
    float width;
  } const cases[] = {{10000, 374}, {5000, 187}, {26, 1}, {0, 0}};
  for (const Case& c : cases) {
    Fighter().healthRatio = c.ratio;
    Fighter().damageBarRatio = 2000;
    Update();
    ASSERT_EQ(element->quadCount, 2u) << c.ratio;
    const KS_ColorQuad& bar = element->quads[0];
    EXPECT_EQ(bar.kind, KS_ColorQuad::kImageRect);
    EXPECT_EQ(bar.points[1].x, c.width) << c.ratio;
    EXPECT_EQ(bar.uvPoints[1].x, c.width);
    EXPECT_EQ(bar.points[1].y, 32.0f) << "the image's height";
    EXPECT_EQ(bar.colour, 0xFFFFFFFFu);
    const KS_ColorQuad& trail = element->quads[1];
    EXPECT_EQ(trail.kind, KS_ColorQuad::kFilledRect);
    EXPECT_EQ(trail.points[0].y, 5.0f);
    EXPECT_EQ(trail.points[1].x, 74.0f);
    EXPECT_EQ(trail.points[1].y, 22.0f);
    EXPECT_EQ(trail.colour, 0x80FF0000u);
    EXPECT_EQ(trail.priority, 10.0f);
    EXPECT_EQ(element->layerScale[0].x, c.width / 32.0f);
  }
  EXPECT_TRUE(element->flags & GAME_CETCObjParam::kQuadsOnly);
  element->frameCount = 192;
  Fighter().barrierGauge = 0;
  element->flags |= GAME_CETCObjParam::kEffectDrawA;  // a plain gauge: no trail
  Update();
  EXPECT_EQ(element->quadCount, 1u);
  EXPECT_EQ(element->quads[0].colour, 0xFFFFB4FFu) << "tinted while the barrier is empty";
  EXPECT_EQ(element->layerScroll[0].x, 0.5f);
  EXPECT_EQ(element->layerScroll[0].y, 0.5f);
}

// The 234 texels are four blocks of 57 with three gaps of 2 between them. Heat 2500 ends the first
// block at 57, and 2501 already stands past the gap at 59. Two blocks end at 57 + 2 + 57 = 116 and
// three at 175. Heat 10 is well under one texel but still shows 1.
TEST_F(CockpitGauges, TheHeatGaugeSkipsTheSeparatorsOfFilledBlocks) {
  element->kind = hud::kHeatGauge;
  struct Case {
    int32_t heat;
    float width;
  } const cases[] = {{0, 0}, {10, 1}, {2500, 57}, {2501, 59}, {5000, 116}, {7500, 175}, {10000, 234}};
  for (const Case& c : cases) {
    Fighter().heatGauge = c.heat;
    Update();
    EXPECT_EQ(Width(), c.width) << c.heat;
  }
  EXPECT_EQ(element->colourFrom, 0xFF00C800u);
  EXPECT_EQ(element->colourT, 0.0f);
}

// Only whole quarters count here: 9999 still draws three blocks, 175 texels, and the fourth
// appears at 10000. The first update makes an effect for each of the three blocks at once.
TEST_F(CockpitGauges, HeatBlocksFillInQuartersAndMarkEachBlockReached) {
  element->kind = hud::kHeatBlocks;
  Fighter().heatGauge = 9999;
  Update();
  EXPECT_EQ(Width(), 175.0f);
  EXPECT_EQ(Made(1).size(), 3u) << "the blocks already filled on the first frame";
  Fighter().heatGauge = 10000;
  Update();
  EXPECT_EQ(Width(), 234.0f);
  ASSERT_EQ(Made(1).size(), 4u);
  // Blocks start 57 + 2 = 59 texels apart and the middle of a block is 28 texels in, so the fourth
  // block's effect sits at 3 * 59 + 28 = 205.
  EXPECT_EQ(Made(1)[3]->position.x, 205.0f);
  EXPECT_EQ(Made(1)[3]->position.y, 16.0f);
  EXPECT_EQ(Made(1)[3]->parentHandle, element->handle);
  Update();
  EXPECT_EQ(Made(1).size(), 4u) << "a block marks once until the heat falls below it";

  // A second object keeps its own record of filled blocks. Its update at heat 0 sets the starting
  // point, and the next one then fills all four blocks in one step.
  GAME_CETCObjParam* jumps = Make(hud::kHeatBlocks);
  Fighter().heatGauge = 0;
  Update(jumps);
  EXPECT_EQ(jumps->quads[0].points[1].x, 0.0f);
  Fighter().heatGauge = 10000;
  Update(jumps);
  std::vector<float> xs;
  // Made(1) still holds the four effects of the first gauge, so the parent handle picks out the
  // new ones.
  for (GAME_CETCObjParam* e : Made(1))
    if (e->parentHandle == jumps->handle) xs.push_back(e->position.x);
  // The highest block's effect comes first, then one every 59 texels down to the first block's 28.
  EXPECT_EQ(xs, (std::vector<float>{205, 146, 87, 28}));
  EXPECT_EQ(jumps->childCount, 4u);

  // The tint flash runs back and forth in steps of 0.05.
  EXPECT_EQ(jumps->colourFrom, 0xFF00FF85u);
  EXPECT_EQ(jumps->colourTVelocity, 0.05f);
  // The blend is placed by hand, because Update only chooses its velocity: 1 turns it to falling
  // and 0 to rising. At 0.5 the sign stays as it was, so colourTVelocity is what remembers the
  // direction between updates.
  jumps->colourT = 1.0f;
  Update(jumps);
  EXPECT_EQ(jumps->colourTVelocity, -0.05f);
  jumps->colourT = 0.5f;
  Update(jumps);
  EXPECT_EQ(jumps->colourTVelocity, -0.05f);
  jumps->colourT = 0.0f;
  Update(jumps);
  EXPECT_EQ(jumps->colourTVelocity, 0.05f);
}

// The level bar is 216 texels long: 4999 gives 107.98, expected as 108, and a barrier of 1 still
// shows 1. The break bar appears only at a barrier of 0 or less and grows to 108 as the timer runs
// from 600 to 0, so 300 gives 54. The tint changes at 5000.
TEST_F(CockpitGauges, TheBarrierGaugeShowsItsBreakAndTintsByLevel) {
  element->kind = hud::kBarrierGauge;
  struct Case {
    int32_t barrier, breakTimer;
    float width, breakWidth;
    uint32_t tint;
  } const cases[] = {
      {0, 600, 0, 0, 0xFFFF8080},    {0, 0, 0, 108, 0xFFFF8080},     {0, 300, 0, 54, 0xFFFF8080},
      {-5, 0, 0, 108, 0xFFFF8080},   {1, 0, 1, 0, 0xFFFF8080},       {4999, 0, 108, 0, 0xFFFF8080},
      {5000, 0, 108, 0, 0xFFFFFF80}, {9999, 0, 216, 0, 0xFFFFFF80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.barrier);
    Fighter().barrierGauge = c.barrier;
    Fighter().barrierBreakTimer = c.breakTimer;
    Update();
    ASSERT_EQ(element->quadCount, 2u);
    EXPECT_EQ(Width(), c.width);
    EXPECT_EQ(Width(1), c.breakWidth);
    EXPECT_EQ(element->quads[1].colour, 0xC8000000u);
    EXPECT_EQ(element->quads[1].colourMode, 0u);
    EXPECT_EQ(element->colourFrom, c.tint);
    EXPECT_EQ(element->colourT, 0.0f);
  }
  Fighter().barrierGauge = 10000;
  std::vector<float> pulse;
  // At a full barrier the blend follows frameCount in a triangle of 80 frames, up for 40 and down
  // for 40, so frame 20 and frame 60 both give 0.5.
  for (uint32_t f : {0u, 20u, 40u, 60u, 80u}) {
    element->frameCount = f;
    Update();
    pulse.push_back(element->colourT);
  }
  EXPECT_EQ(pulse, (std::vector<float>{0, 0.5f, 1, 0.5f, 0}));
  EXPECT_EQ(element->colourFrom, 0xFF0064FFu);
  EXPECT_EQ(element->colourTo, 0xFFFFFFFFu);
  // This flag drops the break bar and leaves only the level quad.
  element->flags |= GAME_CETCObjParam::kEffectDrawA;
  Update();
  EXPECT_EQ(element->quadCount, 1u);
}

TEST_F(CockpitGauges, TheTwoColourBarDrawsTwoFlatBarsBesideItsFrame) {
  element->kind = hud::kTwoColourBar;
  Update();
  ASSERT_EQ(element->quadCount, 2u);
  EXPECT_EQ(element->quads[0].points[0].x, -100.0f);
  EXPECT_EQ(element->quads[0].colour, 0xAFFF4F4Fu);
  EXPECT_EQ(element->quads[1].points[0].x, 0.0f);
  EXPECT_EQ(element->quads[1].points[0].y, -5.0f);
  EXPECT_EQ(element->quads[1].colour, 0xAF4F4FFFu);
  // The element is new in this test, so no gauge kind that sets kQuadsOnly has run on it before.
  EXPECT_FALSE(element->flags & GAME_CETCObjParam::kQuadsOnly);
}

// The percentage is the heat divided by 100 and cut down: 450 shows 4, and -1 shows 0. The second
// slot has a zero wherever the first has a leading blank, so "  4" pairs with "00 " and the two
// together fill three places. A full gauge writes '$' in the hundreds place and leaves no blank.
// Kind 13 reads full at heat 0, so its figure does not come from heatGauge.
TEST_F(CockpitGauges, HeatPercentLabelsFillBlanksWithGreyZeros) {
  struct Case {
    uint32_t kind;
    int32_t heat;
    const char* shown;
    const char* grey;
  } const cases[] = {
      {12, 10000, "$00", "   "}, {12, 450, "  4", "00 "}, {12, -1, "  0", "00 "},
      {12, 500, "  5", "00 "},   {12, 1234, " 12", "0  "}, {52, 9999, " 99", "0  "},
      {13, 0, "$00", "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " heat " << c.heat);
    element->kind = c.kind;
    // Hidden is set again for each case, which shows that kind 13 clears it while kinds 12 and 52
    // leave it alone.
    element->flags |= GAME_CETCObjParam::kHidden;
    Fighter().heatGauge = c.heat;
    Update();
    ASSERT_EQ(element->textSlotCount, 2u);
    const ETCTextSlot& shown = element->textSlots[0];
    const ETCTextSlot& grey = element->textSlots[1];
    EXPECT_EQ(std::string(shown.text), c.shown);
    EXPECT_EQ(std::string(grey.text), c.grey);
    EXPECT_EQ(shown.fontSelector, c.kind == 52 ? 6u : 1u);
    EXPECT_EQ(shown.flags, 0x10101u);
    EXPECT_EQ(shown.colour, 0xFFFFFFFFu);
    EXPECT_EQ(shown.addColour, c.kind == 12 ? 0x3C00u : c.kind == 13 ? 0x500000u : 0u);
    EXPECT_EQ(grey.colour, 0x7F7F7F7Fu);
    EXPECT_EQ(grey.priority, c.kind == 13 ? 5.0f : 0.0f);
    EXPECT_EQ(bool(element->flags & GAME_CETCObjParam::kHidden), c.kind != 13);
  }
}

// Parameter 0 shows only at exactly 10000, parameter 1 from 3000 to 9999 and parameter 2 below
// 3000. At 3000 the middle band is still the one shown, although the low-health mark of kind 61
// already counts that value as low.
TEST_F(CockpitGauges, LifeBandsShowOneBandAtATime) {
  GAME_CETCObjParam* bands[] = {Make(hud::kLifeBand, 0), Make(hud::kLifeBand, 1), Make(hud::kLifeBand, 2)};
  struct Case {
    int32_t ratio;
    int shownBand;
    float width;
  } const cases[] = {{10000, 0, 400}, {9999, 1, 399}, {3000, 1, 120}, {2999, 2, 119}, {0, 2, 0}};
  for (const Case& c : cases) {
    Fighter().healthRatio = c.ratio;
    for (int b = 0; b < 3; ++b) {
      Update(bands[b]);
      EXPECT_EQ(Shown(bands[b]), b == c.shownBand) << c.ratio << " band " << b;
    }
    const KS_ColorQuad& bar = bands[c.shownBand]->quads[0];
    EXPECT_EQ(bar.points[0].x, 16.0f);
    EXPECT_EQ(bar.uvPoints[0].x, 16.0f);
    // The right edge is the ratio's share of 400, cut down and counted from 0 rather than from the
    // left edge at 16: 2999 gives 119.96, so 119.
    EXPECT_EQ(bar.points[1].x, c.width);
  }
  // Parameter 3 is the damage trail: it uses the same length of 400 but reads damageBarRatio, and
  // kEffectDrawA hides it.
  GAME_CETCObjParam* trail = Make(hud::kLifeBand, 3);
  Fighter().damageBarRatio = 5000;
  Update(trail);
  EXPECT_TRUE(Shown(trail));
  EXPECT_EQ(trail->quads[0].points[1].x, 200.0f);
  trail->flags |= GAME_CETCObjParam::kEffectDrawA;
  Update(trail);
  EXPECT_FALSE(Shown(trail));
  for (int32_t other : {4, -1}) {
    GAME_CETCObjParam* o = Make(hud::kLifeBand, other);
    Update(o);
    EXPECT_FALSE(Shown(o)) << other;
    EXPECT_EQ(o->quadCount, 0u);
  }
}

// The middle band gives way to the low one between 4973 and 4972, not at the 5000 where the
// barrier gauge changes its tint. The mark of parameter 3 shows together with the full band.
TEST_F(CockpitGauges, BarrierBandsAndTheFullBarrierMark) {
  GAME_CETCObjParam* full = Make(hud::kBarrierBand, 0);
  GAME_CETCObjParam* middle = Make(hud::kBarrierBand, 1);
  GAME_CETCObjParam* low = Make(hud::kBarrierBand, 2);
  GAME_CETCObjParam* mark = Make(hud::kBarrierBand, 3);
  struct Case {
    int32_t barrier;
    bool full, middle, low, mark;
  } const cases[] = {{10000, true, false, false, true},
                     {9999, false, true, false, false},
                     {4973, false, true, false, false},
                     {4972, false, false, true, false},
                     {0, false, false, true, false}};
  for (const Case& c : cases) {
    Fighter().barrierGauge = c.barrier;
    for (GAME_CETCObjParam* o : {full, middle, low, mark}) Update(o);
    EXPECT_EQ(Shown(full), c.full) << c.barrier;
    EXPECT_EQ(Shown(middle), c.middle) << c.barrier;
    EXPECT_EQ(Shown(low), c.low) << c.barrier;
    EXPECT_EQ(Shown(mark), c.mark) << c.barrier;
  }
  EXPECT_EQ(mark->quadCount, 0u) << "the mark never touches its quads";
  Fighter().barrierBreakTimer = 0;
  // These values come from the loop's last update, with the barrier at 0. The low band draws its
  // break in quad 0, the quad it also uses for the level, so width and colour both change once the
  // barrier is above 0.
  EXPECT_EQ(low->quads[0].points[1].x, 92.0f) << "an empty barrier shows its break";
  EXPECT_EQ(low->quads[0].uvPoints[1].x, 92.0f);
  EXPECT_EQ(low->quads[0].points[0].x, 3.0f);
  EXPECT_EQ(low->quads[0].colour, 0xFA000000u);
  Fighter().barrierGauge = 1000;
  Update(low);
  EXPECT_EQ(low->quads[0].points[1].x, 18.0f);
  EXPECT_EQ(low->quads[0].colour, 0xFFFFFFFFu);
}

// The right edge starts at 5 rather than 0 for an empty gauge of fighter kind 1. Both fighter
// kinds must agree at 6000 and at 10000.
TEST_F(CockpitGauges, TheSecondStyleHeatGaugeHasItsOwnLengthAndGaps) {
  element->kind = hud::kHeatGauge15;
  struct Case {
    uint32_t fighterKind;
    int32_t heat;
    float width;
  } const cases[] = {{1, 6000, 203}, {1, 0, 5}, {1, 10000, 334}, {2, 3000, 102}, {2, 6000, 203}, {2, 10000, 334}};
  for (const Case& c : cases) {
    Fighter().kind = c.fighterKind;
    Fighter().heatGauge = c.heat;
    Update();
    EXPECT_EQ(Width(), c.width) << c.fighterKind << " " << c.heat;
  }
}

TEST_F(CockpitGauges, HeatBlockMarksShowAndMarkTheirThreshold) {
  GAME_CETCObjParam* quarter = Make(hud::kHeatBlockMark, 3);  // fighter kind 1: half the gauge
  GAME_CETCObjParam* whole = Make(hud::kHeatBlockMark, 99);
  Fighter().heatGauge = 10000;
  // Unlike the heat blocks, which make effects for blocks filled on their first update, a mark
  // only takes a full gauge as its starting point.
  GAME_CETCObjParam* alreadyFull = Make(hud::kHeatBlockMark, 5);
  Update(alreadyFull);
  EXPECT_TRUE(Shown(alreadyFull));
  EXPECT_EQ(alreadyFull->childCount, 0u) << "a gauge full on the first frame makes no effect";

  // The first update has to come just below the threshold, so that the step to 5000 counts as
  // reaching it and makes one effect.
  Fighter().heatGauge = 4999;
  Update(quarter);
  Update(whole);
  EXPECT_FALSE(Shown(quarter));
  EXPECT_TRUE(Shown(whole));
  // The mark with parameter 99 shows before the gauge is full and tells the difference by its
  // switch: 1 below full, 0 at 10000.
  EXPECT_EQ(whole->switches[0], 1u);
  Fighter().heatGauge = 5000;
  Update(quarter);
  EXPECT_TRUE(Shown(quarter));
  ASSERT_EQ(Made(2).size(), 1u);
  EXPECT_EQ(Made(2)[0]->parentHandle, quarter->handle);
  Update(quarter);
  EXPECT_EQ(Made(2).size(), 1u);
  Fighter().heatGauge = 10000;
  Update(whole);
  EXPECT_EQ(whole->switches[0], 0u);

  Fighter().kind = 2;
  Fighter().heatGauge = 0;
  GAME_CETCObjParam* half = Make(hud::kHeatBlockMark, 0);
  GAME_CETCObjParam* none = Make(hud::kHeatBlockMark, 3);
  // Both marks need an update at heat 0 first, since a gauge that is full on the first update
  // makes no effect.
  Update(half);
  Update(none);
  Fighter().heatGauge = 10000;
  Update(half);
  Update(none);
  EXPECT_TRUE(Shown(half));
  EXPECT_EQ(Made(3).size(), 1u);
  EXPECT_FALSE(Shown(none)) << "no threshold for this variant";
}

}  // namespace
