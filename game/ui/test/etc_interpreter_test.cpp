// The interpreter and the common commands: waits, jumps and loops, restarts, the value
// families and their divisors, tweens, quads, malformed indices and hung scripts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/refusal_log.h"

#include "game/ui/test/etc_fixture.h"

namespace {

using EtcScript = EtcTest;

// Runs small scripts built in place and checks what the interpreter leaves in an object's record.
// Load attaches the script to layer 0, Create makes an object from a named entry, and Frame or the
// manager's Update advances it; then its fields, its command index pc and the manager's
// warningCount are read. Scripts here mostly end in a Wait, because an object that runs off its
// end is deleted in that same update. The manager is shared, so tests that load several scripts in
// turn release their objects before the next one.
TEST_F(EtcScript, AWaitOfThreeKeepsTheObjectThreeFramesAndTheFourthEndsIt) {
  Load({{{"Waiting", {Ui("Wait", {3})}}, {"Empty", {}}}, {}});
  GAME_CETCObjParam* o = Create("Waiting");
  // The handle is kept instead of the pointer, because the record is already back in the pool
  // after the first update.
  const uint32_t empty = Create("Empty")->handle;
  for (uint32_t frame = 1; frame <= 3; ++frame) {
    Frame();
    EXPECT_EQ(o->deleted, 0u) << frame;
    EXPECT_EQ(o->frameCount, frame);
  }
  EXPECT_FALSE(manager->IsObjectAlive(empty)) << "an entry without commands ends in its first update";
  Frame();
  EXPECT_EQ(Count(), 0u);
}

TEST_F(EtcScript, ANegativeWaitIsNoWaitAndLeavesTheNextWaitItsOwnCount) {
  // A looping negative wait would count down past the smallest integer.
  Load({{{"Negative", {Ui("SetLabel", {0}), Ui("Wait", {-5}), Ui("Wait", {3}), Ui("JumpToLabel", {0})}}}, {}});
  GAME_CETCObjParam* o = Create("Negative");
  Frame();
  EXPECT_EQ(o->wait, 3);
  EXPECT_EQ(o->pc, 2u) << "the negative wait passed at once";
  // One round of the loop lasts three frames, so twelve more frames pass the negative wait several
  // times, and a count that slipped below zero would show.
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(o->deleted, 0u);
  EXPECT_GE(o->wait, 0);
}

TEST_F(EtcScript, ALoopRunsItsBodyCountPlusOneTimesOnceInTheObjectsLife) {
  // Label 0, the body, two more passes; then once (switch 2) a jump back to label 0, after
  // which the loop no longer jumps.
  Load({{{"Loop",
          {Ui("SetLabel", {0}), Ui("AddPositionX", {1, 0}), Ui("LoopToLabel", {0, 0, 2}), Ui("AddPositionY", {1, 0}),
           Ui("JumpIfSwitch", {2, 2}), Ui("Wait", {50}), Ui("SetSwitch", {2, 0}), Ui("JumpToLabel", {0})}}},
        {}});
  GAME_CETCObjParam* o = Create("Loop");
  // A label holds the index of its SetLabel command and a jump resumes after it, so 5 leads to
  // command 6, SetSwitch, past the wait at 5. No command here defines label 2, hence the direct
  // store.
  o->labels[2] = 5;
  Frame();
  // Switch 2 starts non-zero. The first pass and two loop jumps make x 3 and y 1, then the switch
  // jump leads to SetSwitch and back to label 0. Now x becomes 4, the counter already at 2 lets
  // the loop fall through, y becomes 2, and the cleared switch no longer skips the wait.
  EXPECT_FLOAT_EQ(o->position.x, 4.0f);
  EXPECT_FLOAT_EQ(o->position.y, 2.0f);
  EXPECT_EQ(o->loopCounters[0], 2);
  EXPECT_EQ(o->pc, 5);
}

TEST_F(EtcScript, RestartingOnAnotherEntryRunsItsFirstCommandInTheSameFrame) {
  Load({{{"First", {Ui("SetLabel", {1}), Ui("SetSwitch", {3, 5}), Ui("RestartOnEntry", {1}), Ui("SetPositionX", {9, 0})}},
         {"Second", {Ui("SetPositionY", {7, 0}), Ui("Wait", {5})}}},
        {}});
  GAME_CETCObjParam* o = Create("First");
  Frame();
  EXPECT_FLOAT_EQ(o->position.y, 7.0f);
  EXPECT_FLOAT_EQ(o->position.x, 0.0f);
  EXPECT_EQ(o->entryIndex, 0u) << "the entry index stays";
  EXPECT_EQ(o->labels[1], 0);
  // Switches outlive the restart, while pc counts from the start of the new entry, whose wait is
  // command 1.
  EXPECT_EQ(o->switches[3], 5u);
  EXPECT_EQ(o->pc, 1);
  EXPECT_EQ(o->wait, 5);
}

TEST_F(EtcScript, UnknownOpcodesAreSkipped) {
  // The two raw commands, one with operands and one without, show that operands are stepped over
  // too and SetPositionX is met next.
  kit::UiScript script{{{"Odd", {{300, {1, 2}}, {228, {}}, Ui("SetPositionX", {5, 0}), Ui("Wait", {2})}}}, {}};
  Load(script);
  GAME_CETCObjParam* o = Create("Odd");
  Frame();
  EXPECT_FLOAT_EQ(o->position.x, 5.0f);
  EXPECT_EQ(manager->warningCount, 0u);
}

// No command in the loop gives up the frame, so the interpreter has to break off by itself; the
// object is deleted and reaped within the same update, at the cost of one warning.
TEST_F(EtcScript, AScriptThatNeverWaitsIsStoppedAndItsObjectDeleted) {
  Load({{{"Hang", {Ui("SetLabel", {0}), Ui("AddPositionX", {1, 0}), Ui("JumpToLabel", {0})}}}, {}});
  GAME_CETCObjParam* o = Create("Hang");
  Frame();
  EXPECT_EQ(Count(), 0u);
  EXPECT_EQ(manager->warningCount, 1u);
  (void)o;
}

// One command and the float it must leave behind. A null field stands for position.x, which lies
// inside a vector and so has no pointer to a float member of the record.
struct ValueCase {
  const char* what;
  kit::UiCommand command;
  float GAME_CETCObjParam::*field;
  float expected;
};

TEST_F(EtcScript, ValueCommandsStoreWithTheirDivisors) {
  // A second operand of 1 selects thousandths, so 640500 gives 640.5, and 0 the plain value.
  // SetAlpha255 divides by 255, 51 / 255 = 0.2, and SetPriority does not divide at all.
  const ValueCase cases[] = {
      {"position x, plain", Ui("SetPositionX", {640, 0}), nullptr, 640.0f},
      {"position x, thousandths", Ui("SetPositionX", {640500, 1}), nullptr, 640.5f},
      {"alpha 1500/1000 clamps", Ui("SetAlpha", {1500}), &GAME_CETCObjParam::alpha, 1.0f},
      {"alpha -3 clamps", Ui("SetAlpha", {-3}), &GAME_CETCObjParam::alpha, 0.0f},
      {"alpha 51 of 255", Ui("SetAlpha255", {51, 0}), &GAME_CETCObjParam::alpha, 0.2f},
      {"alpha velocity is not clamped", Ui("SetAlphaVelocity", {-2000}), &GAME_CETCObjParam::alphaVelocity, -2.0f},
      {"rotation in thousandths", Ui("SetRotationZ", {-45500, 1}), &GAME_CETCObjParam::rotationZ, -45.5f},
      {"depth", Ui("SetDepth", {12, 0}), &GAME_CETCObjParam::depth, 12.0f},
      {"priority", Ui("SetPriority", {-300}), &GAME_CETCObjParam::priority, -300.0f},
      {"colour factor", Ui("SetColourT", {250}), &GAME_CETCObjParam::colourT, 0.25f},
      {"effect value B", Ui("AddEffectValueB", {-500}), &GAME_CETCObjParam::effectValueB, -0.5f},
  };
  for (const ValueCase& c : cases) {
    Load({{{"V", {c.command, Ui("Wait", {9})}}}, {}});
    GAME_CETCObjParam* o = Create("V");
    manager->Update(0);
    EXPECT_FLOAT_EQ(c.field ? o->*c.field : o->position.x, c.expected) << c.what;
    manager->ReleaseAllObjects();
  }
}

TEST_F(EtcScript, TweensStartAtTheirFirstValueAndMoveEachFrame) {
  Load({{{"T",
          {Ui("TweenPositionX", {0, 100, 10, 0}), Ui("TweenAlpha255", {0, 255, 30, 0}), Ui("TweenScale", {1000, 500, 2000, 500, 4}),
           Ui("TweenOffsetY", {5, 5, 0, 0}), Ui("TweenDepth", {3, 9, -2, 0}), Ui("Wait", {20})}}},
        {}});
  GAME_CETCObjParam* o = Create("T");
  manager->Update(0);
  // The velocity is the distance over the frames: (100 - 0) / 10 = 10, and (2 - 1) / 4 = 0.25 for
  // the scale. The first update stores the start values without adding a step.
  EXPECT_FLOAT_EQ(o->velocity.x, 10.0f);
  EXPECT_FLOAT_EQ(o->position.x, 0.0f);
  EXPECT_FLOAT_EQ(o->alpha, 0.0f);
  EXPECT_FLOAT_EQ(o->alphaVelocity, 1.0f / 30.0f);
  EXPECT_FLOAT_EQ(o->scaleVelocity.x, 0.25f);
  EXPECT_FLOAT_EQ(o->scaleVelocity.y, 0.0f);
  // Tweens of no frames land at once.
  EXPECT_FLOAT_EQ(o->offset.y, 5.0f);
  EXPECT_FLOAT_EQ(o->offsetVelocity.y, 0.0f);
  // With no frames to run the end value is stored, 9 and not 3. A negative count behaves like
  // zero, so the velocity is not (9 - 3) / -2.
  EXPECT_FLOAT_EQ(o->depth, 9.0f);
  EXPECT_FLOAT_EQ(o->depthVelocity, 0.0f);
  // Steps begin with the second update: four take the scale from 1 to 2, and six more bring the
  // position to ten steps of 10.
  for (int i = 0; i < 4; ++i) manager->Update(0);
  EXPECT_FLOAT_EQ(o->scale.x, 2.0f);
  for (int i = 0; i < 6; ++i) manager->Update(0);
  EXPECT_FLOAT_EQ(o->position.x, 100.0f);
}

// A set that moves everything it positions 1000 to the right.
class ShiftingSet : public Profile_CBase {
 public:
  void SetPositionX(int32_t v, int32_t f) override { Profile_CBase::SetPositionX(v + 1000, f); }
};

TEST_F(EtcScript, PositionTweensGoThroughTheSetCommandASetMayOverride) {
  Load({{{"T", {Ui("TweenPositionX", {10, 20, 10, 0}), Ui("Wait", {20})}}}, {}});
  GAME_CETCObjParam* o = Create("T");
  ShiftingSet set;
  // The manager would pick a command set by scene, so this one is run directly; it works on
  // currentObject, which must be set first.
  set.currentObject = o;
  set.RunScript();
  // The start value 10 passes through the override, but the velocity comes from the unshifted
  // operands, (20 - 10) / 10 = 1.
  EXPECT_FLOAT_EQ(o->position.x, 1010.0f);
  EXPECT_FLOAT_EQ(o->velocity.x, 1.0f);
}

TEST_F(EtcScript, ColourLerpsTruncateAndTheAlphaByteOfTheColourIsZero) {
  Load({{{"C",
          {Ui("SetColourFrom", {0, 10, 255}), Ui("SetColourTo", {255, 11, 0}), Ui("SetColourT", {500}),
           Ui("SetAddColourFrom", {0, 0, 0}), Ui("SetAddColourTo", {3, 0, 255}), Ui("SetAddColourT", {500}),
           Ui("Wait", {9})}}},
        {}});
  GAME_CETCObjParam* o = Create("C");
  manager->Update(0);
  // Halfway from 0 to 255 is 127.5, cut to 127 (7F), and from 10 to 11 is 10.5, cut to 10 (0A).
  // The first operand fills bits 16 to 23, as 3 * 0.5, cut to 1, shows in the added colour.
  EXPECT_EQ(o->colour, 0x007F0A7Fu);
  EXPECT_EQ(o->addColour, 0x0001007Fu);
}

TEST_F(EtcScript, QuadCommandsBuildTheirQuads) {
  Load({{{"Q",
          {Ui("AddImageRect", {0, 3, 4, 101, 50}), Ui("AddBlackRect", {1, 2, 30, 40, 500}),
           Ui("AddWhiteRect", {0, 0, 1, 1, 1000}), Ui("AddLine", {0, 0, 100, 0, 0}), Ui("SetQuadPoint", {7, 8, 3, 1}),
           Ui("TweenQuadUvY", {10, 30, 4, 2, 0}), Ui("Wait", {9})}}},
        {}});
  GAME_CETCObjParam* o = Create("Q");
  manager->Update(0);
  ASSERT_EQ(o->quadCount, 4u);
  const KS_ColorQuad& image = o->quads[0];
  EXPECT_EQ(image.kind, 0u);
  // points[0] is minus half the size in whole numbers, 101 / 2 = 50 and 50 / 2 = 25, while
  // points[1].x holds the full width.
  EXPECT_FLOAT_EQ(image.points[0].x, -50.0f);
  EXPECT_FLOAT_EQ(image.points[0].y, -25.0f);
  EXPECT_FLOAT_EQ(image.points[1].x, 101.0f);
  EXPECT_FLOAT_EQ(image.uvPoints[0].x, 3.0f);
  // Alpha in thousandths is truncated to a byte: 500 gives 127.5, stored as 127, above three zero
  // bytes for black.
  EXPECT_EQ(o->quads[1].colour, 127u << 24);
  EXPECT_EQ(o->quads[2].colour, 0xFFFFFFFFu);
  EXPECT_EQ(o->quads[3].kind, 3u);
  EXPECT_EQ(o->quads[3].colour, 0x00FFFFFFu);
  EXPECT_FLOAT_EQ(o->quads[1].points[3].x, 7.0f);
  EXPECT_FLOAT_EQ(o->quads[0].uvPoints[2].y, 10.0f);
  EXPECT_FLOAT_EQ(o->quads[0].uvVelocity[2].y, 5.0f);
  EXPECT_EQ(o->quads[0].colourMode, 1u) << "appended quads keep the other reset values";
}

TEST_F(EtcScript, MalformedIndicesDoNothingButWarn) {
  // Each command carries an index outside its range, such as point 4 of a quad's 0 to 3 or quad 12
  // of 0 to 11. No layout is loaded, so there is no anchor 0 either.
  struct Case {
    const char* what;
    kit::UiCommand command;
  } cases[] = {
      {"label", Ui("SetLabel", {4})},
      {"jump label", Ui("JumpToLabel", {-1})},
      {"switch", Ui("SetSwitch", {7, 0})},
      {"loop counter", Ui("LoopToLabel", {0, 9, 1})},
      {"texture layer", Ui("SetLayerBlend2", {3})},
      {"layer scroll", Ui("TweenLayerScroll", {0, 0, 1, 1, 2, 5})},
      {"quad", Ui("SetQuadPointX", {1, 0, 12})},
      {"quad point", Ui("SetQuadUv", {1, 1, 4, 0})},
      {"image slot", Ui("ChangeTexture", {8, 0})},
      {"image slot of a quad", Ui("AddImageRect", {-1, 0, 0, 4, 4})},
      {"name", Ui("SetText", {2})},
      {"sound name", Ui("PlaySound", {-4})},
      {"anchor", Ui("CreateChildAtAnchor", {0, 0})},
  };
  for (const Case& c : cases) {
    Load({{{"Bad", {c.command, Ui("Wait", {9})}}}, {"one.hip"}});
    GAME_CETCObjParam* o = Create("Bad");
    manager->warningCount = 0;
    manager->Update(0);
    EXPECT_EQ(manager->warningCount, 1u) << c.what;
    EXPECT_EQ(o->quadCount, 0u) << c.what;
    EXPECT_EQ(o->textSlotCount, 0u) << c.what;
    // Command 1 is the wait, so the script went on past the refused command instead of stopping
    // there.
    EXPECT_EQ(o->pc, 1) << c.what;
    EXPECT_EQ(Count(), 1u) << c.what;
    manager->ReleaseAllObjects();
  }
}

// A malformed command met every frame: each warning is counted, and the log holds one
// line, naming the layout pack that holds the script, as a person would type its path.
TEST_F(EtcScript, AWarningMetEveryFrameIsLoggedOnceNamingItsPack) {
  constexpr uint32_t kSlot = 150;
  const kit::Bytes script = kit::WriteUiScript(
      {{{"Bad", {Ui("SetLabel", {0}), Ui("SetSwitch", {7, 0}), Ui("Wait", {1}), Ui("JumpToLabel", {0})}}}, {}});
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // The script is copied into a named file slot, because the slot's name is what the warning puts
  // in the log.
  ASSERT_EQ(slots->Store(kSlot, uint32_t(script.size())), 1);
  std::copy(script.begin(), script.end(), slots->GetBuffer(kSlot));
  slots->SetName(kSlot, "data\\etc\\cockpit.pac");
  ASSERT_EQ(manager->GetScriptFile(0)->Attach(slots->GetBuffer(kSlot), script.size()), 1);
  ASSERT_NE(Create("Bad"), nullptr);
  VX_ResetErrorLog();
  std::remove("assert.txt");
  // The jump resumes at SetSwitch and the wait holds for one frame, so the bad switch index is met
  // once a frame, 100 times in all.
  Run(100);
  EXPECT_EQ(manager->warningCount, 100u);
  std::ifstream in("assert.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(log.rfind("data/etc/cockpit.pac: UI script: ", 0), 0u) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(VX_RefusalCount("data/etc/cockpit.pac"), 100u);
  // What uses the buffer goes before the buffer: first the objects, then the layer's script, last
  // the slot.
  manager->ReleaseAllObjects();
  manager->GetScriptFile(0)->Attach(nullptr, 0);
  slots->Free(kSlot);
}

TEST_F(EtcScript, LayerCountsAreClampedAndAThirteenthQuadIsRefused) {
  std::vector<kit::UiCommand> commands = {Ui("SetLayerCount", {7})};
  for (int i = 0; i < 13; ++i) commands.push_back(Ui("AddWhiteRect", {0, 0, 1, 1, 1000}));
  commands.push_back(Ui("Wait", {9}));
  Load({{{"Many", commands}, {"Few", {Ui("SetLayerCount", {-2}), Ui("Wait", {9})}}}, {}});
  GAME_CETCObjParam* many = Create("Many");
  GAME_CETCObjParam* few = Create("Few");
  manager->Update(0);
  EXPECT_EQ(many->layerCount, 3u);
  EXPECT_EQ(many->quadCount, 12u);
  // The one warning comes from the thirteenth rectangle; clamping 7 to 3 and -2 to 0 adds none.
  EXPECT_EQ(manager->warningCount, 1u);
  EXPECT_EQ(few->layerCount, 0u);
}

TEST_F(EtcScript, TextCommandCopiesTheNameIntoTheObjectsTextSlot) {
  const std::string longText(1500, 'x');
  Load({{{"T", {Ui("SetText", {0}), Ui("Wait", {9})}}, {"Long", {Ui("SetText", {1}), Ui("Wait", {9})}}},
        {"HELLO", longText}});
  GAME_CETCObjParam* o = Create("T");
  GAME_CETCObjParam* cut = Create("Long");
  manager->Update(0);
  ASSERT_EQ(o->textSlotCount, 1u);
  EXPECT_STREQ(o->textSlots[0].text, "HELLO");
  EXPECT_EQ(o->textSlots[0].fontSelector, 17u);
  EXPECT_EQ(o->textSlots[0].flags, 257u);
  EXPECT_EQ(o->textSlots[0].params[3], 0xFFFFFFFFu);
  EXPECT_EQ(std::strlen(cut->text), 1023u);
}

TEST_F(EtcScript, SwitchesReachChildrenAndTheParent) {
  Load({{{"Parent", {Ui("CreateChild", {1}), Ui("CreateChild", {1}), Ui("Wait", {1}), Ui("SetChildrenSwitch", {2, 0}), Ui("Wait", {9})}},
         {"Child", {Ui("SetParentSwitch", {1, 8}), Ui("Wait", {9})}}},
        {}});
  GAME_CETCObjParam* parent = Create("Parent");
  // In frame 1 the parent makes both children and waits; they run in that same update and set its
  // switch 1 to 8. In frame 2 the wait is over and the parent clears switch 2 of both.
  Run(2);
  EXPECT_EQ(parent->switches[1], 8u);
  for (GAME_CETCObjParam* r = GAME_CETCManager::Next(parent); r; r = GAME_CETCManager::Next(r))
    EXPECT_EQ(r->switches[2], 0u);
}

}  // namespace
