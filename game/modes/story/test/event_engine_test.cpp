// The engine's slot table: starting events, stepping order, waits, calls, keep, children
// ending with their parent, stopping, the per-frame guards and saved slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/modes/story/arcade_script.h"
#include "tools/kit/event_script.h"

namespace {

class EventEngine : public ::testing::Test {
 protected:
  void Attach(const std::string& source) {
    std::string error;
    ASSERT_TRUE(kit::CompileEventScript(source, kit::EventSet::kArcade, &bytes, &error)) << error;
    ASSERT_EQ(engine.AttachScript(bytes.data(), bytes.size()), 1);
  }
  GAME_CEventSlot& Slot(int32_t i) { return *engine.GetEvent(i); }
  // Steps frames until the slot has ended; the frame it ended in (1 = the first step).
  int FramesUntilEnded(int32_t i, int limit = 100) {
    for (int frame = 1; frame <= limit; ++frame) {
      engine.StepAll();
      if (Slot(i).ended) return frame;
    }
    return -1;
  }
  kit::Bytes bytes;
  GAME_CArcadeScript engine;
};

const char* kIdle = R"(
EventHead "idle"
Label "again"
Wait 1
Goto "again"
)";

TEST_F(EventEngine, StartTakesTheLowestFreeSlotAndAnswersMinusOneWhenFull) {
  Attach(kIdle);
  EXPECT_EQ(engine.StartEvent("idle", 1), 0);
  EXPECT_EQ(engine.StartEvent("idle", 1), 1);
  EXPECT_EQ(engine.StartEvent("nowhere", 1), -1);
  EXPECT_EQ(engine.StartEvent("idle", 0), 2);
  EXPECT_EQ(Slot(2).keep, 0u);
  EXPECT_EQ(Slot(2).line, 0u);
  for (int i = 3; i < 32; ++i) ASSERT_EQ(engine.StartEvent("idle", 1), i);
  EXPECT_EQ(engine.StartEvent("idle", 1), -1);
}

TEST_F(EventEngine, WaitsOfZeroOneAndThreeFrames) {
  for (int64_t n : {0ll, 1ll, 3ll, -2147483648ll}) {
    SCOPED_TRACE(n);
    Attach("EventHead \"w\"\nWait " + std::to_string(n) + "\nEventEnd\n");
    const int32_t slot = engine.StartEvent("w", 1);
    // The wait begins in frame 1; the end command runs max(n, 1) frames later.
    EXPECT_EQ(FramesUntilEnded(slot), 1 + (n < 1 ? 1 : int(n)));
  }
}

// Three idle events fill slots 0 to 2; the parent in slot 3 starts its child after a frame.
const char* kParentAndChild = R"(
EventHead "idle"
Wait 1000
EventEnd
EventHead "parent"
Wait 1
CreateManageEvent "child"
Wait 1000
EventEnd
EventHead "child"
Wait 1000
EventEnd
)";

TEST_F(EventEngine, ChildrenInHigherSlotsRunTheSameFrameAndLowerOnesTheNext) {
  Attach(kParentAndChild);
  for (int i = 0; i < 3; ++i) engine.StartEvent("idle", 1);
  ASSERT_EQ(engine.StartEvent("parent", 1), 3);
  engine.StepAll();  // the parent waits one frame
  engine.StepAll();  // and starts the child in slot 4, above it
  EXPECT_EQ(Slot(3).children[0], 4);
  EXPECT_EQ(Slot(4).waiting, 1u);

  engine.StopAll();
  Attach(kParentAndChild);
  for (int i = 0; i < 3; ++i) engine.StartEvent("idle", 1);
  ASSERT_EQ(engine.StartEvent("parent", 1), 3);
  engine.StepAll();
  Slot(1).ended = 1, Slot(1).keep = 0;
  engine.StepAll();  // slot 1 is released, then the parent starts its child there
  ASSERT_EQ(Slot(3).children[0], 1);
  EXPECT_EQ(Slot(1).active, 1u);
  EXPECT_EQ(Slot(1).waiting, 0u);  // not run yet
  engine.StepAll();
  EXPECT_EQ(Slot(1).waiting, 1u);
}

TEST_F(EventEngine, CallsNestThirtyTwoDeepAndTheThirtyThirdIsIgnored) {
  Attach(R"(
EventHead "deep"
Label "down"
Wait 1
CallEvent "down"
EventEnd
EventHead "twice"
CallEvent "first"
EventEnd
Label "first"
CallEvent "second"
Wait 7
EventEnd
Label "second"
EventEnd
)");
  const int32_t deep = engine.StartEvent("deep", 1);
  for (int frame = 1; frame <= 32; ++frame) engine.StepAll();
  EXPECT_EQ(Slot(deep).depth, 31u);
  engine.StepAll();
  EXPECT_EQ(Slot(deep).depth, 32u);
  EXPECT_EQ(Slot(deep).ended, 0u);
  engine.StepAll();  // the 33rd call does nothing: the end commands unwind every level
  EXPECT_EQ(Slot(deep).ended, 1u);
  EXPECT_EQ(Slot(deep).depth, 0u);

  const int32_t twice = engine.StartEvent("twice", 1);
  engine.StepAll();  // second returns after its call line: the wait of "first" runs
  EXPECT_EQ(Slot(twice).waitCounter, 7);
  EXPECT_EQ(Slot(twice).depth, 1u);
  EXPECT_EQ(Slot(twice).returnStack[0], 6u);  // the call line in "twice"
}

TEST_F(EventEngine, KeepDecidesWhetherAnEndedEventStaysForItsOwner) {
  Attach("EventHead \"e\"\nEventEnd\n");
  const int32_t dropped = engine.StartEvent("e", 0);
  engine.StepAll();
  EXPECT_EQ(Slot(dropped).active, 0u);
  EXPECT_EQ(Slot(dropped).ended, 0u);

  const int32_t kept = engine.StartEvent("e", 1);
  engine.StepAll();
  engine.StepAll();
  EXPECT_EQ(Slot(kept).active, 1u);
  EXPECT_EQ(Slot(kept).ended, 1u);
  Slot(kept).keep = 0;  // the owner lets it go
  engine.StepAll();
  EXPECT_EQ(Slot(kept).active, 0u);
}

TEST_F(EventEngine, AParentsEndEndsChildrenAboveItAtOnceAndBelowItNextFrame) {
  Attach(R"(
EventHead "idle"
Wait 1000
EventEnd
EventHead "parent"
CreateManageEvent "child"
Wait 2
EventEnd
EventHead "child"
Wait 1000
EventEnd
)");
  engine.StartEvent("idle", 1);
  engine.StartEvent("idle", 1);
  engine.StartEvent("idle", 1);
  engine.StepAll();
  Slot(1).ended = 1, Slot(1).keep = 0;
  ASSERT_EQ(engine.StartEvent("parent", 0), 3);
  engine.StepAll();  // slot 1 is released before the parent starts its child there
  ASSERT_EQ(Slot(3).childCount, 1u);
  ASSERT_EQ(Slot(3).children[0], 1);
  // A second child above the parent.
  Slot(3).children[1] = engine.StartEvent("child", 1);
  Slot(3).childCount = 2;
  ASSERT_EQ(Slot(3).children[1], 4);
  engine.StepAll();
  engine.StepAll();  // the parent's wait ends and it ends with keep 0
  EXPECT_EQ(Slot(3).active, 0u);
  EXPECT_EQ(Slot(4).active, 0u);  // above: released in the same frame
  EXPECT_EQ(Slot(1).active, 1u);  // below: told to end, released next frame
  EXPECT_EQ(Slot(1).ended, 1u);
  engine.StepAll();
  EXPECT_EQ(Slot(1).active, 0u);
}

// The conditional goto jumps whatever came before, and a managed child that lands in
// slot 0 is recorded and ended with its parent like any other.
TEST_F(EventEngine, GotoIfAlwaysJumpsAndAChildInSlotZeroEndsWithItsParent) {
  Attach(R"(
EventHead "parent"
GotoIF "skip"
Wait 1000
Label "skip"
CreateManageEvent "child"
Wait 1
EventEnd
EventHead "child"
Wait 1000
EventEnd
)");
  ASSERT_EQ(engine.StartEvent("child", 1), 0);
  const int32_t parent = engine.StartEvent("parent", 0);
  Slot(0).ended = 1, Slot(0).keep = 0;
  engine.StepAll();  // slot 0 is released, then the parent starts its child there
  EXPECT_EQ(Slot(parent).waitCounter, 1) << "the wait after the label, not the one it jumped over";
  ASSERT_EQ(Slot(parent).childCount, 1u);
  EXPECT_EQ(Slot(parent).children[0], 0);
  EXPECT_EQ(Slot(0).keep, 1u);
  engine.StepAll();  // the parent ends and tells its child, below it, to end
  EXPECT_EQ(Slot(parent).active, 0u);
  EXPECT_EQ(Slot(0).ended, 1u);
  EXPECT_EQ(Slot(0).keep, 0u);
  engine.StepAll();
  EXPECT_EQ(Slot(0).active, 0u);
}

TEST_F(EventEngine, RunawayEventsAreEndedWithAReport) {
  Attach(R"(
EventHead "loop"
Label "l"
Goto "l"
EventHead "fall"
Wait 1
)");
  const int32_t loop = engine.StartEvent("loop", 1);
  const int32_t fall = engine.StartEvent("fall", 1);
  engine.StepAll();
  EXPECT_EQ(Slot(loop).ended, 1u);
  engine.StepAll();
  EXPECT_EQ(Slot(fall).ended, 1u);  // ran past the last line
}

TEST_F(EventEngine, StopAllFreesEverySlotAndDetaches) {
  Attach(kIdle);
  engine.StartEvent("idle", 1);
  std::strcpy(Slot(0).name.text, "named");
  EXPECT_EQ(engine.FindSlotByName("named"), &Slot(0));
  EXPECT_EQ(engine.StopAll(), 1);
  for (int i = 0; i < 32; ++i) EXPECT_STREQ(Slot(i).name.text, "NoName");
  EXPECT_EQ(engine.GetString(0), nullptr);
  EXPECT_EQ(engine.FindLabel("idle"), -1);
  engine.StepAll();
}

TEST_F(EventEngine, SavedSlotsLoadBackEveryField) {
  Attach(kIdle);
  for (int i = 0; i < 5; ++i) engine.StartEvent("idle", i & 1);
  engine.StepAll();
  Slot(2).returnStack[31] = 77, Slot(2).specialObjects[7] = 9, Slot(2).childCount = 3;
  std::vector<uint8_t> saved(GAME_CEventScriptBase::kSavedBytes);
  ASSERT_EQ(saved.size(), 15616u);
  engine.SaveSlots(saved.data());
  engine.StopAll();
  Attach(kIdle);
  engine.LoadSlots(saved.data());
  std::vector<uint8_t> again(saved.size());
  engine.SaveSlots(again.data());
  EXPECT_EQ(again, saved);
  EXPECT_EQ(Slot(2).returnStack[31], 77u);

  // A damaged save: a name without its end is cut inside its buffer.
  std::memset(saved.data(), 'x', 32);
  engine.LoadSlots(saved.data());
  EXPECT_EQ(std::strlen(Slot(0).name.text), 31u);
  EXPECT_EQ(engine.FindSlotByName(std::string(40, 'x').c_str()), &Slot(0));
}

}  // namespace
