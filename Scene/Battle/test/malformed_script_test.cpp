// Scripts that the file checks let through but that cannot run as written: each ends its
// run with exactly one report, and the step returns.
#include <gtest/gtest.h>

#include <functional>

#include "Scene/Battle/test/script_fixture.h"

namespace {

using kit::kLiteral;
using Script = std::function<void(kit::ScriptBuilder&)>;

// Command 52 writes a mark into the trace (TraceObject).
constexpr uint32_t kReachedMark = 52;

// Builds faulty scripts, loads them and steps a fresh TraceObject through each while the reports
// list collects the messages. A table covers faults met while an action steps; two more tests
// cover a jump tried from an event block and a run holding two faults. The list is shared within a
// test, so the table's loop clears it wherever a new count starts.
class MalformedScriptTest : public ScriptTest {};

TEST_F(MalformedScriptTest, EachFaultEndsTheRunWithOneReport) {
  struct Case {
    const char* what;
    Script script;
    const char* report;
  };
  // The report column holds only part of the message, looked for in the first report. The Japanese
  // one says not to place CellBegin inside a nest.
  const Case cases[] = {
      {"a conditional without its closer",
       [](auto& b) { b.Action("A").Cell("a", 1).If(kLiteral, 1).Cell("b", 1).End(); },
       "closed by 0x0001: its closer is missing"},
      {"an else block without its closer at the end of the file",
       [](auto& b) { b.Action("A").Cell("a", 1).If(kLiteral, 0).EndIf().Else(); },
       "A block has no closer before the end of the script."},
      {"a function without its end, last in the file",
       [](auto& b) {
         b.Action("A").Cell("a", 1).Call("F").End();
         b.Function("F").Command(kReachedMark, {1u});
       },
       "The script runs past the end of its file."},
      {"a function without its end, running into an action",
       [](auto& b) {
         b.Action("A").Cell("a", 1).Call("F").End();
         b.Function("F").Command(kReachedMark, {1u}).Action("B").Cell("b", 1).End();
       },
       "This function cannot go on past 0x0000"},
      {"a function calling itself",
       [](auto& b) {
         b.Action("A").Cell("a", 1).Call("F").End();
         b.Function("F").Call("F").EndFunction();
       },
       "more than 32 deep (from <<F>>)"},
      {"a cell inside a conditional block",
       [](auto& b) { b.Action("A").Cell("a", 1).If(kLiteral, 1).Cell("b", 1).EndIf().End(); },
       "CellBeginをネストの中に配置しないでください。"},
      {"a cell inside a function",
       [](auto& b) {
         b.Action("A").Cell("a", 1).Call("F").End();
         b.Function("F").Cell("f", 1).EndFunction();
       },
       "This function cannot go on past 0x0002"},
      {"a stop inside a conditional block",
       [](auto& b) { b.Action("A").Cell("a", 1).If(kLiteral, 1).Stop().EndIf().End(); },
       "A block cannot go on past 0x000c"},
      {"a Goto inside a function",
       [](auto& b) {
         // Label 1 exists in the calling action, so the fault is where the Goto stands, not a
         // missing target.
         b.Action("A").Cell("a", 1).Call("F").Label(1).End();
         b.Function("F").Goto(1).EndFunction();
       },
       "Goto inside this function: use ReqGoto there."},
      {"a loop without a cell", [](auto& b) { b.Action("A").Cell("a", 1).Label(1).Goto(1).End(); },
       "More than 10000 commands ran in one step"},
      {"a function without its end entering the action after it, which calls it again",
       [](auto& b) {
         // F runs on from its mark into B, whose first command calls F again, so the calls pile up
         // past 32 as in direct recursion.
         b.Action("A").Call("F").Cell("a", 1).End();
         b.Function("F").Command(kReachedMark, {1u}).Action("B").Call("F").Cell("b", 1).End();
       },
       "more than 32 deep (from <<F>>)"},
      {"blocks nested too deeply",
       [](auto& b) {
         // All 300 blocks are closed, so the depth beyond 256 is the only fault.
         b.Action("A").Cell("a", 1);
         for (int i = 0; i < 300; ++i) b.If(kLiteral, 1);
         for (int i = 0; i < 300; ++i) b.EndIf();
         b.End();
       },
       "nested more than 256 deep"},
      {"a run past the last command", [](auto& b) { b.Action("A").Cell("a", 1).Command(52, {1u}); },
       "The script runs past the end of its file."},
  };
  for (const Case& c : cases) {
    reports.clear();
    kit::ScriptBuilder b;
    c.script(b);
    const KSScript* script = Load(b);
    // The load has to accept the script, or the case would not reach the fault in its run.
    ASSERT_TRUE(script->IsBuilt()) << c.what;
    TraceObject object;
    Start(object, script, "A");
    Steps(object, 3);
    ASSERT_FALSE(reports.empty()) << c.what;
    EXPECT_NE(reports[0].find(c.report), std::string::npos) << c.what << "\n" << reports[0];
    // Later steps meet the fault again, one report each at most.
    EXPECT_LE(reports.size(), 3u) << c.what;
    // Counts one further step on its own: it may report once more or stay silent, but not repeat
    // itself.
    reports.clear();
    object.ScriptStep();
    EXPECT_LE(reports.size(), 1u) << c.what;
  }
}

TEST_F(MalformedScriptTest, GotoInsideAnEventBlockEndsTheBlock) {
  kit::ScriptBuilder b;
  // The Goto has a real label to find: a jump taken would skip cell b, and a block that went on
  // would trace mark 2.
  b.Action("A")
      .Interrupt(3)
      .Goto(1)
      .Command(kReachedMark, {2u})
      .EndInterrupt()
      .Cell("a", 1)
      .Cell("b", 1)
      .Label(1)
      .Cell("c", 1)
      .End();
  TraceObject object;
  Start(object, Load(b), "A");
  EXPECT_EQ(Steps(object, 1), "a");
  object.RaiseEvent(3);
  EXPECT_EQ(object.log, "");
  // A jump left pending here could still divert the action in a later step.
  EXPECT_EQ(object.jumpTarget, nullptr);
  EXPECT_FALSE(object.scriptFlags & OBJ_CBase::kJumpTaken);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Goto inside this event block: use ReqGoto there."), std::string::npos);
  // The object goes on with its action.
  EXPECT_EQ(Steps(object, 2), "b c");
}

TEST_F(MalformedScriptTest, OneStepReportsOnce) {
  // The first fault of a run is the one reported, however many follow in it.
  kit::ScriptBuilder b;
  // Commands after a cell run in the step that enters it, so one step meets the bad id 60 (0x003c)
  // first, with F's endless recursion behind it.
  b.Action("A").Cell("a", 1).Command(17, {60u}).Call("F").End();
  b.Function("F").Call("F").EndFunction();
  TraceObject object;
  Start(object, Load(b), "A");
  Steps(object, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("0x003cは不正な割り込みIDです。"), std::string::npos);
}

}  // namespace
