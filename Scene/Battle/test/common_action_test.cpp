// The common actions: the name table with its slots and levels, the binding at every
// action begin and the dispatch, and the neutral handlers (standing, crouching, jumping,
// landing, walking, dashing, air dashes) on two kit fighters in a headless battle world,
// with per-frame golden traces.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "engine/core/random.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"

namespace {

// Flags a request carries into its action. The jump test reads the direction and height bits back
// from moveInputFlags, and the dash test shows that kDashInput changes when the dash may be
// cancelled and stopped.
constexpr uint32_t kDashInput = 0x4000, kForward = 0x10000, kBackward = 0x20000, kHigh = 0x4;

// The six cancel bits a dash grants (13014, 13015, 13031, 13008, 13009, 13021), read back
// through a fresh fighter's commands so the test does not restate the bit layout.
uint32_t DashCancelBits() {
  // The probe is an object of its own, so reading the bits grants nothing to the fighter under
  // test.
  auto probe = std::make_unique<OBJ_CCharBase>();
  probe->Permit({13014, 13015, 13031, 13008, 13009, 13021});
  return probe->cancelFlags;
}

// A fighter that records the events and levels its handlers receive.
class RecordingFighter : public OBJ_CCharBase {
 public:
  // One entry per handler call, in call order, as "name event level". The overrides do not call
  // the base handlers, so a dispatch leaves only this record and none of the action's usual
  // effects.
  std::vector<std::string> calls;
  // Handlers that take no level are recorded with -1, the same value the table gives for entries
  // without one.
  void ActStand(uint32_t event) override { Note("stand", event, -1); }
  void ActCrouch(uint32_t event) override { Note("crouch", event, -1); }
  void ActHitStand(uint32_t event, int32_t level) override { Note("hit-stand", event, level); }
  void ActHitCrouch(uint32_t event, int32_t level) override { Note("hit-crouch", event, level); }

 private:
  void Note(const char* what, uint32_t event, int32_t level) {
    char text[48];
    std::snprintf(text, sizeof text, "%s %u %d", what, event, level);
    calls.emplace_back(text);
  }
};

TEST(CommonActionTable, EveryEntryHasItsNameSlotAndLevel) {
  // The expected layout has plain entries 0 to 22 on slots 986 to 1008, then three families of
  // five levels, the first two sharing slot 1009 and the third on 1010, then one slot per entry
  // again from 1011. Entry 30 is thus slot 1009 with level 30 - 28 = 2, and the last entry, 117,
  // is slot 1011 + 79 = 1090.
  for (int32_t i = 0; i < common_action::kCount; ++i) {
    int32_t slot = 0, level = 0;
    if (i < 23)
      slot = 986 + i, level = -1;
    else if (i < 28)
      slot = 1009, level = i - 23;
    else if (i < 33)
      slot = 1009, level = i - 28;
    else if (i < 38)
      slot = 1010, level = i - 33;
    else
      slot = 1011 + (i - 38), level = -1;
    int32_t gotLevel = 0;
    EXPECT_EQ(common_action::Slot(i, &gotLevel), slot) << i;
    EXPECT_EQ(gotLevel, level) << i;
    const VX_String32& name = common_action::Name(i);
    // The common action names sit in the full name list from position 22 on, in the same order as
    // the table. Inserting a name before them would shift this offset.
    EXPECT_TRUE(name == *script_name::kAll[22 + i]) << i;
    EXPECT_EQ(common_action::Find(name), i) << name.c_str();
  }
  EXPECT_STREQ(common_action::Name(0).c_str(), "CmnActStand");
  EXPECT_STREQ(common_action::Name(117).c_str(), "CmnActLose");
  int32_t level = 0;
  for (int32_t outside : {-1, 118, 0x7fffffff}) EXPECT_EQ(common_action::Slot(outside, &level), -1);
  // Lookup needs the whole name: a bare prefix, a known name without its prefix and a known name
  // with one more letter all miss.
  for (const char* other : {"CmnActNothing", "CmnAct", "Stand", "NmlAtk5A", "CmnActStandX"})
    EXPECT_EQ(common_action::Find(KS_Name32(other)), -1) << other;
}

TEST(CommonActionDispatch, LevelsUnknownNamesAndTheEventsOfAChange) {
  auto f = std::make_unique<RecordingFighter>();
  f->isFighter = 1;
  // A "CmnAct" name outside the table binds -1: no handler, dispatch answers 0.
  f->actionName = KS_Name32("CmnActNothing");
  // Event 0 is what binds the handler from actionName. Setting the name alone leaves the old index
  // in place, which the stand to crouch sequence below relies on.
  f->RaiseEvent(0);
  EXPECT_EQ(f->commonActionIndex, -1);
  EXPECT_EQ(f->DispatchCommonAction(3), 0);
  EXPECT_TRUE(f->calls.empty());

  // The number in the name counts from 1 and the level passed to the handler from 0, so Lv3
  // arrives as 2. The Low and the plain standing hits reach the same handler with the same level.
  const struct {
    const char* name;
    const char* call;
  } cases[] = {{"CmnActHitStandLowLv3", "hit-stand 3 2"}, {"CmnActHitStandLv3", "hit-stand 3 2"},
               {"CmnActHitStandLv1", "hit-stand 3 0"},    {"CmnActHitCrouchLv5", "hit-crouch 3 4"}};
  for (const auto& c : cases) {
    f->calls.clear();
    // The index is set directly here, so the dispatch is tested without an action begin and only
    // one call is recorded.
    f->commonActionIndex = common_action::Find(KS_Name32(c.name));
    EXPECT_EQ(f->DispatchCommonAction(3), 1);
    ASSERT_EQ(f->calls.size(), 1u) << c.name;
    EXPECT_EQ(f->calls[0], c.call) << c.name;
  }

  // Stand to crouch: the leave event reaches the stand handler (binding kept), the begin
  // event the crouch handler (bound anew).
  f->calls.clear();
  f->actionName = script_name::CmnActStand;
  f->RaiseEvent(0);
  f->RaiseEvent(1);
  f->actionName = script_name::CmnActCrouch;
  f->RaiseEvent(0);
  EXPECT_EQ(f->calls, (std::vector<std::string>{"stand 0 -1", "stand 1 -1", "crouch 0 -1"}));

  // An object that is not a fighter reaches no handler.
  f->calls.clear();
  f->isFighter = 0;
  f->actionName = script_name::CmnActStand;
  f->RaiseEvent(0);
  f->RaiseEvent(3);
  EXPECT_TRUE(f->calls.empty());
}

class CommonActionWorldTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // These settings belong to the game and not to a battle world, so they outlive the worlds a
    // test creates. They are saved here and put back in TearDown, or one test's switch and player
    // states would leak into the next.
    saved717 = GAME_GetCurrentSystemSettings()->EtcKSVR2Function;
    for (int side = 0; side < 2; ++side) savedStates[side] = GAME_GetGameWork().PlayerRecord[side].State;
  }
  void TearDown() override {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = saved717;
    for (int side = 0; side < 2; ++side) GAME_GetGameWork().PlayerRecord[side].State = savedStates[side];
    ScriptTest::TearDown();
  }
  // Requests the action with the flags it carries.
  static void Enter(OBJ_CCharBase* f, const VX_String32& name, uint32_t flags = 0) {
    f->RequestActionForced(name);
    // The flags are added after the request is made, to the pending request it leaves. The action
    // itself changes only in a later step, so callers step before they look at it.
    f->pendingRequest.flags |= flags;
  }
  // Steps until fighter 0 is in the action (at most `limit` frames); false when it never is.
  static bool StepUntil(BattleWorld& w, const VX_String32& name, int limit = 120, uint32_t word = 5) {
    // The name is checked before each step, so a fighter already in the action is not stepped at
    // all. The check after the loop covers the action being reached by the last allowed step.
    for (int i = 0; i < limit; ++i) {
      if (w.Fighter(0)->actionName == name) return true;
      w.Step(word);
    }
    return w.Fighter(0)->actionName == name;
  }
  int32_t saved717 = 0;
  uint32_t savedStates[2] = {};
};

TEST_F(CommonActionWorldTest, StandingAndCrouchingHandlersGrantTheirPermissionsAndEnds) {
  BattleWorld w;
  w.Start();
  OBJ_CCharBase* f = w.Fighter(0);
  w.Run("5*3");
  ASSERT_EQ(f->actionName, script_name::CmnActStand);
  // Index 0 is the stand entry of the name table, and the crouch entry below is 3. The crouch
  // keeps the top state bit that standing has and adds the lowest one.
  EXPECT_EQ(f->commonActionIndex, 0);
  EXPECT_TRUE(f->charStateFlags & 0x80000000u);
  Enter(f, script_name::CmnActStand2Crouch);
  ASSERT_TRUE(StepUntil(w, script_name::CmnActCrouch, 20, 2));  // down held, or the crouch stands up
  EXPECT_EQ(f->commonActionIndex, 3);
  EXPECT_EQ(f->charStateFlags & 0x80000001u, 0x80000001u);
  Enter(f, script_name::CmnActCrouch2Stand);
  ASSERT_TRUE(StepUntil(w, script_name::CmnActStand, 20));

  // Health 0 while standing collapses through the stagger down on the next frame.
  f->health = 0;
  w.Step();
  w.Step();
  EXPECT_EQ(f->actionName, script_name::CmnActStaggerDown);
}

TEST_F(CommonActionWorldTest, JumpsLeaveWithTheirSpeedsAndLandThroughTheirRecovery) {
  GAME_GetCurrentSystemSettings()->EtcKSVR2Function = 1;
  // The two speeds set below differ from each other, so the result shows which field was used:
  // back with the high flag gives the negated 12600, forward without it gives 4000, and no
  // direction gives 0.
  const struct {
    uint32_t flags;
    int32_t vx;
    bool high;
  } jumps[] = {{0, 0, false}, {kBackward | kHigh, -12600, true}, {kForward, 4000, false}};
  for (const auto& j : jumps) {
    BattleWorld w;
    w.Start();
    OBJ_CCharBase* f = w.Fighter(0);
    f->highJumpBackSpeedX = 12600;
    f->jumpFwdSpeedX = 4000;
    w.Run("5*2");
    Enter(f, script_name::CmnActJumpPre, j.flags);
    ASSERT_TRUE(StepUntil(w, script_name::CmnActJumpPre, 5));
    // The mask also covers bit 0x8000, which no case sets, so a direction bit added on the way in
    // would fail here.
    EXPECT_EQ(f->moveInputFlags & 0x38004u, j.flags);
    // Hold the state the rise routine leaves, before movement runs in the same frame.
    while (!(f->actionName == script_name::CmnActJumpUpper)) w.Step();
    // The speed is read relative to the facing, so a backward jump is negative whichever side the
    // fighter looks to.
    EXPECT_EQ(f->GetFacingVelocityX(), j.vx) << j.flags;
    EXPECT_EQ(f->gravity, f->jumpGravity);
    EXPECT_EQ((f->typeFlags & 0x8) != 0, j.high);
    EXPECT_EQ((f->charStateFlags & 0x800) != 0, j.high);
    const int32_t vy = j.high ? f->highJumpSpeedY : f->jumpSpeedY;
    EXPECT_EQ(f->velocityY, vy - f->gravity) << "one frame of gravity after the take-off speed";
    ASSERT_TRUE(StepUntil(w, script_name::CmnActJumpUpperEnd));
    ASSERT_TRUE(StepUntil(w, script_name::CmnActJumpDown));
    ASSERT_TRUE(StepUntil(w, script_name::CmnActJumpLanding));
    ASSERT_TRUE(StepUntil(w, script_name::CmnActStand));
  }

  // constantFlags 0x2: the rise lands by itself; the apex never runs.
  BattleWorld w;
  w.Start();
  OBJ_CCharBase* f = w.Fighter(0);
  f->constantFlags |= 0x2;
  Enter(f, script_name::CmnActJumpPre);
  // The fighter still stands when the loop starts, so the stand check counts only once i is above
  // 10. That forces at least 11 steps, enough to leave the stand; 200 is the limit if it never
  // returns.
  for (int i = 0; i < 200 && !(f->actionName == script_name::CmnActStand && i > 10); ++i) {
    w.Step();
    EXPECT_FALSE(f->actionName == script_name::CmnActJumpUpperEnd) << i;
    EXPECT_FALSE(f->actionName == script_name::CmnActJumpDown) << i;
  }
  EXPECT_EQ(f->actionName, script_name::CmnActStand);
  // The previous action proves that the stand was reached through the landing, and not because the
  // jump never started.
  EXPECT_EQ(f->prevActionName, script_name::CmnActJumpLanding);
}

TEST_F(CommonActionWorldTest, TheFallRaisesGravityAndARecoveryOfFourFramesHoldsTheLanding) {
  BattleWorld w;
  w.Start();
  OBJ_CCharBase* f = w.Fighter(0);
  f->jumpGravity = 1450;
  f->posY = 300000;
  f->typeFlags |= OBJ_CBase::kTypeAirborne;
  f->gravity = 1000;
  Enter(f, script_name::CmnActJumpDown);
  ASSERT_TRUE(StepUntil(w, script_name::CmnActJumpDown, 3));
  // The gain of 87 equals 6 percent of the jumpGravity set above (1450 * 6 / 100), not of the
  // current gravity of 1000, which would give 60.
  EXPECT_EQ(f->gravity, 1087);
  // The pending value becomes landingRecovery at the landing, and the stiff loop then holds the
  // fighter for that many frames.
  f->landingRecoveryPending = 4;
  ASSERT_TRUE(StepUntil(w, script_name::CmnActLandingStiffLoop));
  EXPECT_EQ(f->landingRecovery, 4);
  uint32_t last = f->actionFrame;
  // last is the frame number the coming step should reach, so when the loop ends it names the
  // frame on which the action was left. The bound of 20 stops the loop if the action never ends.
  while (f->actionName == script_name::CmnActLandingStiffLoop && last < 20) {
    last = f->actionFrame + 1;
    w.Step();
  }
  EXPECT_EQ(f->actionName, script_name::CmnActLandingStiffEnd);
  EXPECT_EQ(last, 4u) << "the loop's last frame";
  ASSERT_TRUE(StepUntil(w, script_name::CmnActStand, 20));
}

TEST_F(CommonActionWorldTest, WithSwitch717AForwardJumpOverACrossedOpponentGoesBack) {
  for (int32_t s717 : {1, 0}) {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = s717;
    BattleWorld w;
    w.Start();
    OBJ_CCharBase* f = w.Fighter(0);
    w.Fighter(1)->posX = f->posX - 100000;  // crossed to fighter 0's back
    Enter(f, script_name::CmnActJumpPre, kForward);
    ASSERT_TRUE(StepUntil(w, script_name::CmnActJumpUpper, 20));
    // With the switch on, the fighter turns to the opponent and the forward flag becomes backward.
    // Both reverse together, so the jump still travels the same way across the stage. With it off,
    // neither changes.
    EXPECT_EQ(f->facing, s717 ? 1u : 0u);
    EXPECT_EQ(f->moveInputFlags & (kForward | kBackward), s717 ? kBackward : kForward);
  }
}

// A request made in a script frame is applied by another script frame of the same battle
// frame, so an action that asks to leave on its frame n is seen left after that frame.
TEST_F(CommonActionWorldTest, AHumanWalkLastsTwoFramesAComputerWalkOnlyInTheFight) {
  BattleWorld w;
  w.Start();
  OBJ_CCharBase* f = w.Fighter(0);
  Enter(f, script_name::CmnActFWalk);
  w.Step();
  EXPECT_EQ(f->actionName, script_name::CmnActFWalk) << "released on its first frame";
  EXPECT_EQ(f->GetFacingVelocityX(), f->walkFwdSpeed);
  w.Step();
  EXPECT_EQ(f->actionName, script_name::CmnActStand);
  EXPECT_EQ(f->prevActionName, script_name::CmnActFWalk);

  // Held, it goes on; the walk end follows when userWord is set.
  Enter(f, script_name::CmnActBWalk);
  // Word 4 holds back, which keeps the walk alive beyond the two frames a released walk lasts.
  for (int i = 0; i < 6; ++i) w.Step(4);
  EXPECT_EQ(f->actionName, script_name::CmnActBWalk);
  EXPECT_EQ(f->GetFacingVelocityX(), -f->walkBackSpeed);
  f->userWord = 1;
  w.Step(5);
  EXPECT_EQ(f->actionName, script_name::CmnActBWalkEnd);
  EXPECT_EQ(f->velocityX, 0);
  ASSERT_TRUE(StepUntil(w, script_name::CmnActStand, 10));

  GAME_GetGameWork().PlayerRecord[0].State = 0;  // computer
  ASSERT_TRUE(f->IsCPU());
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  // The manager is shared, so its phase is kept and written back at the end of the test.
  const int32_t phase = manager->sequence.phase;
  manager->sequence.phase = BATTLE_CSequence::kFight;
  Enter(f, script_name::CmnActFWalk);
  // No direction is held, yet the walk goes on for all five frames. For a computer player in the
  // fight phase the walk does not depend on the held word, while in the next phase it stops at
  // once.
  for (int i = 0; i < 5; ++i) w.Step();
  EXPECT_EQ(f->actionName, script_name::CmnActFWalk);
  EXPECT_EQ(f->actionFrame, 5u);
  manager->sequence.phase = BATTLE_CSequence::kFight + 1;
  Enter(f, script_name::CmnActFWalk);
  w.Step();
  EXPECT_EQ(f->actionName, script_name::CmnActStand) << "stopped on its first frame";
  EXPECT_EQ(f->prevActionName, script_name::CmnActFWalk);
  manager->sequence.phase = phase;
}

TEST_F(CommonActionWorldTest, ADashWaitsFor23FramesWithoutItsInputAndAcceleratesToItsClamp) {
  const uint32_t six = DashCancelBits();
  for (uint32_t flags : {0u, kDashInput}) {
    BattleWorld w;
    w.Start();
    OBJ_CCharBase* f = w.Fighter(0);
    f->dashFwdInitialSpeed = 10000;
    f->dashFwdAcceleration = 3000;
    // The clamp is left at its default, and the speeds expected below are built on this value.
    EXPECT_EQ(f->dashFwdMaxSpeed, 28000);
    Enter(f, script_name::CmnActFDash, flags);
    for (uint32_t frame = 1; frame < 8; ++frame) {
      w.Step(6);
      ASSERT_EQ(f->actionFrame, frame);
      // The speed grows by 3000 a frame from 10000: 13000 on frame 1 and 28000 on frame 6. Frame 7
      // would be 31000 and is held at the clamp.
      const int32_t speed = 10000 + 3000 * static_cast<int32_t>(frame);
      EXPECT_EQ(f->GetFacingVelocityX(), speed > 28000 ? 28000 : speed) << frame;
      EXPECT_EQ(f->cancelFlags & six, flags ? six : 0u) << frame;
    }
    // Released: the input dash stops on frame 8, the other on frame 23 with its cancels.
    uint32_t last = 0;
    while (f->actionName == script_name::CmnActFDash && last < 40) {
      last = f->actionFrame + 1;
      w.Step(5);
    }
    EXPECT_EQ(last, flags ? 8u : 23u) << flags;
    EXPECT_EQ(f->actionName, script_name::CmnActFDashStop);
    // The flags of the action just left are checked, so both dashes had their six cancels by the
    // time they stopped, although the one without its input showed none during the first seven
    // frames.
    EXPECT_EQ(f->prevCancelFlags & six, six);
    EXPECT_EQ(f->flashWhite != 0, flags == 0);
    ASSERT_TRUE(StepUntil(w, script_name::CmnActStand, 20));
  }
}

TEST_F(CommonActionWorldTest, AComputerDashStopsByTheDrawsOfGeneratorOne) {
  BattleWorld w;
  w.Start();
  OBJ_CCharBase* f = w.Fighter(0);
  GAME_GetGameWork().PlayerRecord[0].State = 0;
  BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
  // The computer player keeps thinking, so no move of its own ends the dash.
  f->cpuParams.cpuThinkDelay = 1 << 20;
  Enter(f, script_name::CmnActFDash, kDashInput);
  ASSERT_TRUE(StepUntil(w, script_name::CmnActFDash, 3));
  int stops = 0, draws = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    // Each round puts the fighter back at frame 30 with no request pending, so the handler's
    // answer depends only on the seed and not on the round before.
    f->actionFrame = 30;
    f->pendingRequest.Clear();
    VX_Random::GetTable()[1].Seed(seed);
    // The copy is taken after seeding and before the handler runs, so it foretells the handler's
    // draw. Remainders 91 to 99 stop the dash, 9 in 100, or about 27 of the 300 seeds, well below
    // the limit of a quarter.
    VX_MTRandom copy = VX_Random::GetTable()[1];
    const bool expected = copy.Next31() % 100 > 90;
    f->ActFDash(3);
    EXPECT_EQ(f->pendingRequest.name == script_name::CmnActFDashStop, expected) << seed;
    stops += expected;
    ++draws;
    // Exactly one draw.
    EXPECT_EQ(VX_Random::GetTable()[1].Next32(), copy.Next32()) << seed;
  }
  EXPECT_GT(stops, 0);
  EXPECT_LT(stops, draws / 4);
}

TEST_F(CommonActionWorldTest, AnAirDashClimbsAFifthOfTheRestAndGetsItsCancelsNearTheLine) {
  BattleWorld w;
  w.Start();
  OBJ_CCharBase* f = w.Fighter(0);
  uint32_t air = 0;
  {
    auto probe = std::make_unique<OBJ_CCharBase>();
    probe->Permit({13014, 13015, 13031, 13010});
    air = probe->cancelFlags;
  }
  f->posY = 20000;
  f->velocityY = -1000;
  Enter(f, script_name::CmnActAirFDash);
  ASSERT_TRUE(StepUntil(w, script_name::CmnActAirFDash, 3));
  EXPECT_EQ(f->curvePeak, f->airDashFwdSpeed);
  EXPECT_EQ(f->userWord & 1, 0);
  // The climb is (100000 - y) / 5 in whole numbers: from 20000 it is 16000, and from 94999 it is
  // 5001 / 5 = 1000. The cancels need both a height of at least 95000 and frame 6, so 94999 misses
  // by one unit and frame 5 by one frame.
  const struct {
    int32_t y;
    uint32_t frame;
    int32_t climb;
    bool cancels;
  } cases[] = {{20000, 3, 16000, false}, {20000, 6, 16000, false}, {94999, 6, 1000, false},
               {95000, 6, 1000, true},   {95000, 5, 1000, false},  {100000, 6, 0, true}};
  for (const auto& c : cases) {
    f->posY = c.y;
    f->actionFrame = c.frame;
    // Flags are cleared for each case because the check compares the whole word; cancels left from
    // an earlier case would hide a missing grant.
    f->cancelFlags = 0;
    f->curveFramesLeft = 5;
    f->ActAirFDash(3);
    EXPECT_EQ(f->posY - c.y, c.climb) << c.y << " " << c.frame;
    EXPECT_EQ(f->cancelFlags == air, c.cancels) << c.y << " " << c.frame;
  }
  // The fighter coded "qr" gets them at frame 6 at any height.
  f->charCode.Assign("qr");
  f->posY = 20000;
  f->cancelFlags = 0;
  f->actionFrame = 6;
  f->ActAirFDash(3);
  // This fighter does not climb either, where the others would rise by 16000 from the same height.
  EXPECT_EQ(f->posY, 20000);
  EXPECT_EQ(f->cancelFlags, air);
}

// Fighter 0's per-frame trace: action, frame, x, y, velocities.
std::string TraceLine(const OBJ_CCharBase* f) {
  char line[160];
  std::snprintf(line, sizeof line, "%s %u %d %d %d %d\n", f->actionName.c_str(), f->actionFrame, f->posX, f->posY,
                f->velocityX, f->velocityY);
  return line;
}

uint64_t ActionTraceHash(const std::string& text) {
  // 64-bit FNV-1a: each byte is xored in before the multiplication, which wraps as unsigned
  // arithmetic does. The cast stops a negative char from setting the upper bits, so the hash does
  // not depend on whether char is signed.
  uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : text) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
  return h;
}

// A scenario: requests of fighter 0 (with their flags) and held directions of side 0, in
// order; each step requests its action (when it names one), then holds its word for its
// frames.
struct ScenarioStep {
  // Null makes no request, so the current action runs on under the new held word and flags is
  // ignored.
  const char* action;
  uint32_t flags;
  uint32_t word;
  int frames;
};

struct Trace {
  std::string text;
  // The world's own hashes, copied after the last step. They complement the text, which follows
  // fighter 0 alone.
  std::vector<uint64_t> hashes;
};

Trace RunActionSteps(const std::vector<ScenarioStep>& steps) {
  // The switch stays changed after this returns; the fixture's TearDown restores it, so call this
  // from a CommonActionWorldTest.
  GAME_GetCurrentSystemSettings()->EtcKSVR2Function = 1;
  BattleWorld w;
  w.Start();
  Trace t;
  for (const ScenarioStep& step : steps) {
    if (step.action) {
      w.Fighter(0)->RequestActionForced(KS_Name32(step.action));
      w.Fighter(0)->pendingRequest.flags |= step.flags;
    }
    for (int i = 0; i < step.frames; ++i) {
      w.Step(step.word);
      // The line is written after the step, so the first one already shows the result of the
      // step's request and not the state before it.
      t.text += TraceLine(w.Fighter(0));
    }
  }
  t.hashes = w.hashes;
  return t;
}

TEST_F(CommonActionWorldTest, TheLowestSpeedsAScriptCanSetWrapWhereTheHandlersNegateThem) {
  BattleWorld w;
  w.Start();
  OBJ_CCharBase* f = w.Fighter(0);
  f->facing = 0;
  // The negative of INT32_MIN does not fit in 32 bits, and wrapping brings it back to INT32_MIN.
  // Plain signed negation is undefined for it in C++, so the handlers have to keep the wrapping
  // result expected here.
  f->walkBackSpeed = f->backDashSpeedX = f->jumpBackSpeedX = f->airDashBackSpeed = INT32_MIN;
  // The handlers are called directly and the world is not stepped, so no movement alters the
  // velocities before they are checked.
  f->ActBWalk(OBJ_CBase::kEventActionBegun);
  EXPECT_EQ(f->velocityX, INT32_MIN);
  f->ActBDash(OBJ_CBase::kEventActionBegun);
  EXPECT_EQ(f->velocityX, INT32_MIN);
  // The backward flag makes the rise use jumpBackSpeedX, one of the speeds set to the lowest
  // value.
  f->moveInputFlags = kBackward;
  f->charStateFlags &= ~0xC00u;  // a low jump
  f->ActJumpUpper(OBJ_CBase::kEventActionBegun);
  EXPECT_EQ(f->velocityX, INT32_MIN);
  f->ActAirBDash(OBJ_CBase::kEventActionBegun);
  EXPECT_EQ(f->curvePeak, INT32_MIN);
}

TEST_F(CommonActionWorldTest, NeutralScenariosGiveTheirGoldenTracesTwice) {
  const struct {
    const char* name;
    std::vector<ScenarioStep> steps;
    // trace is the hash of fighter 0's text over the whole scenario, state the world's hash after
    // its last frame. If only state differs, the change lies outside what the trace lines print.
    uint64_t trace, state;
  } scenarios[] = {
      {"stand_crouch_stand",
       {{nullptr, 0, 5, 5}, {"CmnActStand2Crouch", 0, 2, 12}, {"CmnActCrouch2Stand", 0, 5, 10}},
       0xc947c299181cf936ull, 0xc82feed28c075ee1ull},
      {"turns",
       {{"CmnActStandTurn", 0, 5, 10}, {"CmnActCrouchTurn", 0, 5, 10}},
       0x47bbeb1b79cd8a03ull, 0xc0c1d58411c41096ull},
      {"walks",
       {{nullptr, 0, 6, 20}, {nullptr, 0, 5, 4}, {"CmnActBWalk", 0, 4, 12}, {nullptr, 0, 5, 4}},
       0xaa2a90c97406678aull, 0xb892a56a22679672ull},
      {"dash_and_stop",
       {{"CmnActFDash", kDashInput, 6, 20}, {nullptr, 0, 5, 20}},
       0x29dacd858f23ef19ull, 0x6f82cd6936ae46cfull},
      {"back_dash_landing", {{"CmnActBDash", 0, 5, 40}}, 0x82c05ea5651f2756ull, 0x87f2ea75e22a24b2ull},
      {"jumps",
       {{"CmnActJumpPre", 0, 5, 60}, {"CmnActJumpPre", kForward | kHigh, 5, 70},
        {"CmnActJumpPre", kBackward, 5, 60}},
       0x8a163d3d18ce3d54ull, 0xd1ef305ecb3a5332ull},
      {"air_dashes",
       {{"CmnActJumpPre", 0, 5, 12}, {"CmnActAirFDash", 0, 5, 40}, {"CmnActJumpPre", 0, 5, 12},
        {"CmnActAirBDash", 0, 5, 50}},
       0x6aa10bd77e605b88ull, 0x59882677c5723cfeull},
  };
  for (const auto& s : scenarios) {
    // Each run builds a new world, so a difference between the two means that something outside
    // the world carried over or that a result is not repeatable. That is checked before the golden
    // values, which could not be relied on otherwise.
    const Trace first = RunActionSteps(s.steps), second = RunActionSteps(s.steps);
    EXPECT_EQ(first.text, second.text) << s.name;
    EXPECT_EQ(FirstDifference(first.hashes, second.hashes), -1) << s.name;
    const uint64_t trace = ActionTraceHash(first.text), state = first.hashes.back();
    // On a mismatch the new hash and the full trace are printed, so an intended change of
    // behaviour can be read frame by frame before the constant is replaced.
    EXPECT_EQ(trace, s.trace) << s.name << " trace" << std::hex << " 0x" << trace << "\n" << first.text;
    EXPECT_EQ(state, s.state) << s.name << " frame " << std::dec << first.hashes.size() - 1 << std::hex
                              << " 0x" << state;
  }
}

}  // namespace
