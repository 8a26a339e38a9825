// The frame step, runs and blocks, played on one object step by step. A trace has one
// token per step: the cell shown afterwards, after what happened during the step
// ("m<n>" command 52's mark, "e8" event 8, "end" the end of the action).
#include <gtest/gtest.h>

#include <functional>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/script_fixture.h"

namespace {

using kit::kLiteral;
using Script = std::function<void(kit::ScriptBuilder&)>;

// Command 52 writes a mark into the trace (TraceObject).
constexpr uint32_t kStepMark = 52;

// One row of the table below. value0 is 0 unless a row gives it, so a conditional on operand (1,
// 0) is false by default.
struct StepCase {
  const char* what;
  Script script;
  int steps;
  const char* trace;
  int32_t value0 = 0;  // operand (1, 0) reads this
};

class InterpreterTest : public ScriptTest {};

// Each row gets its own script and object, so no cell time, block depth or pending jump carries
// over from the row before.
TEST_F(InterpreterTest, CellsBlocksAndJumps) {
  // A conditional on the operand (1, 0), then an else block.
  const Script ifElse = [](auto& b) {
    // Shared by two rows: with value0 at 0 the trace is m2,m3, with 7 it is m1,m3. Mark 3 stands
    // after both blocks and shows that the run goes on whichever was skipped.
    b.Action("A").Cell("a", 1).If(1, 0).Command(kStepMark, {1u}).EndIf();
    b.Else().Command(kStepMark, {2u}).EndElse().Command(kStepMark, {3u}).Cell("b", 1).End();
  };
  // How to read a trace: in "a a a a a b e8,end:b" cell a is up on steps 1 to 5, b on step 6, and
  // on step 7 the action ends with b still shown.
  const StepCase cases[] = {
      {"a cell of 5 frames lasts 5 steps", [](auto& b) { b.Action("A").Cell("a", 5).Cell("b", 1).End(); }, 7,
       "a a a a a b e8,end:b"},
      {"cells of 0 and negative frames last one step",
       [](auto& b) { b.Action("A").Cell("a", 0).Cell("b", 0xFFFF).Cell("c", 2).End(); }, 4, "a b c c"},
      {"the state end waits for the last cell's time", [](auto& b) { b.Action("A").Cell("a", 2).End(); }, 4,
       "a a e8,end:a e8,end:a"},
      {"a stop ends the action like the state end",
       [](auto& b) { b.Action("A").Cell("a", 1).Stop().Cell("never", 1).End(); }, 2, "a e8,end:a"},
      {"a boundary without a cell ends the run",
       [](auto& b) {
         // The boundary splits the commands over two steps: mark 1 falls in the step that shows a,
         // while mark 2 waits for the next step and comes just before b.
         b.Action("A").Cell("a", 1).Command(kStepMark, {1u}).Boundary().Command(kStepMark, {2u}).Cell("b", 1).End();
       },
       3, "m1:a m2:b e8,end:b"},
      {"the frame hold stops counting, but a cell already up still ends",
       [](auto& b) { b.Action("A").Cell("a", 0).Command(51, {1u}).Cell("b", 2).Cell("c", 1).End(); }, 4, "a b b b"},
      {"operand -1 runs the conditional body; the negated one runs only for 0",
       [](auto& b) {
         b.Action("A")
             .Cell("a", 1)
             .If(kLiteral, -1)
             .Command(kStepMark, {1u})
             .EndIf()
             .IfNot(kLiteral, -1)
             .Command(kStepMark, {2u})
             .EndIfNot()
             .IfNot(kLiteral, 0)
             .Command(kStepMark, {3u})
             .EndIfNot()
             .Cell("b", 1)
             .End();
       },
       1, "m1,m3:a"},
      {"a false conditional runs the else block", ifElse, 1, "m2,m3:a"},
      {"a true conditional skips the else block", ifElse, 1, "m1,m3:a", 7},
      {"nested blocks with an else inside",
       [](auto& b) {
         // The inner condition is false, so skipping has to stop at the inner block's end and run
         // its else (mark 2). Mark 3 then shows that the outer block is still being run.
         b.Action("A")
             .Cell("a", 1)
             .If(kLiteral, 1)
             .IfNot(kLiteral, 1)
             .Command(kStepMark, {1u})
             .EndIfNot()
             .Else()
             .Command(kStepMark, {2u})
             .EndElse()
             .Command(kStepMark, {3u})
             .EndIf()
             .Cell("b", 1)
             .End();
       },
       1, "m2,m3:a"},
      {"a Goto from two nested blocks goes on at the label in the same run",
       [](auto& b) {
         // Marks 9, 8 and 7 lie between the jump and its label, one per nesting level left behind,
         // so a jump that stopped short at any level would show in the trace.
         b.Action("A")
             .Cell("a", 1)
             .If(kLiteral, 1)
             .If(kLiteral, 1)
             .Goto(7)
             .Command(kStepMark, {9u})
             .EndIf()
             .Command(kStepMark, {8u})
             .EndIf()
             .Command(kStepMark, {7u})
             .Label(7)
             .Command(kStepMark, {1u})
             .Cell("b", 1)
             .End();
       },
       2, "m1:a b"},
      {"a Goto backwards plays the loop again",
       [](auto& b) { b.Action("A").Label(1).Cell("a", 1).Cell("b", 1).Goto(1).End(); }, 5, "a b a b a"},
      {"conditional Gotos 18 and 19",
       [](auto& b) {
         // Command 18 does not jump on 0 and command 19 does not jump on 5, so mark 1 is reached.
         // Command 19 then jumps on 0, over mark 2 to mark 3. Label 1 lies behind the marks, so a
         // wrong first jump would lose them.
         b.Action("A")
             .Cell("a", 1)
             .Command(18, {1u, kLiteral, 0})
             .Command(19, {2u, kLiteral, 5})
             .Command(kStepMark, {1u})
             .Command(19, {2u, kLiteral, 0})
             .Command(kStepMark, {2u})
             .Label(2)
             .Command(kStepMark, {3u})
             .Cell("b", 1)
             .Label(1)
             .End();
       },
       1, "m1,m3:a"},
      {"command 20 sets the cell's time when its operand is not 0",
       [](auto& b) {
         // The first command stretches a from 1 frame to 3. The second has operand 0 and must
         // leave that alone, or a would stay up for 9 steps.
         b.Action("A").Cell("a", 1).Command(20, {3u, kLiteral, 1}).Command(20, {9u, kLiteral, 0}).Cell("b", 1).End();
       },
       4, "a a a b"},
  };
  // The operand is set before the first step, since the conditionals read it while the script
  // runs. A row passes only if nothing was reported as well, even when its trace matches.
  for (const StepCase& c : cases) {
    kit::ScriptBuilder b;
    c.script(b);
    TraceObject object;
    object.values[0] = c.value0;
    Start(object, Load(b), "A");
    EXPECT_EQ(Steps(object, c.steps), c.trace) << c.what;
    EXPECT_TRUE(reports.empty()) << c.what;
  }
}

TEST_F(InterpreterTest, EndlessCellStopsCountingAndStillTakesRequests) {
  kit::ScriptBuilder b;
  // A duration of 32767 marks a cell that never runs out by itself.
  b.Action("A").Cell("a", 32767).Cell("b", 1).End().Action("B").Cell("x", 1).End();
  TraceObject object;
  Start(object, Load(b), "A");
  EXPECT_EQ(Steps(object, 3), "a a a");
  // With the 3 steps above this makes 33003, more than the cell's 32767. The counter has to rest
  // at 32766, one short of the duration, so b never comes up.
  for (int i = 0; i < 33000; ++i) object.ScriptStep();
  EXPECT_EQ(object.spriteFrame, 32766);
  EXPECT_STREQ(object.currentSpriteName.c_str(), "a");
  object.Command21(Name("B"));
  EXPECT_EQ(Steps(object, 1), "x");
}

TEST_F(InterpreterTest, HoldStopsCellsAndTheEndButNotRequests) {
  kit::ScriptBuilder b;
  b.Action("A").Cell("a", 1).End().Action("B").Cell("b", 1).End();
  TraceObject object;
  Start(object, Load(b), "A");
  EXPECT_EQ(Steps(object, 1), "a");
  // Cell a lasts one frame, so without the hold the next step would give event 8 and the end.
  // Held, it shows a twice more and spriteFrame stays at 0.
  object.scriptHold = 1;
  EXPECT_EQ(Steps(object, 2), "a a");
  EXPECT_EQ(object.spriteFrame, 0);
  // A requested action starts in spite of the hold and also clears it, so B is not left frozen on
  // its first cell.
  object.Command21(Name("B"));
  EXPECT_EQ(Steps(object, 1), "b");
  EXPECT_EQ(object.scriptHold, 0u);
}

TEST_F(InterpreterTest, EndRequestedByTheEngineTakesEffectOnceTheCellIsUp) {
  kit::ScriptBuilder b;
  b.Action("A").Cell("a", 2).Cell("b", 5).End();
  TraceObject object;
  Start(object, Load(b), "A");
  EXPECT_EQ(Steps(object, 1), "a");
  // The request comes after a's first step of two. Step 2 still shows a; step 3 brings up b and
  // ends the action at once, without playing b's 5 frames.
  object.Command12();
  EXPECT_EQ(Steps(object, 2), "a e8,end:b");
}

TEST_F(InterpreterTest, EndOfActionRemovesAnEffectButNotAFighter) {
  kit::ScriptBuilder b;
  b.Action("A").Cell("a", 1).End();
  const KSScript* script = Load(b);
  TraceObject effect;
  effect.poolState = 1;
  Start(effect, script, "A");
  EXPECT_EQ(Steps(effect, 2), "a e8,end:a");
  EXPECT_EQ(effect.poolState, 3);

  // The fighter runs the same script. Three steps take it past the end of the action, where the
  // effect went from pool state 1 to 3, yet it keeps state 1.
  OBJ_CCharBase fighter;
  fighter.isFighter = 1;
  fighter.poolState = 1;
  Start(fighter, script, "A");
  for (int i = 0; i < 3; ++i) fighter.ScriptStep();
  EXPECT_EQ(fighter.poolState, 1);
}

// The action's name decides here: the cell command sets the hold flag instead of showing "w", so
// the trace is empty and no sprite is counted.
TEST_F(InterpreterTest, CellBeginInTheLockWaitActionOnlyHoldsTheFrame) {
  kit::ScriptBuilder b;
  b.Action("CmnActLockWait").Cell("w", 1).Cell("never", 1).End();
  TraceObject object;
  Start(object, Load(b), "CmnActLockWait");
  EXPECT_EQ(Steps(object, 1), "");
  EXPECT_TRUE(object.scriptFlags & OBJ_CBase::kFrameHold);
  EXPECT_EQ(object.spriteCount, 0);
}

}  // namespace
