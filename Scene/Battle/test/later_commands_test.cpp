// The later script commands on live fighters and pool objects, run as bytes through the
// dispatcher: wind, counter records and gauges, input side, script bits, stage codes, the
// round-state reset, breaks, signals, the additive colour and the pulses, name compares,
// the "_NEUTRAL" resolution and the sprite commands.
#include <gtest/gtest.h>

#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_SharedValues.h"
#include "Scene/Battle/test/command_bytes.h"
#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "tools/kit/ksscript.h"

namespace {

constexpr uint32_t kScriptMark = 52;  // command 52 writes recordBits: the scripts' mark
constexpr uint32_t kPostureCrouching = 0x1;

// Runs single commands on the two fighters and on spawned objects. The tests write to the shared
// game work, so the fixture saves the words they change and puts them back.
class LaterCommandsTest : public ObjectTest {
 protected:
  // The base set-up comes first, as the fighters are asked for afterwards. They are then linked as
  // each other's opponents, which the commands that look at the rival need.
  void SetUp() override {
    ObjectTest::SetUp();
    const GAME_CGameWork& work = GAME_GetGameWork();
    saved = {work.GameMode, work.PlayerRecord[0].State, work.PlayerRecord[1].State, work.GameSettings[8], work.StageId};
    AssignObjectRef(Fighter(0)->opponent, Fighter(1));
    AssignObjectRef(Fighter(1)->opponent, Fighter(0));
  }
  // The game work outlives the test, so a mode, stage or health setting left behind would change
  // the results of tests that run later.
  void TearDown() override {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = saved.mode;
    work.PlayerRecord[0].State = saved.state0;
    work.PlayerRecord[1].State = saved.state1;
    work.GameSettings[8] = saved.healthPercent;
    work.StageId = saved.stage;
    ObjectTest::TearDown();
  }

  // The first word is the command's number, and its size in the command table must equal the bytes
  // built, so the dispatcher never reads past a short operand list. A failed check leaves this
  // helper only: the command is not run, but the calling test goes on.
  static void Run(OBJ_CBase* target, const Cmd& c) {
    ASSERT_EQ(KS_CommandSize(KS_ReadU32(c.bytes.data())), c.bytes.size()) << KS_ReadU32(c.bytes.data());
    target->ExecuteCommand(c.bytes.data());
  }
  static void Run(OBJ_CBase* target, uint32_t id, std::initializer_list<uint32_t> words = {}) {
    Run(target, Cmd(id).Words(words));
  }
  // A pool object of the player that runs action "A" of a script whose event 52 block marks
  // 7 and whose event 57 block marks 9 when the signal's name is "ping".
  OBJ_CBase* Listener(int player) {
    // Command 23156 compares the signal's name and has to stand before the conditional on operand
    // (2, 0), which reads the outcome. Any other name passes through event 57 without a mark.
    kit::ScriptBuilder b;
    b.Action("A")
        .Interrupt(52)
        .Command(kScriptMark, {7u})
        .EndInterrupt()
        .Interrupt(57)
        .Command(23156, {"ping"})
        .If(2, 0)
        .Command(kScriptMark, {9u})
        .EndIf()
        .EndInterrupt()
        .Cell("a", 100)
        .End();
    // One step takes the script past both interrupt blocks to its cell before an event is raised.
    // recordBits is cleared after that step, so a mark read later comes from an event.
    OBJ_CBase* o = Spawn(nullptr, player);
    Start(*o, Load(b), "A");
    o->ScriptStep();
    o->recordBits = 0;
    return o;
  }

  // The game-work words the tests change.
  struct {
    // SetUp fills these by position, so their order here must match the list there.
    decltype(GAME_CGameWork::GameMode) mode;
    decltype(GAME_CPlayerRecord::State) state0, state1;
    uint32_t healthPercent;
    int32_t stage;
  } saved = {};
};

// The draws count because generator 1 is shared: one number too many or too few would shift
// whatever is drawn from it afterwards. 150 draws are 75 particles at two each; 0 frames draw
// none.
TEST_F(LaterCommandsTest, WindSetsItsFieldsAndDrawsTwicePerParticle) {
  OBJ_CCharBase* f = Fighter(0);
  const struct {
    int32_t frames;
    uint32_t draws;  // generator-1 numbers taken
  } cases[] = {{0, 0}, {5, 150}};
  for (const auto& c : cases) {
    // This is a copy, so advancing it leaves the real generator alone. Moved on by the expected
    // number of draws, it must give the same next number as the real one.
    VX_MTRandom before = VX_Random::GetTable()[1];
    Run(f, 23000, {W(c.frames), W(-4000), 2500});
    EXPECT_EQ(f->windFrames, c.frames);
    EXPECT_EQ(f->windForce, -4000);
    EXPECT_EQ(f->windLift, 2500);
    for (uint32_t i = 0; i < c.draws; ++i) before.Next31();
    EXPECT_EQ(before.Next31(), VX_Random::Next(1)) << c.frames << " frames";
  }
}

TEST_F(LaterCommandsTest, MaximumHealthByModeAndHealthClamp) {
  OBJ_CCharBase* f = Fighter(0);
  GAME_CGameWork& work = GAME_GetGameWork();
  // The setting is a percentage: 12000 * 80 / 100 = 9600. It is passed over only in the two cases
  // where score attack or endless mode has a single human; mode 0 with one human is scaled too.
  work.GameSettings[8] = 80;
  const struct {
    int32_t mode;
    int humans;  // 1: side 0 only, 2: both
    int32_t expected;
  } cases[] = {{kModeScoreAttack, 1, 12000}, {kModeEndless, 1, 12000}, {kModeScoreAttack, 2, 9600}, {0, 1, 9600}};
  for (const auto& c : cases) {
    work.GameMode = c.mode;
    work.PlayerRecord[0].State = 1;
    work.PlayerRecord[1].State = c.humans == 2 ? 1 : 0;
    Run(f, 23020, {12000});
    EXPECT_EQ(f->maxHealth, c.expected) << "mode " << c.mode << " humans " << c.humans;
  }
  // The last case left the maximum at 9600, so -5 is raised to 0 and 999999 is cut to 9600.
  Run(f, 23021, {W(-5)});
  EXPECT_EQ(f->health, 0);
  Run(f, 23021, {999999});
  EXPECT_EQ(f->health, f->maxHealth);
}

TEST_F(LaterCommandsTest, CounterRecordsIgnoreAnIndexOutsideTheFive) {
  OBJ_CCharBase* f = Fighter(0);
  OBJ_CBase* child = Spawn(f, 0);
  // The command runs on the child, but the record written is that of the fighter it was spawned
  // from. The first word picks the record and the other seven fill its fields in order.
  Run(child, 23003, {2, 3, 4, 5, 10, 7, 0xFF112233u, 0xFF445566u});
  const CharCounterRecord& r = f->counterRecords[2];
  EXPECT_EQ(r.kind, 3);
  EXPECT_EQ(r.hudParam, 4);
  EXPECT_EQ(r.segments, 5);
  EXPECT_EQ(r.maximum, 10);
  EXPECT_EQ(r.value, 7);
  EXPECT_EQ(r.colour, 0xFF112233u);
  EXPECT_EQ(r.colourAlt, 0xFF445566u);
  const struct {
    uint32_t id;
    uint32_t flag;
  } flags[] = {{23004, 0x1}, {23005, 0x2}, {23009, 0x4}, {23010, 0x8}, {23040, 0x10}, {23041, 0x20}};
  // Each flag is set and then cleared through its own command, so the bits do not pile up from one
  // row to the next. r refers to the live record, not to a copy.
  for (const auto& c : flags) {
    Run(child, c.id, {2, 1});
    EXPECT_EQ(r.flags & c.flag, c.flag) << c.id;
    Run(child, c.id, {2, 0});
    EXPECT_EQ(r.flags & c.flag, 0u) << c.id;
  }
  // The value was 7 under a maximum of 10. Lowering the maximum to 4 has to pull the value down
  // with it, or the gauge would stand above its own limit.
  Run(child, 23039, {2, 4});  // the value follows the lowered maximum
  EXPECT_EQ(r.maximum, 4);
  EXPECT_EQ(r.value, 4);

  CharCounterRecord before[OBJ_CCharBase::kCounterRecords];
  std::memcpy(before, f->counterRecords, sizeof before);
  // 5 is the first index past the records and -1 lies before them. Each record command is tried
  // with both, and the bytes of the whole array must come out as they were.
  for (uint32_t index : {5u, W(-1)}) {
    Run(child, 23003, {index, 1, 1, 1, 1, 1, 1, 1});
    for (uint32_t id : {23004u, 23005u, 23006u, 23007u, 23008u, 23009u, 23010u, 23038u, 23039u, 23040u, 23041u})
      Run(child, id, {index, 1});
  }
  EXPECT_EQ(std::memcmp(before, f->counterRecords, sizeof before), 0);
}

// The share is heat * max / 10000, rounded down: 4999 * 2 gives 9998 and so 0, while 5000 * 2
// gives exactly 1. The heat is used up even when the share is 0.
TEST_F(LaterCommandsTest, AlternativeGaugeTakesTheHeatsShare) {
  OBJ_CCharBase* f = Fighter(0);
  const struct {
    int32_t heat, max, alt;
  } cases[] = {{10000, 3, 3}, {4999, 2, 0}, {5000, 2, 1}};
  for (const auto& c : cases) {
    f->SetHeatGauge(c.heat);
    Run(f, 23034, {W(c.max)});
    EXPECT_EQ(f->altGauge, c.alt) << c.heat;
    EXPECT_EQ(f->altGaugeMax, c.max);
    EXPECT_EQ(f->GetHeatGauge(), 0);
  }
}

TEST_F(LaterCommandsTest, InputSideNegativeTargetAndScriptBits) {
  OBJ_CCharBase* f = Fighter(0);
  OBJ_CCharBase* rival = Fighter(1);
  // A fighter left of its rival gets side 0, one to the right gets side 1. At equal positions the
  // old side stays, which the first two rows check from both values.
  const struct {
    int32_t x, rivalX;
    uint32_t before, after;
  } sides[] = {{0, 0, 1, 1}, {0, 0, 0, 0}, {-100, 100, 1, 0}, {100, -100, 0, 1}};
  for (const auto& c : sides) {
    f->posX = c.x;
    rival->posX = c.rivalX;
    f->inputSide = c.before;
    Run(f, 23073);
    EXPECT_EQ(f->inputSide, c.after) << c.x << " against " << c.rivalX;
  }
  // The child belongs to the fighter, so this also shows that the command does not reach through
  // to the owner's side.
  f->inputSide = 0;
  Run(Spawn(f, 0), 23074);  // fighter rows do nothing on other objects
  EXPECT_EQ(f->inputSide, 0u);
  Run(f, 23074);
  EXPECT_EQ(f->inputSide, 1u);

  const int32_t cap = f->GetNegativeCap();
  // Up to fight frame 60 the target is left alone. At 61 it drops by 380: 1000 becomes 620, and
  // 200 would go below zero and stops at 0. The last row is still above the cap after the drop, so
  // it ends at the cap.
  const struct {
    int32_t fightFrame, target, expected;
  } negatives[] = {{60, 1000, 1000}, {61, 1000, 620}, {61, 200, 0}, {61, cap + 1000, cap}};
  for (const auto& c : negatives) {
    manager->fightFrame = c.fightFrame;
    f->negativeState.negativeTarget = c.target;
    Run(f, 23076);
    EXPECT_EQ(f->negativeState.negativeTarget, c.expected) << c.fightFrame << " " << c.target;
  }

  f->scriptBits = 0;
  // The bit number wraps at 32: 33 becomes bit 1, which gives 0x2. The last operand, being
  // non-zero, sets the bit.
  Run(f, 23080, {33, 0, 5});
  EXPECT_EQ(f->scriptBits, 0x2u);
}

TEST_F(LaterCommandsTest, StageCodeMatchesTheUpperCaseCodeOfAStageInTheTable) {
  OBJ_CBase* o = Spawn(nullptr, 0);
  GAME_CGameWork& work = GAME_GetGameWork();
  const struct {
    int32_t stage;
    const char* code;
    int32_t result;
  } cases[] = {{0, "BASE", 1}, {0, "base", 0}, {0, "BAS", 0}, {1, "BASE", 0}, {41, "", 0}, {-1, "", 0}};
  for (const auto& c : cases) {
    work.StageId = c.stage;
    // 5 is neither answer, so a command that wrote nothing would be noticed. The comparison
    // respects case and takes no prefix: "base" and "BAS" both fail on stage 0.
    o->resultValue = 5;
    Run(o, Cmd(23082).Text(c.code, 16));
    EXPECT_EQ(o->resultValue, c.result) << c.stage << " " << c.code;
  }
}

// The first operand sends event 52 to the other player's objects, the second to the sender's own.
// The rival's magnet and poison timers are cleared in each case, even when both operands are 0 and
// no event is raised.
TEST_F(LaterCommandsTest, RoundStateResetRaisesEvent52ByPlayer) {
  const struct {
    uint32_t others, own;
    int32_t ownMark, otherMark;
  } cases[] = {{0, 1, 7, 0}, {1, 0, 0, 7}, {1, 1, 7, 7}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    OBJ_CBase* mine = Listener(0);
    OBJ_CBase* theirs = Listener(1);
    manager->AllActiveCheck();
    OBJ_CCharBase* rival = Fighter(1);
    rival->magnetFrames = 30;
    rival->poisonTimer = 30;
    Run(mine, 23088, {c.others, c.own});
    EXPECT_EQ(mine->recordBits, c.ownMark) << c.others << c.own;
    EXPECT_EQ(theirs->recordBits, c.otherMark) << c.others << c.own;
    EXPECT_EQ(rival->magnetFrames, 0);
    EXPECT_EQ(rival->poisonTimer, 0);
    EXPECT_NE(rival->statusFlags & 0x100000u, 0u);
    // The listeners are given up after each case, so the next one starts with a fresh pair whose
    // marks are still 0.
    manager->SetObjectState(mine, 0);
    manager->SetObjectState(theirs, 0);
    manager->AllActiveCheck();
  }
}

TEST_F(LaterCommandsTest, NamedSignalReachesOnlyLivingObjects) {
  OBJ_CBase* sender = Spawn(nullptr, 0);
  OBJ_CBase* receiver = Listener(1);
  // Object operand 4 stands for link register 0, here and in the tests below; operand 0 names no
  // object.
  AssignObjectRef(sender->linkRegisters[0], receiver);
  // Event 57 with a name the listener does not look for leaves no mark. The same call with "ping"
  // marks 9, so the difference lies in the name alone.
  Run(sender, Cmd(23155).Word(4).Text("pong", 32).Word(3));
  EXPECT_EQ(receiver->recordBits, 0);
  Run(sender, Cmd(23155).Word(4).Text("ping", 32).Word(3));
  EXPECT_EQ(receiver->recordBits, 9);
  EXPECT_EQ(receiver->signalName.c_str()[0], 0) << "put back after the event";
  receiver->recordBits = 0;
  receiver->poolState = OBJ_CBase::kPoolRemoving;
  Run(sender, Cmd(23155).Word(4).Text("ping", 32).Word(3));
  EXPECT_EQ(receiver->recordBits, 0);
  receiver->poolState = OBJ_CBase::kPoolActive;
}

TEST_F(LaterCommandsTest, BreakHappensOnce) {
  OBJ_CBase* o = Spawn(nullptr, 0);
  // The eight operands fill the break record in order: 3 goes to breakLimit first and 7 to
  // breakOnOwnerFlag last.
  Run(o, 23089, {3, 1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(o->breakRecord.breakLimit, 3);
  EXPECT_EQ(o->breakRecord.breakOnOwnerFlag, 7);
  o->typeFlags |= 0x100;
  Run(o, 23090, {23});
  EXPECT_EQ(o->breakRecord.breakDone, 1);
  EXPECT_EQ(o->typeFlags & 0x100u, 0u) << "no longer threatens";
  // The bit is set again by hand to show that breakDone guards the second call: an object already
  // broken keeps it.
  o->typeFlags |= 0x100;
  Run(o, 23090, {23});
  EXPECT_EQ(o->typeFlags & 0x100u, 0x100u) << "a broken object is left alone";
}

TEST_F(LaterCommandsTest, QrGaugeFillsOnceAndNotUnderAHalvedCap) {
  OBJ_CCharBase* f = Fighter(0);
  f->charCode.Assign("qr");
  f->counterRecords[0].maximum = 100;
  const struct {
    uint32_t rivalStatus;
    int32_t amount, value, full;
  } cases[] = {{0, 80, 80, 0}, {0, 120, 100, 1}, {0x40000, 80, 50, 0}, {0x40000, 200, 50, 0}};
  // Status bit 0x40000 on the rival halves the cap from 100 to 50. Adding 120 normally stops at
  // 100 and sets the full counter; under the halved cap even 200 stops at 50 and does not count as
  // full.
  for (const auto& c : cases) {
    f->counterRecords[0].value = 0;
    f->fighterCounters[0] = 0;
    Fighter(1)->statusFlags = c.rivalStatus;
    Run(f, 23149, {W(c.amount)});
    EXPECT_EQ(f->counterRecords[0].value, c.value) << c.rivalStatus << " " << c.amount;
    EXPECT_EQ(f->fighterCounters[0], c.full);
  }
  f->charCode.Assign("xx");
  Run(f, 23149, {10});
  EXPECT_EQ(f->counterRecords[0].value, 50) << "other fighters have no such gauge";
}

TEST_F(LaterCommandsTest, AdditivePulseRunsFourSweepsIn41Steps) {
  OBJ_CBase* o = Spawn(nullptr, 0);
  o->subColor.SetColor(0);
  Run(o, 23117, {0x00FF0000u, 10});
  EXPECT_EQ(o->subColor.pulseOn, 4);
  int32_t steps = 0;
  uint8_t reds[41] = {};
  // Four sweeps of 10 steps take 40, and one more step ends the pulse and returns the colour to
  // its start. A sweep spans its range in 9 intervals, so steps 9 and 10 both show 255: one
  // sweep's last value is the next one's first.
  while (o->subColor.pulseOn != 0 && steps < 100) {
    o->subColor.Step();
    reds[steps++] = o->subColor.red;
  }
  EXPECT_EQ(steps, 41);
  EXPECT_EQ(reds[0], 0);
  EXPECT_EQ(reds[9], 255);   // the first sweep reaches the target
  EXPECT_EQ(reds[10], 255);  // and the second leaves it
  EXPECT_EQ(reds[19], 0);
  EXPECT_EQ(reds[29], 255);
  EXPECT_EQ(reds[40], 0);
  EXPECT_EQ(o->subColor.GetColor(), 0u);
}

TEST_F(LaterCommandsTest, ObjectColourPulsesWithoutEndUntilStopped) {
  OBJ_CBase* o = Spawn(nullptr, 0);
  o->mainColor.SetColor(0xFF000000u);
  Run(o, 23130, {0xFF0000FFu, 4, W(-1)});
  // These steps use counters 0 to 1000. The next is 1001 = 250 * 4 + 1: an even sweep, so rising,
  // one of three intervals in, and 255 / 3 = 85 = 0x55 in the blue byte.
  for (int i = 0; i < 1001; ++i) o->mainColor.Step();
  EXPECT_EQ(o->mainColor.pulseOn, -1);
  o->mainColor.Step();  // counter 1001: the second step of a rising sweep
  const uint32_t there = o->mainColor.GetColor();
  EXPECT_EQ(there, 0xFF000055u);
  // Stopping keeps the colour reached at that moment; it does not return to the start colour as a
  // finished pulse does.
  Run(o, 23131);
  o->mainColor.Step();
  EXPECT_EQ(o->mainColor.GetColor(), there);

  // A period below 2 sweeps as a period of 2 would.
  for (uint32_t period : {0u, 1u}) {
    // The twin is copied after the command, so it differs in its period alone. Three sweeps of two
    // steps and the closing step make 7, so 8 steps cover the end of the pulse too.
    o->mainColor.SetColor(0xFF000000u);
    Run(o, 23130, {0xFF0000FFu, period, 3});
    ColorFade two = o->mainColor;
    two.pulsePeriod = 2;
    for (int i = 0; i < 8; ++i) {
      o->mainColor.Step();
      two.Step();
      EXPECT_EQ(o->mainColor.GetColor(), two.GetColor()) << period << " step " << i;
    }
  }
}

TEST_F(LaterCommandsTest, AdditiveBytesWrapAndScale) {
  OBJ_CBase* o = Spawn(nullptr, 0);
  const struct {
    uint32_t start, id, operand, argb;
  } cases[] = {
      {0xC8000000u, 23095, 150, 0x2C000000u},  // 300 mod 256
      {0x00000000u, 23093, 0x1FF, 0xFF000000u},
      {0x00FA0000u, 23100, 10, 0x00040000u},
      {0x00006400u, 23107, 50, 0x00003200u},
      {0x000000FFu, 23112, 1, 0x00000000u},
      {0x00000000u, 23118, 0x11223344u, 0x11223344u},
  };
  // Sums wrap within their own byte and do not carry into the next: 200 + 150 = 300 leaves 44
  // (0x2C), and 250 + 10 leaves 4. An operand of 0x1FF keeps its low byte, and 50 percent of 100
  // is 50 (0x32).
  for (const auto& c : cases) {
    o->subColor.SetColor(c.start);
    Run(o, c.id, {c.operand});
    EXPECT_EQ(o->subColor.GetColor(), c.argb) << c.id;
  }
  // The three commands build on each other: -7 - 10 = -17, and 50 percent of that is -8.5, cut
  // toward zero to -8.
  Run(o, 23114, {W(-7)});
  Run(o, 23115, {W(-10)});
  Run(o, 23116, {50});
  EXPECT_EQ(o->subColor.blueStep, -8);
  // The pulse takes the present colour as its start, here the one the last row of the table left.
  Run(o, 23119, {0x00FFFFFFu, 6, 3});
  EXPECT_EQ(o->subColor.pulseOn, 3);
  EXPECT_EQ(o->subColor.pulseStart, 0x11223344u);
  Run(o, 23120);
  EXPECT_EQ(o->subColor.pulseOn, 0);
}

TEST_F(LaterCommandsTest, NameComparesWriteTheResult) {
  OBJ_CBase* o = Spawn(nullptr, 0);
  o->prevActionName.Assign("Walk");
  o->actionName.Assign("Walk");
  Run(o, Cmd(23145).Text("Walk", 32));
  EXPECT_EQ(o->resultValue, 1);
  Run(o, Cmd(23145).Text("Run", 32));
  EXPECT_EQ(o->resultValue, 0);
  Run(o, Cmd(23148).Text("Walk", 32));
  EXPECT_EQ(o->resultValue, 1);
  // The name is looked up on the object the operand names, here the rival through link register 0.
  // With operand 0 the answer is 0, although the register still holds the rival.
  Fighter(1)->lastHitNames[1].Assign("Kick");
  AssignObjectRef(o->linkRegisters[0], Fighter(1));
  Run(o, Cmd(23146).Word(4).Text("Kick", 32));
  EXPECT_EQ(o->resultValue, 1);
  Run(o, Cmd(23146).Word(0).Text("Kick", 32));
  EXPECT_EQ(o->resultValue, 0) << "no object";
}

TEST_F(LaterCommandsTest, NeutralResolvesByPostureAndBurstFlag) {
  OBJ_CCharBase* f = Fighter(0);
  const struct {
    bool airborne;
    uint32_t posture, burstFlags;
    const char* action;
  } cases[] = {{false, 0, 0, "CmnActStand"},
               {false, kPostureCrouching, 0, "CmnActCrouch"},
               {false, kPostureCrouching, 0x10, "CmnActStand"},
               {true, kPostureCrouching, 0, "CmnActJumpDown"}};
  // Being airborne outweighs the crouching bit, and so does bit 0x10 of burstFlags, which gives
  // the standing action. The flags are zeroed first, so the bit can come only from command 23164.
  for (const auto& c : cases) {
    f->posY = c.airborne ? 100000 : 0;
    f->charStateFlags = c.posture;
    f->burstFlags = 0;
    Run(f, 23164, {c.burstFlags & 0x10});
    EXPECT_STREQ(f->RewriteActionName(Name("_NEUTRAL")).c_str(), c.action) << c.posture << " " << c.burstFlags;
  }
  // A name without a rule gives back an empty string, not the name itself.
  EXPECT_STREQ(f->RewriteActionName(Name("_OTHER")).c_str(), "");
  f->posY = 0;
}

TEST_F(LaterCommandsTest, SpriteCommandsKeepTheDurationOrIgnoreABadIndex) {
  OBJ_CCharBase* f = Fighter(0);
  f->spriteDuration = 12;
  const VX_String32 before = f->currentSpriteName;
  // A duration word of 0x8000 means "keep the present one", so 12 stays. The last word switches
  // the command on: with 0 even a plain duration of 5 is ignored.
  Run(f, Cmd(23183).Text("", 32).Word(0x8000).Words({0, 1}));
  EXPECT_EQ(f->spriteDuration, 12);
  Run(f, Cmd(23183).Text("", 32).Word(5).Words({0, 0}));
  EXPECT_EQ(f->spriteDuration, 12) << "a zero value changes nothing";
  Run(f, Cmd(23183).Text("", 32).Word(5).Words({0, 1}));
  EXPECT_EQ(f->spriteDuration, 5);
  EXPECT_EQ(f->currentSpriteName, before);
  // Neither index, 30 or -1, names a usable sprite, so the duration must not be touched either.
  f->spriteDuration = 7;
  Run(f, 23178, {30});
  Run(f, 23178, {W(-1)});
  EXPECT_EQ(f->spriteDuration, 7);
}

TEST_F(LaterCommandsTest, PointPlacementNeedsAResolvedPoint) {
  OBJ_CBase* o = Spawn(nullptr, 0);
  o->posX = 1234;
  o->posY = 5678;
  OBJ_CBase* target = Spawn(nullptr, 1);
  target->posX = 9000;
  target->posY = 7000;
  AssignObjectRef(o->linkRegisters[0], target);
  Run(o, 23151, {4, 112});  // the midpoint kind answers failure
  EXPECT_EQ(o->posX, 1234);
  EXPECT_EQ(o->posY, 5678);
  Run(o, 23151, {0, 100});  // no object
  EXPECT_EQ(o->posX, 1234);
  // The successful call comes last, so the checks above compare against the untouched start
  // position. Point kind 100 then puts the object on the target's own position.
  Run(o, 23151, {4, 100});
  EXPECT_EQ(o->GetWorldPosX(), 9000);
  EXPECT_EQ(o->GetWorldPosY(), 7000);
}

TEST_F(LaterCommandsTest, HomingPullsTowardTheTargetsBodyWithoutAPoint) {
  const struct {
    bool fighter;
    uint32_t posture;
    int32_t pullY;
  } cases[] = {{true, kPostureCrouching, 90000}, {true, 0x4, 40000}, {true, 0, 200000}, {false, 0, 0}};
  // When the point fails, the pull aims at a height taken from a fighter's posture: 90000
  // crouching, 40000 with bit 0x4, 200000 otherwise. A target that is no fighter gives its own
  // position, height 0.
  for (const auto& c : cases) {
    OBJ_CBase* o = Spawn(nullptr, 0);
    OBJ_CBase* target = c.fighter ? static_cast<OBJ_CBase*>(Fighter(1)) : Spawn(nullptr, 1);
    target->posX = 3000;
    target->posY = 0;
    if (c.fighter) Fighter(1)->charStateFlags = c.posture;
    AssignObjectRef(o->linkRegisters[0], target);
    // Point kind 112 answers failure; damping keeps nothing, pull takes the whole gap.
    Run(o, 23144, {4, 0, 112, 0, 1, 0, 2, 0, 0, 0, 100});
    EXPECT_EQ(o->homingWordA, 1);
    EXPECT_EQ(o->homingWordB, 2);
    // Without gravity the vertical speed comes from the pull alone. At 100 percent the speed
    // equals the gap, so a target 3000 away gives velocityX 3000.
    o->gravity = 0;
    o->UpdateTimers();
    EXPECT_EQ(o->velocityX, 3000) << c.posture;
    EXPECT_EQ(o->velocityY, c.pullY) << c.posture;
  }
}

TEST_F(LaterCommandsTest, AttackSetUpByLevelAndItsSerial) {
  OBJ_CCharBase* f = Fighter(0);
  OBJ_CBase* child = Spawn(f, 0);
  const struct {
    uint32_t level;
    int32_t word24, word97;  // 11044 and 11091
    uint32_t primer;         // 9020
    int32_t byte80;          // 11033
  } cases[] = {{1, 0, 0, 0, 1}, {2, 0, 0, 1, 1}, {3, 1, 20, 1, 2}, {4, 1, 0, 1, 2}};
  for (const auto& c : cases) {
    // The child is reused, so both words are cleared to show that each level writes them itself.
    child->typeFlags = 0;
    child->normalHitParams.header[5] = 0;
    const uint32_t next = manager->actionCounter;
    Run(child, 23028, {c.level, 0});
    EXPECT_EQ(child->typeFlags & 0x100u, 0x100u);
    EXPECT_EQ(child->recordBits, 2);
    EXPECT_EQ(child->attackData.words[24], c.word24) << c.level;
    EXPECT_EQ(child->attackData.words[97], c.word97) << c.level;
    EXPECT_EQ(child->normalHitParams.header[5], c.primer) << c.level;
    EXPECT_EQ(child->attackData.Byte(20, 0), c.byte80) << c.level;
    EXPECT_EQ(manager->actionCounter, next) << "no new serial";
  }
  // The command takes the counter's present value as the serial and then moves the counter on by
  // one. The 77 is an old serial that must be replaced.
  const uint32_t next = manager->actionCounter;
  f->actionSerial = 77;
  Run(f, 23028, {1, 1});  // the fighter draws a serial, and its hits count for it
  EXPECT_EQ(f->actionSerial, next);
  EXPECT_EQ(f->inheritedActionSerial, next);
  EXPECT_EQ(manager->actionCounter, next + 1);
  // The child drew no serial in the cases above; this command hands it the one its owner has just
  // taken.
  Run(child, 23042);
  EXPECT_EQ(child->inheritedActionSerial, next);
}

TEST_F(LaterCommandsTest, SignalArgumentsAreRestoredAlsoWithoutATarget) {
  OBJ_CBase* o = Spawn(nullptr, 0);
  // A reference to the shared arguments, so the checks read what the command left there. The 5 and
  // 6 are in place only during the signal, and the path without a target must put 11 and 12 back
  // as well.
  int32_t(&args)[2] = OBJ_GetSharedValues().eventArgs;
  args[0] = 11;
  args[1] = 12;
  Run(o, 23029, {0, 5, 6});
  EXPECT_EQ(args[0], 11);
  EXPECT_EQ(args[1], 12);
}

}  // namespace
