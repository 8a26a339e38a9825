// Gauges of whole units: segments and their marks, jewel counts, stock marks and guard
// primers with their effect objects.
#include <string>

#include "game/hud/test/cockpit_fixture.h"
#include "game/modes/training_mode_info.h"

namespace {

// The position in this list is the entry index: Live turns a name into that index and hands it to
// Made, so the list and the loaded entries must keep the same order.
const char* const kEntries[] = {"Element",
                                "ZKHoujuNumEffBase03",
                                "ZKHoujuNumEffBase04",
                                "ZKHoujuNumEffBase05",
                                "ZKHouju15UpEffBase03",
                                "ZKHouju15UpEffBase04",
                                "ZKHouju15UpEffBase05",
                                "TSSpecialGageAction00_D",
                                "TSSpecialGageMax00_D",
                                "TSSpecialGageFire",
                                "UpGage15_DigitalCrushBase",
                                "UpGage15_DigitalCrushGage",
                                "UpGage15_DigitalCrushFlash",
                                "UpGage15_DigitalCrushLast",
                                "UpGage15_DigitalCrushRev",
                                "UpGage15_DigitalCrushRevAll"};

class CockpitUnitGauges : public CockpitTest {
 protected:
  // The base fixture is set up first, then the whole list is loaded in one go, so effects the
  // gauges create by name can be counted.
  void SetUp() override {
    CockpitTest::SetUp();
    LoadIdleEntries({std::begin(kEntries), std::end(kEntries)});
  }
  // With a parent the object becomes its child, which is how marks are tied to their gauge;
  // without one it stands alone. The image height of 20 is what the quads' lower edge is checked
  // against later.
  GAME_CETCObjParam* Make(uint32_t kind, GAME_CETCObjParam* parent = nullptr) {
    GAME_CETCObjParam* o = parent ? parent->CreateChildByID(0) : Create("Element");
    o->kind = kind;
    o->images.height[0] = 20;
    return o;
  }
  // How many live objects were made from the named entry.
  uint32_t Live(const char* name) {
    // The search stops only on a match, so the name must be spelled exactly as in kEntries.
    uint32_t entry = 0;
    while (std::string(kEntries[entry]) != name) ++entry;
    uint32_t n = 0;
    // Objects flagged as deleted may still be listed by Made, so they are left out of the count.
    for (GAME_CETCObjParam* r : Made(entry)) n += !r->deleted;
    return n;
  }
};

// Eight segments share the maximum, 10000 / 8 = 1250 each, so 3750 fills exactly three and leaves
// nothing in the fourth. The front quad is the fourth segment at its minimum width, and the quad
// behind it is the third at its full 292. Marks 0 to 2 therefore swap switch 0 for switch 1.
TEST_F(CockpitUnitGauges, SegmentsShowTheFillingSegmentOverTheLastFullOne) {
  GAME_CETCObjParam* gauge = Make(hud::kSegmentGauge);
  GAME_CETCObjParam* marks[8];
  for (int i = 0; i < 8; ++i) {
    marks[i] = Make(hud::kSegmentMark, gauge);
    hud::partIndex(*marks[i]) = uint8_t(i);
  }
  hud::partFlag(*marks[0]) = 1;  // no pulse
  // The frame count fixes the point in the pulse; the alpha of 0.75 and scale of 1.1 expected of
  // mark 1 hold for this frame.
  gauge->frameCount = 15;
  Fighter().gaugeMax = 10000;
  Fighter().gaugeValue = 3750;
  Update(gauge);
  ASSERT_EQ(gauge->quadCount, 2u);
  EXPECT_EQ(gauge->quads[0].points[1].x, 1.0f) << "frac 0, raised to 1 texel";
  EXPECT_EQ(gauge->quads[0].colour, 0xFF80FF00u);
  EXPECT_EQ(gauge->quads[1].points[1].x, 292.0f);
  EXPECT_EQ(gauge->quads[1].points[1].y, 20.0f);
  EXPECT_EQ(gauge->quads[1].colour, 0xFFFFFF00u);
  EXPECT_EQ(gauge->quads[1].priority, 10.0f);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(marks[i]->switches[0], i < 3 ? 0u : 1u) << i;
    EXPECT_EQ(marks[i]->switches[1], i < 3 ? 1u : 0u) << i;
  }
  EXPECT_EQ(marks[0]->alpha, 1.0f) << "a mark told not to pulse keeps its alpha";
  EXPECT_FLOAT_EQ(marks[1]->alpha, 0.75f);
  EXPECT_FLOAT_EQ(marks[1]->scale.x, 1.1f);

  // With all eight segments full there is no filling segment left, so a single full-width quad is
  // enough.
  Fighter().gaugeValue = 10000;
  Update(gauge);
  ASSERT_EQ(gauge->quadCount, 1u);
  EXPECT_EQ(gauge->quads[0].points[1].x, 292.0f);
  EXPECT_EQ(gauge->quads[0].colour, 0xFFFF0000u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(marks[i]->switches[0], 0u) << i;

  // Mend: a maximum below 8 counts in segments of 1.
  Fighter().gaugeMax = 4;
  // 4 / 8 is 0 in whole numbers, hence the segment size of 1. A value of 2 then means two full
  // segments, and the front quad takes the colour the third segment had above.
  Fighter().gaugeValue = 2;
  Update(gauge);
  EXPECT_EQ(gauge->quads[0].colour, 0xFFFFFF00u);
}

// 4375 is three full segments of 1250 plus 625, half of the fourth. A full quad ends at 326 = 322
// + 4, so half of it ends at 161 + 4 = 165.
TEST_F(CockpitUnitGauges, TheSecondStyleSegmentsAlternateTextureSlots) {
  GAME_CETCObjParam* gauge = Make(hud::kSegmentGauge15);
  GAME_CETCObjParam* mark = Make(hud::kSegmentMark15, gauge);
  GAME_CETCObjParam* other = Make(hud::kSegmentMark, gauge);
  // An arbitrary value that must survive the update, showing that the gauge leaves this child
  // alone.
  other->switches[0] = 7;
  Fighter().gaugeValue = 3750 + 625;
  Update(gauge);
  ASSERT_EQ(gauge->quadCount, 2u);
  EXPECT_EQ(gauge->quads[0].imageSlot, 2u);
  EXPECT_EQ(gauge->quads[0].points[0].x, -24.0f);
  EXPECT_EQ(gauge->quads[0].points[1].x, 165.0f);  // 161 + 4
  EXPECT_EQ(gauge->quads[1].imageSlot, 1u);
  EXPECT_EQ(gauge->quads[1].points[1].x, 326.0f);
  EXPECT_EQ(mark->switches[0], 0u);
  EXPECT_EQ(other->switches[0], 7u) << "only marks of the second style";
  // The full gauge has a texture slot of its own, 0, while partly filled ones swap slots 1 and 2
  // between front and back as the count of full segments goes from odd to even.
  Fighter().gaugeValue = 10000;
  Update(gauge);
  ASSERT_EQ(gauge->quadCount, 1u);
  EXPECT_EQ(gauge->quads[0].imageSlot, 0u);
  Fighter().gaugeValue = 2500;  // two full: the front in slot 1 over the back in slot 2
  Update(gauge);
  EXPECT_EQ(gauge->quads[0].imageSlot, 1u);
  EXPECT_EQ(gauge->quads[1].imageSlot, 2u);
}

// A jewel is worth 1250, so the value goes from 2 jewels to 5. The first style makes one effect
// for each level passed, 3, 4 and 5, while the second makes only that of the level reached. The
// first style's digits are 48 texels wide: 2 sits at x 96, and 5 starts the second row.
TEST_F(CockpitUnitGauges, JewelEffectsMarkEachLevelReachedDuringTheFight) {
  GAME_CETCObjParam* jewels = Make(hud::kJewelCount);
  GAME_CETCObjParam* jewels15 = Make(hud::kJewelCount15);
  // This first update gives both counters a starting level, so the later rise is measured from 2.
  Fighter().gaugeValue = 2500;  // 2 jewels
  Update(jewels);
  Update(jewels15);
  EXPECT_EQ(jewels->quads[0].uvPoints[0].x, 96.0f);
  EXPECT_EQ(jewels15->quads[0].uvPoints[0].x, 256.0f);
  EXPECT_EQ(jewels15->quads[0].uvPoints[0].y, 384.0f);
  Fighter().gaugeValue = 6250;  // 5 jewels
  Update(jewels);
  Update(jewels15);
  EXPECT_EQ(Live("ZKHoujuNumEffBase03") + Live("ZKHoujuNumEffBase04") + Live("ZKHoujuNumEffBase05"), 3u);
  EXPECT_EQ(Live("ZKHouju15UpEffBase03") + Live("ZKHouju15UpEffBase04"), 0u);
  EXPECT_EQ(Live("ZKHouju15UpEffBase05"), 1u);
  EXPECT_EQ(jewels->quads[0].uvPoints[0].x, 0.0f);
  EXPECT_EQ(jewels->quads[0].uvPoints[0].y, 48.0f);

  // The count falls to 1 and climbs back to 5, which would make the effects again during the
  // fight. The total stays at the one made earlier, yet the stored count still follows to 5.
  Sequence().phase = 2;
  Fighter().gaugeValue = 1250;
  Update(jewels);
  Fighter().gaugeValue = 6250;
  Update(jewels);
  EXPECT_EQ(Live("ZKHoujuNumEffBase05"), 1u) << "outside the fight no effect";
  EXPECT_EQ(hud::elementParam(*jewels), 5);

  // Mend: a count beyond the cells shows the last cell.
  Fighter().gaugeValue = 30000;
  Update(jewels15);
  EXPECT_EQ(jewels15->quads[0].uvPoints[0].x, 448.0f);
  EXPECT_EQ(jewels15->quads[0].uvPoints[0].y, 448.0f);
}

// Slots count from 0, so slot 3 is filled by a stock of 4. The fire effect waits for a stock of 5.
TEST_F(CockpitUnitGauges, StockMarksFollowTheStock) {
  GAME_CETCObjParam* slot3 = Make(hud::kStockMarks);
  hud::partIndex(*slot3) = 3;
  Fighter().specialStock = 4;
  Update(slot3);
  EXPECT_EQ(Live("TSSpecialGageAction00_D"), 1u);
  EXPECT_EQ(Live("TSSpecialGageMax00_D"), 1u);
  EXPECT_EQ(Live("TSSpecialGageFire"), 0u);
  Update(slot3);
  EXPECT_EQ(Live("TSSpecialGageAction00_D"), 1u) << "made once";
  Fighter().specialStock = 5;
  Update(slot3);
  EXPECT_EQ(Live("TSSpecialGageFire"), 1u);
  // A stock of 3 fills slots 0 to 2 only, so slot 3 loses its effects and its stored parameter
  // returns to -1.
  Fighter().specialStock = 3;
  Update(slot3);
  EXPECT_EQ(Live("TSSpecialGageAction00_D") + Live("TSSpecialGageMax00_D") + Live("TSSpecialGageFire"), 0u);
  EXPECT_EQ(hud::elementParam(*slot3), -1);
  // Slot 3 has no live effects by now, so what is counted from here on belongs to slot 7.
  GAME_CETCObjParam* slot7 = Make(hud::kStockMarks);
  hud::partIndex(*slot7) = 7;
  Fighter().specialStock = 5;
  Update(slot7);
  EXPECT_EQ(Live("TSSpecialGageMax00_D"), 0u) << "no marks for a slot past 3";
  EXPECT_EQ(Live("TSSpecialGageFire"), 1u);
}

// A primer is worth 10000, so 60000 fills all six. The steps build on each other: the gauge
// compares each value with the one from its previous update, so their order matters.
TEST_F(CockpitUnitGauges, GuardPrimersRowsAndEffects) {
  Fighter().guardPrimerCount = 6;
  Fighter().guardPrimer = 60000;
  GAME_CETCObjParam* gauge = Make(hud::kPrimerGauge);
  Update(gauge);
  EXPECT_EQ(Live("UpGage15_DigitalCrushBase") + Live("UpGage15_DigitalCrushGage") + Live("UpGage15_DigitalCrushFlash"),
            3u);
  EXPECT_EQ(Live("UpGage15_DigitalCrushRevAll"), 0u) << "full on the first frame: no refill";
  EXPECT_EQ(hud::partIndex(*gauge), 6);
  std::vector<GAME_CETCObjParam*> rows;
  // The gauge makes its rows itself, so the test has to find them by kind in the manager's list.
  for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r))
    if (r->kind == hud::kPrimerRow) rows.push_back(r);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(hud::elementParam(*rows[2]), 2);

  // The rows: every primer the fighter has, or those left.
  Fighter().guardPrimer = 20000;
  GAME_GetGameWork().GameMode = kModeTraining;
  GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_GuardPrimerMax", 3);
  for (GAME_CETCObjParam* row : rows) Update(row);
  EXPECT_EQ(rows[0]->quads[0].points[1].x, 102.0f);
  EXPECT_EQ(rows[1]->quads[0].points[1].x, 34.0f);

  // Down to the last primer: its effect, signalled when the count moves on.
  Fighter().guardPrimer = 10000;
  Update(gauge);
  EXPECT_EQ(Live("UpGage15_DigitalCrushLast"), 1u);
  // The gauge keeps the handle of its last-primer effect in its element parameter, and that of the
  // reviving effect in the second one.
  GAME_CETCObjParam* last = manager->FindObjectByHandle(uint32_t(hud::elementParam(*gauge)), 0);
  ASSERT_NE(last, nullptr);
  // Reviving: from a third of the next primer, a second stage from two thirds, done when it fills.
  Fighter().guardPrimer = 13333;
  Update(gauge);
  ASSERT_EQ(Live("UpGage15_DigitalCrushRev"), 1u);
  GAME_CETCObjParam* revive = manager->FindObjectByHandle(uint32_t(hud::elementParam2(*gauge)), 0);
  ASSERT_NE(revive, nullptr);
  EXPECT_EQ(revive->kind, uint32_t(hud::kPrimerPip));
  EXPECT_EQ(hud::elementParam(*revive), 1);
  // Two thirds of the second primer: the effect moves from switch 0 to switch 1 and stays the same
  // object.
  Fighter().guardPrimer = 16666;
  Update(gauge);
  EXPECT_EQ(revive->switches[0], 0u);
  EXPECT_EQ(revive->switches[1], 1u);
  // The second primer is full. Both effects are told through their switches and the gauge forgets
  // the reviving handle, but that object still exists and is used below.
  Fighter().guardPrimer = 20000;
  Update(gauge);
  EXPECT_EQ(last->switches[0], 0u);
  EXPECT_EQ(revive->switches[1], 0u);
  EXPECT_EQ(hud::elementParam2(*gauge), 0);
  ApplyFighters();
  // UpdateKind takes no argument and works on currentObject, so the object has to be set first.
  cockpit()->currentObject = revive;
  cockpit()->UpdateKind();
  EXPECT_EQ(revive->offset.x, 17.0f);

  // A refill from empty to the limit: limit + 1 effects on that frame.
  Fighter().guardPrimer = 0;
  Update(gauge);
  Fighter().guardPrimer = 30000;
  Update(gauge);
  EXPECT_EQ(Live("UpGage15_DigitalCrushRevAll"), 4u);
  // The setting lives in a shared instance and would otherwise carry over into later tests.
  GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_GuardPrimerMax", 0);
}

}  // namespace
