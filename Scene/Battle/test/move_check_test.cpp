// Move conditions, the move check against the cancel permissions, the input match, the
// candidate order of the easy-mode lists and the human move selection, on two fighters
// whose recognised-input tables the tests write directly.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/test/abyss_run.h"
#include "Scene/Battle/test/command_bytes.h"
#include "Scene/Battle/test/object_fixture.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

namespace {

// Drives the move system of fighter f, with g as the opponent, through script commands and direct
// writes to the fighters' fields. Move opens a record, the Run calls after it fill that record,
// and Close ends the last one and sorts the name index. A test then sets flags, timers, gauges or
// input entries and asks TestCondition, CheckSkill, MatchSkillInput, NextSkillCandidate or
// SelectSkillByInput for the outcome. Game work, the abyss run and the global parameters outlive a
// test, so the fixture resets them around it.
class MoveCheckTest : public VersusFightTest {
 protected:
  void SetUp() override {
    VersusFightTest::SetUp();
    GAME_GetGameWork().PlayerRecord[0].ControlStyle = 0;
    f->inputSide = 0;
    FreshAbyssRun();
  }
  void TearDown() override {
    GAME_GetGameWork().PlayerRecord[0].ControlStyle = 0;
    FreshAbyssRun();
    // HealthLimit writes a global parameter; without this the value would carry over into later
    // tests.
    GetGlobalParamTable().ResetDefaults();
    VersusFightTest::TearDown();
  }
  void Run(const Cmd& c) { f->ExecuteCommand(c.bytes.data()); }
  void Run(uint32_t id, std::initializer_list<uint32_t> words = {}) { Run(Cmd(id).Words(words)); }
  // Opens a move; the record number is answered.
  int32_t Move(const char* name, uint32_t preset = 0) {
    Run(Cmd(14001).Text(name, 32).Word(preset));
    // The number is read back right after the open command, while this record is still the current
    // one; the next Move call changes it.
    return f->skillTable.currentSkill;
  }
  void Close() {
    Run(14002);
    // Several moves may be opened in a row with one Close at the end, so the index is sorted once,
    // when all names are in.
    f->skillTable.nameIndex.Sort();
  }
  SkillRecord& Record(int n) { return f->skillTable.records[n]; }
  // Asks without an easy-mode entry. In these tests 0 is a refusal, 1 a move allowed without a
  // cancel flag, and 3 a move let through by a cancel.
  int32_t Check(int32_t n, uint32_t* free = nullptr) { return f->CheckSkill(n, false, nullptr, free); }
  void Press(std::initializer_list<int> entries) {
    // Entries stay set until a test clears them, so one Press serves several selections in a row.
    for (int entry : entries) f->inputTable[0][entry] = 1;
  }
  void ClearRequest() { f->pendingRequest.Clear(); }
  // Fills record 1, the one the segment conditions in the case table read. With 4 segments and a
  // maximum of 100 a segment is 25, so a value of 25 passes and 24 does not; 0 segments fails even
  // at 100 of 100.
  void Counter(int32_t segments, int32_t maximum, int32_t value) {
    CharCounterRecord& r = f->counterRecords[1];
    r.segments = segments;
    r.maximum = maximum;
    r.value = value;
  }
};

TEST_F(MoveCheckTest, Conditions) {
  struct Case {
    const char* what;
    int32_t code;
    std::function<void()> set;
    uint32_t want;
  };
  const std::vector<Case> cases = {
      {"always", 0, [] {}, 1},
      {"unknown code", 0x1234, [] {}, 0},
      {"grounded", 0x2000, [] {}, 1},
      {"airborne", 0x2001, [this] { f->posY = 1000; }, 1},
      {"heat 4999", 0x2002, [this] { f->heatGauge = 4999; }, 0},
      {"abyss cost rate 70, heat 3500", 0x2002,
       [this] {
         // The full cost is 5000, so at 70 % the bar is 5000 * 70 / 100 = 3500: this case sits
         // exactly on it and the next one, at 3499, just under.
         GAME_GetGameWork().GameMode = kModeAbyss;
         GiveAbyssSkill(0, 17);  // gauge costs at 70 % while fighting
         f->heatGauge = 3500;
       },
       1},
      {"abyss cost rate 70, heat 3499", 0x2002,
       [this] {
         GAME_GetGameWork().GameMode = kModeAbyss;
         GiveAbyssSkill(0, 17);
         f->heatGauge = 3499;
       },
       0},
      {"alternative gauge passes 0x304D", 0x304D, [this] { f->altGauge = 1; }, 1},
      {"alternative gauge does not pass 0x2002", 0x2002, [this] { f->altGauge = 1; }, 0},
      {"heat 5000 passes 0x304D", 0x304D, [this] { f->heatGauge = 5000; }, 1},
      {"counter 2 nonzero", 0x3002, [this] { f->fighterCounters[2] = 1; }, 1},
      {"counter 3 zero", 0x3007, [] {}, 1},
      {"counter 0 is 5", 0x3021, [this] { f->fighterCounters[0] = 5; }, 1},
      {"counter 0 is 15", 0x3070, [this] { f->fighterCounters[0] = 15; }, 1},
      {"counter 0 is 14", 0x3070, [this] { f->fighterCounters[0] = 14; }, 0},
      {"one segment of four filled", 0x3027, [this] { Counter(4, 100, 25); }, 1},
      {"not yet a segment", 0x3027, [this] { Counter(4, 100, 24); }, 0},
      {"no segments", 0x3027, [this] { Counter(0, 100, 100); }, 0},
      {"record empty", 0x3035, [this] { f->counterRecords[1].value = 0; }, 1},
      {"script bit 3", 0x3055, [this] { f->scriptBits = 0x8; }, 1},
      {"height 100000", 0x302F, [this] { f->posY = 100000; }, 1},
      {"opponent crouch-guards", 0x3067, [this] { g->charStateFlags = 0x2; }, 0},
      {"opponent higher", 0x3077, [this] { g->posY = 10; }, 1},
      {"fight phase", 0x3064, [] {}, 1},
      {"no barrier input", 0x3065, [this] { f->inputTable[0][220] = f->inputTable[0][1] = f->inputTable[0][10] = 1; },
       0},
  };
  // All cases share one pair of fighters. The reset after each check covers just the fields the
  // setters above write, so a new case that touches another field needs its own reset line there,
  // or it leaks into the cases after it.
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(f->TestCondition(c.code), c.want) << c.what;
    // Back to a neutral fighter for the next case.
    GAME_GetGameWork().GameMode = kModeVersus;
    FreshAbyssRun();
    f->posY = g->posY = 0;
    f->heatGauge = f->altGauge = 0;
    for (int32_t& counter : f->fighterCounters) counter = 0;
    f->counterRecords[1] = CharCounterRecord();
    f->scriptBits = 0;
    g->charStateFlags = 0;
    f->inputTable[0][220] = f->inputTable[0][1] = f->inputTable[0][10] = 0;
  }
}

TEST_F(MoveCheckTest, HealthLimit) {
  const int32_t n = Move("Finish");
  // Limits the move to an opponent at 30 % health or less: of 10000 that is 3000, which still
  // passes, while 3100 does not.
  Run(14023, {30});
  Close();
  g->maxHealth = 10000;
  g->ratioKneeReal = g->ratioKneeShown = 50;  // the reported ratio is the true one
  g->health = 3100;
  EXPECT_FALSE(f->CanUseSkill(n));
  g->health = 3000;
  EXPECT_TRUE(f->CanUseSkill(n));
  g->health = 9000;
  // With this parameter set the limit no longer counts: the opponent is at 90 % and the move is
  // usable.
  GetGlobalParamTable().params[47].value = 1;
  EXPECT_TRUE(f->CanUseSkill(n));
}

TEST_F(MoveCheckTest, FreeGroupsAndCancelBits) {
  const int32_t punch = Move("Punch", 0x100);
  Run(14018, {1, 0, 0});
  const int32_t jump = Move("Jump");
  Run(14009, {10});
  Close();
  EXPECT_EQ(Check(punch), 1);
  f->hitStunFrames = 5;  // situation group 2: no longer free
  EXPECT_EQ(Check(punch), 0);
  // The fighter is still in hit-stun; the flag alone turns the refusal into a pass.
  Record(punch).flags |= 0x800;
  EXPECT_EQ(Check(punch), 1);
  f->hitStunFrames = 0;

  // A jump after an attack: 0x100 on the ground, 0x400 in the air.
  struct Case {
    int32_t y;
    uint32_t cancel;
    int32_t want;
  };
  // Each cancel bit is tried at both heights, so a bit that also worked in the wrong place would
  // show as a 3 where 0 is wanted.
  for (const Case& c : {Case{0, 0x100, 3}, Case{0, 0x400, 0}, Case{50000, 0x400, 3}, Case{50000, 0x100, 0}}) {
    f->posY = c.y;
    f->cancelFlags = c.cancel;
    EXPECT_EQ(Check(jump), c.want) << c.y << " " << c.cancel;
  }
  // The work timer switches the cancel rules off.
  f->cancelFlags = 0;
  // The fighter is still at height 50000 from the last case and has no cancel bit, so the answer
  // 1, not 3, is due to the timer.
  f->workTimers[0] = 1;
  EXPECT_EQ(Check(jump), 1);
}

TEST_F(MoveCheckTest, AHitStunMoveWaitsForTwoFramesOfTheActionStoppedOrNot) {
  const int32_t n = Move("Reversal");
  Run(14006, {1});  // needs hit-stun
  Close();
  f->hitStunFrames = 5;
  // The wait goes by actionTicks, which also counts stopped frames: 1 tick with 5 active frames is
  // refused, 2 ticks with none active pass.
  const struct {
    uint32_t frames;  // since the action began
    uint32_t active;  // of them not stopped
    int32_t want;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {1, 5, 0}, {2, 0, 1}, {2, 2, 1}};
  for (const auto& c : cases) {
    f->actionTicks = c.frames;
    f->actionFrame = c.active;
    EXPECT_EQ(Check(n), c.want) << c.frames << " " << c.active;
  }
}

TEST_F(MoveCheckTest, ContactPermissionsAndStrictEasyEntries) {
  const int32_t n = Move("Chain", 0x100);
  Close();
  // The permission is a bit shared by the move's cancelKinds and the running action's
  // actionMoveFlags, used here together with the contact bit.
  Record(n).cancelKinds = 0x1;
  f->actionMoveFlags = 0x1;
  f->stateFlags |= 0x20;  // the attack made contact
  EXPECT_EQ(Check(n), 1);
  EasyModeEntry strict;
  // A strict entry refuses the same contact permission until the move carries flag 0x8000.
  strict.strict = 1;
  EXPECT_EQ(f->CheckSkill(n, true, &strict, nullptr), 0);
  Record(n).flags |= 0x8000;
  EXPECT_EQ(f->CheckSkill(n, true, &strict, nullptr), 1);
  // Cancel-only moves need a cancel-kind permission.
  Record(n).flags |= 0x8;
  EXPECT_EQ(Check(n), 1);
  // Without a shared kind only the general cancel bit 0x1000 is left. It does not satisfy flag
  // 0x8, but once that flag is cleared it gives 3.
  Record(n).cancelKinds = 0;
  f->cancelFlags = 0x1000;
  EXPECT_EQ(Check(n), 0);
  Record(n).flags &= ~0x8u;
  EXPECT_EQ(Check(n), 3);
}

TEST_F(MoveCheckTest, SelectionRequestsTheWinner) {
  const int32_t punch = Move("Punch", 0x100);
  Run(14018, {1, 0, 0});
  Run(14014, {0x10000});
  Run(14008, {1});
  Close();
  // The request's flags are compared as a whole below, and the move window test finds 0x80000 in
  // them while the window is open.
  f->moveWindowTimer = 0;
  EXPECT_FALSE(f->SelectSkillByInput());  // no input
  Press({0x37, 4});
  EXPECT_TRUE(f->SelectSkillByInput());
  EXPECT_STREQ(f->pendingRequest.name.c_str(), "Punch");
  EXPECT_EQ(f->pendingRequest.flags, OBJ_CBase::kRequestForcedMark | 0x10000 | 0x20);
  EXPECT_EQ(f->pendingRequest.priority, 10);
  EXPECT_EQ(f->pendingRequest.extra, punch);
  // A pending request of higher priority keeps its place.
  ClearRequest();
  // 10 is also the priority of the Punch request above, so a tie is enough to refuse the new move.
  f->pendingRequest.priority = 10;
  EXPECT_FALSE(f->SelectSkillByInput());
  // Input codes of another half or past the table do not match.
  ClearRequest();
  // The pressed entries belong to half 0, so side 1 finds none of them until flag 0x4000 ties the
  // move to that half.
  f->inputSide = 1;
  EXPECT_FALSE(f->SelectSkillByInput());
  f->inputSide = 0;
  // A code past the table counts as a miss, whereas 0 in the same slot leaves the move matching.
  Record(punch).inputs[2] = 250;
  EXPECT_FALSE(f->MatchSkillInput(punch, false, nullptr));
  Record(punch).inputs[2] = 0;
  Record(punch).flags |= 0x4000;  // always half 0
  f->inputSide = 1;
  EXPECT_TRUE(f->MatchSkillInput(punch, false, nullptr));
}

TEST_F(MoveCheckTest, UseLimitAndCancelReset) {
  const int32_t punch = Move("Punch", 0x100);
  Run(14018, {1, 0, 0});
  Run(14022, {2});
  const int32_t special = Move("Special", 0x200);
  Close();
  // These entries fit both moves, but Special is not free: it is not chosen even when Punch has
  // used up its limit, until a cancel bit allows it.
  Press({0x37, 4, 0xD});
  for (int i = 0; i < 2; ++i) {
    // Selecting raises the use count by itself; the old request has to go first, or it would block
    // the second pass.
    ClearRequest();
    EXPECT_TRUE(f->SelectSkillByInput()) << i;
    EXPECT_EQ(f->pendingRequest.extra, punch);
  }
  EXPECT_EQ(Record(punch).useCount, 2);
  ClearRequest();
  EXPECT_FALSE(f->SelectSkillByInput());
  // A move started through a cancel resets every use count.
  f->cancelFlags = 0x1000;
  ClearRequest();
  EXPECT_TRUE(f->SelectSkillByInput());
  EXPECT_EQ(f->pendingRequest.extra, special);
  EXPECT_NE(f->pendingRequest.flags & 0x4000, 0u);
  // The reset comes before the new move is counted, which leaves Punch at 0 and Special at 1.
  EXPECT_EQ(Record(punch).useCount, 0);
  EXPECT_EQ(Record(special).useCount, 1);
}

TEST_F(MoveCheckTest, MoveWindowKeepsACancelFree) {
  const int32_t punch = Move("Punch", 0x100);
  Close();
  f->stateFlags |= 0x40000000;
  f->MarkMoveWindow();
  EXPECT_EQ(f->moveWindowTimer, 20);
  EXPECT_NE(f->stateFlags & 0x20, 0u);
  uint32_t free = 0;
  EXPECT_EQ(Check(punch, &free), 3);
  // The free output is separate from the result: the check answers 3, a cancel, and still reports
  // the move as free.
  EXPECT_EQ(free, 1u);
  Press({0x37, 4});
  EXPECT_TRUE(f->SelectSkillByInput());
  EXPECT_NE(f->pendingRequest.flags & 0x80000, 0u);
}

TEST_F(MoveCheckTest, EasyCandidatesFromTheEnd) {
  for (const char* name : {"A", "B", "C", "D", "E"}) Move(name);
  Close();
  EasyModeTable& t = f->easyModeTable;
  t.Clear();
  // Commands 14043, 14045 and 14046 qualify the entry added last, so each must directly follow its
  // add.
  const auto add = [this](const char* name) { Run(Cmd(14035).Text(name, 32).Word(1)); };
  add("A");
  add("B");
  Run(14045, {2, 0});  // distance mode 2 with distance 0 always passes
  add("E");
  Run(14043);  // skipped
  t.easyListMode = 1;
  add("C");
  Run(14045, {2, 100000000});  // too near
  add("D");
  add("C");
  Run(14046, {0x2001});  // not airborne: skipped
  add("B");
  Run(14046, {0x2000});
  std::string order;
  int32_t iterator = 0, n = -1;
  const EasyModeEntry* entry = nullptr;
  while (SkillRecord* r = f->NextSkillCandidate(&iterator, true, &n, &entry)) {
    order += r->name.c_str();
    order += entry ? "*" : "";
  }
  // The mode 1 list comes first, read backwards: B passes, the second C is not airborne, D passes,
  // the first C is too near. Then the earlier list: E is skipped, B and A pass. Last come all
  // records from E down to A, which have no entry and so no star.
  EXPECT_EQ(order, "B*D*B*A*EDCBA");
  // The iterator holds the position of the walk, so a new walk has to start from 0.
  iterator = 0;
  order.clear();
  while (SkillRecord* r = f->NextSkillCandidate(&iterator, false, &n, &entry)) order += r->name.c_str();
  EXPECT_EQ(order, "EDCBA");
  EXPECT_TRUE(reports.empty());
}

TEST_F(MoveCheckTest, EasyVariantNames) {
  for (const char* name : {"BeastCannon_V", "BeastCannon_H", "BeastCannonAIR_V2", "BeastCannon_BossChain"}) Move(name);
  Close();
  Run(Cmd(14035).Text("Beast", 32).Word(1));
  // Lets the entry "Beast", which is no move's full name, stand for a BeastCannon variant picked
  // by the opponent's relative height.
  Run(14047);
  const auto first = [this] {
    int32_t iterator = 0, n = -1;
    const EasyModeEntry* entry = nullptr;
    SkillRecord* r = f->NextSkillCandidate(&iterator, true, &n, &entry);
    return std::string(r ? r->name.c_str() : "");
  };
  f->posX = 0;
  g->posX = 100000;  // the gap counts as 200000
  // q is the height difference in percent of the gap: 50000 * 100 / 200000 = 25. The last case, at
  // -100000, gives -50 and picks the air variant.
  g->posY = 50000;   // q = 25
  EXPECT_EQ(first(), "BeastCannon_V");
  g->posY = -50000;  // q = -25
  EXPECT_EQ(first(), "BeastCannon_H");
  g->posY = -100000;
  EXPECT_EQ(first(), "BeastCannonAIR_V2");
}

}  // namespace
