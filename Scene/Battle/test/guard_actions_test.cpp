// The guard loop and the guard break frame by frame on a fighter of a live object manager,
// their handlers called for the action's events with the fields the tests write: the
// barrier input keeping a loop alive, and a guard break's held animation and its end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Scene/Battle/Object/Char/char_CommonAction.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/test/object_fixture.h"

namespace {

constexpr int kGuardHeld = 220, kButtonA = 1, kButtonB = 10;
constexpr uint32_t kCancelKind1 = 0x1000, kCancelKind2 = 0x2000, kCancelJump = 0x100;  // 13014, 13015, 13008

class GuardActionTest : public VersusFightTest {
 protected:
  // f in the action, its handler bound as an action begin binds it; no request pending.
  void In(const char* action, uint32_t frame) {
    f->actionName = KS_Name32(action);
    f->commonActionIndex = common_action::Find(f->actionName);
    f->actionFrame = frame;
    f->pendingRequest.Clear();
  }
  std::string Requested() const { return f->pendingRequest.name.c_str(); }
};

// With no stun and no threat near, a guard loop ends once the guard is let go; holding the
// barrier input (the guard direction and buttons 0 and 1) keeps it and forbids the moves of
// kinds 1 and 2 and the jumps, without the threat the plain guard needs.
TEST_F(GuardActionTest, TheBarrierInputKeepsAGuardLoopWithoutAThreat) {
  const struct {
    const char* what;
    bool direction, buttons;
    const char* request;
  } cases[] = {{"let go", false, false, "CmnActMidGuardEnd"},
               {"guard direction alone", true, false, "CmnActMidGuardEnd"},
               {"barrier input", true, true, ""}};
  for (const auto& c : cases) {
    std::memset(f->inputTable, 0, sizeof f->inputTable);
    f->inputTable[f->inputSide & 1][kGuardHeld] = c.direction;
    f->inputTable[f->inputSide & 1][kButtonA] = f->inputTable[f->inputSide & 1][kButtonB] = c.buttons;
    f->hitStunFrames = 0;
    In("CmnActMidGuardLoop", 4);
    f->DispatchCommonAction(3);
    EXPECT_EQ(Requested(), c.request) << c.what;
    const uint32_t moves = f->cancelFlags & (kCancelKind1 | kCancelKind2 | kCancelJump);
    EXPECT_EQ(moves, c.buttons ? 0u : kCancelKind1 | kCancelKind2 | kCancelJump) << c.what;
  }
}

// A plain guard crush lasts 120 frames: the first frame with the user word at 1 holds the
// animation (the word goes back to 0), frame 109 (11 before the end) lets it run again,
// and the frame after 120 asks for the stand.
TEST_F(GuardActionTest, AGuardBreakHoldsItsAnimationUntilElevenFramesBeforeItsEnd) {
  f->statusFlags = 0x8 | 0x10;  // a guard break by a plain crush
  In("CmnActGuardBreakStand", 1);
  f->userWord = 1;
  f->DispatchCommonAction(3);
  EXPECT_EQ(f->scriptHold, 1u);
  EXPECT_EQ(f->userWord, 0);
  const struct {
    uint32_t frame, hold;
    const char* request;
  } frames[] = {{2, 1, ""}, {108, 1, ""}, {109, 0, ""}, {120, 0, ""}, {121, 0, "CmnActStand"}};
  for (const auto& c : frames) {
    f->scriptHold = 1;
    In("CmnActGuardBreakStand", c.frame);
    f->DispatchCommonAction(3);
    EXPECT_EQ(f->scriptHold, c.hold) << c.frame;
    EXPECT_EQ(Requested(), c.request) << c.frame;
  }
}

}  // namespace
