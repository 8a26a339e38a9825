// Requests, action entry, event slots and script functions.
#include <gtest/gtest.h>

#include <functional>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/script_fixture.h"

namespace {

// Command 52 writes a mark into the trace (TraceObject).
constexpr uint32_t kRequestMark = 52;

// Adds nothing to the script fixture and only gives these tests a suite name of their own.
class RequestsTest : public ScriptTest {};

// Each row sets up one pending request, runs one command on it and compares the request left
// behind. The rows for command 24 show the priority rule: against a pending 5, a 5 is refused and
// a 6 takes over with the forced mark, while 0xFFFFFFFF counts as negative and is refused even
// with nothing pending.
TEST_F(RequestsTest, RequestCommandsWithTheirFlagsAndPriorities) {
  struct Case {
    const char* what;
    const char* pending;  // "" none; "@5" a label request for label 5
    bool forced;
    // Priority the pending request holds when the command runs.
    int32_t priority;
    std::function<void(OBJ_CBase&)> command;
    // An empty name means that no action is requested; a label request also leaves the name empty.
    const char* wantName;
    int32_t wantPriority;
    bool wantForced;
    // -1 stands for no label, so a real label may be another negative number, as in the row where
    // 0xFFFE becomes -2.
    int32_t wantLabel;
  };
  const Case cases[] = {
      {"21 with nothing pending", "", false, 0, [](OBJ_CBase& o) { o.Command21(Name("X")); }, "X", 0, false, -1},
      {"21 keeps a pending action", "P", false, 0, [](OBJ_CBase& o) { o.Command21(Name("X")); }, "P", 0, false, -1},
      {"21 keeps a pending forced one", "P", true, 3, [](OBJ_CBase& o) { o.Command21(Name("X")); }, "P", 3, true, -1},
      {"21 replaces a pending label", "@5", false, 0, [](OBJ_CBase& o) { o.Command21(Name("X")); }, "X", 0, false, -1},
      {"22 refuses the current action", "", false, 0, [](OBJ_CBase& o) { o.Command22(Name("Cur")); }, "", 0, false, -1},
      {"22 replaces a pending action", "P", false, 0, [](OBJ_CBase& o) { o.Command22(Name("X")); }, "X", 0, false, -1},
      {"23 in the named action", "", false, 0, [](OBJ_CBase& o) { o.Command23(Name("Cur"), Name("B")); }, "B", 0, false,
       -1},
      {"23 in another action", "", false, 0, [](OBJ_CBase& o) { o.Command23(Name("Other"), Name("B")); }, "", 0, false,
       -1},
      {"24 at the pending priority", "P", false, 5, [](OBJ_CBase& o) { o.Command24(Name("X"), 5); }, "P", 5, false, -1},
      {"24 above it", "P", false, 5, [](OBJ_CBase& o) { o.Command24(Name("X"), 6); }, "X", 6, true, -1},
      {"24 with 0 after a plain request", "P", false, 0, [](OBJ_CBase& o) { o.Command24(Name("X"), 0); }, "P", 0, false,
       -1},
      {"24 with 1 after a plain request", "P", false, 0, [](OBJ_CBase& o) { o.Command24(Name("X"), 1); }, "X", 1, true,
       -1},
      {"24 with a negative priority", "", false, 0, [](OBJ_CBase& o) { o.Command24(Name("X"), 0xFFFFFFFFu); }, "", 0,
       false, -1},
      {"25 naming the current action", "P", false, 2, [](OBJ_CBase& o) { o.Command25(Name("Cur"), 9); }, "P", 2, false,
       -1},
      {"25 naming another", "P", false, 2, [](OBJ_CBase& o) { o.Command25(Name("X"), 9); }, "X", 9, true, -1},
      {"11 posts a label", "", false, 0, [](OBJ_CBase& o) { o.Command11(3); }, "", 0, false, 3},
      {"11 extends the label's sign", "", false, 0, [](OBJ_CBase& o) { o.Command11(0xFFFE); }, "", 0, false, -2},
      {"11 replaces a pending action", "P", false, 0, [](OBJ_CBase& o) { o.Command11(4); }, "", 0, false, 4},
  };
  for (const Case& c : cases) {
    TraceObject object;
    // Commands 22, 23 and 25 compare their argument with this name, so it must be set before the
    // command runs.
    object.actionName = Name("Cur");
    // For "@5" the text after the mark is read as label 5. An empty string has only its terminator
    // at index 0, so neither branch runs and the object keeps its fresh request.
    if (c.pending[0] == '@')
      object.JumpToLabel(std::atoi(c.pending + 1));
    else if (c.pending[0])
      object.RequestAction(Name(c.pending), c.forced ? 1 : 0, 0, -1);
    // Written after the request is made, so the row's priority stands whatever the request itself
    // stored.
    object.pendingRequest.priority = c.priority;
    c.command(object);
    EXPECT_STREQ(object.pendingRequest.name.c_str(), c.wantName) << c.what;
    EXPECT_EQ(object.pendingRequest.priority, c.wantPriority) << c.what;
    // Only the forced bit is compared; a row says nothing about the other flags.
    EXPECT_EQ((object.pendingRequest.flags & OBJ_CBase::kRequestForcedMark) != 0, c.wantForced) << c.what;
    EXPECT_EQ(object.pendingRequest.label, c.wantLabel) << c.what;
  }
}

// The return value tells whether a request was taken: 1 when it became the pending one, 0 when a
// condition flag refused it and left the pending one alone.
TEST_F(RequestsTest, RequestAnswersAndForcedRequests) {
  TraceObject object;
  object.actionName = Name("Cur");
  EXPECT_EQ(object.RequestAction(Name("Cur"), OBJ_CBase::kRequestIfDifferent, 0, -1), 0);
  EXPECT_EQ(object.RequestAction(Name("A"), OBJ_CBase::kRequestIfNonePending, 0, 7), 1);
  EXPECT_EQ(object.pendingRequest.label, 7);
  // "A" from the call above is still pending, so the same flag that let it in now refuses "B".
  EXPECT_EQ(object.RequestAction(Name("B"), OBJ_CBase::kRequestIfNonePending, 0, -1), 0);
  // A forced request passes both hurdles seen above: "A" is pending and "Cur" is already the
  // current action.
  EXPECT_EQ(object.RequestActionForced(Name("Cur")), 1);
  EXPECT_STREQ(object.pendingRequest.name.c_str(), "Cur");
  // Compared whole, so no condition flag may be left over from the earlier requests.
  EXPECT_EQ(object.pendingRequest.flags, OBJ_CBase::kRequestForcedMark);
  EXPECT_EQ(object.pendingRequest.extra, -1);
}

// Action A binds events in its first frame; the test raises them from outside.
kit::ScriptBuilder EventScript() {
  // Command 28 binds a state name to an event, 29 a label, and 30 and 31 its two parameters. Event
  // 5 has both a block and a state, event 10 both a state and a label, so the tests can see how
  // the two combine.
  kit::ScriptBuilder b;
  b.Action("A")
      .Interrupt(0)
      .Command(kRequestMark, {1u})
      .EndInterrupt()
      .Interrupt(1)
      .Command(kRequestMark, {2u})
      .EndInterrupt()
      .Cell("a", 1)
      .Interrupt(5)
      .Command(kRequestMark, {5u})
      .EndInterrupt()
      .Command(28, {5u, "C"})
      .Command(28, {6u, "B"})
      .Command(29, {7u, 3u})
      .Command(30, {9u, 42})
      .Command(31, {9u, -7})
      .Command(28, {10u, "B"})
      .Command(29, {10u, 4u})
      .Cell("a2", 5)
      .Label(3)
      .Cell("label", 5)
      .End();
  b.Action("B").Cell("b", 1).End();
  return b;
}

// Every pending request is cleared or consumed before the next event is raised, since a leftover
// one could decide the outcome.
TEST_F(RequestsTest, EventBlocksStatesAndLabels) {
  TraceObject object;
  Start(object, Load(EventScript()), "A");
  // The event-0 block before the first cell runs once at entry and only binds again.
  EXPECT_EQ(Steps(object, 1), "m1:a");

  object.log.clear();
  // The block runs inside this call, as its mark is in the log before another step is made. The
  // state bound to the same event is requested as well.
  object.RaiseEvent(5);
  EXPECT_EQ(object.log, "m5");
  EXPECT_STREQ(object.pendingRequest.name.c_str(), "C");
  // The script has no action "C". The name is only stored by the request, and it is cleared here
  // before a step could try to enter it.
  object.pendingRequest.Clear();
  object.RaiseEvent(6);
  EXPECT_STREQ(object.pendingRequest.name.c_str(), "B");
  EXPECT_EQ(object.pendingRequest.label, -1);
  object.pendingRequest.Clear();
  object.RaiseEvent(7);
  EXPECT_STREQ(object.pendingRequest.name.c_str(), "");
  EXPECT_EQ(object.pendingRequest.label, 3);
  // The jump to label 3 stays within action A, so the slots keep their bindings: event 9 still has
  // its parameters and event 10 can still be raised below.
  EXPECT_EQ(Steps(object, 1), "label");
  EXPECT_EQ(object.eventSlots[9].param1, 42);
  EXPECT_EQ(object.eventSlots[9].param2, -7);

  // A state and a label: the label travels with the named request into the last request.
  object.RaiseEvent(10);
  EXPECT_STREQ(object.pendingRequest.name.c_str(), "B");
  EXPECT_EQ(object.pendingRequest.label, 4);
  // The block bound to event 1 runs as the action is left, once.
  EXPECT_EQ(Steps(object, 1), "m2:b");
  // "B" has no label 4 and simply starts at its first cell; the label remains readable in the last
  // request.
  EXPECT_EQ(object.lastRequest.label, 4);
  EXPECT_STREQ(object.prevActionName.c_str(), "A");
  EXPECT_EQ(object.eventSlots[1].block, nullptr);
  EXPECT_EQ(object.eventSlots[10].label, 0xFFFF);  // the new action starts with clear slots
  EXPECT_TRUE(reports.empty());
}

// A forced request blocks only the event's state request. The event's block still runs, hence the
// mark 5 beside the unchanged "B".
TEST_F(RequestsTest, ForcedPendingRequestKeepsTheEventFromRequesting) {
  TraceObject object;
  Start(object, Load(EventScript()), "A");
  Steps(object, 1);
  object.log.clear();
  // Priority 1 is the lowest that beats the 0 of an empty request, which is what gives this one
  // its forced mark.
  object.Command24(Name("B"), 1);
  object.RaiseEvent(5);
  EXPECT_EQ(object.log, "m5");
  EXPECT_STREQ(object.pendingRequest.name.c_str(), "B");
}

TEST_F(RequestsTest, ClearingSlotsAndBadEventIds) {
  TraceObject object;
  Start(object, Load(EventScript()), "A");
  Steps(object, 1);
  // Clearing a slot drops the block and the state name together, so raising the event afterwards
  // neither logs nor requests anything.
  object.Command17(5);
  object.log.clear();
  object.RaiseEvent(5);
  EXPECT_EQ(object.log, "");
  EXPECT_EQ(object.eventSlots[5].block, nullptr);
  EXPECT_STREQ(object.eventSlots[5].stateName.c_str(), "");
  // 57 is the highest id accepted without a report. The parameter is made nonzero first so that
  // the clearing can be seen.
  object.eventSlots[57].param1 = 3;
  object.Command17(57);
  EXPECT_EQ(object.eventSlots[57].param1, 0);
  EXPECT_TRUE(reports.empty());

  // Each of the six calls has an id out of range, the first being 58 (0x3a in the message), and
  // each must add exactly one report.
  object.Command15(58);
  object.Command17(58);
  object.Command28(58, Name("B"));
  object.Command29(0xFFFF, 1);
  object.Command30(58, 1);
  object.Command31(58, 1);
  ASSERT_EQ(reports.size(), 6u);
  EXPECT_NE(reports[0].find("0x003aは不正な割り込みIDです。"), std::string::npos);
  EXPECT_NE(reports[3].find("0xffffは不正な割り込みIDです。"), std::string::npos);
  // The object's report names its action, its counters and the fight frame.
  EXPECT_NE(reports[0].find("KS_Assert\n file - Scene/Battle/Object/obj_Command\n line - "), std::string::npos);
  EXPECT_NE(reports[0].find("\n A 0 0 0 FD 0\n"), std::string::npos);
}

// The trace fixes the order at every action change, the first entry included: "OnActionBeginPre",
// then "OnFinalize", then "OnActionBegin".
TEST_F(RequestsTest, HooksRunAroundTheActionChange) {
  kit::ScriptBuilder b;
  b.Action("A").Cell("a", 5).End();
  // The event-0 block runs as B is entered and asks for A, so B shows for one step although its
  // cell lasts five.
  b.Action("B").Interrupt(0).Request("A").EndInterrupt().Cell("b", 5).End();
  b.Function("OnActionBeginPre")
      .Command(kRequestMark, {1u})
      .EndFunction()
      .Function("OnActionBegin")
      .Command(kRequestMark, {2u})
      .EndFunction()
      .Function("OnFinalize")
      .Command(kRequestMark, {3u})
      .Request("Dropped")
      .EndFunction();
  b.Function("Empty").EndFunction();
  TraceObject object;
  Start(object, Load(b), "A");
  EXPECT_EQ(Steps(object, 1), "m1,m3,m2:a");
  EXPECT_STREQ(object.pendingRequest.name.c_str(), "");  // the request of "OnFinalize" is dropped
  // Taken after A was entered, so the comparison below counts only the change to B.
  const uint32_t serial = object.actionSerial;

  object.Command21(Name("B"));
  EXPECT_EQ(Steps(object, 1), "m1,m3,m2:b");
  EXPECT_EQ(object.actionSerial, serial + 1);
  EXPECT_STREQ(object.pendingRequest.name.c_str(), "A");  // the event-0 block's request stays
  EXPECT_EQ(Steps(object, 1), "m1,m3,m2:a");

  object.log.clear();
  // Calling an empty function or one the script lacks does nothing and is not reported, so a
  // script may leave hooks out.
  object.Command10(Name("Empty"));
  object.Command10(Name("Missing"));
  EXPECT_EQ(object.log, "");
  EXPECT_TRUE(reports.empty());
}

// A called function runs to its end before the caller goes on: Inner's mark 2 falls between
// Outer's 1 and 3, and the action's own 9 comes last.
TEST_F(RequestsTest, FunctionsCallFunctionsWithinTheRun) {
  kit::ScriptBuilder b;
  b.Action("A").Cell("a", 1).Call("Outer").Command(kRequestMark, {9u}).Cell("b", 1).End();
  b.Function("Outer")
      .Command(kRequestMark, {1u})
      .If(kit::kLiteral, 1)
      .Call("Inner")
      .EndIf()
      .Command(kRequestMark, {3u})
      .EndFunction()
      .Function("Inner")
      .Command(kRequestMark, {2u})
      .EndFunction();
  TraceObject object;
  Start(object, Load(b), "A");
  // Steps returns the marks before the colon and the cells after it. Both cells last one frame, so
  // two steps show "a b".
  EXPECT_EQ(Steps(object, 2), "m1,m2,m3,m9:a b");
  EXPECT_TRUE(reports.empty());
}

}  // namespace
