// Attaching and linking compiled event scripts, refusing files that leave their size, and
// counting a story script's checkpoints.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/fatal_error.h"
#include "game/modes/story/arcade_script.h"
#include "game/modes/story/story_script.h"
#include "game/modes/story/test/assert_log.h"
#include "tools/kit/event_script.h"

namespace {

using story_test::AssertLog;

// Builds event scripts in memory and checks what AttachScript accepts, what linking makes of it
// and what is left after a refusal. A Script collects lines through L and strings through S; Done
// turns them into the bytes an engine is given, and Script keeps those bytes alive while the test
// asks the engine about labels and commands. A refusal shows in the return value 0, in HasScript,
// in the text of the error log and, for some faults, in the count of fatal reports. SetUp resets
// the log and notes that count, so a test looks only at its own reports.
struct Script {
  kit::EventScriptWriter writer;
  kit::Bytes bytes;
  // Answers the string's id, which is what a line stores as its argument in place of the text.
  uint32_t S(const std::string& text) { return writer.String(text); }
  void L(const std::string& command, const std::vector<uint32_t>& args = {}) { writer.Line(command, args); }
  // Takes the finished file out of the writer, so it comes after the last line has been added.
  const kit::Bytes& Done() { return bytes = writer.Take(); }
};

class EventScriptLink : public ::testing::Test {
 protected:
  // Calls Done itself: a test that uses it adds its lines first and does not call Done as well.
  static int Attach(GAME_CEventScriptBase& engine, Script& s) {
    s.Done();
    return engine.AttachScript(s.bytes.data(), s.bytes.size());
  }
  void SetUp() override {
    VX_ResetErrorLog();
    // Reports are judged by the difference from this value, so those of earlier tests in the same
    // run do not matter.
    fatalBefore = VX_FatalReportCount();
  }
  uint32_t NewFatals() const { return VX_FatalReportCount() - fatalBefore; }
  uint32_t fatalBefore = 0;
  GAME_CArcadeScript arcade;
  GAME_CStoryScript story;
};

// Byte for byte from the format's own layout: a header whose offsets point at two lines,
// three string records and a pool, with unread words holding noise.
TEST_F(EventScriptLink, AHandWrittenFileLinksAndItsEventRuns) {
  // A 64-byte header, two lines of 64 bytes, three string records of 16 and a 32-byte pool. The
  // parts therefore begin at 64, 192 and 240, the offsets put into the header below.
  uint8_t file[64 + 128 + 48 + 32] = {};
  // Writes a word byte by byte, lowest first, so the file comes out the same on any host.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
  };
  for (int i = 0; i < 16; ++i) file[i] = uint8_t(0xA0 + i);  // reserved bytes: anything
  put(16, 64);    // line table
  put(20, 2);     // lines
  put(24, 0xDEADBEEF);
  put(32, 192);   // string references
  put(40, 0x12345678);
  put(48, 240);   // string pool
  // A line's first word is the string id of its command and the next is its argument: string 1 is
  // "EventHead", string 2 is "go".
  put(64, 1), put(68, 2);   // line 0: "EventHead" "go"
  put(128, 0);              // line 1: string 0, the pool's first string ("EventEnd")
  // A record's first word is an offset into the pool: "EventEnd" takes 9 bytes with its end, so
  // "EventHead" starts at 9 and, 10 bytes later, "go" at 19.
  put(192, 0), put(208, 9), put(224, 19);  // records: "EventEnd", "EventHead", "go"
  std::memcpy(file + 240, "EventEnd\0EventHead\0go\0", 22);
  ASSERT_EQ(arcade.AttachScript(file, sizeof file), 1);
  EXPECT_EQ(arcade.GetLineCommand(0), 0u);
  EXPECT_EQ(arcade.GetLineCommand(1), 1u);
  EXPECT_EQ(arcade.FindLabel("go"), 0);
  const int32_t slot = arcade.StartEvent("go", 1);
  ASSERT_EQ(slot, 0);
  // One frame is enough, as neither the head nor the end command waits.
  arcade.StepAll();
  EXPECT_EQ(arcade.GetEvent(slot)->ended, 1u);
  EXPECT_EQ(arcade.GetEvent(slot)->line, 1u);
}

TEST_F(EventScriptLink, LinkingCases) {
  {  // no lines: linked, nothing to find or run
    Script s;
    ASSERT_EQ(Attach(arcade, s), 1);
    EXPECT_EQ(arcade.FindLabel("anything"), -1);
    arcade.StepAll();
  }
  {  // a label defined twice resolves to its first line
    Script s;
    for (int i = 0; i < 21; ++i) s.L(i == 10 || i == 20 ? "Label" : "Wait", {i == 10 || i == 20 ? s.S("twice") : 1});
    ASSERT_EQ(Attach(arcade, s), 1);
    EXPECT_EQ(arcade.FindLabel("twice"), 10);
  }
  {  // a 40-character label is matched on its first 31
    Script s;
    s.L("EventHead", {s.S("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234_one_more")});
    ASSERT_EQ(Attach(arcade, s), 1);
    // The two names share their first 31 characters, A to Z and 01234, and differ only in what is
    // cut off.
    EXPECT_EQ(arcade.FindLabel("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234_a_different_tail"), 0);
  }
  // A label that is not found, a repeated one and an overlong one are all ordinary cases, not
  // fatal errors.
  EXPECT_EQ(NewFatals(), 0u);
}

// No set registers a name that long, so an engine of one 40-character command shows it:
// registration and the file's name are both cut to 31 characters before they meet.
TEST_F(EventScriptLink, ACommandNameOf40CharactersIsMatchedOnItsFirst31) {
  // Static because the local struct below may not use the function's automatic variables. The
  // first 31 characters of the name are "Evt_", the 26 letters and "0".
  static const GAME_EventCommand kLong[] = {{0, "Evt_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", GAME_CEventScriptBase::Empty}};
  struct LongNames : GAME_CEventScriptBase {
    LongNames() : GAME_CEventScriptBase(kLong, 1) {}
    // The prefix is put before the names in the file, which is why the script's lines leave out
    // "Evt_".
    int Link() override { return LinkLines("Evt_", GAME_CArcadeScript::EvtLabelOf, false); }
  } engine;
  EXPECT_EQ(engine.FindCommand("Evt_ABCDEFGHIJKLMNOPQRSTUVWXYZ0_and_more"), 0);
  Script s;
  s.L("ABCDEFGHIJKLMNOPQRSTUVWXYZ0_another_tail");
  // With the prefix this is 30 characters, one short of the registered 31, so it is a different
  // name and not a match by its beginning.
  s.L("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  ASSERT_EQ(Attach(engine, s), 0) << "the second line's name is shorter: not registered";
  EXPECT_NE(AssertLog().find("NoRegistCommand!! Evt_ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
  // The first line's name with its "0" must be missing from the log: only the second line was
  // reported.
  EXPECT_EQ(AssertLog().find("Evt_ABCDEFGHIJKLMNOPQRSTUVWXYZ0"), std::string::npos) << "the long name linked";
  Script ok;
  ok.L("ABCDEFGHIJKLMNOPQRSTUVWXYZ0_another_tail");
  EXPECT_EQ(Attach(engine, ok), 1);
  EXPECT_EQ(engine.GetLineCommand(0), 0u);
}

TEST_F(EventScriptLink, FatalLinkFaultsNameTheCommandAndLeaveTheScriptDetached) {
  // "mainhead" needs no name, but "subhead" does, and its argument here is 0.
  Script noName;
  noName.L("mainhead");
  noName.L("subhead", {0});
  ASSERT_EQ(Attach(story, noName), 0);
  EXPECT_NE(AssertLog().find("NoNameLabel!!"), std::string::npos);
  EXPECT_FALSE(story.HasScript());
  // The first line was in order, yet its label is not found either: a failed link leaves nothing
  // behind.
  EXPECT_EQ(story.FindLabel("mainhead"), -1);

  Script unknownEvt;
  unknownEvt.L("Wait", {1});
  unknownEvt.L("Dance");
  EXPECT_EQ(Attach(arcade, unknownEvt), 0);
  EXPECT_NE(AssertLog().find("NoRegistCommand!! Evt_Dance"), std::string::npos);

  Script unknownStr;
  unknownStr.L("subhead", {unknownStr.S("opening")});
  unknownStr.L("waitex", {1});
  unknownStr.L("dance");
  EXPECT_EQ(Attach(story, unknownStr), 0);
  EXPECT_NE(AssertLog().find("NoRegistCommand!! Str_dance (pos=2)(block=opening)"), std::string::npos);

  Script first;  // before any label the block is empty
  first.L("dance");
  EXPECT_EQ(Attach(story, first), 0);
  EXPECT_NE(AssertLog().find("NoRegistCommand!! Str_dance (pos=0)(block=)"), std::string::npos);
}

TEST_F(EventScriptLink, FilesThatLeaveTheirSizeAreRefusedAndReported) {
  Script good;
  good.L("EventHead", {good.S("go")});
  good.L("EventEnd");
  const kit::Bytes base = good.Done();
  // Changes one word in a copy of the working file, so a case has a single reason to be refused.
  auto patched = [&](size_t at, uint32_t v) {
    kit::Bytes b = base;
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    return b;
  };
  // The offsets are those of the hand-written file above: 16 and 20 for the line table and its
  // count, 32 for the string records, 48 for the pool, 64 and 68 for the first line's command and
  // argument. The count 0x04000001 is picked for its product: times 64 it is 0x100000040, which in
  // 32 bits wraps to 64 and would seem to fit. The pool offset 0xFFFFFFF0 wraps in the same way
  // once 16 or more is added.
  const struct {
    const char* what;
    kit::Bytes bytes;
  } cases[] = {
      {"header cut short", kit::Bytes(base.begin(), base.begin() + 40)},
      {"line table past the end", patched(16, uint32_t(base.size()))},
      {"line count x 64 past the end", patched(20, 0x04000001)},
      {"string table past the end", patched(32, uint32_t(base.size()) + 1)},
      {"command string id past the table", patched(64, 0x10000000)},
      {"label string id past the table", patched(68, 0x10000000)},
      {"string pool past the end", patched(48, 0xFFFFFFF0)},
      {"unterminated last string", kit::Bytes(base.begin(), base.end() - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t before = VX_FatalReportCount();
    EXPECT_EQ(arcade.AttachScript(c.bytes.data(), c.bytes.size()), 0);
    EXPECT_FALSE(arcade.HasScript());
    EXPECT_EQ(arcade.StartEvent("go", 1), -1);
    EXPECT_EQ(VX_FatalReportCount(), before);  // refused, not fatal: the battle goes on
  }
  EXPECT_NE(AssertLog().find("Event script refused"), std::string::npos);
  EXPECT_EQ(arcade.AttachScript(nullptr, 10), 0);

  // The unchanged file still attaches after all the refusals, so it was the patches that were
  // refused and the engine is not left stuck.
  ASSERT_EQ(arcade.AttachScript(base.data(), base.size()), 1);
  EXPECT_STREQ(arcade.GetString(1), "go");
  EXPECT_STREQ(arcade.GetString(999), "");  // an id the file does not hold
}

TEST_F(EventScriptLink, AttachingOverAScriptStopsItsEventsFirst) {
  Script s;
  s.L("EventHead", {s.S("go")});
  s.L("Wait", {100});
  s.L("EventEnd");
  s.Done();
  ASSERT_EQ(arcade.AttachScript(s.bytes.data(), s.bytes.size()), 1);
  ASSERT_EQ(arcade.StartEvent("go", 1), 0);
  arcade.StepAll();
  ASSERT_EQ(arcade.GetEvent(0)->waiting, 1u);
  // No StopAll in between: attaching alone has to clear the running event, and slot 0 is free
  // again for the next start.
  ASSERT_EQ(arcade.AttachScript(s.bytes.data(), s.bytes.size()), 1);
  EXPECT_EQ(arcade.GetEvent(0)->active, 0u);
  EXPECT_EQ(arcade.StartEvent("go", 1), 0);
}

TEST_F(EventScriptLink, CheckpointsAreCountedIntoBitsWithoutTouchingTheAttachedScript) {
  // The count below reads another file through a static function, and this script must stay linked
  // meanwhile.
  Script attached;
  attached.L("mainhead");
  attached.L("mainend");
  ASSERT_EQ(Attach(story, attached), 1);

  Script s;
  // Twelve lines with checkpoints at 0, 7 and 8, on both sides of a byte boundary.
  for (int i = 0; i < 12; ++i) s.L(i == 0 || i == 7 || i == 8 ? "checkpoint" : "waitex", {1});
  s.Done();
  // One bit per line, so 12 lines need two bytes.
  uint8_t bits[2] = {};
  uint8_t* array = bits;
  EXPECT_EQ(GAME_CStoryScript::CountCheckpoints(s.bytes.data(), s.bytes.size(), &array), 3u);
  EXPECT_EQ(bits[0], 0x81);
  EXPECT_EQ(bits[1], 0x01);
  EXPECT_EQ(GAME_CStoryScript::CountCheckpoints(nullptr, 0), 0u);
  EXPECT_EQ(story.FindLabel("mainhead"), 0);  // still attached
  EXPECT_EQ(NewFatals(), 0u);

  // 8192 lines are still accepted. Neither script holds a checkpoint, so both count 0 and only the
  // fatal report tells them apart.
  for (uint32_t lines : {8192u, 8193u}) {
    Script big;
    for (uint32_t i = 0; i < lines; ++i) big.L("waitex", {1});
    big.Done();
    const uint32_t before = VX_FatalReportCount();
    EXPECT_EQ(GAME_CStoryScript::CountCheckpoints(big.bytes.data(), big.bytes.size()), 0u);
    EXPECT_EQ(VX_FatalReportCount() - before, lines > 8192 ? 1u : 0u) << lines;
  }
  EXPECT_NE(AssertLog().find("ScriptLineOver!!"), std::string::npos);
}

// The kit's compiler refuses what no engine could link, naming the line.
TEST_F(EventScriptLink, TheCompilerNamesTheLineOfAFault) {
  // The compiler counts source lines from 1, unlike the engine's pos.
  const struct {
    kit::EventSet set;
    const char* source;
    const char* error;
  } cases[] = {
      {kit::EventSet::kArcade, "Wait 1\nDance\n", "line 2: unknown command Dance"},
      {kit::EventSet::kStory, "mainhead\nset_charimage\n", "line 2: unknown command set_charimage"},
      {kit::EventSet::kLesson, "Btl_HpSet 1 x\n", "line 1: bad argument x"},
      {kit::EventSet::kArcade, "Btl_RequstMessage 0 \"open\n", "line 1: a string is not closed"},
  };
  for (const auto& c : cases) {
    kit::Bytes out;
    std::string error;
    EXPECT_FALSE(kit::CompileEventScript(c.source, c.set, &out, &error)) << c.source;
    EXPECT_EQ(error, c.error);
  }
  kit::Bytes out;
  std::string error;
  ASSERT_TRUE(kit::CompileEventScript("# a comment\nEventHead \"go\"  # trailing\nBtl_SetFadeColor 255 0x10 -1\n",
                                      kit::EventSet::kArcade, &out, &error))
      << error;
  ASSERT_EQ(arcade.AttachScript(out.data(), out.size()), 1);
  EXPECT_EQ(arcade.Line(1).Word(2), 16u);
  EXPECT_EQ(arcade.Line(1).Int(3), -1);
}

}  // namespace
