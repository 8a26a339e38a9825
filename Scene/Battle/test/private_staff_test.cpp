// The remote staff's interrupt and the ride functions on a staff object of an "sm" fighter:
// the flight steps and their directions, the recording (by the player's inputs or the
// computer's patterns), the turn limit, the floor, and the jump onto the staff.
#include <gtest/gtest.h>

#include <cstring>

#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/test/companion_fixture.h"
#include "engine/core/angle.h"
#include "engine/core/random.h"

namespace {

constexpr int kRecordEntry = 29, kForwardEntry = 120, kUpEntry = 146;

class StaffTest : public CompanionTest {
 protected:
  void SetUp() override {
    SetUpCompanion("sm");
    staff = companion;
  }
  int32_t Record(int i) const {
    int32_t v;
    std::memcpy(&v, staff->extraWork + 4 * i, 4);
    return v;
  }
  OBJ_CBase* staff = nullptr;
};

TEST_F(StaffTest, DirectionCodesGiveTheirAngleOffsets) {
  const int32_t offsets[10] = {6, -225000, -270000, -315000, -180000, 6, 0, -135000, -90000, -45000};
  for (int32_t code = 0; code <= 9; ++code) EXPECT_EQ(RodDirectionOffset(code), offsets[code]) << code;
  EXPECT_EQ(RodDirectionOffset(-1), 6);
}

TEST_F(StaffTest, WithoutRecordedStepsTheFlightMakesOneForwardStep) {
  staff->posY = 300000;
  In("RodEnkakuSousaAttack", 1);
  SM_Rod(*staff, 44);
  EXPECT_EQ(Value(48), 6);
  EXPECT_EQ(Value(56), 1);
  EXPECT_EQ(Pending(), "");
  // The next step finds the list done and asks for the last attack.
  In("RodEnkakuSousaAttack", 1);
  Value(55) = 0;
  SM_Rod(*staff, 44);
  EXPECT_EQ(Pending(), "RodEnkakuSousaLastAttack");
}

TEST_F(StaffTest, ThePlayerRecordsDirectionsWhileTheRecordingEntryIsHeld) {
  f->fighterCounters[3] = 2;
  uint8_t* half = f->inputTable[f->inputSide];
  In("RodEnkakuSousa", 1);
  SM_Rod(*staff, 44);
  EXPECT_EQ(Value(55), 0);
  In("RodEnkakuSousa", 2);
  half[kForwardEntry] = 1;
  SM_Rod(*staff, 44);
  EXPECT_EQ(Value(55), 0) << "not without the recording entry";
  half[kRecordEntry] = 1;
  for (int entry : {kForwardEntry, kUpEntry, kForwardEntry}) {
    half[kForwardEntry] = half[kUpEntry] = 0;
    half[entry] = 1;
    SM_Rod(*staff, 44);
  }
  EXPECT_EQ(Value(55), 2) << "N steps at most";
  EXPECT_EQ(Record(0), 6);
  EXPECT_EQ(Record(1), 8);
  // The recorded steps fly in order.
  In("RodEnkakuSousaAttack", 1);
  SM_Rod(*staff, 44);
  EXPECT_EQ(Value(48), 6);
  In("RodEnkakuSousaAttack", 1);
  SM_Rod(*staff, 44);
  EXPECT_EQ(Value(48), 8);
  EXPECT_EQ(Value(56), 2);
}

TEST_F(StaffTest, TheComputerAddsAStepOnlyOnDrawsDivisibleByFifteenFromOnePattern) {
  GAME_GetGameWork().PlayerRecord[0].State = 0;
  f->fighterCounters[3] = 7;
  In("RodEnkakuSousa", 2);
  int frames = 0;
  while (Value(55) < 7 && frames < 2000) {
    VX_MTRandom peek = VX_Random::GetTable()[1];
    const bool divisible = (peek.Next32() >> 1) % 15 == 0;
    const int32_t before = Value(55);
    SM_Rod(*staff, 44);
    EXPECT_EQ(Value(55) - before, divisible ? 1 : 0) << frames;
    ++frames;
  }
  ASSERT_EQ(Value(55), 7);
  EXPECT_GT(frames, 7);
  // Every step is one of the patterns.
  bool found = false;
  uint8_t expected[512] = {};
  for (uint32_t p = 0; p < 6 && !found; ++p) {
    WriteRodPattern(expected, p);
    found = std::memcmp(expected, staff->extraWork, 28) == 0;
  }
  if (!found) {
    EXPECT_NE(Record(0), 0);
    for (int i = 1; i < 7; ++i) EXPECT_EQ(Record(i), 0);
  }
}

TEST_F(StaffTest, PatternSixFliesOneRandomDirectionThenStepsOfCodeZero) {
  for (int round = 0; round < 50; ++round) {
    uint8_t record[512] = {};
    WriteRodPattern(record, 6);
    int32_t words[7];
    std::memcpy(words, record, sizeof words);
    EXPECT_GE(words[0], 1);
    EXPECT_LE(words[0], 9);
    EXPECT_NE(words[0], 5);
    for (int i = 1; i < 7; ++i) EXPECT_EQ(words[i], 0);
  }
  // A step of code 0 steers toward offset 6 (rotation target -89,994).
  staff->rotation = 270006;
  In("RodEnkakuSousaAttack", 2);
  Value(47) = 1;
  Value(48) = 0;
  SM_Rod(*staff, 44);
  EXPECT_EQ(staff->rotation, 270006);
}

TEST_F(StaffTest, ASteeringStepTurnsAtMostSevenThousandPlusAThirdOfTheRest) {
  staff->posY = 300000;
  staff->rotation = 0;
  In("RodEnkakuSousaAttack", 2);
  Value(47) = 1;
  Value(48) = 6;  // target -90,000: a turn of -90,000
  SM_Rod(*staff, 44);
  // -7,000, then 32 % of the remaining -83,000.
  EXPECT_EQ(staff->rotation, 360000 - 7000 - 26560);
  EXPECT_EQ(staff->velocityX, 0) << "no launch before frame 10";
  // A small remainder is taken in one go plus its share.
  staff->rotation = 272000;
  SM_Rod(*staff, 44);
  EXPECT_EQ(staff->rotation, 270000);
  // Frame 10 launches at angle -offset with the step's speed.
  In("RodEnkakuSousaAttack", 10);
  Value(47) = 1;
  Value(48) = 8;
  Value(53) = 20000;
  SM_Rod(*staff, 44);
  EXPECT_EQ(staff->velocityX, 0);
  EXPECT_EQ(staff->velocityY, VX_Sin(900) * 20000 / 1000);
}

TEST_F(StaffTest, ATimedStepEndsAfterItsFrames) {
  staff->posY = 300000;
  In("RodEnkakuSousaAttack", 13);
  Value(54) = 14;
  SM_Rod(*staff, 44);
  EXPECT_EQ(Pending(), "");
  In("RodEnkakuSousaAttack", 14);
  Value(54) = 14;
  SM_Rod(*staff, 44);
  EXPECT_EQ(Pending(), "RodEnkakuSousaAttack");
}

TEST_F(StaffTest, TheStaffNeverFliesBelowTheFloorOfItsFlight) {
  staff->posY = 150000;
  In("RodEnkakuSousaAttack", 13);
  Value(54) = 99;
  SM_Rod(*staff, 44);
  EXPECT_EQ(staff->posY, 200000);
  staff->posY = 200001;
  SM_Rod(*staff, 44);
  EXPECT_EQ(staff->posY, 200001);
}

TEST_F(StaffTest, JumpingToTheStaffAimsWithAClampedSpeed) {
  const int32_t args[8] = {};
  const struct {
    int32_t staffX, velocityX;
  } cases[] = {{1000000, 23000}, {-1000000, -23000}, {100000, 3600}, {999, 0}};
  for (const auto& c : cases) {
    f->posX = 0;
    staff->posX = c.staffX;
    SM_JumpToRodSpeed(*f, args);
    EXPECT_EQ(f->velocityX, c.velocityX) << c.staffX;
    EXPECT_EQ(f->velocityY, 50000);
    EXPECT_EQ(f->gravity, 2800);
  }
}

TEST_F(StaffTest, TheRideCheckWaitsForTheFall) {
  const int32_t args[8] = {};
  staff->posX = 50000;
  f->posX = 50000;
  f->posY = 420000;
  f->velocityY = 4000;
  SM_JumpToRodNearCheck1(*f, args);
  EXPECT_EQ(f->pendingRequest.name.c_str(), std::string());
  EXPECT_EQ(f->posY, 420000);
  f->velocityY = -1;
  f->posX = 60000;
  SM_JumpToRodNearCheck1(*f, args);
  EXPECT_EQ(f->pendingRequest.name.c_str(), std::string("Ride"));
  EXPECT_EQ(f->posY, 400000);
  EXPECT_EQ(f->posX, 50000);
  EXPECT_EQ(f->velocityY, 0);
}

TEST_F(StaffTest, TheSecondCheckSlowsNearTheStaffAndJumpsToLabelThree) {
  const int32_t args[8] = {};
  staff->posX = 0;
  f->posX = 100000;
  f->posY = 200000;
  f->velocityX = 10000;
  f->velocityY = -1000;
  SM_JumpToRodNearCheck2(*f, args);
  EXPECT_EQ(f->velocityX, 9400);
  EXPECT_EQ(f->pendingRequest.label, -1);
  f->posX = 60000;
  f->posY = 150000;
  SM_JumpToRodNearCheck2(*f, args);
  EXPECT_EQ(f->velocityX, 0);
  EXPECT_EQ(f->pendingRequest.label, 3);
}

// The fighter's cell, written byte by byte: no images, no chunks, fifteen box kinds of
// which only 13 and 14 hold a box: kind 13 (where the staff is held) at pixel (-40, -100),
// kind 14 (where it points) at pixel (-140, -100), both points (width and height 0).
constexpr uint8_t kHoverCell[] = {
    'J', 'O', 'N', 0,                                           // not read
    0, 0,                                                       // no image names
    18,                                                         // 18 counts follow: 3 records, 15 box kinds
    0, 0, 0, 0, 0, 0,                                           // no 52-byte, chunk or 308-byte records
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // kinds 0..12
    1, 0, 1, 0,                                                 // kinds 13 and 14: one box each
    0, 0, 0, 0, 0x00, 0x00, 0x20, 0xC2, 0x00, 0x00, 0xC8, 0xC2, 0, 0, 0, 0, 0, 0, 0, 0,  // (-40, -100)
    0, 0, 0, 0, 0x00, 0x00, 0x0C, 0xC3, 0x00, 0x00, 0xC8, 0xC2, 0, 0, 0, 0, 0, 0, 0, 0,  // (-140, -100)
};

class StaffHoverTest : public StaffTest {
 protected:
  void SetUp() override {
    StaffTest::SetUp();
    f->posX = 100000;
    f->posY = 0;
    staff->posX = staff->posY = 0;
    staff->rotation = 0;
    In("RodNeutral", 3);
  }
  void Hover(int32_t mode) {
    Value(60) = mode;
    SM_Rod(*staff, 44);
  }
};

TEST_F(StaffHoverTest, TheStaffIsHeldAtTheFightersMarkAndTurnsAlongTheLineToTheSecondMark) {
  ASSERT_EQ(f->collision.Attach(kHoverCell, sizeof kHoverCell), 1);
  f->facing = 0;  // facing right: the cell's x is mirrored, A = (140000, 100000), B = (240000, 100000)
  staff->facing = 1;
  Hover(0x1);
  EXPECT_EQ(staff->facing, 0u) << "takes the fighter's facing";
  // 40 % of the way to A; 40 % of the turn from 0 to -(0 + 90000).
  EXPECT_EQ(staff->posX, 56000);
  EXPECT_EQ(staff->posY, 40000);
  EXPECT_EQ(staff->rotation, 360000 - 36000);
  EXPECT_EQ(Pending(), "");
  // Slow follow: 7 % of what is left.
  Hover(0x11);
  EXPECT_EQ(staff->posX, 56000 + (140000 - 56000) * 7 / 100);
  EXPECT_EQ(staff->posY, 40000 + (100000 - 40000) * 7 / 100);
  EXPECT_EQ(staff->rotation, 324000 - 21600) << "40 % of the rest of the turn";
  // The snap puts it on A at the target rotation and clears itself.
  Hover(0x3);
  EXPECT_EQ(staff->posX, 140000);
  EXPECT_EQ(staff->posY, 100000);
  EXPECT_EQ(staff->rotation, 270000);
  EXPECT_EQ(Value(60), 0x1);
  // Following slowly, near the fighter's body centre it asks for the neutral pose.
  staff->posX = f->GetWorldPosX();
  staff->posY = f->GetCenterPosY();
  Hover(0x11);
  EXPECT_EQ(Pending(), "RodNeutral");
}

TEST_F(StaffHoverTest, FacingLeftTheMarksAreMirroredAndTheTargetTurnsWithTheStaffsFacing) {
  ASSERT_EQ(f->collision.Attach(kHoverCell, sizeof kHoverCell), 1);
  f->facing = 1;  // A = (60000, 100000), B = (-40000, 100000): the line points to -x
  Hover(0x3);
  EXPECT_EQ(staff->facing, 1u);
  EXPECT_EQ(staff->posX, 60000);
  EXPECT_EQ(staff->posY, 100000);
  EXPECT_EQ(staff->rotation, VX_AngleNormalize(VX_AngleFromRadians(-100000, 0) + 90000));
}

TEST_F(StaffHoverTest, WithoutMarksTheStaffIsHeldAtTheBodyCentreAndPointsByTheFightersState) {
  // Facing right, s = +1, A = (x, centre y); B by the fighter's state.
  const struct {
    uint32_t charState;
    int32_t velocityX, velocityY;
    int32_t dx, dy;  // B - A
  } cases[] = {
      {0x4, 0, 0, -200000, 0},             // bit 0x4
      {0x5, 0, 0, -200000, 0},             // bit 0x4 before 0x1
      {0x1, 0, 0, -200000, 100000},        // bit 0x1
      {0x0, 3000, -2000, -70000, 180000},  // moving: 10 x the velocities
      {0x0, 50000, 50000, 40000, 340000},  // clamped to 140,000
      {0x0, -50000, -50000, -240000, 60000},
  };
  for (const auto& c : cases) {
    f->facing = 0;
    f->charStateFlags = c.charState;
    f->velocityX = c.velocityX;
    f->velocityY = c.velocityY;
    Hover(0x3);
    EXPECT_EQ(staff->posX, f->GetWorldPosX()) << c.charState;
    EXPECT_EQ(staff->posY, f->GetCenterPosY()) << c.charState;
    EXPECT_EQ(staff->rotation, VX_AngleNormalize(-(VX_AngleFromRadians(c.dx, c.dy) + 90000)))
        << c.charState << " " << c.velocityX;
  }
}

TEST_F(StaffTest, ItsFightersHitOrGuardKnocksItDownOrSendsItBack) {
  const struct {
    int32_t mode;
    int event;
    const char* request;
  } cases[] = {{0x20, 43, "RodDamageDown"}, {0x40, 46, "RodDamageDown"}, {0x41, 43, "RodNeutral"},
               {0x21, 46, "RodNeutral"},    {0x0, 43, ""},              {0x60, 30, ""}};
  for (const auto& c : cases) {
    In("RodNeutral", 3);
    Value(60) = c.mode;
    SM_Rod(*staff, c.event);
    EXPECT_EQ(Pending(), c.request) << c.mode << " " << c.event;
  }
}

}  // namespace
