// The built-in script values: every id read on a fighter and on an effect it created,
// every writable id written, and the reads and writes the values table singles out.
#include <gtest/gtest.h>

#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/Object/obj_SharedValues.h"
#include "Scene/Battle/test/object_fixture.h"
#include "game/framework/game_work.h"

namespace {

// Prepares a fight between f and g with an effect e created by f, and gives the fields behind the
// script values recognisable numbers, often one for the fighter and another for the effect. A read
// that ends up in the wrong field or on the wrong object then shows in the number itself. Part of
// this state is global, so TearDown has to undo what SetUp wrote there.
class ObjectValuesTest : public ObjectTest {
 protected:
  void SetUp() override {
    // Must come first: the fighters and the manager used below belong to the battle set up by the
    // base.
    ObjectTest::SetUp();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeVersus;
    work.BattleSlot[0].IntroVariant = 2;
    work.BattleSlot[0].BossFlag = 1;
    work.PlayerRecord[0].State = 1;
    work.PlayerRecord[0].ControlStyle = 2;
    GetGlobalParamTable().params[156].value = 1560;
    GetGlobalParamTable().params[243].value = 2430;
    OBJ_SharedValues& shared = OBJ_GetSharedValues();
    // Id 43 reads the first of these, and ids 63 to 70 read the entries 1 to 8, that is 601 to
    // 608.
    for (int k = 0; k < 9; ++k) shared.globalWork[k] = 600 + k;
    shared.eventArgs[0] = 440;
    shared.eventArgs[1] = 450;
    manager->sequence.phase = BATTLE_CSequence::kFight;
    manager->sequence.flags = 0x80000;

    f = Fighter(0);
    g = Fighter(1);
    f->facing = 0;
    f->posX = 200000;
    g->posX = -100000;
    AssignObjectRef(f->opponent, g);
    e = Spawn(f);
    e->team = 2;
    // The effect faces the other way from the fighter, so that mirrored and unmirrored reads give
    // different results.
    e->facing = 1;
    e->posX = 10000;
    e->posY = 5000;

    f->resultValue = 11, e->resultValue = -11;
    f->rotation = 2000, e->rotation = 3000;
    f->userFlags = 21, e->userFlags = 22;
    f->userWord = 31, e->userWord = 32;
    // Fighter words, set once: reads on the effect reach them through its owner and also give 41
    // to 44 for ids 4 to 7.
    for (int i = 0; i < 4; ++i) f->fighterCounters[i] = 41 + i;
    f->velocityX = -3000, e->velocityX = 500;
    f->velocityY = 90, e->velocityY = 91;
    f->moveInputFlags = 0x8000 | 0x4000;
    f->charStateFlags = OBJ_CCharBase::kPostureEntryB;
    f->actionFrame = 140, e->actionFrame = 141;
    f->pointCharges = 230, e->pointCharges = 231;
    f->stateFlags |= OBJ_CBase::kStateHitReaction;
    // The last number is the value, 1, 11, 21, 31 and 41, read by ids 27 to 31. The 100 is the
    // record's upper limit: writing 500 to id 27 reads back as 100.
    for (int i = 0; i < 5; ++i) f->counterRecords[i] = {0, 0, 0, 100, 10 * i + 1};
    f->opponentSide = 1;
    // Ids 47 to 62 map to these sixteen entries, so id 54 gives 1007 on the fighter and 2007 on
    // the effect.
    for (int i = 0; i < 16; ++i) f->workValues[i] = 1000 + i, e->workValues[i] = 2000 + i;
    f->Command23021(7100);
    e->Command23021(7101);
    f->featureFlags |= 0x80;
    f->attackRate = 740, f->defenceRate = 750, f->altGauge = 760, f->scriptRate = 780;
    f->specialStock = 3;
    f->stopFrames = 5;
    g->constantFlags = 1;
    f->projectileDamageRate = 85;
    f->faceScript.Assign("Q");
    f->scriptWords[0] = 970, f->scriptWords[1] = 980, f->scriptWords[2] = 990;
    f->xScale = 1100, e->xScale = 900;
    f->xScaleSpeed = 11, e->xScaleSpeed = 12;
    f->scaleFactor = 1020;
    g->stateFlags |= OBJ_CBase::kStateHitReaction;
    g->receivedAttack.words[102] = 31;
  }

  void TearDown() override {
    // The game work, the parameter table and the shared values outlive the fixture; left as they
    // are, they would change the outcome of tests that run later.
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeArcade;
    work.BattleSlot[0].IntroVariant = 0;
    work.BattleSlot[0].BossFlag = 0;
    work.PlayerRecord[0].State = 0;
    work.PlayerRecord[0].ControlStyle = 0;
    GetGlobalParamTable() = GAME_CGlobalParamTable();
    OBJ_GetSharedValues() = OBJ_SharedValues();
    ObjectTest::TearDown();
  }

  OBJ_CCharBase* f = nullptr;
  OBJ_CCharBase* g = nullptr;
  OBJ_CBase* e = nullptr;
};

TEST_F(ObjectValuesTest, EveryIdReadsOnAFighterAndOnItsEffect) {
  struct Row {
    int id;
    // Equal numbers mostly mark a value taken from the owner or from the battle, different ones a
    // value of the object itself.
    int32_t fighter, effect;
  };
  // The effect: own x 10,000, y 5,000, facing -x; the fighter at x 200,000 facing +x;
  // the opponent at x -100,000. Fighter-only words are read on the owner for both.
  const Row rows[] = {
      {0, 11, -11},         {1, 2000, 3000},      {2, 21, 22},          {3, 31, 32},
      {4, 41, 41},          {5, 42, 42},          {6, 43, 43},          {7, 44, 44},
      {8, -3000, -500},     {9, 90, 91},          {10, 0x8000, 0},      {11, 1, 1},
      {12, 0, 0},           {13, 1, 1},           {14, 140, 141},       {15, 300000, 110000},
      {16, 0, 5000},        {17, 1, 1},           {18, 200000, 10000},  {19, 0, 5000},
      {20, 1560, 1560},     {21, 1720000, 1930000}, {22, 2120000, 1910000}, {23, 230, 231},
      {24, 0, 0},           {25, 300000, 223800}, {26, 4, 4},           {27, 1, 1},
      {28, 11, 11},         {29, 21, 21},         {30, 31, 31},         {31, 41, 41},
      {32, 0, 1},           {33, 1, 0},           {34, 0, 1},           {35, 1, 1},
      {36, -300000, -110000}, {37, 0, -5000},     {38, 1, 1},           {39, 0, 0},
      {40, 0, 0},           {41, 1, 1},           {42, 0, 0},           {43, 600, 600},
      {44, 440, 440},       {45, 450, 450},       {46, 0, 272200},      {47, 1000, 2000},
      {54, 1007, 2007},     {55, 1008, 2008},     {62, 1015, 2015},     {63, 601, 601},
      {70, 608, 608},       {71, 7100, 7101},     {72, 10000, 10000},   {73, 128, 0},
      {74, 740, 740},       {75, 750, 750},       {76, 760, 760},       {77, 1, 0},
      {78, 780, 780},       {79, 200000, 10000},  {80, 3, 3},           {81, 1, 1},
      {82, 1, 1},           {83, 1, 1},           {84, 0, 0},           {85, 85, 100},
      {86, 0, 0},           {87, 0, 0},           {88, 2430, 2430},     {89, 1, 0},
      {90, 1, 1},           {91, 0, 0},           {92, 0, 2},           {93, 1, 1},
      {94, 300000, 223800}, {95, 2000, 3000},     {96, 0, 0},           {97, 970, 970},
      {98, 980, 980},       {99, 990, 990},       {100, 1100, 900},     {101, 11, 12},
      {102, 1020, 1000},    {103, 1, 1},          {104, 0, 0},          {105, 1, 1},
      {106, 0, 0},          {-1, 0, 0},
  };
  // Some rows are computed. The walls are at 1920000 either way, so id 21, the distance ahead, is
  // 1920000 - 200000 = 1720000 for the fighter and 10000 + 1920000 = 1930000 for the effect, which
  // faces -x. Id 15 is the distance to the opponent without sign, and id 36 the signed one:
  // -100000 - 200000 = -300000.
  for (const Row& row : rows) {
    EXPECT_EQ(f->GetOperandValue(1, row.id), row.fighter) << "fighter, id " << row.id;
    // Kind 7 reads the same values as kind 1.
    EXPECT_EQ(e->GetOperandValue(7, row.id), row.effect) << "effect, id " << row.id;
  }
  // The work values between the rows above follow the same pattern.
  for (int id = 47; id <= 62; ++id) EXPECT_EQ(e->GetOperandValue(1, id), 2000 + id - 47) << id;
  // Kind 0 is a literal whatever the value.
  EXPECT_EQ(e->GetOperandValue(0, 12345), 12345);
  EXPECT_EQ(e->ReadOperand(0, -4), -4);
}

// Writes go through the effect, so fighter words end up on its owner f. SetOperandValue returns 0
// for accepted and ignored writes alike; just reading back tells them apart.
TEST_F(ObjectValuesTest, WritableIdsStoreAndReadOnlyIdsIgnoreTheWrite) {
  struct Row {
    int id;
    int32_t value;
    int32_t readBack;  // on the effect (facing -x)
  };
  // The rows run in order on one object and the order counts: ids 8 and 18 are written while the
  // effect still faces -x, before id 34 turns it. Where readBack differs, the write was brought
  // into range or mirrored: -1000 wraps to 359000 for a rotation, 9 is cut to 5 for id 80, and
  // 50000 becomes -50000 for id 18.
  const Row writable[] = {
      {0, 5, 5},           {1, -1000, 359000},  {2, 77, 77},         {4, 9, 9},
      {7, 9, 9},           {8, 3000, 3000},     {9, -40, -40},       {18, 50000, -50000},
      {19, 700, 700},      {23, 3, 3},          {27, 500, 100},      {31, -5, 0},
      {34, 0, 0},          {35, 0, 0},          {43, -8, -8},        {44, 1, 1},
      {45, 2, 2},          {47, 3, 3},          {62, 4, 4},          {63, 5, 5},
      {70, 6, 6},          {71, 20000, 10000},  {72, 8000, 8000},    {74, 1, 1},
      {75, 2, 2},          {76, 2000000, 1000000}, {78, 3, 3},       {79, 123, 123},
      {80, 9, 5},          {84, 7, 7},          {85, 50, 50},        {95, 361000, 1000},
      {97, 1, 1},          {99, 3, 3},          {100, 1500, 1500},   {101, 20, 20},
      {102, 50, 100},
  };
  for (const Row& row : writable) {
    EXPECT_EQ(e->SetOperandValue(2, row.id, row.value), 0);
    EXPECT_EQ(e->GetOperandValue(1, row.id), row.readBack) << "id " << row.id;
  }
  // Stored values behind the mirrored and scaled writes (id 34 turned the effect).
  e->SetOperandValue(2, 34, 1);
  e->SetOperandValue(2, 8, 3000);
  // Velocity is given relative to the facing: 3000 forward is stored as -3000 when facing -x, and
  // the read turns the sign back.
  EXPECT_EQ(e->velocityX, -3000);
  e->SetOperandValue(2, 18, 50000);
  EXPECT_EQ(e->posX, -50000);
  e->SetOperandValue(2, 76, -5);
  // The lower limit; the upper one, 1000000, is in the table. The value sits on f although the
  // write went to e.
  EXPECT_EQ(f->altGauge, 0);
  e->SetOperandValue(2, 80, -1);
  EXPECT_EQ(f->specialStock, 0);
  e->SetOperandValue(2, 102, 5000);
  // Together with the row that turns 50 into 100, this fixes the range of 100 to 4000.
  EXPECT_EQ(e->scaleFactor, 4000);
  e->SetOperandValue(2, 100, 700);
  // Writing the x scale takes the z scale along, and the same holds for the scale speeds below.
  EXPECT_EQ(e->zScale, 700);
  e->SetOperandValue(2, 101, 6);
  EXPECT_EQ(e->zScaleSpeed, 6);

  const int readOnly[] = {3, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 24, 25, 26, 32, 33, 36, 37, 38, 39,
                          42, 46, 73, 77, 81, 82, 83, 86, 87, 88, 89, 90, 91, 92, 93, 94, 96, 103, 104, 105, 106};
  for (int id : readOnly) {
    // Read just before the write, because the writes above have already moved many of these values
    // away from the first table.
    const int32_t before = e->GetOperandValue(1, id);
    EXPECT_EQ(e->SetOperandValue(2, id, 0x1234), 0);
    EXPECT_EQ(e->GetOperandValue(1, id), before) << "id " << id;
  }
}

TEST_F(ObjectValuesTest, WorldValuesFollowTheLinksAndFacing) {
  // Id 95 sums along the rotation chain without wrapping; id 1 stays the object's own.
  OBJ_CBase* parent = Spawn(nullptr);
  parent->rotation = 350000;
  e->rotation = 20000;
  AssignObjectRef(e->links[OBJ_CBase::kRotationParent], parent);
  // 20000 + 350000 passes a full turn of 360000 and is left as it is, whereas a written rotation
  // is wrapped.
  EXPECT_EQ(e->GetOperandValue(1, 95), 370000);
  EXPECT_EQ(e->GetOperandValue(1, 1), 20000);

  // Id 18 reads the world x along the position chain, not the stored x.
  parent->posX = 1000;
  AssignObjectRef(e->links[OBJ_CBase::kPositionParent], parent);
  // 10000 of its own plus the parent's 1000.
  EXPECT_EQ(e->GetOperandValue(1, 18), 11000);

  // A fighter at x 1,900,000: 20,000 to the wall in front facing +x, 3,820,000 facing -x.
  f->posX = 1900000;
  // From the walls at 1920000 and -1920000: 1920000 - 1900000 ahead and 1900000 + 1920000 behind.
  // Turning the fighter swaps the two ids.
  EXPECT_EQ(f->GetOperandValue(1, 21), 20000);
  EXPECT_EQ(f->GetOperandValue(1, 22), 3820000);
  f->facing = 1;
  EXPECT_EQ(f->GetOperandValue(1, 21), 3820000);
  EXPECT_EQ(f->GetOperandValue(1, 22), 20000);

  // Centre distance at 1/100-pixel precision: 12,345 apart gives 12,300.
  g->posX = f->posX - 12345;
  // Equal heights make the distance purely horizontal, so 12345 is the exact input before the last
  // two digits are dropped.
  g->posY = f->posY = 0;
  EXPECT_EQ(f->GetOperandValue(1, 94), 12300);
}

// Id 63 lives in the shared values and not in the object or the manager, so new pools do not reset
// it. The check needs a new object, because e does not survive ReleaseAll.
TEST_F(ObjectValuesTest, GlobalWorkValuesOutliveTheBattle) {
  e->SetOperandValue(2, 63, 4242);
  manager->ReleaseAll();
  manager->CreatePools();
  OBJ_CBase* next = Spawn(nullptr);
  EXPECT_EQ(next->GetOperandValue(1, 63), 4242);
}

// An object without parent is its own owner, but it is no fighter, so the words read through the
// owner have nowhere to come from. Both directions have to cope with that: a read gives 0 and a
// write is dropped.
TEST_F(ObjectValuesTest, ValuesThatNeedAnOwnerFighterReadZeroWithoutOne) {
  OBJ_CBase* loose = Spawn(nullptr);
  for (int id : {4, 13, 24, 25, 26, 27, 35, 38, 74, 76, 80, 84, 86, 90, 93, 97}) {
    EXPECT_EQ(loose->GetOperandValue(1, id), 0) << id;
    loose->SetOperandValue(2, id, 3);  // a write to a missing owner does nothing
  }
}

}  // namespace
