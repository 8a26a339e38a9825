// The summon interrupt, the bat familiar, the easy-style wind and the wind check, on the
// kit's companion fixture fighters ("qr" on side 0, "im" on side 1) in a headless world:
// tables of situations run through the routines directly, then a scenario through the
// private-interrupt dispatch with golden per-frame hashes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_InputLayout.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "tools/kit/companion_packs.h"

namespace {

using namespace char_input;

constexpr int32_t kQR = 7, kIM = 3;  // roster indices of the fixture codes "qr" and "im"
// Both arrays are indexed by side: side 0 takes its scripts from slot 81 and its cells from slot
// 83, side 1 from 89 and 91. A pack in the other side's slot would give a fighter the wrong
// actions.
constexpr uint32_t kSideScriptSlots[2] = {81, 89}, kSideCellSlots[2] = {83, 91};
constexpr uint32_t kSummonOwnPoint = 100;
constexpr uint32_t kByteSequence = 0x80;

int32_t Value(OBJ_CBase* o, int32_t id) { return o->GetOperandValue(2, id); }
// Reads the byte sequence's position from offset 12 of the object's work block. The block is raw
// bytes, so memcpy is used rather than a cast pointer. The object must already have extraWork,
// which the first summoner test asserts.
int32_t ReadIndex(OBJ_CBase* o) {
  int32_t index = 0;
  std::memcpy(&index, o->extraWork + 12, 4);
  return index;
}
std::string PendingAction(const OBJ_CBase* o) { return o->pendingRequest.name.c_str(); }

// Starts a world with "qr" on side 0 and "im" on side 1. The tests then spawn a helper object, set
// the state it looks at and call its routine directly with an event number, so one call can be
// judged without the rest of a frame running.
class PrivateSummonsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    GAME_CGameWork& work = GAME_GetGameWork();
    // The control styles live in the global game work, which outlives this world. They are saved
    // before being overwritten so that TearDown can put them back for later tests.
    savedStyle[0] = work.PlayerRecord[0].ControlStyle;
    savedStyle[1] = work.PlayerRecord[1].ControlStyle;
    work.PlayerRecord[0].ControlStyle = work.PlayerRecord[1].ControlStyle = 2;
    for (int side = 0; side < 2; ++side) {
      const kit::BattlePacks packs =
          kit::WriteCompanionFighterPacks(battle_content::FileCode(side == 0 ? kQR : kIM));
      world.Place(kSideScriptSlots[side], packs.scr);
      world.Place(kSideCellSlots[side], packs.col);
    }
    BattleWorld::Setup setup;
    setup.fighters[0] = kQR;
    setup.fighters[1] = kIM;
    // Start comes after both sides' script and cell packs are placed, because the fighters it sets
    // up draw on them.
    world.Start(setup);
  }
  void TearDown() override {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.PlayerRecord[0].ControlStyle = savedStyle[0];
    work.PlayerRecord[1].ControlStyle = savedStyle[1];
    ScriptTest::TearDown();
  }
  // Lets the fighter create the object through its own script command, so that the fighter becomes
  // its owner, and picks it up from lastCreated right after the command. The routines under test
  // read their conditions from that owner.
  OBJ_CBase* Spawn(int side, const char* action) {
    OBJ_CCharBase* f = world.Fighter(side);
    f->Command4000(KS_Name32(action), kSummonOwnPoint);
    OBJ_CBase* o = f->lastCreated.Get();
    EXPECT_NE(o, nullptr);
    EXPECT_EQ(o->owner.Get(), f);
    return o;
  }

  BattleWorld world;
  uint32_t savedStyle[2] = {};
};

// The first two rows and the last one summon. Each row between them differs from the first in a
// single value, so a failure points to one condition: frame 61 or 89, style 0, no human, counter
// 0, state flag 0x4 or hit stun 3. The last row shows that frame 0 counts as a multiple of 30 and
// that flag 0x1 does not block.
TEST_F(PrivateSummonsTest, SummonsOnlyEveryThirtyFramesForAnEasyHumanWithTheCounterAndNoStun) {
  OBJ_CCharBase* f = world.Fighter(0);
  OBJ_CBase* qr = Spawn(0, "QRSummoner");
  ASSERT_NE(qr->extraWork, nullptr);
  ASSERT_NE(qr->featureFlags & kByteSequence, 0u);
  const struct {
    uint32_t frame;
    uint32_t style;
    uint32_t human;
    int32_t counter;
    uint32_t stateFlags;
    int32_t hitStun;
    bool summons;
  } cases[] = {
      {60, 2, 1, 1, 0, 0, true},    {90, 2, 1, 5, 0, 0, true},  {61, 2, 1, 1, 0, 0, false},
      {89, 2, 1, 1, 0, 0, false},   {60, 0, 1, 1, 0, 0, false}, {60, 2, 0, 1, 0, 0, false},
      {60, 2, 1, 0, 0, 0, false},   {60, 2, 1, 1, 0x4, 0, false}, {60, 2, 1, 1, 0, 3, false},
      {0, 2, 1, 1, 0x1, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " style " << c.style << " human " << c.human
                                    << " counter " << c.counter << " flags " << c.stateFlags << " stun " << c.hitStun);
    GAME_GetGameWork().PlayerRecord[0].ControlStyle = c.style;
    GAME_GetGameWork().PlayerRecord[0].State = c.human;
    f->frameCount = c.frame;
    f->fighterCounters[0] = c.counter;
    f->stateFlags = c.stateFlags;
    f->hitStunFrames = c.hitStun;
    // Cleared for each row so that a function number left by an earlier summon cannot pass for a
    // new one.
    qr->userWord = 0;
    const int32_t calls = Value(qr, kit::kTestCallCount);
    const int32_t index = ReadIndex(qr);
    const VX_MTRandom before = VX_Random::GetTable()[1];
    QR_Intrpt(*qr, 44);
    // The read index moves on by one whether or not the row summons, so a blocked summon does not
    // hold the byte sequence back.
    EXPECT_EQ(ReadIndex(qr), index + 1);
    EXPECT_EQ(Value(qr, kit::kTestCallCount), calls + (c.summons ? 1 : 0));
    if (!c.summons) {
      EXPECT_EQ(qr->userWord, 0);
      continue;
    }
    // One draw of generator 1 picks the function: r = draw mod 4 calls function r + 1.
    const VX_MTRandom after = VX_Random::GetTable()[1];
    // Rewinds the generator and repeats the draw to get the expected number: a draw of 6 gives 6
    // mod 4 = 2, so function 3. Comparing the whole state afterwards shows that the routine drew
    // exactly once; an extra draw would shift later random results and the state hashes.
    VX_Random::GetTable()[1] = before;
    EXPECT_EQ(qr->userWord, static_cast<int32_t>(VX_Random::Next(1) % 4) + 1);
    EXPECT_EQ(std::memcmp(&VX_Random::GetTable()[1], &after, sizeof after), 0);
  }
  // TearDown restores the control styles but not State, which the rows have overwritten, so it is
  // left at 1 (human) here.
  GAME_GetGameWork().PlayerRecord[0].State = 1;
}

TEST_F(PrivateSummonsTest, AHitGuardOrTouchStopsTheByteSequenceAndItsReadIndex) {
  for (int event : {10, 14, 46}) {
    SCOPED_TRACE(event);
    // Each event needs a new summoner, because the event before it has switched the byte sequence
    // off on the old one.
    OBJ_CBase* qr = Spawn(0, "QRSummoner");
    const int32_t index = ReadIndex(qr);
    QR_Intrpt(*qr, 44);
    ASSERT_EQ(ReadIndex(qr), index + 1);
    QR_Intrpt(*qr, event);
    EXPECT_EQ(qr->featureFlags & kByteSequence, 0u);
    EXPECT_EQ(qr->behaviourFlags & 0x8000u, 0u);
    // Another frame step after the stop must leave the index where the first step put it, at index
    // + 1.
    QR_Intrpt(*qr, 44);
    EXPECT_EQ(ReadIndex(qr), index + 1);
  }
}

// The owner at the origin facing right: home is (-100000, 360000).
class PipTest : public PrivateSummonsTest {
 protected:
  void SetUp() override {
    PrivateSummonsTest::SetUp();
    owner = world.Fighter(0);
    owner->posX = owner->posY = 0;
    owner->facing = 0;
    world.Fighter(1)->posX = 1000000;
    // A plain loop named as the familiar's action: no routine acts before the test's calls.
    pip = Spawn(0, "EffLoop");
    pip->actionName = KS_Name32("Pip");
  }
  // Also drops the pending request, so the pose read after the next call was asked for by that
  // call and not by the row before.
  void Place(int32_t x, int32_t y, uint32_t facing) {
    pip->posX = x;
    pip->posY = y;
    pip->facing = facing;
    pip->pendingRequest.Clear();
  }
  OBJ_CCharBase* owner = nullptr;
  OBJ_CBase* pip = nullptr;
};

// The rows at (50000, 110000) build up the priority. Facing 1, the bat dashes up; facing 0, the
// turn wins; the owner's stun flag 0x4 beats the turn, and the storm action beats the stun. "Far
// level" is 350000 across and 40000 up from home, too flat for the up or down dash. Right of the
// owner the bat should face left, and left of it right.
TEST_F(PipTest, ChoosesItsPoseByPriority) {
  const struct {
    const char* what;
    int32_t x, y;
    uint32_t facing;
    uint32_t ownerState;
    const char* ownerAction;
    const char* pose;
  } cases[] = {
      {"near home", -100000, 300000, 0, 0, nullptr, "PipNeutral"},
      // 150000 across and 250000 below home: steeper than 80 %, 291,547 away.
      {"far below", 50000, 110000, 1, 0, nullptr, "PipDashUp"},
      {"far above", 50000, 610000, 1, 0, nullptr, "PipDashDown"},
      {"far level", 250000, 400000, 1, 0, nullptr, "PipDash"},
      {"straight below", -100000, 0, 0, 0, nullptr, "PipDashUp"},
      {"turning blocks the dash", 50000, 110000, 0, 0, nullptr, "PipTurn"},
      {"left of the owner facing left", -200000, 360000, 1, 0, nullptr, "PipTurn"},
      {"owner in stun", 50000, 110000, 0, 0x4, nullptr, "PipPlayerDamage"},
      {"storm", 50000, 110000, 0, 0x4, "UltimateStorm", "PipStorm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Place(c.x, c.y, c.facing);
    owner->stateFlags = c.ownerState;
    owner->actionName = KS_Name32(c.ownerAction ? c.ownerAction : "CmnActStand");
    PipControl(*pip, 3);
    EXPECT_EQ(PendingAction(pip), c.pose);
    // Bit 0x2 of userFlags records that the bat is shown, and bit 0x4 of behaviourFlags is set
    // while it hides. The two must change together, as the hiding test checks from the other side.
    EXPECT_EQ(pip->userFlags & 0x2, 0x2);
    EXPECT_EQ(pip->behaviourFlags & 0x4, 0u);
  }
}

// Event 44 moves the bat, while event 3 in the other tests chooses its pose. The hover point is
// not home: it has the same x but lies at y 400000 instead of 360000.
TEST_F(PipTest, EasesThreePercentTowardItsHoverPointEveryFrameStep) {
  Place(1000000, 0, 1);
  PipControl(*pip, 44);
  // Toward (-100000, 400000): 3 % of -1,100,000 and of 400,000.
  EXPECT_EQ(pip->posX, 1000000 - 33000);
  EXPECT_EQ(pip->posY, 12000);
  // With bit 0x1 set the hover point drops from y 400000 to 340000. Starting at its x leaves only
  // the vertical step to check.
  pip->userFlags |= 0x1;
  Place(-100000, 0, 1);
  PipControl(*pip, 44);
  EXPECT_EQ(pip->posY, 10200);  // 3 % of 340,000
}

TEST_F(PipTest, HidesOnTheOwnersMarkerAndMakesOneBatDeleteWhenFarFromIt) {
  owner->RequestActionForced(KS_Name32(kit::kTestMarkerAction));
  // The marker box belongs to the sprite of the requested action, so a frame has to run before the
  // owner's collision data holds it.
  world.Step();
  ASSERT_EQ(owner->collision.GetBoxCount(kit::kTestMarkerBoxKind), 1u);
  int32_t bx = 0, by = 0;
  ASSERT_EQ(owner->GetBoxPosition(kit::kTestMarkerBoxKind, 0, &bx, &by), 1u);
  pip->userFlags |= 0x2;  // shown on the previous frame
  Place(bx + 400000, by, 1);
  // Empties the reference left by earlier creations, so that an object found there after the call
  // must come from PipControl.
  ReleaseObjectRef(pip->lastCreated);
  uint32_t serial = 0;
  for (int frame = 0; frame < 3; ++frame) {
    owner->stateFlags = frame == 2 ? 0x4 : 0;  // a hidden bat keeps hiding in stun
    PipControl(*pip, 3);
    ASSERT_NE(pip->lastCreated.Get(), nullptr);
    EXPECT_STREQ(pip->lastCreated.Get()->actionName.c_str(), "BatDelete");
    // The serial number of the first frame's object is kept. The same number on the next two
    // frames means that no second delete object replaced it.
    if (frame == 0) serial = pip->lastCreated.Get()->serialId;
    EXPECT_EQ(pip->lastCreated.Get()->serialId, serial);  // made once
    EXPECT_EQ(pip->GetWorldPosX(), bx);
    EXPECT_EQ(pip->GetWorldPosY(), by);
    EXPECT_EQ(pip->userFlags & 0x2, 0);
    EXPECT_EQ(pip->behaviourFlags & 0x4, 0x4u);
    EXPECT_EQ(PendingAction(pip), "PipHide");
  }

  // Shown again, then hidden near the box: no delete object.
  owner->RequestActionForced(script_name::CmnActStand);
  world.Step();
  PipControl(*pip, 3);
  EXPECT_EQ(pip->userFlags & 0x2, 0x2);
  EXPECT_EQ(pip->behaviourFlags & 0x4, 0u);
  owner->RequestActionForced(KS_Name32(kit::kTestMarkerAction));
  world.Step();
  // The bat counts as shown again and is 100000 from the box instead of 400000. The distance is
  // thus what decides against the delete object, not the shown bit.
  pip->userFlags |= 0x2;
  Place(bx + 100000, by, 1);
  ReleaseObjectRef(pip->lastCreated);
  PipControl(*pip, 3);
  EXPECT_EQ(pip->lastCreated.Get(), nullptr);
  EXPECT_EQ(PendingAction(pip), "PipHide");
}

class WindTest : public PrivateSummonsTest {
 protected:
  void SetUp() override {
    PrivateSummonsTest::SetUp();
    owner = world.Fighter(1);
    opp = world.Fighter(0);
    // The value 250 is one of four segments of 1000 and just enough for a wind; a later test shows
    // that 249 is refused.
    owner->Command23003(0, 1, 0, 4, 1000, 250, 0xFFFFFFFFu, 0xFFFFFFFFu);  // one full segment
    wind = Spawn(1, "IMWind");
  }
  // Value 62 = request, the owner facing, its inputs 1 to 3 recognised or not.
  void Ready(int32_t request, uint32_t facing, bool in1, bool in2, bool in3) {
    // Sets up a call that would succeed if the inputs fit: the request is in place and action
    // frame 7 is the first one past the wait. Facing and input side are set alike because the
    // inputs are written to the table of that side.
    wind->SetOperandValue(2, 62, request);
    wind->actionFrame = 7;
    wind->userWord = 0;
    owner->facing = owner->inputSide = facing;
    uint8_t* t = owner->inputTable[facing];
    // Wipes the whole table so that buttons from an earlier row cannot satisfy this one.
    std::memset(t, 0, OBJ_CCharBase::kInputEntries);
    // The second and third inputs are the held entries or the recent presses (switch 717).
    t[ButtonBlock(0) + kPressedRecently] = in1;
    t[ButtonBlock(1) + kHeld] = t[ButtonBlock(1) + kPressedRecently] = in2;
    t[ButtonBlock(2) + kHeld] = t[ButtonBlock(2) + kPressedRecently] = in3;
  }
  OBJ_CCharBase* owner = nullptr;
  OBJ_CCharBase* opp = nullptr;
  OBJ_CBase* wind = nullptr;
};

// The result depends on the request, the owner's facing, the opponent being in the air and which
// input fits. Request 2 with the first input gives 6 facing right and 4 facing left, and 8 with
// the second input against an airborne opponent. The last three rows press inputs their request
// does not accept.
TEST_F(WindTest, TurnsTheRequestIntoOneOfSixWindFunctions) {
  const struct {
    int32_t request;
    uint32_t facing;
    bool oppAir;
    bool in1, in2, in3;
    int32_t function;  // 0: none called
  } cases[] = {
      {2, 0, false, true, false, false, 6}, {2, 1, false, true, false, false, 4}, {2, 0, true, false, true, false, 8},
      {3, 1, false, true, false, false, 1}, {3, 0, false, true, false, false, 3}, {5, 0, false, false, false, true, 2},
      {1, 1, false, false, true, false, 4}, {6, 0, false, true, false, false, 6}, {4, 0, false, false, false, true, 6},
      {4, 0, false, true, true, false, 0},  {5, 1, false, true, false, false, 0}, {2, 0, false, false, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "request " << c.request << " facing " << c.facing << " air " << c.oppAir);
    Ready(c.request, c.facing, c.in1, c.in2, c.in3);
    opp->charStateFlags = c.oppAir ? 0x20000u : 0u;
    IM_EasyModeWind(*wind, 16);
    EXPECT_EQ(wind->userWord, c.function);
    // A call uses the request up, while a refused one keeps it, so that a fitting input on a later
    // frame can still trigger the wind.
    EXPECT_EQ(Value(wind, 62), c.function ? 0 : c.request);
  }
}

// One condition at a time is broken and then repaired: the frame, the segment, the style, the
// event. The final call succeeds with the request set at the start, so none of the refusals
// consumed it.
TEST_F(WindTest, WaitsSixFramesNeedsTheSegmentTheStyleAndClearsAtTheActionEnd) {
  Ready(2, 0, true, false, false);
  wind->actionFrame = 6;
  IM_EasyModeWind(*wind, 16);
  EXPECT_EQ(wind->userWord, 0);
  EXPECT_EQ(Value(wind, 62), 2);
  wind->actionFrame = 7;
  owner->counterRecords[0].value = 249;
  IM_EasyModeWind(*wind, 16);
  EXPECT_EQ(wind->userWord, 0);
  owner->counterRecords[0].value = 250;
  GAME_GetGameWork().PlayerRecord[1].ControlStyle = 0;
  IM_EasyModeWind(*wind, 16);
  EXPECT_EQ(wind->userWord, 0);
  GAME_GetGameWork().PlayerRecord[1].ControlStyle = 2;
  IM_EasyModeWind(*wind, 3);  // only event 16 acts
  EXPECT_EQ(wind->userWord, 0);
  IM_EasyModeWind(*wind, 16);
  EXPECT_EQ(wind->userWord, 6);
  Ready(3, 0, true, false, false);
  // Event 1, the action's end, drops an unused request so that it cannot fire in a later action.
  IM_EasyModeWind(*wind, 1);
  EXPECT_EQ(Value(wind, 62), 0);
}

TEST_F(WindTest, TheWindCheckContinuesAtTheLabelOfTheWindSideOnce) {
  // The check object runs the private function every frame and turns to face the
  // opponent on the left: a positive wind blows against it (label 135, side 2).
  OBJ_CBase* flog = Spawn(1, "IMFlog");
  // The 7 is a mark: a reaction leaves userFlags at 0, so a 7 that is still there means the check
  // did nothing.
  flog->userFlags = 7;
  world.Step();
  EXPECT_EQ(flog->userFlags, 7);  // no wind: nothing
  EXPECT_EQ(Value(flog, 48), 0);
  owner->windFrames = 100;
  owner->windForce = 3000;
  world.Step();
  world.Step();
  EXPECT_EQ(flog->facing, 1u);
  EXPECT_EQ(Value(flog, 48), 2);
  EXPECT_EQ(flog->userFlags, 0);
  flog->userFlags = 7;
  for (int i = 0; i < 3; ++i) world.Step();
  EXPECT_EQ(flog->userFlags, 7);  // the same side again: nothing
  // Reversing the force changes the wind side from 2 to 1, which differs from the side stored in
  // value 48, so the check reacts again.
  owner->windForce = -3000;
  world.Step();
  world.Step();
  EXPECT_EQ(Value(flog, 48), 1);
  EXPECT_EQ(flog->userFlags, 0);
  // Turning clears the side, so the same wind reacts again.
  flog->userFlags = 7;
  flog->facing = 0;
  // Called directly rather than through a frame, so that value 48 is seen at 0 straight after the
  // turn, before another check could store a side again.
  IM_FlogWindCheck(*flog, {});
  EXPECT_EQ(flog->facing, 1u);
  EXPECT_EQ(flog->userFlags, 0);
  EXPECT_EQ(Value(flog, 48), 0);
}

}  // namespace

namespace {

// Both fighters in the easy style. "qr" with its counter set runs the summoner and the bat;
// its sprite shows the marker from frame 60 to 100. "im" blows a wind from the start, its
// wind object gets request 2 at frame 40 with the first button pressed, and its check
// object reacts to the wind.
struct SummonRun {
  std::vector<uint64_t> hashes;
  std::string summonFrames;  // owner frame counts of the summons
  std::string pipPoses;      // the bat's actions as they change
  int32_t windCalls = 0, windSide = 0;
};

// Plays a fixed script of 160 frames in the given world and returns what happened. Nothing here
// depends on an earlier run, so two new worlds must give the same hashes. The world must not have
// been started yet.
SummonRun RunSummons(BattleWorld& world) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.PlayerRecord[0].ControlStyle = work.PlayerRecord[1].ControlStyle = 2;
  for (int side = 0; side < 2; ++side) {
    const kit::BattlePacks packs = kit::WriteCompanionFighterPacks(battle_content::FileCode(side == 0 ? kQR : kIM));
    world.Place(kSideScriptSlots[side], packs.scr);
    world.Place(kSideCellSlots[side], packs.col);
  }
  BattleWorld::Setup setup;
  setup.fighters[0] = kQR;
  setup.fighters[1] = kIM;
  world.Start(setup);
  OBJ_CCharBase* qr = world.Fighter(0);
  OBJ_CCharBase* im = world.Fighter(1);
  qr->fighterCounters[0] = 1;
  im->Command23003(0, 1, 0, 4, 1000, 1000, 0xFFFFFFFFu, 0xFFFFFFFFu);
  im->windFrames = 150;
  im->windForce = -3000;
  auto spawn = [](OBJ_CCharBase* f, const char* action) {
    f->Command4000(KS_Name32(action), kSummonOwnPoint);
    return f->lastCreated.Get();
  };
  OBJ_CBase* summoner = spawn(qr, "QRSummoner");
  OBJ_CBase* pip = spawn(qr, "Pip");
  OBJ_CBase* wind = spawn(im, "IMWind");
  OBJ_CBase* flog = spawn(im, "IMFlog");

  SummonRun run;
  // Keeps the last hash from before the loop as entry 0, so entry n belongs to frame n and the
  // golden index 160 exists.
  const size_t start = world.hashes.size() - 1;
  // Starts from the current count, so that only calls made during the loop are logged as summons.
  int32_t calls = summoner->GetOperandValue(2, kit::kTestCallCount);
  std::string pose;
  for (uint32_t n = 1; n <= 160; ++n) {
    // These changes are made before the step, so they already count in frame n. The button is held
    // from frame 40 to 43, starting together with the request it has to answer.
    if (n == 60) qr->RequestActionForced(KS_Name32(kit::kTestMarkerAction));
    if (n == 100) qr->RequestActionForced(script_name::CmnActStand);
    if (n == 40) wind->SetOperandValue(2, 62, 2);
    const uint32_t pressA = n >= 40 && n < 44 ? GAME_GetAttackMask(1, 0) : 0;
    world.StepMasks(BattleWorld::MaskOf(n < 30 ? 6 : 5, 0), pressA);
    const int32_t now = summoner->GetOperandValue(2, kit::kTestCallCount);
    if (now != calls) run.summonFrames += std::to_string(qr->frameCount) + " ";
    calls = now;
    // Logs a name only when it differs from the last one. The pose starts empty, so the action
    // after the first step is logged too.
    if (pose != pip->actionName.c_str()) {
      pose = pip->actionName.c_str();
      run.pipPoses += pose + " ";
    }
  }
  run.windCalls = wind->GetOperandValue(2, kit::kTestCallCount);
  run.windSide = flog->GetOperandValue(2, 48);
  run.hashes.assign(world.hashes.begin() + static_cast<long>(start), world.hashes.end());
  return run;
}

class SummonScenarioTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // RunSummons overwrites both control styles in the global game work and does not restore them,
    // so this fixture does.
    for (int side = 0; side < 2; ++side) saved[side] = GAME_GetGameWork().PlayerRecord[side].ControlStyle;
  }
  void TearDown() override {
    for (int side = 0; side < 2; ++side) GAME_GetGameWork().PlayerRecord[side].ControlStyle = saved[side];
    ScriptTest::TearDown();
  }
  uint32_t saved[2] = {};
};

TEST_F(SummonScenarioTest, SummonsBatAndWindRunTheSameOnTwoRunsWithGoldenHashes) {
  const auto [first, second] = RunTwice([] {
    BattleWorld world;
    return RunSummons(world);
  });
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(reports.empty()) << reports.front();
  // Every 30 frames of the owner; the bat hides on the marker and shows again; one wind
  // function; the wind blows the way the left-facing check object faces (label 134).
  EXPECT_EQ(first.summonFrames, "30 60 90 120 150 ");
  EXPECT_EQ(first.pipPoses, "PipDashUp PipNeutral PipTurn PipHide PipTurn PipNeutral ");
  EXPECT_EQ(first.windCalls, 1);
  EXPECT_EQ(first.windSide, 1);
  EXPECT_EQ(second.summonFrames, first.summonFrames);
  // Frame 80 lies in the stretch where the marker is shown and the bat hides, and 160 is the last
  // frame played.
  ExpectGoldenHashes("summons", first.hashes, {1, 80, 160},
                     {0x0e4eeb076c346222ull, 0x84de9d4354f695abull, 0xa1018162bf3ae564ull}, 0x471877c431dfdccdull);
}

}  // namespace
