// The script file, its refusals and the lookups on it.
#include <gtest/gtest.h>

#include <memory>

#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/test/script_fixture.h"

namespace {

using kit::kLiteral;

class ScriptFileTest : public ScriptTest {};

// Little-endian words and zero-padded names, written out by hand.
void Word(kit::Bytes& b, uint32_t v) {
  // The low byte goes first, so 48 is stored as the bytes 48, 0, 0, 0.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Name32(kit::Bytes& b, const char* text) {
  size_t n = std::strlen(text);
  b.insert(b.end(), text, text + n);
  // The field is exactly 32 bytes. The text may be no longer than that, because 32 - n is unsigned
  // and would wrap to a huge count.
  b.insert(b.end(), 32 - n, 0);
}

// The file is a count word, one 36-byte entry per action (32-byte name, then code offset) and the
// code itself. Offsets count from the first code byte. Functions have no entry, so F can only be
// found from its begin command in the code. Writing the bytes by hand checks the format without
// leaning on ScriptBuilder.
TEST_F(ScriptFileTest, HandWrittenFileIsIndexedByActionAndFunction) {
  kit::Bytes b;
  Word(b, 2);
  Name32(b, "Idle");
  Word(b, 0);
  Name32(b, "Walk");
  Word(b, 48);  // Idle takes 36 + 8 + 4 bytes
  // Idle: state begin, label 1, state end.
  Word(b, 0);
  Name32(b, "Idle");
  Word(b, 6);
  Word(b, 1);
  Word(b, 1);
  // Walk: state begin, cell "w" for 3 frames, state end.
  Word(b, 0);
  Name32(b, "Walk");
  Word(b, 2);
  Name32(b, "w");
  Word(b, 3);
  Word(b, 1);
  // Function "F": begin, end.
  Word(b, 8);
  Name32(b, "F");
  Word(b, 9);

  const KSScript* script = LoadBytes(b);
  ASSERT_TRUE(script->IsBuilt());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(script->actionCount, 2u);
  // The code begins after the count word and two entries: 4 + 2 * 36 = 76 bytes into the file.
  EXPECT_EQ(script->codeStart, script->file + 4 + 72);
  EXPECT_EQ(script->FindActionCommand(Name("Idle")), script->codeStart);
  EXPECT_EQ(script->FindActionCommand(Name("Walk")), script->codeStart + 48);
  // Walk starts at 48 and takes 36 for its state begin, 40 for the cell (id, 32-byte name,
  // duration) and 4 for its state end, which puts F at offset 128.
  EXPECT_EQ(script->FindFunction(Name("F")), script->codeStart + 48 + 36 + 40 + 4);
  EXPECT_EQ(script->FindActionCommand(Name("Run")), nullptr);
  EXPECT_EQ(script->FindFunction(Name("G")), nullptr);

  TraceObject walker;
  Start(walker, script, "Walk");
  // The cell lasts three steps. The fourth raises event 8 and then ends the action, while the
  // sprite name stays "w".
  EXPECT_EQ(Steps(walker, 4), "w w w e8,end:w");
}

// Both tables hold nodes of the script's own node class, made empty by its factory and
// named and valued from the file.
TEST_F(ScriptFileTest, TablesHoldTheScriptsNameToOffsetNodes) {
  // The factory hands over a node the caller must delete, hence the unique_ptr around it.
  CHashNodeFactoryC32BYTEtoU32 factory;
  std::unique_ptr<CHashNode> made(factory.Create());
  const auto* fresh = dynamic_cast<const CHashNodeC32BYTEtoU32*>(made.get());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->value, 0u);
  for (char c : fresh->key.name.text) EXPECT_EQ(c, 0);

  kit::Bytes b;
  Word(b, 1);
  Name32(b, "Idle");
  Word(b, 0);
  Word(b, 0);  // Idle: state begin, state end
  Name32(b, "Idle");
  Word(b, 1);
  // Idle fills 36 + 4 = 40 bytes of code, and that sum is the value the function table must hold
  // for F.
  Word(b, 8);  // function "F" at code offset 40
  Name32(b, "F");
  Word(b, 9);
  const KSScript* script = LoadBytes(b);
  ASSERT_TRUE(script->IsBuilt());
  // The cast gives null both for a missing name and for a node of another class, so the asserts
  // below must pass before either value is read.
  const auto* action = dynamic_cast<const CHashNodeC32BYTEtoU32*>(script->actionTable.Find(CHashKeyC32BYTE("Idle")));
  const auto* function = dynamic_cast<const CHashNodeC32BYTEtoU32*>(script->functionTable.Find(CHashKeyC32BYTE("F")));
  ASSERT_NE(action, nullptr);
  ASSERT_NE(function, nullptr);
  EXPECT_EQ(action->value, 0u);
  EXPECT_EQ(function->value, 40u);
}

// With no actions the file is just its count word of 0. It still counts as built, unlike the
// refused files further down.
TEST_F(ScriptFileTest, EmptyFileHasNoActionsAndItsObjectsStayIdle) {
  const KSScript* script = Load(kit::ScriptBuilder());
  ASSERT_TRUE(script->IsBuilt());
  EXPECT_EQ(script->codeStart, script->file + 4);
  EXPECT_EQ(script->FindActionCommand(Name("")), nullptr);
  TraceObject object;
  object.InitScript(script);
  // Two steps that log nothing and show no sprite leave only the space that separates them.
  EXPECT_EQ(Steps(object, 2), " ");
  EXPECT_TRUE(reports.empty());
}

// Duplicate names are accepted, and the earlier one wins in both tables. The two actions differ in
// their cell and the two functions in their mark, so a lookup that took the later one would show.
TEST_F(ScriptFileTest, FirstOfTwoEqualNamesIsFound) {
  kit::ScriptBuilder b;
  b.Action("Twice").Cell("first", 1).End();
  // CodeOffset is read before the block is added, so it gives the place where that block's first
  // command will stand.
  const uint32_t second = b.CodeOffset();
  b.Action("Twice").Cell("second", 1).End();
  const uint32_t f1 = b.CodeOffset();
  b.Function("F").Command(52, {1u}).EndFunction();
  b.Function("F").Command(52, {2u}).EndFunction();
  const KSScript* script = Load(b);
  EXPECT_EQ(script->FindActionCommand(Name("Twice")), script->codeStart);
  EXPECT_NE(script->FindActionCommand(Name("Twice")), script->codeStart + second);
  EXPECT_EQ(script->FindFunction(Name("F")), script->codeStart + f1);
  TraceObject object;
  Start(object, script, "Twice");
  object.Command10(Name("F"));
  // Command10 runs the function's body within the call, with no ScriptStep needed. The mark 1
  // comes from the first F; the second would have logged "m2".
  EXPECT_EQ(object.log, "m1");
}

// SkipBlock takes the address of a command and returns the address just past the block it opens,
// or past the single command if it opens none.
TEST_F(ScriptFileTest, SkipBlockStepsOverWholeBlocks) {
  kit::ScriptBuilder b;
  b.Action("A");
  const uint32_t cond = b.CodeOffset();
  // The inner conditional makes the skip count nesting: stopping at the first block end would land
  // on the outer one's end, short of elseAt.
  b.If(kLiteral, 0).If(kLiteral, 1).EndIf().EndIf();
  const uint32_t elseAt = b.CodeOffset();
  b.Else().Command(52, {1u}).EndElse();
  const uint32_t plain = b.CodeOffset();
  b.Cell("a", 1).End();
  const uint32_t next = b.CodeOffset();
  b.Action("B").End();
  const KSScript* script = Load(b);
  TraceObject object;
  object.InitScript(script);
  const uint8_t* code = script->codeStart;
  // A conditional followed by an else block ends before the else opener.
  EXPECT_EQ(object.SkipBlock(code + cond), code + elseAt);
  EXPECT_EQ(object.SkipBlock(code + elseAt), code + plain);
  // A cell opens no block, so only its own 40 bytes are passed over.
  EXPECT_EQ(object.SkipBlock(code + plain), code + plain + 40);
  // A state begin skips its whole action.
  EXPECT_EQ(object.SkipBlock(code), code + next);
  EXPECT_TRUE(reports.empty());
}

// FindAction searches the whole script by name, while FindLabel searches forward from the command
// it is given and returns the label command itself.
TEST_F(ScriptFileTest, ActionAndLabelLookups) {
  kit::ScriptBuilder b;
  b.Action("A").Label(1).Cell("a", 1).Label(2).End();
  const uint32_t b0 = b.CodeOffset();
  b.Action("B").Label(3).End();
  const KSScript* script = Load(b);
  TraceObject object;
  object.InitScript(script);
  const uint8_t* code = script->codeStart;
  EXPECT_EQ(object.FindAction(Name("B")), code + b0);
  EXPECT_EQ(object.FindLabel(code, 1), code + 36);
  // Label 2 lies after the state begin (36), label 1 (8) and the cell (40), at offset 84.
  EXPECT_EQ(object.FindLabel(code, 2), code + 36 + 8 + 40);
  EXPECT_TRUE(reports.empty());

  // A label of the next action is not found: the search stops at the state end.
  EXPECT_EQ(object.FindLabel(code, 3), nullptr);
  // The successful lookups above reported nothing, so this one report belongs to the failed
  // search.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("存在しないLabel 0x0003 にGotoしています。"), std::string::npos);

  // A name beginning with "_" is rewritten first; a plain object rewrites it to the empty
  // name, and the report names what was asked for.
  EXPECT_EQ(object.FindAction(script_name::NEUTRAL), nullptr);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[1].find("アクションがないか、つづりを間違えています。_NEUTRAL"), std::string::npos);
}

// Files that Build refuses, each with its reason and nothing shown (the loader reports it
// with the pack's name); objects bound to them stay idle.
TEST_F(ScriptFileTest, RefusedFilesLeaveTheirObjectsIdle) {
  kit::ScriptBuilder good;
  good.Action("A").Cell("a", 1).End();
  const kit::Bytes base = good.Build();
  struct Case {
    const char* what;
    kit::Bytes bytes;
  };
  // Overwrites one little-endian word in a fresh copy of the good file, so each patched case has a
  // single fault. In that file the count is at 0, the action's offset at 36, the state begin at 40
  // and the cell's id at 76.
  auto patched = [&](size_t at, uint32_t v) {
    kit::Bytes b = base;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  kit::Bytes cut = base;
  // Takes half of the closing state end's 4 bytes, leaving 118 of 120.
  cut.resize(cut.size() - 2);
  kit::Bytes trailing = base;
  trailing.push_back(0);
  const uint32_t code = 4 + 36;
  // The good file has 120 bytes, 80 of them code. A count of 4 would need 148 bytes. The huge
  // count times 36 is a multiple of 2^32, so a 32-bit size would wrap to 0 and seem to fit. Offset
  // 4 falls inside the state begin's name, and 36 is the cell, a real command but not a state
  // begin.
  const Case cases[] = {
      {"shorter than the count", kit::Bytes{1, 0}},
      {"entries past the end", patched(0, 4)},
      {"huge count", patched(0, 0x40000000)},
      {"offset past the code", patched(36, 4000)},
      {"offset inside a command", patched(36, 4)},
      {"offset on another command", patched(36, 36)},
      {"unknown id", patched(code + 36, 26)},
      {"id 0xFFFFFFFF", patched(code + 36, 0xFFFFFFFFu)},
      {"command cut off", cut},
      {"stray bytes after the code", trailing},
  };
  for (const Case& c : cases) {
    reports.clear();
    const KSScript* script = LoadBytes(c.bytes);
    EXPECT_FALSE(script->IsBuilt()) << c.what;
    EXPECT_NE(std::string(refusal.c_str()).find("(offset "), std::string::npos) << c.what << ": " << refusal.c_str();
    EXPECT_EQ(reports.size(), 0u) << c.what;
    TraceObject object;
    // Binding a refused script and asking it for an action must also stay silent, which the second
    // check of reports confirms.
    Start(object, script, "A");
    EXPECT_EQ(Steps(object, 2), " ") << c.what;
    EXPECT_EQ(reports.size(), 0u) << c.what;
  }
}

// Needs no script or fixture. The samples pin some indexes to their texts, so an entry inserted or
// dropped before one of them shows up.
TEST(ScriptNames, EveryBufferHoldsItsTextThenZeros) {
  const char* samples[][2] = {{"0", "null"},
                              {"2", "PreInit"},
                              {"7", "OnActionBegin"},
                              {"21", "PlayerInit"},
                              {"22", "CmnActStand"},
                              {"118", "CmnActLockWait"},
                              {"139", "CmnActLose"},
                              {"140", "NmlAtk1A"},
                              {"149", "NmlAtkAIR1A"},
                              {"180", "NmlAtk5C"},
                              {"204", "NmlAtkAIR2D"},
                              {"230", "NmlAtkThrow"},
                              {"234", "NmlAtkDeadAngle"},
                              {"235", "Neutral"},
                              {"247", "BAirDash"},
                              {"248", "_NEUTRAL"}};
  // Stops the test before the samples index the table, whose last entry used is 248.
  ASSERT_EQ(script_name::kCount, 249);
  for (const auto& s : samples) {
    const VX_String32& name = *script_name::kAll[std::stoi(s[0])];
    EXPECT_STREQ(name.c_str(), s[1]);
  }
  size_t longest = 0;
  for (const VX_String32* name : script_name::kAll) {
    const size_t length = std::strlen(name->text);
    longest = std::max(longest, length);
    // Checks the bytes after the text too, since a name is a full 32-byte buffer. The longest, at
    // 26, still leaves 6 zeros.
    for (size_t i = length; i < 32; ++i) EXPECT_EQ(name->text[i], 0) << name->text;
  }
  EXPECT_EQ(longest, 26u);
  EXPECT_EQ(script_name::CmnActStand, Name("CmnActStand"));
  EXPECT_EQ(script_name::NEUTRAL, Name("_NEUTRAL"));
}

}  // namespace
