// The throw and lock set-ups as recorded handler sequences (which handlers each one runs
// on the same object, in which order, against tables written from the sequences' lists),
// and the fighter counters, face scripts and depth motion commands.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/test/command_bytes.h"
#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/random.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"

namespace {

// Handler parameter lists with numbered names, so that every handler of the table can be
// overridden by one macro: REC_PARAMS((W, N)) is "uint32_t p1, VX_String32 p2", REC_ARGS
// the names alone.
#define REC_PARAMS(params) KS_CAT(REC_P_, KS_COUNT params) params
// Picks REC_A_n by the length of the letter list. The letters themselves are dropped, since a call
// needs names and no types: a two-letter list gives "p1, p2".
#define REC_ARGS(params) KS_CAT(REC_A_, KS_COUNT params)
#define REC_T(letter) KS_PARAM_TYPE(letter)
// Each macro takes the one before it and adds one typed parameter, so the numbering runs from left
// to right. The empty REC_P_0 gives a handler without operands an empty parameter list. A command
// with more than 16 operands would need another step both here and in REC_A.
#define REC_P_0()
#define REC_P_1(a) REC_T(a) p1
#define REC_P_2(a, b) REC_P_1(a), REC_T(b) p2
#define REC_P_3(a, b, c) REC_P_2(a, b), REC_T(c) p3
#define REC_P_4(a, b, c, d) REC_P_3(a, b, c), REC_T(d) p4
#define REC_P_5(a, b, c, d, e) REC_P_4(a, b, c, d), REC_T(e) p5
#define REC_P_6(a, b, c, d, e, f) REC_P_5(a, b, c, d, e), REC_T(f) p6
#define REC_P_7(a, b, c, d, e, f, g) REC_P_6(a, b, c, d, e, f), REC_T(g) p7
#define REC_P_8(a, b, c, d, e, f, g, h) REC_P_7(a, b, c, d, e, f, g), REC_T(h) p8
#define REC_P_9(a, b, c, d, e, f, g, h, i) REC_P_8(a, b, c, d, e, f, g, h), REC_T(i) p9
#define REC_P_10(a, b, c, d, e, f, g, h, i, j) REC_P_9(a, b, c, d, e, f, g, h, i), REC_T(j) p10
#define REC_P_11(a, b, c, d, e, f, g, h, i, j, k) REC_P_10(a, b, c, d, e, f, g, h, i, j), REC_T(k) p11
#define REC_P_12(a, b, c, d, e, f, g, h, i, j, k, l) REC_P_11(a, b, c, d, e, f, g, h, i, j, k), REC_T(l) p12
#define REC_P_13(a, b, c, d, e, f, g, h, i, j, k, l, m) REC_P_12(a, b, c, d, e, f, g, h, i, j, k, l), REC_T(m) p13
#define REC_P_14(a, b, c, d, e, f, g, h, i, j, k, l, m, n) \
  REC_P_13(a, b, c, d, e, f, g, h, i, j, k, l, m), REC_T(n) p14
#define REC_P_15(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o) \
  REC_P_14(a, b, c, d, e, f, g, h, i, j, k, l, m, n), REC_T(o) p15
#define REC_P_16(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, q) \
  REC_P_15(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o), REC_T(q) p16
#define REC_A_0
// These names must match the numbering of REC_P, because the recorder passes them on to the base
// handler in this order.
#define REC_A_1 p1
#define REC_A_2 REC_A_1, p2
#define REC_A_3 REC_A_2, p3
#define REC_A_4 REC_A_3, p4
#define REC_A_5 REC_A_4, p5
#define REC_A_6 REC_A_5, p6
#define REC_A_7 REC_A_6, p7
#define REC_A_8 REC_A_7, p8
#define REC_A_9 REC_A_8, p9
#define REC_A_10 REC_A_9, p10
#define REC_A_11 REC_A_10, p11
#define REC_A_12 REC_A_11, p12
#define REC_A_13 REC_A_12, p13
#define REC_A_14 REC_A_13, p14
#define REC_A_15 REC_A_14, p15
#define REC_A_16 REC_A_15, p16

// An operand as the sequences' lists write it: words as signed numbers, names as text.
std::string OperandText(uint32_t v) { return std::to_string(static_cast<int32_t>(v)); }
std::string OperandText(int32_t v) { return std::to_string(v); }
std::string OperandText(const VX_String32& v) { return v.c_str(); }
// Catches operand types without an overload of their own, so that the recorder compiles for the
// whole command table. The exact overloads above win over it, and such an operand shows as "?" in
// the text.
template <class T>
std::string OperandText(const T&) {
  return "?";
}

// "id" or "id(a,b,...)".
template <class... A>
std::string CallText(uint32_t id, const std::tuple<A...>& operands) {
  std::string text = std::to_string(id);
  // Without operands the brackets are left out too, so the text is "9000" and not "9000()".
  if constexpr (sizeof...(A) > 0) {
    std::apply(
        [&](const auto&... a) {
          // The separator starts as the opening bracket and turns into a comma after the first
          // operand: 2018 with 1 and 20 becomes "2018(1,20)".
          const char* sep = "(";
          ((text += sep + OperandText(a), sep = ","), ...);
        },
        operands);
    text += ")";
  }
  return text;
}

// Records every handler that runs with its nesting depth (the command the test calls is
// depth 0) and its operands, then runs the class's own handler.
template <class Base>
class Recorder : public Base {
 public:
  // Depth and command id of each call, in the order the calls began. A caller therefore stands
  // before everything it ran, and the depths alone are enough to rebuild the nesting.
  std::vector<std::pair<int, uint32_t>> calls;
  std::vector<std::string> texts;  // beside calls: each call with its operands

  // The calls run directly by the first one, with their operands, in one line.
  std::string TopTexts() const {
    // Entry 0 is the command the test called, so the loop starts at 1. Deeper calls are left out:
    // 17017 shows "17004" but not the steps that 17004 runs itself.
    std::string line;
    for (size_t i = 1; i < calls.size(); ++i)
      if (calls[i].first == 1) line += (line.empty() ? "" : " ") + texts[i];
    return line;
  }
  // Empties both lists together, because TopTexts reads texts at the index of calls. Tests that
  // clear calls alone must compare ids and not texts.
  void Clear() {
    calls.clear();
    texts.clear();
  }

  // The ids run directly by the entry at `at` (depth d: the following entries of depth
  // d + 1 up to the next of depth d or less).
  std::vector<uint32_t> Children(size_t at) const {
    // With depths 0, 1, 2, 1 the children of entry 0 are entries 1 and 3. Those of entry 1 are
    // just entry 2, as entry 3 is back at the same depth and ends the loop.
    std::vector<uint32_t> ids;
    for (size_t i = at + 1; i < calls.size() && calls[i].first > calls[at].first; ++i)
      if (calls[i].first == calls[at].first + 1) ids.push_back(calls[i].second);
    return ids;
  }
  std::vector<uint32_t> TopChildren() const { return calls.empty() ? std::vector<uint32_t>{} : Children(0); }

// The command table expands this once per command, giving an override for each handler. The call
// is written down before it runs, which puts callers ahead of their callees. The qualified Base::
// call runs the class's own handler instead of coming back here, while the virtual calls made
// inside it do land in these overrides, one level deeper. The decrement afterwards brings the next
// sibling to the same depth.
#define KS_COMMAND(id, size, params, ...)                           \
  void Command##id(REC_PARAMS(params)) override {                   \
    calls.emplace_back(depth_++, id);                               \
    texts.push_back(CallText(id, std::make_tuple(REC_ARGS(params)))); \
    Base::Command##id(REC_ARGS(params));                            \
    --depth_;                                                       \
  }
#include "Scene/Battle/Object/obj_CommandTable.def"
#undef KS_COMMAND

 private:
  // Back at 0 whenever no handler is running, so clearing the lists between commands need not
  // touch it.
  int depth_ = 0;
};

using Ids = std::vector<uint32_t>;

Ids JoinIds(std::initializer_list<Ids> parts) {
  Ids all;
  for (const Ids& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The sequences, from their lists (the game-rule switch off unless a test turns it on).
const Ids kStop0 = {1017, 1022, 1037, 1032, 1084};
// 17000, 17002 and 17004 contain the stop steps of kStop0. Their partners 17001, 17003 and 17005
// leave them out and run 28 a second time, for CmnActJumpLanding. 17011 and 17012 take the partner
// when their variant is not zero.
const Ids k17000 = JoinIds({{2006, 9000, 14077, 13024, 2018, 9001}, kStop0, {14079, 28, 13054, 23017}});
const Ids k17001 = {9000, 14077, 13024, 2018, 9001, 11036, 14079, 28, 28, 13054, 2057, 11058, 23017};
const Ids k17002 = JoinIds({{9000, 14077, 13024, 2018, 9001, 9020, 23001}, kStop0, {28, 23017}});
const Ids k17003 = {9000, 14077, 13024, 2018, 9001, 9020, 23001, 28, 28, 11058, 23017};
const Ids k17004 =
    JoinIds({{9000, 14077, 11044, 13024, 2018, 9001, 9020, 23001}, kStop0, {23014, 28, 23017, 11091, 23083}});
const Ids k17005 = {9000, 14077, 11044, 13024, 2018, 9001, 9020, 23001, 28, 28, 11058, 23017, 23014, 11091, 23083};
const Ids k17006 = JoinIds({{2006, 9000, 14077, 13024, 2018, 9001}, kStop0, {14079, 28, 13054, 11058, 23017}});
const Ids kLockTail = {9001, 11086, 11068, 11066, 13024, 11070, 11064, 11066, 11062, 11080, 11095, 23083};
// 17004 counts as one child here, because its own steps are recorded one level deeper.
const Ids k17017 = JoinIds({{17004}, kLockTail});
const Ids k17018 = JoinIds({{17005}, kLockTail});
const Ids kGripTail = {11024, 11047, 11025, 11000, 11001, 11035, 11036, 11037};
// Between kGripTail and this end stand the steps of 17011 that depend on the variant: 11032,
// 11054, then 11045 for variant 0 or 11046 for any other.
const Ids kGripEnd = {9003, 11044, 11002, 11058, 11062, 11063, 11056, 11066, 9274, 9286};
const Ids kExeEnd = {11056, 2017, 11044, 11023, 11062, 2018, 22007, 22033, 11068, 11091, 11078};

class ThrowSetUpTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    // The switch is a global setting that outlives the test, so its value is kept here and put
    // back in TearDown.
    saved717_ = GAME_GetCurrentSystemSettings()->EtcKSVR2Function;
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = 0;
    fighter_.isFighter = 1;
  }
  void TearDown() override {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = saved717_;
    ObjectTest::TearDown();
  }
  static void Set717(int32_t on) { GAME_GetCurrentSystemSettings()->EtcKSVR2Function = on; }

  // Built directly by the fixture instead of being taken from the object manager, which is why
  // SetUp marks it as a fighter by hand.
  Recorder<OBJ_CCharBase> fighter_;
  int32_t saved717_ = 0;
};

TEST_F(ThrowSetUpTest, EachFighterSequenceRunsItsHandlersInOrder) {
  struct Case {
    // Calling through a pointer to the base member still reaches the recorder's override, so the
    // command becomes entry 0 and its steps become the children.
    void (OBJ_CBase::*command)();
    Ids want;
  };
  const Case cases[] = {
      {&OBJ_CBase::Command17000, k17000},
      {&OBJ_CBase::Command17001, k17001},
      {&OBJ_CBase::Command17002, k17002},
      {&OBJ_CBase::Command17003, k17003},
      {&OBJ_CBase::Command17004, k17004},
      {&OBJ_CBase::Command17005, k17005},
      {&OBJ_CBase::Command17006, k17006},
      {&OBJ_CBase::Command17009, {28, 1084, 23022, 2017, 23014, 23001}},
      {&OBJ_CBase::Command17010,
       JoinIds({{9000, 14077, 13024, 2018, 9001, 9003, 9322, 9334, 14079},
             kStop0,
             {28, 22008, 22020, 11064, 7011, 11058, 23017, 9274}})},
      {&OBJ_CBase::Command17013, JoinIds({{9000, 2018}, kStop0, {28, 13054}})},
      {&OBJ_CBase::Command17014, {17013}},
      {&OBJ_CBase::Command17015, {9000, 2018, 28, 28, 13054}},
      {&OBJ_CBase::Command17016, {17006, 11035, 9322, 9334, 9070, 9082, 9166, 9310, 9286, 9238}},
      {&OBJ_CBase::Command17017, k17017},
      {&OBJ_CBase::Command17018, k17018},
      {&OBJ_CBase::Command17019, {28, 1017, 1022, 1037, 1084}},
  };
  for (const Case& c : cases) {
    fighter_.calls.clear();
    (fighter_.*c.command)();
    // Entry 0 holds the id of the command itself, which names the failing case in the message.
    EXPECT_EQ(fighter_.TopChildren(), c.want) << fighter_.calls[0].second;
  }
}

TEST_F(ThrowSetUpTest, EachSequenceGivesItsCommandsTheOperandsOfItsList) {
  // The two texts differ in the operand of 1084 alone: the sequences from 17000 on pass 0, while
  // 17011 and 17012 pass 1 when they run the same stop steps themselves.
  const std::string stop0 = "1017 1022 1037 1032 1084(0)", stop1 = "1017 1022 1037 1032 1084(1)";
  const std::string lockTail =
      "9001(4) 11086(1) 11068(1) 11066(1) 13024(0) 11070(1) 11064(1) 11066(1) 11062(1) 11080(1) 11095(0) 23083(1)";
  const std::string gripTail = "11024(1) 11047(grip) 11025(1) 11000(0) 11001(0,0,0) 11035(99) 11036(99) 11037(99)";
  const std::string gripEnd =
      "9003(0) 11044(1) 11002(15) 11058(0,0,0,1) 11062(1) 11063(1) 11056(0) 11066(1) 9274(100) 9286(100)";
  const std::string exeEnd =
      "11056(0) 2017(0) 11044(1) 11023(1) 11062(1) 2018(1,50) 22007(1) 22033(0) 11068(1) 11091(100) 11078(1)";
  struct Case {
    const char* name;
    // A function object instead of a member pointer, since 17011 and 17012 take operands and would
    // not fit one pointer type with the others.
    std::function<void(OBJ_CCharBase&)> run;
    std::string want;
  };
  const Case cases[] = {
      {"17000", [](OBJ_CCharBase& f) { f.Command17000(); },
       "2006 9000 14077(1) 13024(1) 2018(1,20) 9001(1) " + stop0 + " 14079(1) 28(8,_NEUTRAL) 13054(2) 23017(1)"},
      {"17001", [](OBJ_CCharBase& f) { f.Command17001(); },
       "9000 14077(1) 13024(1) 2018(1,20) 9001(1) 11036(2) 14079(1) 28(8,_NEUTRAL) 28(2,CmnActJumpLanding) "
       "13054(2) 2057(1) 11058(1,0,0,0) 23017(1)"},
      {"17002", [](OBJ_CCharBase& f) { f.Command17002(); },
       "9000 14077(1) 13024(1) 2018(1,30) 9001(2) 9020(1) 23001(100,0) " + stop0 + " 28(8,_NEUTRAL) 23017(1)"},
      {"17003", [](OBJ_CCharBase& f) { f.Command17003(); },
       "9000 14077(1) 13024(1) 2018(1,30) 9001(2) 9020(1) 23001(100,0) 28(8,_NEUTRAL) 28(2,CmnActJumpLanding) "
       "11058(1,0,0,0) 23017(1)"},
      {"17004", [](OBJ_CCharBase& f) { f.Command17004(); },
       "9000 14077(1) 11044(1) 13024(1) 2018(1,40) 9001(3) 9020(1) 23001(0,0) " + stop0 +
           " 23014 28(8,_NEUTRAL) 23017(1) 11091(20) 23083(1)"},
      {"17005", [](OBJ_CCharBase& f) { f.Command17005(); },
       "9000 14077(1) 11044(1) 13024(1) 2018(1,40) 9001(3) 9020(1) 23001(0,0) 28(8,_NEUTRAL) "
       "28(2,CmnActJumpLanding) 11058(1,0,0,0) 23017(1) 23014 11091(20) 23083(1)"},
      {"17006", [](OBJ_CCharBase& f) { f.Command17006(); },
       "2006 9000 14077(1) 13024(1) 2018(1,20) 9001(1) " + stop0 +
           " 14079(1) 28(8,CmnActCrouch) 13054(2) 11058(0,0,1,0) 23017(1)"},
      {"17009", [](OBJ_CCharBase& f) { f.Command17009(); }, "28(8,_NEUTRAL) 1084(1) 23022(1) 2017(0) 23014 23001(0,0)"},
      {"17010", [](OBJ_CCharBase& f) { f.Command17010(); },
       "9000 14077(1) 13024(1) 2018(1,20) 9001(1) 9003(0) 9322(9) 9334(9) 14079(0) " + stop0 +
           " 28(8,_NEUTRAL) 22008(20) 22020(0) 11064(2) 7011(72) 11058(1,1,0,0) 23017(1) 9274(50)"},
      {"17013", [](OBJ_CCharBase& f) { f.Command17013(); }, "9000 2018(1,20) " + stop0 + " 28(8,_NEUTRAL) 13054(2)"},
      {"17015", [](OBJ_CCharBase& f) { f.Command17015(); },
       "9000 2018(1,20) 28(8,_NEUTRAL) 28(2,CmnActJumpLanding) 13054(2)"},
      {"17016", [](OBJ_CCharBase& f) { f.Command17016(); },
       "17006 11035(2) 9322(11) 9334(11) 9070(6000) 9082(8000) 9166(40) 9310(3) 9286(60) 9238(6000)"},
      {"17017", [](OBJ_CCharBase& f) { f.Command17017(); }, "17004 " + lockTail},
      {"17018", [](OBJ_CCharBase& f) { f.Command17018(); }, "17005 " + lockTail},
      {"17011 kind 1 on the ground", [](OBJ_CCharBase& f) { f.Command17011(Name("grip"), 1, 0, 0); },
       stop1 + " 17000 11076(0) 13027(1) 13054(1) 13024(0) 14077(0) 14079(0) 23017(0) 2057(1) " + gripTail +
           " 11032(-1,-1,130000,0) 11054(40000) 11045(1) " + gripEnd},
      {"17011 kind 3 in the air", [](OBJ_CCharBase& f) { f.Command17011(Name("grip"), 3, 1, 0); },
       "17005 11076(1) 13024(0) 14077(0) 14079(0) 23017(0) 2057(1) " + gripTail +
           " 11032(-1,-1,160000,-60000) 11054(80000) 11046(1) "
           "9003(0) 11044(1) 11002(0) 11058(0,0,0,1) 11062(1) 11063(1) 11056(0) 11066(1) 9274(100) 9286(100)"},
      {"17012 kind 3", [](OBJ_CCharBase& f) { f.Command17012(3, 0, 0); },
       stop1 + " 23014 23001(0,0) 17004 13054(0) 23017(0) " + exeEnd},
  };
  for (const Case& c : cases) {
    // Clears the texts as well as the calls; otherwise TopTexts would pick up operands of the case
    // before.
    fighter_.Clear();
    c.run(fighter_);
    EXPECT_EQ(fighter_.TopTexts(), c.want) << c.name;
  }
  // The rule switch's steps and their operands.
  Set717(1);
  fighter_.Clear();
  // With the switch on, a second 11032 and 11054 come after 11046, with 280000 in place of 160000
  // and 90000 in place of 80000. The first pair still runs.
  fighter_.Command17011(Name("grip"), 1, 1, 0);
  EXPECT_EQ(fighter_.TopTexts(), "17001 11076(1) 13027(1) 13054(1) 13024(0) 14077(0) 14079(0) 23017(0) 2057(1) " +
                                     gripTail +
                                     " 11032(-1,-1,160000,-60000) 11054(80000) 11046(1) 11032(-1,-1,280000,-60000) "
                                     "11054(90000) " +
                                     gripEnd);
  fighter_.Clear();
  fighter_.Command17000();
  EXPECT_EQ(fighter_.TopTexts(), "2006 9000 14077(1) 13024(1) 2018(1,20) 9001(1) 11037(3) " + stop0 +
                                     " 14079(1) 28(8,_NEUTRAL) 13054(2) 23017(1)");
  fighter_.Clear();
  // Variant 2 selects 17001 just as 1 would, and the switch puts 11066(1) in front of the common
  // end.
  fighter_.Command17012(1, 2, 0);
  EXPECT_EQ(fighter_.TopTexts(), stop1 + " 23014 23001(0,0) 17001 13054(0) 23017(0) 11066(1) " + exeEnd);
}

TEST_F(ThrowSetUpTest, TheRuleSwitchAddsItsSteps) {
  Set717(1);
  // Starting from the list for the switch turned off shows that 11037 is the single difference,
  // and that the two sequences take it at different places.
  Ids want = k17000;
  want.insert(want.begin() + 6, 11037);  // after 9001
  fighter_.Command17000();
  EXPECT_EQ(fighter_.TopChildren(), want);

  fighter_.calls.clear();
  want = k17006;
  want.insert(want.begin() + 3, 11037);  // after 14077
  fighter_.Command17006();
  EXPECT_EQ(fighter_.TopChildren(), want);
}

TEST_F(ThrowSetUpTest, SixteenRunsTheWholeOfSeventeenThousandSixFirstWithItsFacingRule) {
  // The facing rule: with featureFlags 0x8000 and no 0x100000 permission 17006 clears the
  // flag and does not turn.
  fighter_.featureFlags = 0x8000;
  // The permission is bit 0x100000 of prevCancelFlags, and turning shows as handler 2006 in the
  // recorded list.
  fighter_.prevCancelFlags = 0;
  fighter_.Command17016();
  Ids inner = k17006;
  inner.erase(inner.begin());  // no 2006
  // Stops the test before calls[1] is read if 17016 ran nothing.
  ASSERT_GE(fighter_.calls.size(), 2u);
  EXPECT_EQ(fighter_.calls[1], std::make_pair(1, 17006u));
  // Entry 1 is 17006, so its children are the steps of the nested sequence and not those of 17016.
  EXPECT_EQ(fighter_.Children(1), inner);
  EXPECT_EQ(fighter_.featureFlags & 0x8000, 0u);

  // With the permission it turns (and still clears the flag).
  fighter_.calls.clear();
  fighter_.featureFlags = 0x8000;
  fighter_.prevCancelFlags = 0x100000;
  fighter_.Command17016();
  EXPECT_EQ(fighter_.Children(1), k17006);
  EXPECT_EQ(fighter_.featureFlags & 0x8000, 0u);

  // 17000 keeps the flag and turns only with the permission.
  fighter_.calls.clear();
  fighter_.featureFlags = 0x8000;
  fighter_.prevCancelFlags = 0;
  fighter_.Command17000();
  // 2006 normally comes first in 17000, so a list that begins with 9000 shows that the turn was
  // left out.
  EXPECT_EQ(fighter_.TopChildren().front(), 9000u);
  EXPECT_EQ(fighter_.featureFlags & 0x8000, 0x8000u);
}

TEST_F(ThrowSetUpTest, GripOnTheGroundAndInTheAir) {
  // Kind 1 on the ground: the movement resets, then 17000.
  fighter_.Command17011(Name("grip"), 1, 0, 0);
  EXPECT_EQ(fighter_.TopChildren(), JoinIds({{1017, 1022, 1037, 1032, 1084, 17000, 11076, 13027, 13054, 13024, 14077,
                                           14079, 23017, 2057},
                                          kGripTail,
                                          {11032, 11054, 11045},
                                          kGripEnd}));

  // Kind 2 in the air skips the resets and runs 17003; kind 1's permissions are not set.
  fighter_.calls.clear();
  fighter_.Command17011(Name("grip"), 2, 1, 0);
  EXPECT_EQ(fighter_.TopChildren(),
            JoinIds({{17003, 11076, 13024, 14077, 14079, 23017, 2057}, kGripTail, {11032, 11054, 11046}, kGripEnd}));

  // Kind 1 in the air with the rule switch: the wider box and reach follow.
  Set717(1);
  fighter_.calls.clear();
  // Variant 7 behaves like 1: any value but 0 selects the air steps.
  fighter_.Command17011(Name("grip"), 1, 7, 0);
  EXPECT_EQ(fighter_.TopChildren(), JoinIds({{17001, 11076, 13027, 13054, 13024, 14077, 14079, 23017, 2057},
                                          kGripTail,
                                          {11032, 11054, 11046, 11032, 11054},
                                          kGripEnd}));

  // Another kind on a fighter only skips the kind's sequence.
  Set717(0);
  fighter_.calls.clear();
  fighter_.Command17011(Name("grip"), 9, 0, 0);
  EXPECT_EQ(fighter_.TopChildren(),
            JoinIds({{1017, 1022, 1037, 1032, 1084, 11076, 13024, 14077, 14079, 23017, 2057},
                  kGripTail,
                  {11032, 11054, 11045},
                  kGripEnd}));
  // A fighter accepts the unknown kind 9 silently; an effect object reports a kind outside its
  // range.
  EXPECT_TRUE(reports.empty());
}

TEST_F(ThrowSetUpTest, ExecutionTakesAnyNonZeroVariantAsTheSecondSequence) {
  const Ids head = {1017, 1022, 1037, 1032, 1084, 23014, 23001};
  // Both fields start at non-zero values so that the zeros checked below must come from 17012.
  fighter_.curveFramesLeft = 12;
  fighter_.curvePeak = 3000;
  fighter_.Command17012(3, 0, 0);
  EXPECT_EQ(fighter_.TopChildren(), JoinIds({head, {17004, 13054, 23017}, kExeEnd}));
  EXPECT_EQ(fighter_.curveFramesLeft, 0);
  EXPECT_EQ(fighter_.curvePeak, 0);
  for (uint32_t variant : {1u, 5u}) {
    fighter_.calls.clear();
    fighter_.Command17012(3, variant, 0);
    EXPECT_EQ(fighter_.TopChildren(), JoinIds({head, {17005, 13054, 23017}, kExeEnd})) << variant;
  }
  Set717(1);
  fighter_.calls.clear();
  // Kind 0 has no sequence of its own, so 13054 follows the head directly. The switch's step 11066
  // does not depend on the kind and still runs.
  fighter_.Command17012(0, 0, 0);
  EXPECT_EQ(fighter_.TopChildren(), JoinIds({head, {13054, 23017, 11066}, kExeEnd}));
}

TEST_F(ThrowSetUpTest, AnEffectObjectRunsOnlyTheGripAndExecutionSetUps) {
  Recorder<OBJ_CBase> effect;
  // These commands act on fighters alone. On a plain object they run no handler, and the type flag
  // that 17000 sets on a fighter stays clear.
  for (auto command : {&OBJ_CBase::Command17000, &OBJ_CBase::Command17006, &OBJ_CBase::Command17009,
                       &OBJ_CBase::Command17010, &OBJ_CBase::Command17016, &OBJ_CBase::Command17019,
                       &OBJ_CBase::Command18001}) {
    effect.calls.clear();
    (effect.*command)();
    EXPECT_TRUE(effect.TopChildren().empty());
  }
  EXPECT_EQ(effect.typeFlags, 0u);

  effect.calls.clear();
  effect.Command17011(Name("grip"), 4, 0, 0);
  // An effect object runs the single handler 2012 where a fighter runs the stop steps and a whole
  // sequence. The common grip steps are the same for both; for 17012 below, 2010 stands in the
  // same place.
  EXPECT_EQ(effect.TopChildren(), JoinIds({{2012, 11076}, kGripTail, {11032, 11054, 11045}, kGripEnd}));
  effect.calls.clear();
  effect.Command17012(2, 1, 0);
  EXPECT_EQ(effect.TopChildren(), JoinIds({{2010}, kExeEnd}));
  // Nothing may be reported up to here, so that the two reports counted below belong to the two
  // bad kinds.
  EXPECT_TRUE(reports.empty());

  // A kind outside 1..4 is reported, and the common steps still run.
  effect.calls.clear();
  effect.Command17011(Name("grip"), 0, 1, 0);
  EXPECT_EQ(effect.TopChildren(), JoinIds({{11076}, kGripTail, {11032, 11054, 11046}, kGripEnd}));
  effect.calls.clear();
  effect.Command17012(5, 0, 0);
  EXPECT_EQ(effect.TopChildren(), kExeEnd);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("InitializeForLockGrip"), std::string::npos);
  EXPECT_NE(reports[1].find("InitializeForLockExe"), std::string::npos);
}

TEST_F(ThrowSetUpTest, FieldWritesOfTheSequences) {
  fighter_.Command17000();
  EXPECT_EQ(fighter_.typeFlags & 0x100, 0x100u);
  fighter_.Command17006();
  EXPECT_EQ(fighter_.charStateFlags & 0x1, 0x1u);
  // 17006 has just set this bit; without the reset the check after 17014 would pass whatever 17014
  // did.
  fighter_.charStateFlags = 0;
  fighter_.Command17014();
  EXPECT_EQ(fighter_.charStateFlags & 0x1, 0x1u);
  // Starts above zero so that the zero expected after 17009 shows a real write.
  fighter_.windFrames = 9;
  fighter_.Command17009();
  EXPECT_EQ(fighter_.charStateFlags & 0x18000000, 0x18000000u);
  EXPECT_EQ(fighter_.windFrames, 0);
  fighter_.stateFlags = fighter_.charStateFlags = 0;
  fighter_.Command17019();
  EXPECT_EQ(fighter_.stateFlags & 0x4, 0x4u);
  EXPECT_EQ(fighter_.charStateFlags & 0x2, 0x2u);
  fighter_.commonActionIndex = 7;
  fighter_.Command18001();
  EXPECT_EQ(fighter_.commonActionIndex, -1);
}

TEST_F(ThrowSetUpTest, SeventeenThousandTenSpendsHeatAndAGuardPrimer) {
  struct Case {
    // One primer is worth 10000 of the gauge, and one is spent when more than one is left. The
    // gauge is then held between 10000 and 10000 times the new count. From 3 primers and 15000,
    // spending leaves 2 and 5000, which is raised to 10000.
    int32_t count, primer, wantCount, wantPrimer;
  };
  const Case cases[] = {
      {1, 3000, 1, 10000},   // one primer: the count stays, the gauge is clamped into 10000..10000
      {1, 25000, 1, 10000},
      {3, 30000, 2, 20000},  // one primer spent
      {3, 15000, 2, 10000},  // spent, then raised to the floor
      {0, 5000, 0, 0},       // no primers: the clamp's ceiling 0 wins
  };
  for (const Case& c : cases) {
    OBJ_CCharBase* f = Fighter(0);
    f->guardPrimerCount = c.count;
    f->guardPrimer = c.primer;
    // The sequence costs 5000 heat, which leaves the 3000 expected below.
    f->SetHeatGauge(8000);
    f->hitStunFrames = 20;
    f->stopFrames = 9;
    f->stateFlags |= OBJ_CBase::kStateKeepHitStop;  // a kept hit stop ends all the same
    // The same fighter serves all the cases, so what the previous run wrote is cleared before the
    // next.
    f->flashWhite = f->primerSetUpCounter = f->primerSetUpFlag = 0;
    f->Command17010();
    EXPECT_EQ(f->flashWhite, 10);
    EXPECT_EQ(f->primerSetUpCounter, 16);
    EXPECT_EQ(f->primerSetUpFlag, 1);
    EXPECT_EQ(f->guardPrimerCount, c.wantCount) << c.count << " " << c.primer;
    EXPECT_EQ(f->guardPrimer, c.wantPrimer) << c.count << " " << c.primer;
    EXPECT_EQ(f->GetHeatGauge(), 3000);
    EXPECT_EQ(f->hitStunFrames, 0);
    EXPECT_EQ(f->GetHitStop(), 0);
  }
}

// ----- counters, face scripts and depth motion -----

class CounterCommandsTest : public ObjectTest {};

TEST_F(CounterCommandsTest, CountersCheckTheirIndexAndActOnTheOwner) {
  OBJ_CCharBase* f = Fighter(0);
  // The counters belong to the owning fighter: the commands run on this effect, and the results
  // are read from the fighter.
  OBJ_CBase* effect = Spawn(f);
  ASSERT_NE(effect, nullptr);
  effect->Command18004(2, 40);
  EXPECT_EQ(f->fighterCounters[2], 40);
  // The operand is an unsigned word but adds as a signed number: 40 - 45 = -5.
  effect->Command18005(2, W(-45));
  EXPECT_EQ(f->fighterCounters[2], -5);
  f->fighterCounters[1] = -7;
  effect->Command18006(1, 50);
  // -7 * 50 / 100 is -3.5, and integer division drops the fraction, giving -3 and not -4.
  EXPECT_EQ(f->fighterCounters[1], -3);  // toward zero
  // The percentage works on the 32-bit product.
  f->fighterCounters[0] = 0x40000000;
  // 0x40000000 * 4 is 2^32, which wraps to 0 before the division by 100. A 64-bit product would
  // give 42949672.
  effect->Command18006(0, 4);
  EXPECT_EQ(f->fighterCounters[0], 0);

  const int32_t before[4] = {1, 2, 3, 4};
  // There are four counters, so 4 is the first index past the end. -1 arrives as a huge unsigned
  // word and must be refused too; a signed test against the upper bound alone would let it
  // through.
  for (uint32_t index : {4u, W(-1), 100u}) {
    std::memcpy(f->fighterCounters, before, sizeof before);
    // A copy of the generator before the calls. If the table's generator gives the same next
    // number as the copy, 18007 refused the index before drawing, and the random sequence shared
    // by the battle is undisturbed.
    const VX_MTRandom generator = VX_Random::GetTable()[1];
    effect->Command18004(index, 9);
    effect->Command18005(index, 9);
    effect->Command18006(index, 9);
    effect->Command18007(index, 1, 9);
    EXPECT_EQ(std::memcmp(f->fighterCounters, before, sizeof before), 0) << index;
    EXPECT_EQ(VX_Random::GetTable()[1].Next32(), VX_MTRandom(generator).Next32()) << "no draw for " << index;
  }
}

TEST_F(CounterCommandsTest, RandomAddsDrawOnceBetweenTheOrderedBounds) {
  OBJ_CCharBase* f = Fighter(0);
  bool seen[4] = {};
  for (int i = 0; i < 64; ++i) {
    f->fighterCounters[3] = 100;
    const VX_MTRandom generator = VX_Random::GetTable()[1];
    // The bounds are given the wrong way round on purpose. They are put in order as 2 and 5, both
    // included, which makes 4 possible values.
    f->Command18007(3, 5, 2);
    // Rewinding the generator lets the test make the same draw itself. That draw also moves the
    // state on by one, so the next round sees a new number.
    VX_Random::GetTable()[1] = generator;
    const int32_t want = 100 + 2 + static_cast<int32_t>(ks_cmd_math::DrawBattle() % 4);
    EXPECT_EQ(f->fighterCounters[3], want);
    // The counter ends between 102 and 105, which maps to places 0 to 3; all four must turn up in
    // 64 rounds.
    seen[want - 102] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(CounterCommandsTest, FaceScriptReadsItsFirstToken) {
  struct Case {
    const char* text;
    uint8_t key;
    int32_t frames;
    uint32_t pos;
  };
  // The key is the first character, the frames are the digits after it, and the position is where
  // reading stopped. "a12b3" gives 'a', 12 and 3, the place of 'b'. An empty text gives zeros, and
  // a key without digits gives 0 frames.
  const Case cases[] = {{"a12b3", 'a', 12, 3}, {"", 0, 0, 0}, {"z", 'z', 0, 1}, {"q7", 'q', 7, 2}, {"m05x", 'm', 5, 3},
                        // Twelve digits wrap in 32 bits: 999,999,999,999 mod 2^32, read as signed.
                        {"k999999999999", 'k', -727379969, 13}};
  OBJ_CCharBase* f = Fighter(1);
  OBJ_CBase* effect = Spawn(f, 1);
  for (const Case& c : cases) {
    // Values that none of the cases expects in full, so a field left unwritten shows up as a
    // failure.
    f->faceKey = 'k';
    f->faceKeyFrames = 99;
    f->faceScriptPos = 77;
    const Cmd command = Cmd(18003).Text(c.text, 128);
    // Goes through the dispatcher with encoded bytes, so the decoding of the operand is tested
    // together with the handler.
    effect->DispatchCommand(command.bytes.data());
    EXPECT_STREQ(f->faceScript.c_str(), c.text);
    EXPECT_EQ(f->faceKey, c.key) << c.text;
    EXPECT_EQ(f->faceKeyFrames, c.frames) << c.text;
    EXPECT_EQ(f->faceScriptPos, c.pos) << c.text;
  }
}

TEST_F(CounterCommandsTest, FaceScriptTableAppendsThenReplacesAfterTheFirstRoundReset) {
  OBJ_CCharBase* f = Fighter(0);
  f->faceScriptTable.count = 0;
  // While this is 0 an entry is appended even if its name is already there; once it is 1 an entry
  // of the same name is replaced.
  f->roundResetDone = 0;
  auto add = [&](const char* voice, const char* script) {
    Cmd command(18011);
    command.Text(voice, 16).Text(script, 128);
    f->DispatchCommand(command.bytes.data());
  };
  add("v_hit", "a3");
  add("v_hit", "b4");
  ASSERT_EQ(f->faceScriptTable.count, 2);
  EXPECT_STREQ(f->faceScriptTable.scripts[1].c_str(), "b4");

  f->roundResetDone = 1;
  add("v_hit", "c5");
  EXPECT_EQ(f->faceScriptTable.count, 2);
  EXPECT_STREQ(f->faceScriptTable.scripts[0].c_str(), "c5");  // the first of the same name
  EXPECT_STREQ(f->faceScriptTable.scripts[1].c_str(), "b4");
  // A name not found in the table is still appended after the reset.
  add("v_new", "d6");
  EXPECT_EQ(f->faceScriptTable.count, 3);

  // A 65th entry is not taken.
  f->roundResetDone = 0;
  // Three entries are there already, so i equals the place each new one would take. Places 3 to 63
  // are filled and the last six calls change nothing.
  for (int i = 3; i < 70; ++i) add(i % 2 ? "odd" : "even", "e1");
  EXPECT_EQ(f->faceScriptTable.count, 64);
  EXPECT_STREQ(f->faceScriptTable.names[63].c_str(), "odd");  // added at i = 63; later ones are dropped
}

TEST_F(CounterCommandsTest, FaceScriptTableSortsItsOrderByName) {
  OBJ_CCharBase* f = Fighter(0);
  f->faceScriptTable.count = 0;
  f->roundResetDone = 0;
  VX_String128 script;
  script.Assign("x1");
  for (const char* voice : {"mid", "b", "zz", "a", "ab"}) {
    OBJ_String16 name;
    name.Assign(voice);
    f->Command18011(name, script);
  }
  // The entries stay where they were added and the sorted order is a list of their places: "a" was
  // added fourth, so place 3 comes first.
  f->SortFaceScriptTable();
  const int32_t want[] = {3, 4, 1, 0, 2};  // a, ab, b, mid, zz
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f->faceScriptTable.order[i], want[i]) << i;
}

TEST_F(CounterCommandsTest, StateBits) {
  OBJ_CCharBase* f = Fighter(0);
  OBJ_CBase* effect = Spawn(f);
  f->charStateFlags = 0;
  effect->Command18010();
  EXPECT_EQ(f->charStateFlags, 0x9000000u);
  // 18010 set 0x8000000 and 0x1000000. With 0x4000000 added, 18008 must clear the two higher bits
  // and keep 0x1000000.
  f->charStateFlags |= 0x4000000;
  effect->Command18008();
  EXPECT_EQ(f->charStateFlags, 0x1000000u);
  // 18009 acts only on a fighter that runs it.
  effect->Command18009(1);
  EXPECT_EQ(f->charStateFlags & 0x1, 0u);
  f->Command18009(1);
  EXPECT_EQ(f->charStateFlags & 0x1, 0x1u);
  f->Command18009(0);
  EXPECT_EQ(f->charStateFlags & 0x1, 0u);
}

TEST_F(CounterCommandsTest, DepthMotionOfTheRunningObject) {
  OBJ_CBase* o = Spawn(Fighter(0));
  o->Command19000(W(-500));
  o->Command19001(200);
  EXPECT_EQ(o->posZ, -300);
  // 19002 keeps the depth and 19003 brings it back, so the 7 written in between leaves no trace.
  // The velocity and acceleration commands below have the same pair.
  o->Command19002();
  o->Command19000(7);
  o->Command19003();
  EXPECT_EQ(o->posZ, -300);
  o->Command19005(1000);
  o->Command19006(W(-1));
  o->Command19007();
  // 19009 scales by a percentage: 1000 - 1 = 999, and 999 * -50 / 100 is -499.5, cut toward zero
  // to -499. 19008 then restores the 999 kept by 19007.
  o->Command19009(W(-50));
  EXPECT_EQ(o->velocityZ, -499);
  o->Command19008();
  EXPECT_EQ(o->velocityZ, 999);
  o->Command19011(30);
  o->Command19012(3);
  o->Command19013();
  // 10 percent of 33 is 3.3, cut to 3, before 19014 brings the 33 back.
  o->Command19015(10);
  EXPECT_EQ(o->accelZ, 3);
  o->Command19014();
  EXPECT_EQ(o->accelZ, 33);
  for (int i = 0; i < 16; ++i) {
    // The random commands add to what is there, so each round compares against the values just
    // before it.
    const int32_t z = o->posZ, v = o->velocityZ, a = o->accelZ;
    // Bounds given high first are put in order, so the step is 8 to 10. Equal bounds, as for
    // 19016, always give that value.
    o->Command19004(10, 8);
    o->Command19010(W(-2), W(-1));
    o->Command19016(3, 3);
    EXPECT_GE(o->posZ - z, 8);
    EXPECT_LE(o->posZ - z, 10);
    EXPECT_GE(o->velocityZ - v, -2);
    EXPECT_LE(o->velocityZ - v, -1);
    EXPECT_EQ(o->accelZ - a, 3);
  }
  // The owner fighter is not moved.
  EXPECT_EQ(Fighter(0)->posZ, 0);
}

}  // namespace
