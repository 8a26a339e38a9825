// The command set on a plain object, on a fighter and through a redirect: commands are
// built as bytes and run through the dispatcher, so each case also checks the operand
// layout of its id.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/test/abyss_run.h"
#include "Scene/Battle/test/command_bytes.h"
#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"
#include "tools/kit/fighter_script.h"

namespace {

// Gives the cases two fighters, f and g, linked as each other's opponent, and e, a plain object
// spawned from f. A test builds a command as bytes, hands it to Run on one of the three, then
// reads the changed fields. Running on e shows where a command reaches through to the fighter,
// since the effect then lands on f.
class CommandSetTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    GAME_GetGameWork().GameMode = kModeVersus;
    f = Fighter(0);
    g = Fighter(1);
    AssignObjectRef(f->opponent, g);
    AssignObjectRef(g->opponent, f);
    e = Spawn(f);
    FreshAbyssRun();
  }
  // The game mode and the abyss run live outside the objects, and some cases leave abyss mode
  // switched on, so both are put back here for the tests that follow.
  void TearDown() override {
    GAME_GetGameWork().GameMode = kModeVersus;
    FreshAbyssRun();
    ObjectTest::TearDown();
  }
  // Compares the size the dispatcher expects for the id with the bytes built before running them,
  // so a command with too few words is not read past its end. The ASSERT leaves this helper alone:
  // on a mismatch the command is skipped and the calling test goes on.
  void Run(OBJ_CBase* o, const Cmd& c) {
    ASSERT_EQ(KS_CommandSize(KS_ReadU32(c.bytes.data())), c.bytes.size());
    o->ExecuteCommand(c.bytes.data());
  }
  void Run(OBJ_CBase* o, uint32_t id, std::initializer_list<uint32_t> words = {}) { Run(o, Cmd(id).Words(words)); }
  // Draws of the battle generator made by `step`.
  int DrawsOf(const std::function<void()>& step) {
    // The count comes from comparing states. The generator is copied before the step, and the
    // output that would follow the step is taken from a second copy, so measuring draws nothing
    // itself. The probe then advances until its next output is the same; the advances made are the
    // draws.
    const VX_MTRandom before = VX_Random::GetTable()[1];
    step();
    const uint32_t next = VX_MTRandom(VX_Random::GetTable()[1]).Next32();
    VX_MTRandom probe = before;
    for (int n = 0; n < 100; ++n) {
      if (VX_MTRandom(probe).Next32() == next) return n;
      probe.Next32();
    }
    // Reached when no match turns up within 99 draws, so a step that draws more reads as -1 and
    // fails its comparison.
    return -1;
  }

  OBJ_CCharBase* f = nullptr;
  OBJ_CCharBase* g = nullptr;
  OBJ_CBase* e = nullptr;
};

// ----- the frame: selectors, narrow operands, redirect, end of action -----

TEST_F(CommandSetTest, SelectorsAndTheirReports) {
  // Selector 0 is the deliberate empty choice and gives null silently, while the numbers in the
  // loop below give null together with one report.
  EXPECT_EQ(f->GetControlObject(0), nullptr);
  EXPECT_EQ(f->GetControlObject(23), f);
  EXPECT_EQ(e->GetControlObject(3), f);
  EXPECT_EQ(f->GetControlObject(22), g);
  EXPECT_TRUE(reports.empty());
  for (uint32_t bad : {13u, 16u, 20u, 26u}) {
    reports.clear();
    EXPECT_EQ(f->GetControlObject(bad), nullptr) << bad;
    ASSERT_EQ(reports.size(), 1u) << bad;
    EXPECT_NE(reports[0].find("GetControlObject"), std::string::npos);
  }
  // 38 stores a link register; a null selection empties it; other registers do nothing.
  Run(f, 38, {4, 22});
  EXPECT_EQ(f->GetControlObject(4), g);
  Run(f, 38, {4, 0});
  EXPECT_EQ(f->GetControlObject(4), nullptr);
  // Selector 12 is read back because 13 gives null with a report whatever the registers hold.
  Run(f, 38, {13, 22});
  EXPECT_EQ(f->GetControlObject(12), nullptr);
}

TEST_F(CommandSetTest, NarrowOperandsIgnoreTheirSlotsUpperBytes) {
  // The upper halves are filled with junk on purpose: 0xABCD0007 must arrive as 7. In the next two
  // commands even the second byte is junk, so 0x12345603 must give 3 and 0xFFFF0102 must give 2,
  // not 0x0102 = 258.
  Run(f, 29, {5, 0xABCD0007});
  EXPECT_EQ(f->eventSlots[5].label, 7);
  Run(f, 22021, {0x12345603});
  EXPECT_EQ(f->defenseLevel, 3);
  Run(f, 20005, {0xFFFF0102, 0xFFFF0304});
  EXPECT_EQ(f->slowFrames, 2);
  EXPECT_EQ(f->slowDivisor, 4);
}

TEST_F(CommandSetTest, RedirectSendsCommandsOnButThirtyFiveClearsTheIssuersOwn) {
  Run(f, 36, {22});  // redirect to the opponent
  Run(f, 2037, {77});
  EXPECT_EQ(g->userFlags, 77);
  EXPECT_EQ(f->userFlags, 0);
  // A variable or value is written as two words, a kind and a number: 2, 0 names the result value
  // and 0, 9 is the literal 9.
  Run(f, 41, {2, 0, 0, 9});  // the result value = 9, on the redirect object
  EXPECT_EQ(g->resultValue, 9);
  // With a redirect active this still acts on f. Were it sent on like the others, f would keep its
  // redirect and the next 2037 would write to g.
  Run(f, 35);
  EXPECT_EQ(f->redirectObject.Get(), nullptr);
  Run(f, 2037, {5});
  EXPECT_EQ(f->userFlags, 5);
  reports.clear();
  // A redirect to an empty selection leaves no redirect behind, and unlike selector 0 on its own
  // it is reported.
  Run(f, 36, {0});
  EXPECT_EQ(f->redirectObject.Get(), nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("ControlObject Error"), std::string::npos);
}

// The same command marks a plain object for removal but must leave a fighter's pool state alone,
// whatever that state was before.
TEST_F(CommandSetTest, EndOfActionRemovesPlainObjectsOnly) {
  Run(e, 1);
  EXPECT_EQ(e->poolState, OBJ_CBase::kPoolRemoving);
  const int32_t before = f->poolState;
  Run(f, 1);
  EXPECT_EQ(f->poolState, before);
}

// ----- flow, events, requests and variables -----

TEST_F(CommandSetTest, EventIdsAboveFiftySevenAreReported) {
  Run(f, Cmd(28).Word(57).Text("Next", 32));
  // A label is put in by hand so that the 0xFFFF seen after command 17 proves the slot was cleared
  // and not just empty from the start.
  f->eventSlots[57].label = 3;
  Run(f, 17, {57});
  EXPECT_EQ(f->eventSlots[57].label, 0xFFFF);
  EXPECT_TRUE(reports.empty());
  Run(f, 17, {58});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("不正な割り込みID"), std::string::npos);
}

// A pending request gives way only to a strictly higher priority, so 0 against 0 keeps A and 1
// replaces it with B.
TEST_F(CommandSetTest, PriorityRequests) {
  f->Command21(Name("A"));
  f->Command24(Name("B"), 0);  // 0 is not above a plain request's 0
  EXPECT_EQ(f->pendingRequest.name, Name("A"));
  f->Command24(Name("B"), 1);
  EXPECT_EQ(f->pendingRequest.name, Name("B"));
  EXPECT_EQ(f->pendingRequest.priority, 1);
  f->actionName = Name("C");
  // C is already the current action, so asking for it changes nothing, even though 9 is above the
  // pending priority of 1.
  f->Command25(Name("C"), 9);
  EXPECT_EQ(f->pendingRequest.priority, 1);
}

// Each row runs as operation, then A and B as literals. Division truncates toward zero, so -7 / 2
// is -3 and the remainder is -1. The last row shows addition wrapping: INT32_MAX + 1 becomes
// INT32_MIN.
TEST_F(CommandSetTest, CompareAndArithmetic) {
  struct Row {
    uint32_t op;
    int32_t a, b, want;
  } rows[] = {{0, 7, 5, 12},  {1, 7, 5, 2},   {2, -7, 5, -35}, {3, -7, 2, -3}, {4, -7, 2, -1}, {5, 1, 0, 0},
              {6, 1, 0, 1},   {7, 6, 3, 2},   {8, 6, 3, 7},    {9, 4, 4, 1},   {10, 5, 4, 1},  {11, 5, 4, 0},
              {12, 4, 4, 1},  {13, 4, 4, 1},  {14, 7, 2, 5},   {15, 4, 4, 0},  {16, 1, 2, 16},
              {0, INT32_MAX, 1, INT32_MIN}};
  for (const Row& r : rows) {
    // No row expects -99, so an operation that fails to write its result cannot pass on a value
    // left by the row before.
    f->resultValue = -99;
    Run(f, 40, {r.op, 0, W(r.a), 0, W(r.b)});
    EXPECT_EQ(f->resultValue, r.want) << r.op;
  }
  // Division and remainder by zero leave the destination as it was.
  for (uint32_t op : {3u, 4u}) {
    f->resultValue = 42;
    Run(f, 40, {op, 0, 9, 0, 0});
    EXPECT_EQ(f->resultValue, 42);
    f->userFlags = 8;
    // 47 names its destination in two further words, here 2, 2 for userFlags. 49 has none, because
    // operand A is also where the result goes.
    Run(f, 47, {op, 0, 9, 0, 0, 2, 2});
    EXPECT_EQ(f->userFlags, 8);
    Run(f, 49, {op, 2, 2, 0, 0});
    EXPECT_EQ(f->userFlags, 8);
  }
  // 47 keeps the result value; 49 writes operand A's own value.
  f->resultValue = 3;
  // 2 + 3 puts 5 into userFlags, then 49 multiplies that 5 by the literal 4 and stores 20 in the
  // same place.
  Run(f, 47, {0, 0, 2, 0, 3, 2, 2});
  EXPECT_EQ(f->userFlags, 5);
  EXPECT_EQ(f->resultValue, 3);
  Run(f, 49, {2, 2, 2, 0, 4});
  EXPECT_EQ(f->userFlags, 20);
  // 45 clamps, max first.
  for (auto [v, want] : {std::pair{50, 10}, std::pair{-5, 20}, std::pair{15, 10}}) {
    // The limits are crossed on purpose, minimum 20 and maximum 10. 50 is cut to 10 and stays
    // there, though the minimum would lift it to 20; -5 passes the maximum and is raised to 20.
    Run(f, 45, {0, W(v), 20, 10});
    EXPECT_EQ(f->resultValue, want) << v;
  }
  // 39's modes.
  Run(f, 39, {2, 0, 0});
  EXPECT_EQ(f->resultValue, 0);
  Run(f, 39, {2, 0, 100});
  EXPECT_EQ(f->resultValue, 1);
  Run(f, 39, {3, 0, W(-4)});
  EXPECT_EQ(f->resultValue, 4);
  Run(f, 39, {7, 0, 4});
  EXPECT_EQ(f->resultValue, 7);
  // 48 copies between objects; nothing with one missing.
  g->userWord = 31;
  // The words are destination object and variable, then source object and variable: g's userWord
  // goes to f's userFlags. In the second call the source selector is 0, so the earlier 31 must
  // survive.
  Run(e, 48, {3, 2, 2, 22, 1, 3});
  EXPECT_EQ(f->userFlags, 31);
  Run(e, 48, {3, 2, 2, 0, 1, 3});
  EXPECT_EQ(f->userFlags, 31);
}

TEST_F(CommandSetTest, InputTableEntriesAndTheEasyPage) {
  GAME_CGameWork& work = GAME_GetGameWork();
  // Every byte holds its own index, so the result tells which entry was read: number 12 comes from
  // entry 3 on page 0 and from entry 21 on page 2. Numbers outside the table, such as 250 and -1,
  // give 0.
  for (int i = 0; i < OBJ_CCharBase::kInputEntries; ++i) f->inputTable[0][i] = static_cast<uint8_t>(i);
  f->inputSide = 0;
  work.PlayerRecord[0].State = 1;
  work.PlayerRecord[0].ControlStyle = 2;
  struct Row {
    int32_t page;
    uint32_t n;
    int32_t want;
  } rows[] = {{0, 12, 3}, {2, 12, 21}, {-1, 12, 12}, {7, 12, 2}, {0, 0, 0}, {-1, 249, 249}, {-1, 250, 0},
              {-1, W(-1), 0}};
  for (const Row& r : rows) {
    f->inputPage = r.page;
    // The command runs on e but reads the fighter's table and page; the answer stays in e's own
    // result value.
    Run(e, 43, {r.n});
    EXPECT_EQ(e->resultValue, r.want) << r.page << "/" << r.n;
  }
  // With this control style the page is ignored, so 12 reads entry 12 although page 2 is still
  // selected.
  work.PlayerRecord[0].ControlStyle = 0;
  f->inputPage = 2;
  Run(e, 43, {12});
  EXPECT_EQ(e->resultValue, 12);
}

TEST_F(CommandSetTest, CodesOfTheOpponent) {
  g->charCode.Assign("qr");
  Run(f, Cmd(42).Text("qr", 16));
  EXPECT_EQ(f->resultValue, 1);
  // Follows a match, so the 0 has to be written over the earlier 1.
  Run(f, Cmd(42).Text("ab", 16));
  EXPECT_EQ(f->resultValue, 0);
  Run(f, Cmd(62).Text("ab", 16).Words({1, 0}));
  EXPECT_EQ(f->resultValue, 0);
  Run(f, Cmd(62).Text("", 16).Words({5, 0}));
  EXPECT_EQ(f->resultValue, 1);
}

// The draw count is part of a command's behaviour: the generator is shared, so one draw more or
// less shifts all the random results that come after it.
TEST_F(CommandSetTest, RandomCommandsDrawTheirCount) {
  EXPECT_EQ(DrawsOf([&] { Run(f, 39, {2, 0, 50}); }), 1);
  EXPECT_EQ(DrawsOf([&] { Run(f, 1010, {10, 5}); }), 1);
  EXPECT_EQ(DrawsOf([&] { Run(f, 1079); }), 1);
  EXPECT_EQ(DrawsOf([&] { Run(f, 1102, {1, 9}); }), 3);
  EXPECT_EQ(DrawsOf([&] { Run(f, 1103, {1, 9}); }), 3);
  // The distance between these bounds does not fit a signed 32-bit number, yet the command must
  // still finish with a single draw.
  EXPECT_EQ(DrawsOf([&] { Run(f, 1012, {W(INT32_MIN), W(INT32_MAX)}); }), 1);
  // 61: one draw when nothing is excluded; every value excluded: 32 draws, then lo.
  EXPECT_EQ(DrawsOf([&] { Run(f, 61, {0, 3, 0, 7, 0, 100, 0, 100, 0, 100, 0, 100}); }), 1);
  EXPECT_GE(f->resultValue, 3);
  EXPECT_LE(f->resultValue, 7);
  // The bounds are also given in reverse, 5 before 4. The fallback result is 4, so it is the
  // smaller bound that counts and not the first one written.
  EXPECT_EQ(DrawsOf([&] { Run(f, 61, {0, 5, 0, 4, 0, 4, 0, 5, 0, 4, 0, 5}); }), 32);
  EXPECT_EQ(f->resultValue, 4);
  // Excluded values outside the range cost nothing.
  EXPECT_EQ(DrawsOf([&] { Run(f, 61, {0, 2, 0, 2, 0, 1, 0, 3, 0, 1, 0, 3}); }), 1);
  EXPECT_EQ(f->resultValue, 2);
}

// ----- movement -----

TEST_F(CommandSetTest, MovementTable) {
  // The field is a member pointer, so one loop can test any 32-bit member. Percentages truncate
  // toward zero: -3 at 50 % is -1.5 and becomes -1, 3 at 150 % becomes 4. Rotation stays below
  // 360000: 359000 + 2000 ends at 1000, and -1000 at 359000. Facing 1 mirrors 1000 but not 1001.
  struct Row {
    const char* name;
    uint32_t facing;
    uint32_t id;
    std::vector<uint32_t> words;
    int32_t OBJ_CBase::*field;
    int32_t before, want;
  } rows[] = {
      {"1000 left", 1, 1000, {5000}, &OBJ_CBase::posX, 0, -5000},
      {"1001 left", 1, 1001, {5000}, &OBJ_CBase::posX, 0, 5000},
      {"1002 left", 1, 1002, {5}, &OBJ_CBase::posX, 10, 5},
      {"1003 wraps", 0, 1003, {1}, &OBJ_CBase::posX, INT32_MAX, INT32_MIN},
      {"1019 truncates", 0, 1019, {50}, &OBJ_CBase::velocityX, -3, -1},
      {"1024", 0, 1024, {W(-200)}, &OBJ_CBase::velocityY, 7, -14},
      {"1028 left", 1, 1028, {9}, &OBJ_CBase::accelX, 0, -9},
      {"1034", 0, 1034, {150}, &OBJ_CBase::accelX, 3, 4},
      {"1044", 0, 1044, {}, &OBJ_CBase::gravity, 0, 1450},
      {"1055", 0, 1055, {}, &OBJ_CBase::gravity, 0, 1600},
      {"1047 left", 1, 1047, {3}, &OBJ_CBase::pushVelocity, 10, 7},
      {"1072 negative", 0, 1072, {W(-1000)}, &OBJ_CBase::rotation, 0, 359000},
      {"1072 full turn", 0, 1072, {360000}, &OBJ_CBase::rotation, 5, 0},
      {"1073 wraps", 0, 1073, {2000}, &OBJ_CBase::rotation, 359000, 1000},
      {"1083", 0, 1083, {40}, &OBJ_CBase::landingBounce, -1, 40},
      {"1097 x", 0, 1097, {5}, &OBJ_CBase::xScale, 1000, 1005},
      {"1098 z", 0, 1098, {50}, &OBJ_CBase::zScale, 1000, 500},
  };
  for (OBJ_CBase* o : {static_cast<OBJ_CBase*>(e), static_cast<OBJ_CBase*>(f)})
    for (const Row& r : rows) {
      o->facing = r.facing;
      // Rows share the same two objects and often the same field, so the start value is set again
      // each time and no row depends on the one before.
      o->*r.field = r.before;
      Cmd c(r.id);
      for (uint32_t w : r.words) c.Word(w);
      Run(o, c);
      EXPECT_EQ(o->*r.field, r.want) << r.name << (o->isFighter ? " fighter" : " object");
    }
}

TEST_F(CommandSetTest, MovementThroughOtherHandlers) {
  // 1043: the fighter's jump gravity; any other object the default.
  f->jumpGravity = 1234;
  Run(f, 1043);
  EXPECT_EQ(f->gravity, 1234);
  Run(e, 1043);
  EXPECT_EQ(e->gravity, 1450);
  // 1084 keeps the push velocity with flag 0 and ends a fighter's curve motion.
  f->velocityX = f->velocityY = f->gravity = f->accelX = 5;
  f->pushVelocity = 6;
  f->curveFramesLeft = f->curvePeak = 3;
  Run(f, 1084, {0});
  EXPECT_EQ(f->velocityX, 0);
  EXPECT_EQ(f->gravity, 0);
  EXPECT_EQ(f->pushVelocity, 6);
  EXPECT_EQ(f->curveFramesLeft, 0);
  Run(f, 1084, {1});
  EXPECT_EQ(f->pushVelocity, 0);
  // 1010 with a > b draws from [b, a] and adds it negated on a left-facing object.
  e->facing = 1;
  for (int i = 0; i < 20; ++i) {
    e->posX = 0;
    Run(e, 1010, {10, 5});
    EXPECT_GE(e->posX, -10);
    EXPECT_LE(e->posX, -5);
  }
  // 1079: a whole degree.
  for (int i = 0; i < 20; ++i) {
    Run(e, 1079);
    EXPECT_EQ(e->rotation % 1000, 0);
    EXPECT_LT(e->rotation, 360000);
  }
  // 1109 at angle 0 launches level, signed by the facing.
  e->facing = 1;
  // The words are speed and angle in thousandths of a degree, so 90000 points straight up and
  // leaves no horizontal part.
  Run(e, 1109, {3000, 0});
  EXPECT_LT(e->velocityX, -2900);
  EXPECT_EQ(e->velocityY, 0);
  Run(e, 1109, {3000, 90000});
  EXPECT_GT(e->velocityY, 2900);
  EXPECT_EQ(e->velocityX, 0);
  // 1086 and 1087 move onto another object; nothing without one.
  g->posX = 77000;
  g->posY = 5000;
  Run(e, 1086, {22});
  EXPECT_EQ(e->posX, 77000);
  Run(e, 1087, {23, 0});
  EXPECT_EQ(e->posX, 77000);
}

TEST_F(CommandSetTest, UnreviewedOffsetCommandsReport) {
  Run(e, 1080, {5});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("未検証コマンド"), std::string::npos);
}

TEST_F(CommandSetTest, AbyssDashSpeed) {
  GAME_GetGameWork().GameMode = kModeAbyss;
  // This level raises the dash from 1000 to 1500, and the skill given below then takes it to 70 %,
  // which is 1050. Both apply only while the action is the back dash; under another name the speed
  // stays 1000.
  GetAbyssState()->statLevels[0][3] = 100;
  f->actionName = script_name::CmnActBDash;
  f->facing = 0;
  Run(f, 1013, {1000});
  EXPECT_EQ(f->velocityX, 1500);
  GiveAbyssSkill(1, 60);  // side 0's block
  Run(f, 1013, {1000});
  EXPECT_EQ(f->velocityX, 1050);
  f->actionName = Name("Other");
  Run(f, 1013, {1000});
  EXPECT_EQ(f->velocityX, 1000);
}

// ----- flags, facing, homing -----

TEST_F(CommandSetTest, FlagWordsAndClamps) {
  Run(e, 2056, {15});
  EXPECT_EQ(e->maxHits, 10);
  Run(e, 2056, {W(-3)});
  EXPECT_EQ(e->maxHits, 0);
  Run(e, 20009, {50});
  EXPECT_EQ(e->scaleFactor, 100);
  Run(e, 20009, {5000});
  EXPECT_EQ(e->scaleFactor, 4000);
  Run(e, 2039, {0});  // a zero divisor leaves the word
  e->userWord = 50;
  // The operand works as a percentage divisor: 50 * 100 / 200 = 25.
  Run(e, 2044, {200});
  EXPECT_EQ(e->userWord, 25);
  // The four words switch the four bits of 0x78. The first and third are on, giving 0x08 and 0x20,
  // together 0x28.
  Run(e, 22019, {1, 0, 1, 0});
  EXPECT_EQ(e->defenseFlags & 0x78, 0x28u);
  Run(e, 53, {1});
  EXPECT_NE(e->behaviourFlags & 0x40000000, 0u);
  // Fighter-only bits do nothing on a plain object.
  Run(e, 2057, {1});
  Run(f, 2057, {1});
  EXPECT_NE(f->charStateFlags & 0x40, 0u);
  Run(f, 2036, {10, 0xFF, 2});
  EXPECT_EQ(f->flashLength, 11);  // the stop-debug parameter's extra frame
  EXPECT_EQ(f->flashRequestFlags, 0x10000002u);
  // A length of 0 stays 0; the extra frame is added to a real flash only, or an empty request
  // would still last one frame.
  Run(f, 2036, {0, 0, 1});
  EXPECT_EQ(f->flashLength, 0);
}

TEST_F(CommandSetTest, FacingAndInputSide) {
  // At equal positions there is no side to turn to, so 2006 must keep the current facing. Once g
  // stands to the right, f turns to 0 and its input side follows.
  f->posX = g->posX = 1000;
  f->facing = 1;
  Run(f, 2006);
  EXPECT_EQ(f->facing, 1u);
  g->posX = 5000;
  Run(f, 2006);
  EXPECT_EQ(f->facing, 0u);
  EXPECT_EQ(f->inputSide, 0u);
  Run(f, 2005);
  EXPECT_EQ(f->facing, 1u);
  EXPECT_EQ(f->inputSide, 1u);
}

TEST_F(CommandSetTest, DrawOrderAgainstTheOpponent) {
  g->drawPriority = 5;
  // 5 only equals g's priority, so nothing changes. With 6, f takes the new priority and g is
  // moved to layer 1 behind it.
  Run(f, 2018, {1, 5});
  EXPECT_EQ(f->drawPriority, 0);
  Run(f, 2018, {1, 6});
  EXPECT_EQ(f->drawPriority, 6);
  EXPECT_EQ(f->drawLayer, 0);
  EXPECT_EQ(g->drawLayer, 1);
  Run(e, 2018, {0, 2});
  EXPECT_EQ(e->drawLayer, 1);
}

TEST_F(CommandSetTest, SteppingTowardAnObject) {
  g->posX = 30000;
  g->posY = 40000;
  e->posX = e->posY = 0;
  AssignObjectRef(e->opponent, g);
  // The offsets 30000 and 40000 give the distance 50000, so a step of 10000 covers 6000 and 8000.
  Run(e, 2072, {22, 0, 0, 10000, 0});  // distance 50,000: a fifth of the way
  EXPECT_EQ(e->posX, 6000);
  EXPECT_EQ(e->posY, 8000);
  // The step is longer than the 40000 left, so the object lands exactly on the target and does not
  // overshoot.
  Run(e, 2072, {22, 0, 0, 90000, 0});
  EXPECT_EQ(e->posX, 30000);
  EXPECT_EQ(e->posY, 40000);
  // Under 1000 away with a smaller step: the position stays.
  e->posX = 29500;
  Run(e, 2072, {22, 0, 0, 100, 0});
  EXPECT_EQ(e->posX, 29500);
}

TEST_F(CommandSetTest, HeatChangeScaledInAbyss) {
  GAME_GetGameWork().GameMode = kModeAbyss;
  GiveAbyssSkill(0, 18);  // heat costs at 50 % while fighting
  // The phase belongs to the shared manager, so it is saved here and put back at the end; failed
  // EXPECT checks do not stop the test before that.
  const int32_t phase = BATTLE_CObjectManager::GetInstance()->sequence.phase;
  SetRoundPhase(BATTLE_CSequence::kFight);
  f->heatGauge = 5000;
  // A cost of 1000 is halved to 500. The gain after it is not scaled and adds the full 1000, and
  // with altGauge set a further gain is ignored.
  Run(e, 2058, {W(-1000)});
  EXPECT_EQ(f->heatGauge, 4500);
  Run(e, 2058, {1000});
  EXPECT_EQ(f->heatGauge, 5500);
  f->altGauge = 1;
  Run(e, 2058, {1000});
  EXPECT_EQ(f->heatGauge, 5500);
  SetRoundPhase(phase);
}

// ----- health, events, defence -----

TEST_F(CommandSetTest, HealthKeepsOne) {
  manager->sequence.phase = BATTLE_CSequence::kFight;
  struct Row {
    int32_t health, amount, want;
  } rows[] = {{300, -500, 1}, {300, -100, 200}, {0, -100, 0}};
  for (const Row& r : rows) {
    f->health = r.health;
    Run(e, 21001, {W(r.amount)});
    EXPECT_EQ(f->health, r.want) << r.health << "/" << r.amount;
  }
}

TEST_F(CommandSetTest, LandingRecoveryAndAirActions) {
  f->landingRecoveryPending = 30;
  // With the second word at 1 the shorter recovery does not replace the pending 30; with 0 it
  // overwrites it.
  Run(e, 22004, {20, 1});
  EXPECT_EQ(f->landingRecoveryPending, 30);
  Run(e, 22004, {20, 0});
  EXPECT_EQ(f->landingRecoveryPending, 20);
  // 22000 refills the air jumps from this count and 22001 adds its operand, so 2 - 1 leaves 1.
  f->airJumpCount = 2;
  Run(e, 22000);
  Run(e, 22001, {W(-1)});
  EXPECT_EQ(f->airJumpsLeft, 1);
}

// Records the ids it receives in place of handling them, so a test can see exactly which events
// were delivered.
class EventObject : public OBJ_CBase {
 public:
  int RaiseEvent(int id) override {
    raised.push_back(id);
    return 0;
  }
  std::vector<int> raised;
};

TEST_F(CommandSetTest, UserEventsOnlyThirtyOneToForty) {
  EventObject target;
  // The object is made by hand on the stack, so its pool state has to be set to active; once it is
  // marked for removal, events no longer reach it.
  target.poolState = OBJ_CBase::kPoolActive;
  AssignObjectRef(e->linkRegisters[0], &target);
  for (uint32_t event : {30u, 41u, 35u}) Run(e, 21007, {4, event});
  EXPECT_EQ(target.raised, std::vector<int>{35});
  target.poolState = OBJ_CBase::kPoolRemoving;
  Run(e, 21007, {4, 35});
  EXPECT_EQ(target.raised.size(), 1u);
  Run(e, 21007, {0, 35});
  // The register must let go before target leaves scope, or e would still refer to a destroyed
  // object when TearDown runs.
  ReleaseObjectRef(e->linkRegisters[0]);
}

// ----- the fighter and its constants -----

TEST_F(CommandSetTest, FighterDefaultsAfterInit) {
  EXPECT_EQ(f->walkFwdSpeed, 5300);
  EXPECT_EQ(f->walkBackSpeed, 4100);
  EXPECT_EQ(f->airJumpCount, 1);
  EXPECT_EQ(f->airDashCount, 1);
  EXPECT_EQ(f->guardPrimerCount, 6);
  // The gauge is the primer count times 10000, here 6 * 10000.
  EXPECT_EQ(f->guardPrimer, 60000);
  EXPECT_EQ(f->negativeClass, 4);
  EXPECT_EQ(f->GetMaxHealth(), 10000);
  EXPECT_EQ(f->GetHealth(), 10000);
  // The object's own set-up runs after the fighter's defaults and gives the plain box.
  EXPECT_EQ(f->pushWidth, 110);
  EXPECT_EQ(f->pushHeight, 188);
  EXPECT_EQ(f->pushFrontExtent, 0);
  // Run again on its own, the fighter's defaults are no longer overwritten by the object's set-up,
  // so the fighter's own box of 120 by 100 shows.
  f->ResetDefaults();
  EXPECT_EQ(f->pushWidth, 120);
  EXPECT_EQ(f->pushHeight, 100);
  EXPECT_EQ(f->repeatRate[15], 250);
  EXPECT_EQ(f->owner.Get(), f);
  EXPECT_EQ(f->cpuParams.cpuJumpFactor, 500);
  // Starts with other bits set, to show that only 0x40 changes: 0x81 becomes 0xC1 and then 0x81
  // again.
  f->cancelFlags2 = 0x81;
  f->SetCancelFlag40(true);
  EXPECT_EQ(f->cancelFlags2, 0xC1u);
  f->SetCancelFlag40(false);
  EXPECT_EQ(f->cancelFlags2, 0x81u);
}

TEST_F(CommandSetTest, ConstantCommandsWriteTheOwner) {
  Run(e, 12000, {6000});  // an effect object changes its fighter's constant
  EXPECT_EQ(f->walkFwdSpeed, 6000);
  // The value is held between 0 and 9 at both ends.
  Run(f, 12031, {W(-3)});
  EXPECT_EQ(f->negativeClass, 0);
  Run(f, 12031, {12});
  EXPECT_EQ(f->negativeClass, 9);
  Run(f, 12044, {3});
  EXPECT_EQ(f->guardPrimer, 30000);
  // Register numbers outside the range are moved to the nearest end and not dropped: -1 writes
  // register 0 and 40 writes register 29.
  Run(f, Cmd(12018).Word(W(-1)).Text("first", 32));
  Run(f, Cmd(12018).Word(40).Text("last", 32));
  EXPECT_EQ(f->spriteNames[0], Name("first"));
  EXPECT_EQ(f->spriteNames[29], Name("last"));
  Run(e, Cmd(12018).Word(1).Text("none", 32));  // a plain object has no register
  EXPECT_EQ(f->spriteNames[1], Name(""));
  Run(f, 12015, {8000});
  EXPECT_EQ(f->GetMaxHealth(), 8000);
  EXPECT_EQ(f->damageBarRatio, 10000);
  Run(f, Cmd(12019).Text("qr", 16));
  EXPECT_EQ(std::string(f->charCode.c_str()), "qr");
  Run(f, 12023, {0x1234});
  EXPECT_EQ(f->constant18260, 0x34);
  Run(f, 12049, {1});
  EXPECT_EQ(f->constantFlags, 0x4u);
}

TEST_F(CommandSetTest, AbyssWalkSpeedScaling) {
  GAME_CGameWork& work = GAME_GetGameWork();
  f->kind = 16;
  work.GameMode = kModeAbyss;
  // In abyss mode but with no level or skill yet, the speed must pass through unscaled.
  Run(f, 12000, {10000});
  EXPECT_EQ(f->walkFwdSpeed, 10000);
  GetAbyssState()->statLevels[0][3] = 20;
  GiveAbyssSkill(1, 60);
  // Level 20 gives a factor of 1.2 and the skill 0.7, together 0.84. With the skill taken away 1.2
  // is left, and 1.2 * 1.5 = 1.8 turns 1000 into 1800.
  Run(f, 12000, {10000});
  EXPECT_NEAR(f->walkFwdSpeed, 8400, 1);  // x 0.84 in single precision
  TakeAbyssSkill(1, 60);
  Run(f, 12001, {1000});
  EXPECT_NEAR(f->walkBackSpeed, 1800, 1);  // above 1.0 the scale counts one and a half times
}

TEST_F(CommandSetTest, KitFighterScriptSetsTheConstants) {
  kit::ScriptBuilder b;
  kit::FighterScriptBuilder fighter(b);
  fighter.PreInit()
      .Set("walkFwdSpeed", {6100})
      .Set("forcedProrationDefaults", {1, 2, 3, 4, 5, 6})
      .Set("airDashCount", {3})
      .Code("qr")
      .SpriteName(4, "face")
      .End()
      .MatchInit()
      .Set("guardPrimerCount", {4})
      .End();
  // The builder refuses an unknown constant name, and also a known one given the wrong number of
  // values, so a mistyped script fails while it is being built.
  EXPECT_THROW(fighter.Set("noSuchConstant", {1}), std::invalid_argument);
  EXPECT_THROW(fighter.Set("walkFwdSpeed", {1, 2}), std::invalid_argument);
  b.Action("Stand").Cell("s", 1).End();
  f->InitScript(Load(b));
  f->CallFunction(Name("PreInit"));
  EXPECT_EQ(f->walkFwdSpeed, 6100);
  EXPECT_EQ(f->forcedProrationDefaults[5], 6);
  EXPECT_EQ(f->airDashCount, 3);
  EXPECT_EQ(std::string(f->charCode.c_str()), "qr");
  EXPECT_EQ(f->spriteNames[4], Name("face"));
  // Still the default 6: the 4 stands in MatchInit, which has not been called. Calling it sets the
  // count and refills the gauge to 4 * 10000.
  EXPECT_EQ(f->guardPrimerCount, 6);
  f->CallFunction(Name("MatchInit"));
  EXPECT_EQ(f->guardPrimer, 40000);
}

}  // namespace
