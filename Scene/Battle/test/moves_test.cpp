// The move table's definition commands, its name index, the common moves, the easy-mode
// lists and the cancel-permission commands, run as command bytes through the dispatcher
// on the fighter and on an effect object it owns.
#include <gtest/gtest.h>

#include <vector>

#include "Scene/Battle/test/command_bytes.h"
#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"

namespace {

// Each test encodes commands, runs them on the fighter `f` or on the effect `e` that it owns, and
// reads the result back from the fighter's state. 14001 appends a record and opens it, the field
// commands that follow write to the open record, and 14002 closes it. Commands that find a move by
// name go through the name index, so the tests sort it after the last definition and before the
// first lookup. Tests of random results copy generator 1 before the command and replay its draws
// from the copy.
class MovesTest : public OwnedEffectTest {
 protected:
  void Run(OBJ_CBase* o, const Cmd& c) {
    // Compares the size the engine derives from the id with the bytes built here, so a wrong
    // parameter list fails before it is executed. A failed ASSERT leaves only this helper: the
    // command is skipped, but the calling test goes on.
    ASSERT_EQ(KS_CommandSize(KS_ReadU32(c.bytes.data())), c.bytes.size());
    o->ExecuteCommand(c.bytes.data());
  }
  void Run(OBJ_CBase* o, uint32_t id, std::initializer_list<uint32_t> words = {}) { Run(o, Cmd(id).Words(words)); }
  // Leaves the new record open for the commands that follow. Preset 0 keeps the defaults, which
  // later tests see as kind 1 and flags 0x60.
  void Begin(OBJ_CBase* o, const char* name, uint32_t preset = 0) {
    Run(o, Cmd(14001).Text(name, 32).Word(preset));
  }
  void ByName(OBJ_CBase* o, uint32_t id, const char* name) { Run(o, Cmd(id).Text(name, 32)); }
  SkillTable& Table() { return f->skillTable; }
};

TEST_F(MovesTest, PresetsWriteConditionsInputsAndKind) {
  // The two lists hold just the leading slots; the check below requires 0 in the rest of the
  // eight.
  struct Case {
    uint32_t preset;
    std::vector<int32_t> conditions, inputs;
    int32_t kind, moveClass;
    uint32_t flags;
  };
  const Case cases[] = {
      {0x10D, {0x2001}, {4}, 1, 0, 0x60},
      {0x105, {0x2000}, {0x79, 0x4D, 4}, 1, 0, 0x60},
      {0x303, {0x2000}, {0x5F, 0x4D, 0x16}, 1, 0, 0x60},
      {0x511, {0x2001}, {0x9F, 0x28}, 1, 0, 0x60},
      {2, {}, {}, 2, 1, 0x60},
      {0x606, {}, {}, 2, 3, 0x60},
      {0x602, {0x2000, 0x3064}, {0xD4}, 1, 0, 0x40},
      {0x603, {0x2000, 0x2002}, {0xD5}, 1, 0, 0x46},
      {0x604, {0x2000}, {0xD2, 0x5F}, 1, 0, 0x8060},
      {0x112, {}, {}, 1, 0, 0x60},  // not a preset
  };
  for (const Case& c : cases) {
    Begin(e, "M", c.preset);  // run by an effect object: the owner's table
    // Every begin appends, so the record of the current case is the last one.
    const SkillRecord& r = Record(Table().skillCount - 1);
    SCOPED_TRACE(c.preset);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(r.conditions[i], i < int(c.conditions.size()) ? c.conditions[i] : 0);
      EXPECT_EQ(r.inputs[i], i < int(c.inputs.size()) ? c.inputs[i] : 0);
    }
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.moveClass, c.moveClass);
    EXPECT_EQ(r.flags, c.flags);
  }
  // Records are numbered in case order from 0, so 5 is preset 0x606 and 6 is preset 0x602.
  EXPECT_EQ(Record(5).buttonGroup, 1);
  EXPECT_EQ(Record(6).inputAlways, 1);
}

TEST_F(MovesTest, RecordDefaultsAndFieldCommands) {
  Begin(f, "Slash");
  // A reference into the table, so the later checks see what the commands below have written.
  const SkillRecord& r = Record(0);
  // Until 14013 names another action, the action name is the move's own name.
  EXPECT_STREQ(r.actionName.c_str(), "Slash");
  EXPECT_EQ(r.healthLimit, -1);
  EXPECT_EQ(r.cpuWeightFree, 100);
  EXPECT_EQ(r.cpuBox[4], 20000);
  EXPECT_EQ(r.cpuLevelRamp[1], 1000);
  Run(f, Cmd(14013).Text("SlashAct", 32));
  Run(f, 14014, {0x10008});
  Run(f, 14018, {1, 0, 5});
  // Just the low byte of 0x102 counts, which gives the use limit of 2 checked below.
  Run(f, 14022, {0x102});  // one byte
  Run(f, 14023, {30});
  Run(f, 14015, {1, 2, 3, 4, 5, 6});
  Run(f, 14020, {1});
  EXPECT_STREQ(r.actionName.c_str(), "SlashAct");
  EXPECT_EQ(r.actionParam, 0x10008);
  // The field commands add their bits to the default 0x60 and remove none; the sum is 0x3660.
  EXPECT_EQ(r.flags, 0x60u | 0x400 | 0x1000 | 0x200 | 0x2000);
  EXPECT_EQ(r.useLimit, 2);
  EXPECT_EQ(r.healthLimit, 30);
  EXPECT_EQ(r.cpuBox[5], 6);
}

TEST_F(MovesTest, NinthConditionOrInputAndCodesPastTheTableAreIgnored) {
  Begin(f, "M");
  // Conditions 0x3001 to 0x3008 and inputs 1 to 8 fill the eight slots. The ninth round, 0x3009
  // and 9, must neither wrap round to slot 0 nor replace slot 7.
  for (int i = 1; i <= 9; ++i) {
    Run(f, 14003, {W(0x3000 + i)});
    Run(f, 14012, {W(i)});
  }
  // A fresh record with empty inputs: 250 and -1 are refused without using up a slot, so 249, the
  // highest code taken, lands in slot 0 and slot 1 stays 0.
  Begin(f, "N");
  Run(f, 14012, {250});
  Run(f, 14012, {W(-1)});
  Run(f, 14012, {249});
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Record(0).conditions[i], 0x3001 + i);
    EXPECT_EQ(Record(0).inputs[i], 1 + i);
  }
  EXPECT_EQ(Record(1).inputs[0], 249);
  EXPECT_EQ(Record(1).inputs[1], 0);
}

TEST_F(MovesTest, CommandAfterCloseChangesNothing) {
  Begin(f, "M");
  Run(f, 14002);
  Run(f, 14009, {2});
  // With no record open, a command from the owned effect is dropped just like one from the
  // fighter.
  Run(e, 14003, {0x2000});
  EXPECT_EQ(Record(0).kind, 1);
  EXPECT_EQ(Record(0).conditions[0], 0);
  EXPECT_EQ(Table().currentSkill, -1);
}

TEST_F(MovesTest, DuplicateNamesFollowTheExchangeSort) {
  // The sort swaps record 2 ("A") with record 0, leaving record 1 before record 0: the
  // bisection then meets record 1 first.
  Begin(f, "B");
  Begin(f, "B");
  Begin(f, "A");
  SkillNameIndex& index = Table().nameIndex;
  EXPECT_EQ(index.count, 3);
  // The order of equal names is part of the behaviour. A stable sort would give 2, 0, 1, and the
  // same bisection would then answer 0 for "B" instead of 1.
  index.Sort();
  EXPECT_EQ(index.order[0], 2);
  EXPECT_EQ(index.order[1], 1);
  EXPECT_EQ(index.order[2], 0);
  EXPECT_EQ(f->FindSkillByName(Name("B")), 1);
  EXPECT_EQ(f->FindSkillByName(Name("A")), 2);
  EXPECT_TRUE(reports.empty());
}

TEST_F(MovesTest, NameSortIsByUnsignedBytes) {
  // The literal is split because a hex escape takes in every hex digit after it, and "a" is one.
  // The bytes sort as 0x5A, 0x7A, 0xC3; compared as signed chars, 0xC3 would be negative and come
  // first.
  Begin(f, "\xC3" "a");
  Begin(f, "z");
  Begin(f, "Z");
  Table().nameIndex.Sort();
  EXPECT_EQ(Table().nameIndex.order[0], 2);
  EXPECT_EQ(Table().nameIndex.order[1], 1);
  EXPECT_EQ(Table().nameIndex.order[2], 0);
}

TEST_F(MovesTest, UnknownNameReportsAndChangesNothing) {
  Begin(f, "First");
  Table().nameIndex.Sort();
  ByName(f, 14070, "Missing");
  Run(f, Cmd(16000).Text("Missing", 32).Words({5, 1}));
  EXPECT_TRUE(ReportsContain("Skill Search Error\nMissing\n"));
  // Record 0 is the one to watch: a failed search must not fall back to the first record.
  EXPECT_EQ(Record(0).cancelKinds, 0u);
  EXPECT_EQ(Record(0).cpuNameFactorOn, 0);
}

TEST_F(MovesTest, FullTableIsRefusedAndNotIndexed) {
  for (int i = 0; i < SkillTable::kRecords; ++i) Begin(f, ("M" + std::to_string(i)).c_str());
  EXPECT_TRUE(reports.empty());
  Begin(f, "Extra");
  EXPECT_TRUE(ReportsContain("SkillBegin"));
  EXPECT_EQ(Table().skillCount, SkillTable::kRecords);
  EXPECT_EQ(Table().nameIndex.count, SkillTable::kRecords);
  // The refused begin also closes the move that was still open before it. Otherwise the 14009
  // below would change the kind of the last accepted record.
  EXPECT_EQ(Table().currentSkill, -1);
  Run(f, 14009, {7});  // nothing is open
  EXPECT_EQ(Record(99).kind, 1);
}

TEST_F(MovesTest, CommonMoveSet) {
  Begin(f, "Old");
  Run(f, 14000);
  const char* names[] = {"Neutral", "FWalk",     "FDash",     "BWalk",     "BDash",    "VJump",   "BJump",
                         "FJump",   "VHighJump", "BHighJump", "FHighJump", "BAirDash", "FAirDash"};
  // The thirteen listed moves (the count of 14 with the dash, 13 without, that the
  // table's notes give is one more than the list defines).
  ASSERT_EQ(Table().skillCount, 13);
  // The order is checked as well as the names, since the records below are picked by position.
  for (int i = 0; i < 13; ++i) EXPECT_STREQ(Record(i).name.c_str(), names[i]) << i;
  // The index was cleared with the records: "Old" is gone.
  EXPECT_EQ(Table().nameIndex.count, 13);
  const SkillRecord& neutral = Record(0);
  EXPECT_EQ(neutral.kind, 3);
  EXPECT_EQ(neutral.actionName.text[0], 0);
  // Neutral lacks bit 0x40 of the usual 0x60, and its action name is empty instead of a copy of
  // the move name.
  EXPECT_EQ(neutral.flags, 0x20u);
  EXPECT_EQ(neutral.cpuWeightFar, 1);
  const SkillRecord& bdash = Record(4);
  EXPECT_EQ(bdash.conditions[1], 0x3065);
  EXPECT_EQ(bdash.inputs[0], 218);
  EXPECT_EQ(bdash.cpuCooldownMax, 180);
  EXPECT_EQ(bdash.cpuWeightOwnAttack, 3000);
  EXPECT_EQ(bdash.cpuLevelRamp[0], 500);
  EXPECT_EQ(bdash.cpuLevelRamp[3], 1000);
  const SkillRecord& high = Record(9);  // BHighJump
  EXPECT_EQ(high.kind, 12);
  EXPECT_EQ(high.inputs[0], 216);
  EXPECT_EQ(high.inputs[1], 95);
  EXPECT_EQ(high.inputs[2], 215);
  EXPECT_EQ(high.conditions[0], 0x2006);
  EXPECT_EQ(high.conditions[1], 0x2000);
  EXPECT_EQ(high.actionParam, 0x20004);
  EXPECT_STREQ(high.actionName.c_str(), "CmnActJumpPre");

  // With this bit set the common set leaves out FDash, and the fighter adds its own version
  // afterwards. That one is appended, so it sits at index 12 instead of 2.
  f->constantFlags = 0x8;
  // Running the set again starts from an empty table, giving 12 records and not 25. The references
  // taken above now show the new contents of their slots.
  Run(f, 14000);
  ASSERT_EQ(Table().skillCount, 12);
  for (int i = 0; i < Table().skillCount; ++i) EXPECT_STRNE(Record(i).name.c_str(), "FDash");
  f->DefineOwnForwardDash();
  ASSERT_EQ(Table().skillCount, 13);
  EXPECT_STREQ(Record(12).name.c_str(), "FDash");
  EXPECT_EQ(Record(12).inputs[0], 249);
  EXPECT_EQ(Record(12).kind, 6);
  EXPECT_EQ(Record(12).cpuCooldownMin, 90);
}

TEST_F(MovesTest, CooldownByName) {
  Begin(f, "M");
  Table().nameIndex.Sort();
  // A copy by value, taken before the command runs: drawing from it predicts the result without
  // advancing the game's generator.
  VX_MTRandom copy = VX_Random::GetTable()[1];
  const int32_t draw = static_cast<int32_t>(copy.Next31());
  Run(e, Cmd(16001).Text("M", 32).Words({10, 20}));
  // The upper bound is excluded: 10 and 20 give 10 to 19, so a draw of 37 would store 17.
  EXPECT_EQ(Record(0).cpuCooldown, 10 + draw % 10);
  // An empty range still draws, and stores lo.
  copy.Next32();
  Run(e, Cmd(16001).Text("M", 32).Words({W(-5), W(-5)}));
  EXPECT_EQ(Record(0).cpuCooldown, -5);
  // Equal next values show that both generators have made the same number of draws, the one for
  // the empty range included.
  EXPECT_EQ(VX_Random::GetTable()[1].Next32(), copy.Next32());
}

TEST_F(MovesTest, CancelFlagsOnlyForTheFighter) {
  Run(e, 13038, {1});
  Run(e, 14077, {1});
  EXPECT_EQ(f->cancelFlags, 0u);
  EXPECT_EQ(f->actionMoveFlags, 0u);
  Run(f, 13038, {1});
  Run(f, 13014, {0});
  // 13038 with 1 sets every bit of both words, and 13014 with 0 then clears just 0x1000 in the
  // first.
  EXPECT_EQ(f->cancelFlags, ~0x1000u);
  EXPECT_EQ(f->cancelFlags2, ~0u);
  // 0x100 is not zero as a word, but its low byte is, so the command switches bit 0 off.
  Run(f, 13000, {0x100});  // only the low byte: off
  EXPECT_EQ(f->cancelFlags & 1, 0u);
  // Both words are emptied first, so the exact values below show that each command sets one bit
  // and touches nothing else.
  Run(f, 13038, {0});
  Run(f, 13031, {1});
  Run(f, 13037, {1});
  EXPECT_EQ(f->cancelFlags, 0x80000000u);
  EXPECT_EQ(f->cancelFlags2, 0x20u);
  Run(f, 14086, {1});
  Run(f, 14082, {1});
  EXPECT_EQ(f->actionMoveFlags, 0x50u);
  Run(e, 14087, {1});
  EXPECT_EQ(f->actionMoveFlags, 0x50u);
}

TEST_F(MovesTest, CancelKindsByName) {
  Begin(f, "A");
  Begin(f, "B");
  Table().nameIndex.Sort();
  ByName(e, 14070, "B");  // an effect object: nothing
  EXPECT_EQ(Record(1).cancelKinds, 0u);
  // Five commands set one bit each: 0x01 + 0x02 + 0x04 + 0x10 + 0x20 = 0x37. 14074 then takes away
  // 0x06, leaving 0x31, and the last three commands clear the remaining bits.
  for (uint32_t id : {14068u, 14069u, 14070u, 14072u, 14080u}) ByName(f, id, "B");
  EXPECT_EQ(Record(1).cancelKinds, 0x37u);
  ByName(f, 14074, "B");
  EXPECT_EQ(Record(1).cancelKinds, 0x31u);
  for (uint32_t id : {14083u, 14084u, 14085u}) ByName(f, id, "B");
  EXPECT_EQ(Record(1).cancelKinds, 0u);
  EXPECT_EQ(Record(0).cancelKinds, 0u);
}

TEST_F(MovesTest, OwnerSettersAndPressCounters) {
  for (int k = 0; k < 5; ++k) f->buttonCounters.pressFrames[k] = 3;
  // Run by the effect, these two reset counters 2 and 4 of its owner; the effect's own state is
  // not what they write.
  Run(e, 14091);
  Run(e, 14093);
  EXPECT_EQ(f->buttonCounters.pressFrames[2], 0);
  EXPECT_EQ(f->buttonCounters.pressFrames[4], 0);
  EXPECT_EQ(f->buttonCounters.pressFrames[0], 3);
  Run(e, 13039, {4});
  EXPECT_EQ(f->soleType, 4);
  Run(e, 14067, {2});
  EXPECT_EQ(f->inputPage, 2);
  Run(e, 13054, {7});  // not a fighter: nothing
  EXPECT_EQ(f->autoActionLevel, 0);
  Run(f, 13054, {7});
  EXPECT_EQ(f->autoActionLevel, 7);
  // Unlike the setters above, this one writes to the object that runs it, in thousandths: -2500
  // becomes -2.5.
  Run(e, 13043, {W(-2500)});
  EXPECT_EQ(e->drawOffsetY, -2.5f);
}

TEST_F(MovesTest, OverlayAndByteSequenceNeedAWorkRecord) {
  Run(e, Cmd(13040).Text("spark", 32).Words({9, 1, 2, 3, 4, 0xFF00FF00, 6, 7}));
  EXPECT_NE(e->featureFlags & 0x40, 0u);
  EXPECT_EQ(e->extraWork[0], 9);
  // The first overlay record is the one the overlay commands and the drawing use.
  const ExtraTexture& o = e->extraTextures[0];
  EXPECT_STREQ(o.name.c_str(), "spark");
  EXPECT_EQ(o.x, 1);
  EXPECT_EQ(o.speedY, 4);
  EXPECT_EQ(uint32_t(o.word), 0xFF00FF00u);
  EXPECT_EQ(o.scaleX, 6);
  EXPECT_EQ(o.scaleY, 7);
  EXPECT_EQ(o.flag, 1);

  // A range of 0 counts as 1: every byte of the second run is the base.
  VX_MTRandom copy = VX_Random::GetTable()[1];
  Run(e, 13041, {200, 0});
  // The first run is 256 bytes, each a draw modulo 4, and it must be drawn before the second run
  // for the copy to stay in step.
  for (int i = 16; i < 272; ++i) ASSERT_EQ(e->extraWork[i], (static_cast<int32_t>(copy.Next31()) % 4) & 0xFF) << i;
  for (int i = 272; i < 512; ++i) ASSERT_EQ(e->extraWork[i], 200) << i;
  // The 240 bytes of the second run each use up a draw although the result is fixed, so the copy
  // has to skip as many.
  for (int i = 272; i < 512; ++i) copy.Next32();
  EXPECT_EQ(VX_Random::GetTable()[1].Next32(), copy.Next32());
  EXPECT_NE(e->behaviourFlags & 0x8000, 0u);
  Run(e, 13042);
  EXPECT_EQ(e->featureFlags & 0x80, 0u);

  // Without a free work record neither command changes anything.
  OBJ_CBase* g = Spawn(f);
  // Marks every work record as taken, so the new object cannot get one. 0xC0 below covers the bits
  // of both commands, 0x40 for the overlay and 0x80 for the sequence.
  for (uint8_t& used : manager->extraWorkInUse) used = 1;
  Run(g, 13041, {1, 5});
  Run(g, Cmd(13040).Text("x", 32).Words({1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(g->featureFlags & 0xC0, 0u);
  EXPECT_EQ(g->behaviourFlags & 0x8000, 0u);
  EXPECT_STREQ(g->extraTextures[0].name.c_str(), "");
}

TEST_F(MovesTest, EasyListsFillAndRefine) {
  EasyModeTable& t = f->easyModeTable;
  t.Clear();
  // Refining an empty list changes nothing.
  Run(e, 14043);
  Run(e, 14045, {2, 100});
  Run(e, 14046, {0x2000});
  Run(e, 14047);
  for (const EasyModeEntry& entry : t.firstInfo) EXPECT_EQ(entry.entryFlags | entry.distanceMode | entry.condition, 0u);

  Run(e, Cmd(14035).Text("Jab", 32).Word(1));
  Run(e, Cmd(14044).Text("Kick", 32).Words({2, 13}));
  // The refining commands apply to the entry added last, so Kick changes and Jab keeps its values.
  Run(e, 14046, {0x2000});
  Run(e, 14046, {0x2001});
  Run(e, 14045, {2, 0});
  Run(e, 14043);
  Run(e, 14047);
  EXPECT_EQ(t.firstInfoCount, 2);
  EXPECT_EQ(t.firstInfo[0].strict, 0);
  const EasyModeEntry& kick = t.firstInfo[1];
  EXPECT_STREQ(kick.move.c_str(), "Kick");
  EXPECT_EQ(kick.strict, 1);
  EXPECT_EQ(kick.inputIndex, 13);
  EXPECT_EQ(kick.condition, 0x2001);
  EXPECT_EQ(kick.distanceMode, 2);
  EXPECT_EQ(kick.entryFlags, 0x18u);

  // The combo list: a fifth entry is reported and not written.
  t.easyListMode = 1;
  for (int i = 0; i < 4; ++i) Run(e, Cmd(14035).Text("Jab", 32).Word(1));
  EXPECT_TRUE(reports.empty());
  Run(e, Cmd(14035).Text("Late", 32).Word(9));
  EXPECT_TRUE(ReportsContain("Too many EasyModeCombo."));
  EXPECT_EQ(t.easyComboCount, 4);
  for (const EasyModeEntry& entry : t.combo) EXPECT_STREQ(entry.move.c_str(), "Jab");
  // Emptied at an action begin, four more fit.
  t.ClearCombo();
  for (int i = 0; i < 4; ++i) Run(e, Cmd(14035).Text("Jab", 32).Word(1));
  EXPECT_EQ(t.easyComboCount, 4);

  // Clear also puts the list mode back: the entries that follow go to the first-info list again
  // without the mode being set here.
  t.Clear();
  for (int i = 0; i < EasyModeTable::kFirstInfoEntries; ++i) Run(e, Cmd(14035).Text("Jab", 32).Word(1));
  Run(e, Cmd(14035).Text("Late", 32).Word(9));
  EXPECT_TRUE(ReportsContain("Too many EasyModeFirstInfo."));
  EXPECT_EQ(t.firstInfoCount, EasyModeTable::kFirstInfoEntries);
}

}  // namespace
