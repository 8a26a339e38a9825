// The doll companion on the kit's "od" fixture fighter (side 0) in a headless world:
// tables of situations run through the three routines directly, then a scenario through
// the private-interrupt dispatch with golden per-frame hashes.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "tools/kit/companion_packs.h"

namespace {

constexpr int32_t kOD = 18;  // roster index of the fixture code "od"
// Slots for side 0's script pack and its .col pack; both have to be filled before the world
// starts.
constexpr uint32_t kOvrixScriptSlot = 81, kOvrixCellSlot = 83;
constexpr uint32_t kOvrixOwnPoint = 100;
constexpr int32_t kEnergyMax = 1000;

// Gives the empty string when nothing is requested, so the tables below use "" for "the routine
// asked for nothing".
std::string Pending(const OBJ_CBase* o) { return o->pendingRequest.name.c_str(); }
OBJ_String16 Name16(const char* text) {
  OBJ_String16 name;
  name.Assign(text);
  return name;
}

// Each test gets its own started world, with the doll's fighter on side 0 at full energy. The
// tests then call a routine directly on a doll posed by Doll() and read back its position, its
// pending request and its operands. Apart from the dispatch test they don't step frames, so what
// changes comes from the call itself. f and opp point into the world and are valid only after
// SetUp has started it.
class OvrixTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    const kit::BattlePacks packs = kit::WriteCompanionFighterPacks(battle_content::FileCode(kOD));
    world.Place(kOvrixScriptSlot, packs.scr);
    world.Place(kOvrixCellSlot, packs.col);
    BattleWorld::Setup setup;
    setup.fighters[0] = kOD;
    world.Start(setup);
    f = world.Fighter(0);
    opp = world.Fighter(1);
    // Full energy is the starting point because a doll whose fighter is at 0 asks for
    // OVAct_OverHeat instead of following; tests that want that lower it themselves.
    SetEnergy(kEnergyMax);
  }
  // Sets the energy counter of side 0's fighter with kEnergyMax as its limit; the tests read it
  // back as counterRecords[0].value.
  void SetEnergy(int32_t value) {
    f->Command23003(0, 1, 0, 4, kEnergyMax, static_cast<uint32_t>(value), 0xFFFFFFFFu, 0xFFFFFFFFu);
  }
  OBJ_CBase* SpawnDoll(const char* action) {
    f->Command4000(KS_Name32(action), kOvrixOwnPoint);
    OBJ_CBase* doll = f->lastCreated.Get();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and can't be
    // used in a function that returns a pointer.
    EXPECT_NE(doll, nullptr);
    return doll;
  }
  // The fighter at (fx, fy) facing right, the opponent far right, the doll at (x, y) facing
  // right with follow distance 0 and no drain, its action named `action` (it runs a plain
  // loop, so no routine acts before the test's call).
  OBJ_CBase* Doll(const char* action, int32_t x, int32_t y, int32_t fx = 0, int32_t fy = 0) {
    // Both fighters are placed again on each call, so a table row doesn't inherit positions from
    // the row before. A test that wants the opponent elsewhere must move it after this call.
    f->posX = fx;
    f->posY = fy;
    f->facing = 0;
    opp->posX = 1800000;
    OBJ_CBase* doll = SpawnDoll("EffLoop");
    // Only the name is replaced: the routines choose by action name, while the script that runs
    // stays the plain loop.
    doll->actionName = KS_Name32(action);
    doll->posX = x;
    doll->posY = y;
    doll->facing = 0;
    doll->SetOperandValue(2, 55, 0);
    doll->SetOperandValue(2, 57, 0);
    // Drops whatever creating the doll may have requested, so Pending() shows only what the tested
    // routine asks for.
    doll->pendingRequest.Clear();
    return doll;
  }

  BattleWorld world;
  OBJ_CCharBase* f = nullptr;
  OBJ_CCharBase* opp = nullptr;
};

// The target is the fighter's x plus the follow distance, and one call covers 8 % of the way. From
// -200,000 to 0 that is 16,000; from -500,000 it would be 40,000 and is cut to 30,000. The limit
// holds for the distance as well: 1,000,000 would give 80,000 and also moves 30,000.
TEST_F(OvrixTest, FollowsAtEightPercentClampedToThirtyThousand) {
  const struct {
    int32_t x, distance, moved;
  } cases[] = {{-200000, 0, 16000}, {-500000, 0, 30000}, {200000, 0, -16000}, {0, 100000, 8000},
               {0, 1000000, 30000}, {-30000, 0, 2400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " distance " << c.distance);
    OBJ_CBase* doll = Doll("OVAct_Follow", c.x, 0);
    doll->SetOperandValue(2, 55, c.distance);
    OvrixFollow(*doll, 3);
    EXPECT_EQ(doll->posX - c.x, c.moved);
    EXPECT_EQ(doll->posY, 0);
  }
}

// Vertically the doll covers 5 % of the way, not 8 %. With the fighter at 150,000 it rises 7,500
// and asks for the jump; at 140,000 a doll on the ground stays down. In the air there is no such
// threshold: from 100,000 towards 140,000 it rises 2,000.
TEST_F(OvrixTest, AGroundedDollJumpsOnlyFromOneHundredFiftyThousand) {
  OBJ_CBase* doll = Doll("OVAct_Follow", 0, 0, 0, 140000);
  OvrixFollow(*doll, 3);
  EXPECT_EQ(doll->posY, 0);  // target y 0 on the ground
  EXPECT_EQ(Pending(doll), "");
  doll = Doll("OVAct_Follow", 0, 0, 0, 150000);
  OvrixFollow(*doll, 3);
  EXPECT_EQ(doll->posY, 7500);
  EXPECT_EQ(Pending(doll), "OVAct_Jump");
  // In the air the doll aims at the fighter's height even below it.
  doll = Doll("OVAct_AirRelay", 0, 100000, 0, 140000);
  OvrixFollow(*doll, 3);
  EXPECT_EQ(doll->posY, 102000);
}

TEST_F(OvrixTest, WalksFollowTheMovementAndTheStageEdgeBlocksWalkingBack) {
  // The leftmost x for a body of the fighter's push width: the stage's left limit plus half the
  // width, at 1,000 position units to one unit of width.
  const int32_t edge = -1920000 + f->GetPushWidth() * 500;
  const struct {
    const char* what;
    const char* action;
    int32_t x, distance;
    const char* request;
  } cases[] = {
      {"forward", "OVAct_Follow", -100000, 0, "OVAct_FMove"},
      {"small forward", "OVAct_Follow", -60000, 0, ""},
      {"back", "OVAct_Follow", 0, -100000, "OVAct_BMove"},
      {"back at the edge", "OVAct_Follow", edge, -100000, ""},
      {"forward walk slows", "OVAct_FMove", -30000, 0, "OVAct_FMoveEnd"},
      {"forward walk goes on", "OVAct_FMove", -100000, 0, ""},
      {"back walk goes on", "OVAct_BMove", 0, -100000, ""},
      {"back walk at the edge", "OVAct_BMove", edge, -100000, "OVAct_BMoveEnd"},
      {"back walk slows", "OVAct_BMove", 0, -30000, "OVAct_BMoveEnd"},
      {"turning", "OVAct_Turn", -100000, 0, ""},
  };
  // The requests depend on the size of the step, which is 8 % of the distance. A doll starts
  // walking at a step of 8,000 but not at 4,800, and a walk under way ends at 2,400. At the edge
  // the target lies 100,000 beyond it, so a walk back doesn't start and one under way ends.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // For the edge rows the fighter stands at the edge too; otherwise the target would lie far to
    // the right and the doll would want to go forward.
    OBJ_CBase* doll = Doll(c.action, c.x, 0, c.x == edge ? edge : 0);
    doll->pushWidthOverride = -1;
    // The doll gets the fighter's push width because edge was worked out from it.
    doll->pushWidth = f->GetPushWidth();
    doll->SetOperandValue(2, 55, c.distance);
    OvrixFollow(*doll, 3);
    EXPECT_EQ(Pending(doll), c.request);
  }
  // A doll facing away from the opponent turns first.
  OBJ_CBase* doll = Doll("OVAct_Follow", -100000, 0);
  // Has to come after Doll(), which puts the opponent on the right.
  opp->posX = -1800000;
  OvrixFollow(*doll, 3);
  EXPECT_EQ(Pending(doll), "OVAct_Turn");
}

TEST_F(OvrixTest, TheAirPoseFollowsTheSlopeOfTheMovement) {
  // The fighter 12,500 ahead: mx = 1000; dy of -40,000 or -20,000: my = -2000 or -1000.
  const struct {
    const char* action;
    int32_t dx, dy;
    const char* request;
  } cases[] = {
      {"OVAct_AirRelay", 12500, -40000, "OVAct_AirD"}, {"OVAct_AirRelay", 12500, -20000, "OVAct_AirF"},
      {"OVAct_AirRelay", 0, -40000, "OVAct_AirD"},     {"OVAct_AirRelay", 12500, 40000, "OVAct_AirF"},
      {"OVAct_AirRelay", -25000, 40000, "OVAct_AirF"}, {"OVAct_AirRelay", -50000, 40000, "OVAct_AirB"},
      {"OVAct_AirRelay", -12500, -40000, "OVAct_AirD"}, {"OVAct_AirRelay", -50000, -20000, "OVAct_AirB"},
      {"OVAct_AirF", 12500, -40000, "OVAct_AirFEnd"},  {"OVAct_AirB", 12500, -40000, "OVAct_AirBEnd"},
      {"OVAct_AirD", 12500, -20000, "OVAct_AirDEnd"},  {"OVAct_AirF", 12500, -20000, ""},
      {"OVAct_Jump", 12500, -40000, ""},
  };
  // The step is 8 % of dx and 5 % of dy. From the relay, 0 and -2,000 gives AirD, -4,000 and 2,000
  // gives AirB, but -2,000 and 2,000 still gives AirF. A doll already in a pose that no longer
  // fits asks for that pose's End action, not for the new pose; one that still fits asks for
  // nothing, and a jump is left alone. The height of 400,000 keeps the rows clear of the landing.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << " " << c.dx << " " << c.dy);
    OBJ_CBase* doll = Doll(c.action, 0, 400000, c.dx, 400000 + c.dy);
    OvrixFollow(*doll, 3);
    EXPECT_EQ(Pending(doll), c.request);
  }
  // Close to the ground, above a fighter standing on it, the landing is requested instead of a
  // change of pose.
  OBJ_CBase* doll = Doll("OVAct_AirF", 0, 5000, 0, 0);
  OvrixFollow(*doll, 3);
  EXPECT_EQ(Pending(doll), "OVAct_Landing");
}

// With energy at 0, a doll move in either the fighter's last or its pending request lifts the
// energy to 1 and lets the doll follow as usual. With neither, the doll overheats and stays where
// it is.
TEST_F(OvrixTest, EnergyIsHeldAtOneDuringADollMoveElseTheDollOverheats) {
  f->CallFunction(KS_Name32(kit::kTestDollMoveFunction));
  // The lookup by name comes only after the function has run and the index has been sorted.
  f->skillTable.nameIndex.Sort();
  const int32_t move = f->FindSkillByName(KS_Name32(kit::kTestDollMove));
  ASSERT_GE(move, 0);
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  uint8_t* mark = save->At(928424, 4);
  ASSERT_NE(mark, nullptr);
  // Cleared so that the value compared at the end comes from this test.
  std::memset(mark, 0, 4);

  SetEnergy(0);
  OBJ_CBase* doll = Doll("OVAct_Follow", -200000, 0);
  f->lastRequest.extra = move;
  OvrixFollow(*doll, 3);
  EXPECT_EQ(f->counterRecords[0].value, 1);
  EXPECT_EQ(Pending(doll), "OVAct_FMove");
  EXPECT_EQ(doll->posX, -184000);

  // Needed again because the call before left the energy at 1.
  SetEnergy(0);
  f->lastRequest.extra = -1;
  f->pendingRequest.extra = move;  // a doll move about to start counts too
  doll = Doll("OVAct_Follow", -200000, 0);
  OvrixFollow(*doll, 3);
  EXPECT_EQ(f->counterRecords[0].value, 1);

  SetEnergy(0);
  f->pendingRequest.extra = -1;
  doll = Doll("OVAct_Follow", -200000, 0);
  OvrixFollow(*doll, 3);
  EXPECT_EQ(Pending(doll), "OVAct_OverHeat");
  EXPECT_EQ(doll->posX, -200000);  // no move after the overheat
  // The overheat stores the value IsSideEligible gives for side 0; if that is 0, the bytes simply
  // stay clear.
  const uint32_t eligible = GAME_GetGameWork().IsSideEligible(0, 1, 1);
  uint32_t marked = 0;
  std::memcpy(&marked, mark, 4);
  EXPECT_EQ(marked, eligible);
}

// Operand 56 holds the damage level: 2 when the fighter has the hit-reaction flag, 1 for hit-stun
// frames alone. Following reacts only to level 2, attacking already to level 1.
TEST_F(OvrixTest, TheFighterInStunSendsTheDollIntoDamage) {
  OBJ_CBase* doll = Doll("OVAct_Follow", 0, 0);
  f->stateFlags |= OBJ_CBase::kStateHitReaction;
  OvrixFollow(*doll, 3);
  EXPECT_EQ(Pending(doll), "OVAct_OndrechtDamage");
  EXPECT_EQ(doll->GetOperandValue(2, 56), 2);
  f->stateFlags = 0;
  // Hit-stun frames alone are level 1: no damage while following.
  f->hitStunFrames = 5;
  doll = Doll("OVAct_Follow", 0, 0);
  OvrixFollow(*doll, 3);
  EXPECT_EQ(Pending(doll), "");
  // Attacking, level 1 is enough, unless the doll takes no reaction.
  doll = Doll("OVAct_Attack", 0, 0);
  OvrixAttack(*doll, 3);
  EXPECT_EQ(Pending(doll), "OVAct_OndrechtDamage");
  EXPECT_EQ(doll->GetOperandValue(2, 56), 1);
  doll = Doll("OVAct_Attack", 0, 0);
  // Operand 48 switches the reactions off. The fighter still has its 5 hit-stun frames here, yet
  // neither the idling event 3 nor the hit events 43 and 14 leave a request.
  doll->SetOperandValue(2, 48, 1);
  OvrixAttack(*doll, 3);
  OvrixAttack(*doll, 43);
  OvrixAttack(*doll, 14);
  EXPECT_EQ(Pending(doll), "");
}

// Event 14 chooses by contact height, with the body starting at exactly 180,000. NaN compares
// false with every number, so it falls to the leg like a low contact. Event 43 asks for
// OVAct_OndrechtDamage instead.
TEST_F(OvrixTest, AHitOnTheDollPicksLegOrBodyByTheContactHeight) {
  const struct {
    float y;
    const char* request;
  } cases[] = {{100000.0f, "OVAct_DamageLeg"},
               {179999.0f, "OVAct_DamageLeg"},
               {180000.0f, "OVAct_DamageBody"},
               {std::numeric_limits<float>::quiet_NaN(), "OVAct_DamageLeg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    OBJ_CBase* doll = Doll("OVAct_Attack", 0, 0);
    doll->pendingRequest.priority = 200;  // above the ordinary requests, below the hit's
    doll->contactPointY = c.y;
    OvrixAttack(*doll, 14);
    EXPECT_EQ(Pending(doll), c.request);
    EXPECT_EQ(doll->pendingRequest.priority, 300);
    EXPECT_EQ(doll->GetOperandValue(2, 56), 2);
  }
  OBJ_CBase* doll = Doll("OVAct_Attack", 0, 0);
  OvrixAttack(*doll, 43);
  EXPECT_EQ(Pending(doll), "OVAct_OndrechtDamage");
  // A doll move of the fighter ends an attack that ends on it.
  f->CallFunction(KS_Name32(kit::kTestDollMoveFunction));
  f->skillTable.nameIndex.Sort();
  f->lastRequest.extra = f->FindSkillByName(KS_Name32(kit::kTestDollMove));
  doll = Doll("OVAct_Attack", 0, 0);
  doll->SetOperandValue(2, 49, 1);
  OvrixAttack(*doll, 3);
  EXPECT_EQ(Pending(doll), "OVAct_SwitchFollow");
}

// When the damage ends, an empty energy counter leads to the overheat; with energy left, levels 0
// and 1 return to following.
TEST_F(OvrixTest, TheDamageEndGoesBackToFollowingOrLeaves) {
  const struct {
    int32_t energy, level, attackKind;
    const char* request;
  } cases[] = {
      {500, 0, 0, "OVAct_SwitchFollow"}, {500, 1, 0, "OVAct_SwitchFollow"}, {0, 0, 0, "OVAct_OverHeat"},
  };
  for (const auto& c : cases) {
    SetEnergy(c.energy);
    OBJ_CBase* doll = Doll("OVAct_DamageEnd", 0, 0);
    doll->SetOperandValue(2, 56, c.level);
    f->receivedAttack.words[0] = c.attackKind;
    OvrixDamage(*doll, 3);
    EXPECT_EQ(Pending(doll), c.request);
  }
  // Level 2 leaves unless the side is active and the attack kind is 2 or less.
  SetEnergy(500);
  OBJ_CBase* doll = Doll("OVAct_DamageEnd", 0, 0);
  doll->SetOperandValue(2, 56, 2);
  OvrixDamage(*doll, 3);
  // The loop left the attack kind at 0, so only the side's activity decides here; the expected
  // request is taken from the same query.
  EXPECT_EQ(Pending(doll), GAME_GetGameWork().IsSideActive(0) ? "OVAct_SwitchFollow" : "OVAct_DamageDelete");
  // The level only grows, and only in the damage end does the routine request.
  doll = Doll("OVAct_OndrechtDamage", 0, 0);
  f->hitStunFrames = 4;
  OvrixDamage(*doll, 3);
  EXPECT_EQ(doll->GetOperandValue(2, 56), 1);
  f->hitStunFrames = 0;
  // The stun is over, but the level must stay at 1 and not fall back to 0.
  OvrixDamage(*doll, 3);
  OvrixDamage(*doll, 0);
  EXPECT_EQ(doll->GetOperandValue(2, 56), 1);
  EXPECT_EQ(Pending(doll), "");
}

}  // namespace

namespace {

// Command32 names the routine and PrivateInterrupt passes it the events. Of the events sent here
// only 3 moves the following doll, by 8 % of 200,000 to -184,000.
TEST_F(OvrixTest, TheDispatchPassesTheFollowRoutineOnlyTheIdlingEvent) {
  OBJ_CBase* doll = Doll("OVAct_Follow", -200000, 0);
  doll->Command32(Name16("OvrixFollow"));
  for (int event : {0, 14, 16, 43, 44}) doll->PrivateInterrupt(event);
  EXPECT_EQ(doll->posX, -200000);
  doll->PrivateInterrupt(3);
  EXPECT_EQ(doll->posX, -184000);
  // The damage routine takes event 0 and does nothing with it.
  doll = Doll("OVAct_DamageEnd", 0, 0);
  doll->Command32(Name16("OvrixDamage"));
  doll->PrivateInterrupt(0);
  EXPECT_EQ(Pending(doll), "");
  doll->PrivateInterrupt(3);
  EXPECT_EQ(Pending(doll), "OVAct_SwitchFollow");
}

// The fighter walks forward and back, jumps up and forward while its doll
// follows; the doll's actions along the way and the per-frame hashes are kept.
std::vector<uint64_t> RunDoll(BattleWorld& world, std::string* actions) {
  const kit::BattlePacks packs = kit::WriteCompanionFighterPacks(battle_content::FileCode(kOD));
  world.Place(kOvrixScriptSlot, packs.scr);
  world.Place(kOvrixCellSlot, packs.col);
  BattleWorld::Setup setup;
  setup.fighters[0] = kOD;
  world.Start(setup);
  OBJ_CCharBase* f = world.Fighter(0);
  f->Command23003(0, 1, 0, 4, kEnergyMax, kEnergyMax, 0xFFFFFFFFu, 0xFFFFFFFFu);
  f->Command4000(KS_Name32("OVAct_Spawn"), kOvrixOwnPoint);
  OBJ_CBase* doll = f->lastCreated.Get();
  // Keeps the last hash from before the inputs as element 0, so element n belongs to the frame
  // after n inputs. At least one hash must exist by now, or the unsigned subtraction would wrap.
  const size_t start = world.hashes.size() - 1;
  std::string last;
  // 582 frames in all. Each jump is a single frame of input followed by 150 neutral ones, which
  // give the doll time to follow and land.
  for (uint32_t word : BattleWorld::Words("6*40 5*20 4*200 5*20 8*1 5*150 9*1 5*150")) {
    world.Step(word);
    // An action is noted once when it begins, not on each frame it lasts.
    if (last != doll->actionName.c_str()) {
      last = doll->actionName.c_str();
      *actions += last + " ";
    }
  }
  return std::vector<uint64_t>(world.hashes.begin() + static_cast<long>(start), world.hashes.end());
}

// Derives from ScriptTest rather than OvrixTest because each run builds its own BattleWorld, and
// the fixture's would be alive beside it.
class OvrixScenarioTest : public ScriptTest {};

TEST_F(OvrixScenarioTest, TheDollFollowsItsFighterTheSameOnTwoRunsWithGoldenHashes) {
  struct DollRun {
    std::vector<uint64_t> hashes;
    std::string actions;
  };
  const auto [first, second] = RunTwice([] {
    BattleWorld world;
    DollRun run;
    run.hashes = RunDoll(world, &run.actions);
    return run;
  });
  EXPECT_TRUE(reports.empty()) << reports.front();
  // The space after the name makes the search match whole names; without it OVAct_FMove would also
  // be found inside OVAct_FMoveEnd.
  for (const char* seen : {"OVAct_Follow", "OVAct_FMove", "OVAct_FMoveEnd", "OVAct_BMove", "OVAct_BMoveEnd",
                           "OVAct_Jump", "OVAct_AirF", "OVAct_AirD", "OVAct_Landing"})
    EXPECT_NE(first.actions.find(std::string(seen) + " "), std::string::npos) << seen << " in " << first.actions;
  EXPECT_EQ(second.actions, first.actions);
  ExpectGoldenHashes("doll follow", first.hashes, {1, 300, 580},
                     {0xa268a1c3f24042f5ull, 0xba72ae9791be2bc0ull, 0x15c3fa42f8ccf597ull}, 0x67b93f0c345113a4ull);
}

}  // namespace
