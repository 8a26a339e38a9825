// The drive-bit and chain fighters' private functions called directly on live objects:
// bit picks and homing, the laser's history and strips, the reflection shot, the chain
// record and its simulation step, the chain ribbons, the chain jump, the drain field and
// the drain particles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/Object/obj_PrivateChainRecord.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/random.h"
#include "engine/render/draw_payloads.h"
#include "engine/render/render_command_buffer.h"

namespace {

// A ribbon command unpacked into memory of its own, so it stays valid after the command buffer is
// reset. The widths stay empty unless bit 0 of the head's flags is set.
struct Ribbon {
  VX_RibbonPayload head;
  std::vector<VX_RibbonPoint> points;
  std::vector<float> widths;
};

class PrivateBitsChainTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
    // The camera is a singleton that outlives a test, so its zoom and flags are set back here;
    // tests below change both.
    BATTLE_CCamera::GetInstance()->zoom = 1.0f;
    BATTLE_CCamera::GetInstance()->viewFlags = 0;
    fighter = Fighter(0);
    enemy = Fighter(1);
    AssignObjectRef(fighter->opponent, enemy);
    AssignObjectRef(enemy->opponent, fighter);
  }
  void TearDown() override {
    VX_RenderCommandBuffer::Get()->Reset();
    ObjectTest::TearDown();
  }

  // A drive bit of player 0 with its values 60 and 61, active.
  OBJ_CBase* Bit(int32_t v61, int32_t v60 = 0) {
    // The work values are numbered from 47, so value 61 sits at index 14 and value 60 at index 13.
    // The action name is what sets a bit apart from the objects of Effect().
    OBJ_CBase* bit = Spawn(fighter, 0);
    bit->actionName.Assign("DriveBit");
    bit->workValues[61 - 47] = v61;
    bit->workValues[60 - 47] = v60;
    AssignObjectRef(bit->opponent, enemy);
    manager->AllActiveCheck();
    return bit;
  }
  // An active object of player 0 without the bit's name or values, used wherever a routine needs
  // some object to run on.
  OBJ_CBase* Effect() {
    OBJ_CBase* o = Spawn(fighter, 0);
    AssignObjectRef(o->opponent, enemy);
    manager->AllActiveCheck();
    return o;
  }

  // The ribbons appended since the last call.
  std::vector<Ribbon> TakeRibbons() {
    VX_RenderCommandBuffer* buffer = VX_RenderCommandBuffer::Get();
    std::vector<Ribbon> out;
    uint32_t offset = 0;
    while (buffer->HasNext() && buffer->Next(&offset)) {
      const VX_RenderCommand* record = nullptr;
      buffer->GetCommand(offset, &record);
      // Other commands may lie between the ribbons; they are skipped here and dropped by the reset
      // below.
      if (record->opcode != kCmdRibbon) continue;
      Ribbon r;
      // The payload holds the head, then pointCount points, then, with flag bit 0, one float width
      // for each point. It is copied out with memcpy, so no alignment is assumed.
      std::memcpy(&r.head, record->Payload(), sizeof r.head);
      r.points.resize(r.head.pointCount);
      std::memcpy(r.points.data(), record->Payload() + sizeof r.head, r.points.size() * sizeof(VX_RibbonPoint));
      if (r.head.flags & 1) {
        r.widths.resize(r.head.pointCount);
        std::memcpy(r.widths.data(), record->Payload() + sizeof r.head + r.points.size() * sizeof(VX_RibbonPoint),
                    r.widths.size() * 4);
      }
      out.push_back(r);
    }
    // Emptying the buffer makes the next call return only what was drawn after this one.
    buffer->Reset();
    return out;
  }

  // Operands that aren't given are 0, and at most eight fit. The tests pass each operand as a
  // pair, a 0 and then the value, so {0, 5000} is one operand of 5,000.
  static void Call(void (*routine)(OBJ_CBase&, OBJ_PrivateArgs), OBJ_CBase* o, std::initializer_list<int32_t> w = {}) {
    int32_t args[8] = {};
    int i = 0;
    for (int32_t v : w) args[i++] = v;
    routine(*o, args);
  }
  // Returns a copy of the record. A test that edits it must write it back with Store before the
  // next routine can see the change.
  static ChainRecord Chain(OBJ_CBase* o) { return ChainRecord::Load(o->GetLargeExtraWork()); }

  OBJ_CCharBase* fighter = nullptr;
  OBJ_CCharBase* enemy = nullptr;
};

// ----- drive bits, laser and reflection shot -----

TEST_F(PrivateBitsChainTest, AReflectionPointIsAnActiveBitWhoseValue61IsSetAndValue60IsNotOne) {
  // None of these three qualifies: two have value 61 at 0, and the third has it set but value 60
  // at 1.
  Bit(0);
  Bit(0);
  Bit(5, 1);
  // Starting from 7 shows that the routine really writes the 0 and doesn't just leave the result
  // alone.
  fighter->resultValue = 7;
  Call(CheckCreateRefrectionShot, fighter);
  EXPECT_EQ(fighter->resultValue, 0);
  Bit(3);
  Call(CheckCreateRefrectionShot, fighter);
  EXPECT_EQ(fighter->resultValue, 1);
}

// The cases run on from each other. From 180,000 a limit of 0 turns nothing, and two turns of
// 5,000 reach 190,000. The remaining 170,000 to a full circle is within the limit of 200,000, so
// the rotation lands on 0.
TEST_F(PrivateBitsChainTest, HomingTurnsByAtMostTheLimitAndFromBehindTurnsPositive) {
  OBJ_CBase* bit = Bit(1);
  bit->facing = 0;
  bit->posY = enemy->GetCenterPosY();
  enemy->posX = bit->posX + 300000;  // straight ahead: the target rotation is 0
  // Value 57 switches homing on; with it back at 0 further down, the same call leaves the rotation
  // at 85,000.
  bit->workValues[57 - 47] = 1;
  bit->rotation = 180000;  // facing away: the turn is +180,000
  struct {
    int32_t limit, rotation;
  } cases[] = {{0, 180000}, {5000, 185000}, {5000, 190000}, {200000, 0}};
  for (const auto& c : cases) {
    Call(DriveBitAngleHoming, bit, {0, c.limit});
    EXPECT_EQ(bit->rotation, c.rotation) << c.limit;
  }
  // A turn the other way is limited to -L.
  bit->rotation = 90000;
  Call(DriveBitAngleHoming, bit, {0, 5000});
  EXPECT_EQ(bit->rotation, 85000);
  bit->workValues[57 - 47] = 0;
  Call(DriveBitAngleHoming, bit, {0, 5000});
  EXPECT_EQ(bit->rotation, 85000);
  // A homing call on an object that is not a bit does nothing.
  OBJ_CBase* other = Effect();
  // Homing is switched on here too, so it is the missing bit name that keeps the rotation at 0.
  other->workValues[57 - 47] = 1;
  Call(DriveBitAngleHoming, other, {0, 5000});
  EXPECT_EQ(other->rotation, 0);
}

TEST_F(PrivateBitsChainTest, TheShotAtOperandTwoTargetsTheOpponentAndDisablesNoBit) {
  OBJ_CBase* bit = Bit(1);
  // Picking a bit stops it, as the next test shows, so a velocity still at 3,000 proves that this
  // bit wasn't picked.
  bit->velocityX = 3000;
  OBJ_CBase* shot = Effect();
  Call(ReflectionShotInit, shot, {0, 2});
  EXPECT_EQ(shot->linkRegisters[0].Get(), enemy);
  EXPECT_EQ(bit->velocityX, 3000);
  // Launched, the launch velocity kept, and the shot stands still.
  EXPECT_EQ(shot->velocityX, 0);
  EXPECT_EQ(shot->velocityY, 0);
  EXPECT_TRUE(shot->savedVelocityX != 0 || shot->savedVelocityY != 0);
}

TEST_F(PrivateBitsChainTest, TwoShotInitsPickTwoBitsAndStopEach) {
  OBJ_CBase* bits[2] = {Bit(1), Bit(1)};
  bits[0]->velocityX = bits[1]->velocityX = 3000;
  OBJ_CBase* shot = Effect();
  Call(ReflectionShotInit, shot, {0, 0});
  // The second init overwrites link register 0 of the same shot, so the first pick has to be read
  // before it.
  const OBJ_CBase* first = shot->linkRegisters[0].Get();
  Call(ReflectionShotInit, shot, {0, 0});
  const OBJ_CBase* second = shot->linkRegisters[0].Get();
  EXPECT_NE(first, second);
  // Which bit comes first is left open; the two picks only have to differ and come from this pair.
  for (const OBJ_CBase* picked : {first, second}) EXPECT_TRUE(picked == bits[0] || picked == bits[1]);
  EXPECT_EQ(bits[0]->velocityX, 0);
  EXPECT_EQ(bits[1]->velocityX, 0);
}

TEST_F(PrivateBitsChainTest, TheShotArrivesWithinOneAndAHalfFramesAndThenReflects) {
  OBJ_CBase* bit = Bit(1);
  bit->posX = 100000;
  OBJ_CBase* shot = Effect();
  AssignObjectRef(shot->linkRegisters[0], bit);
  shot->velocityX = 60000;
  // At a speed of 60,000 the reach is 1.5 x 60,000 = 90,000, so 95,000 is still too far and 89,000
  // below is close enough.
  shot->posX = 100000 - 95000;  // 95,000 from the bit: more than 1.5 frames at 60,000
  Call(ReflectionShotIdling, shot);
  EXPECT_EQ(shot->workValues[55 - 47], 0);
  shot->posX = 100000 - 89000;
  Call(ReflectionShotIdling, shot);
  EXPECT_EQ(shot->workValues[55 - 47], 1);
  // Arrival takes two calls: the one before only moved value 55 to state 1, and this one puts the
  // shot on the bit, stops it and moves on to state 2.
  Call(ReflectionShotIdling, shot);
  EXPECT_EQ(shot->workValues[55 - 47], 2);
  EXPECT_EQ(shot->velocityX, 0);
  EXPECT_EQ(shot->GetWorldPosX(), bit->GetWorldPosX());
  // A shot aimed at the opponent never leaves state 0.
  OBJ_CBase* plain = Effect();
  AssignObjectRef(plain->linkRegisters[0], enemy);
  // Placed right on the opponent's centre, the shot is as near as it can be, so distance can't be
  // what keeps it in state 0.
  plain->posX = enemy->posX;
  plain->posY = enemy->GetCenterPosY();
  plain->velocityX = 60000;
  Call(ReflectionShotIdling, plain);
  EXPECT_EQ(plain->workValues[55 - 47], 0);
}

TEST_F(PrivateBitsChainTest, LaserInitGivesACleanHistoryAndIdlingShiftsIt) {
  OBJ_CBase* laser = Effect();
  // Filling the whole work area first makes a history word that the init misses show up as
  // garbage.
  std::memset(laser->GetLargeExtraWork(), 0xAB, 2048);  // a record's leftovers
  laser->posX = 1000;
  laser->posY = 2000;
  Call(DriveLaserExInit, laser);
  // The history is 14 points of x and y, 28 words in all, with the newest point last.
  int32_t words[28];
  std::memcpy(words, laser->GetLargeExtraWork(), sizeof words);
  for (int k = 0; k < 14; ++k) {
    EXPECT_EQ(words[2 * k], 1000) << k;
    EXPECT_EQ(words[2 * k + 1], 2000) << k;
  }
  laser->posX = 5000;
  Call(DriveLaserExIdling, laser);
  std::memcpy(words, laser->GetLargeExtraWork(), sizeof words);
  // After one shift the last pair, words 26 and 27, is the new point (5000, 2000), and word 24,
  // the x of the pair before it, is still the old 1000.
  EXPECT_EQ(words[24], 1000);
  EXPECT_EQ(words[26], 5000);
  EXPECT_EQ(words[27], 2000);
}

TEST_F(PrivateBitsChainTest, ThePlainLaserDrawsOneStripAndTheExtendedFive) {
  OBJ_CBase* laser = Effect();
  Call(DriveLaserExInit, laser);
  // The ticks drive the texture offsets checked below: with 100 of them, the last three strips
  // start at 196, 198 and 194.
  laser->actionTicks = 100;
  BATTLE_CCamera::GetInstance()->viewFlags = 0x2;
  Call(DriveLaserExDraw, laser, {0, 0});
  std::vector<Ribbon> plain = TakeRibbons();
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].head.pointCount, 14u);
  EXPECT_EQ(plain[0].head.placement, 0x60000020u);
  EXPECT_EQ(plain[0].head.shader, 9u);
  EXPECT_EQ(plain[0].head.blendMode, 1u);
  EXPECT_EQ(plain[0].head.halfWidth, 12.0f);
  // The strip fades in at its tail: point 0 has no colour and 0.7 of the width, and by point 5 it
  // is fully white and at full width.
  EXPECT_EQ(plain[0].points[0].color, 0u);
  EXPECT_EQ(plain[0].points[5].color, 0xFFFFFFFFu);
  EXPECT_EQ(plain[0].points[13].color, 0xFFFFFFFFu);
  ASSERT_EQ(plain[0].widths.size(), 14u);
  EXPECT_FLOAT_EQ(plain[0].widths[0], 0.7f);
  EXPECT_FLOAT_EQ(plain[0].widths[5], 1.0f);

  Call(DriveLaserExDraw, laser, {0, 1});
  std::vector<Ribbon> extended = TakeRibbons();
  ASSERT_EQ(extended.size(), 5u);
  // The extended laser draws the plain strip's blend once and then four strips with the other
  // blend, so the order of the five matters here.
  const uint32_t blends[5] = {1, 2, 2, 2, 2};
  const float offsets[5] = {0.0f, 0.0f, 200.0f - 100.0f * 0.08f * 0.5f, 200.0f - 100.0f * 0.04f * 0.5f,
                            200.0f - 100.0f * 0.12f * 0.5f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(extended[i].head.blendMode, blends[i]) << i;
    EXPECT_FLOAT_EQ(extended[i].head.firstV, offsets[i]) << i;
  }
}

// ----- chain -----

TEST_F(PrivateBitsChainTest, KansetsuClampsTheLinkCountAndParamIgnoresALinkOutsideTheRecord) {
  OBJ_CBase* chain = Effect();
  struct {
    // The record holds 15 links, so 16 is cut to 15, and a negative count becomes 0.
    int32_t n, want;
  } counts[] = {{0, 0}, {7, 7}, {15, 15}, {16, 15}, {-3, 0}};
  for (const auto& c : counts) {
    Call(KusariKansetsu, chain, {0, c.n});
    EXPECT_EQ(Chain(chain).count, c.want) << c.n;
  }
  // Taken after the last case, so this record has a count of 0 and otherwise the values that the
  // init writes.
  const ChainRecord fresh = Chain(chain);
  EXPECT_EQ(fresh.pull, 100);
  EXPECT_EQ(fresh.handPointKind, 109);
  EXPECT_EQ(fresh.firstLayer, 11);
  EXPECT_EQ(fresh.secondLayer, 12);
  // Valid links are 0 to 14. Both 15 and -1 lie just outside, and the byte comparison shows that
  // neither call touched any part of the record.
  Call(KusariParam, chain, {0, 15, 0, 1, 0, 2, 0, 3});
  Call(KusariParam, chain, {0, -1, 0, 1, 0, 2, 0, 3});
  EXPECT_EQ(std::memcmp(chain->GetLargeExtraWork(), &fresh, sizeof fresh), 0);
  // Link 14 is accepted although the count is 0: parameters are checked against the record's size,
  // not against the links in use.
  Call(KusariParam, chain, {0, 14, 0, 50, 0, 2, 0, 3});
  EXPECT_EQ(Chain(chain).params[14][0], 50);
  EXPECT_EQ(Chain(chain).params[14][2], 3);
}

TEST_F(PrivateBitsChainTest, AChainWithoutLinksOnlyCountsPullDownAndDrawsNothing) {
  OBJ_CBase* chain = Effect();
  Call(KusariKansetsu, chain, {0, 0});
  Call(KusariIdling, chain);
  Call(KusariIdling, chain);
  const ChainRecord r = Chain(chain);
  // The pull starts at 100 and drops by one in each idling call, even without links.
  EXPECT_EQ(r.pull, 98);
  EXPECT_EQ(r.positions[0].x, 0.0f);
  Call(KusariDraw, chain);
  EXPECT_TRUE(TakeRibbons().empty());
}

// The chain object at (0, 0) and its owner's hand (kind 100: the owner's world point).
class ChainTest : public PrivateBitsChainTest {
 protected:
  // Builds a chain of four links whose ends, 0 and 3, are held by the chain object and the owner's
  // hand. Links 1 and 2 hang between them at 50 and 100 percent of the way, and link 2 is also
  // pushed off the line. KusariKansetsu has to come first because it resets the record that the
  // other calls fill in.
  void SetUp() override {
    PrivateBitsChainTest::SetUp();
    fighter->posX = 100000;
    fighter->posY = 50000;
    chain = Effect();
    chain->facing = 0;
    Call(KusariKansetsu, chain, {0, 4});
    Call(KusariMochite, chain, {0, 100});
    Call(KusariParam, chain, {0, 0, 0, 7770});
    Call(KusariParam, chain, {0, 1, 0, 50, 0, 0, 0, 0});
    Call(KusariParam, chain, {0, 2, 0, 100, 0, 2, 0, 1});
    Call(KusariParam, chain, {0, 3, 0, 7771});
  }
  OBJ_CBase* chain = nullptr;
};

TEST_F(ChainTest, FirstPositionPutsHangingLinksOnTheirTargetsWithFreshVelocitiesAndAnchorsOnTheirPoints) {
  // The hand is now 90,000 across and 50,000 up from the chain, so link 1, halfway along, belongs
  // at (55,000, 25,000).
  chain->posX = 10000;
  // A copy of the generator, taken before the routines draw from it, replays the same numbers
  // without moving the shared one on.
  VX_MTRandom expected = VX_Random::GetTable()[1];
  Call(KusariFirstPosition, chain);
  Call(KusariIdling, chain);
  const ChainRecord r = Chain(chain);
  EXPECT_EQ(r.reset, 0);
  // Anchors: own point and hand point, no velocity.
  EXPECT_EQ(r.positions[0].x, 10000.0f);
  EXPECT_EQ(r.velocities[0].x, 0.0f);
  EXPECT_EQ(r.positions[3].x, 100000.0f);
  EXPECT_EQ(r.positions[3].y, 50000.0f);
  EXPECT_EQ(r.velocities[3].y, 0.0f);
  // Link 1 halfway along the chain; link 2 at the hand pushed sideways and in depth.
  EXPECT_FLOAT_EQ(r.positions[1].x, 55000.0f);
  EXPECT_FLOAT_EQ(r.positions[1].y, 25000.0f);
  EXPECT_EQ(r.positions[1].x, r.targets[1].x);
  // The chain rises at about 29 degrees. Pushing link 2 out by 10,000 at a right angle to that
  // moves it from the hand to about (95,144, 58,742).
  const double theta = std::atan2(50000.0, 90000.0);
  EXPECT_NEAR(r.positions[2].x, 100000.0 - 10000.0 * std::sin(theta), 1.0);
  EXPECT_NEAR(r.positions[2].y, 50000.0 + 10000.0 * std::cos(theta), 1.0);
  EXPECT_FLOAT_EQ(r.positions[2].z, 5000.0f);
  for (int i = 1; i <= 2; ++i) {
    // Each link takes two draws, the first for y and the second for x. Each lies between 0 and
    // 100, so a velocity is at most 123,000; swapping the draws would break the match.
    const uint32_t q1 = (expected.Next32() >> 1) % 101;
    const uint32_t q2 = (expected.Next32() >> 1) % 101;
    EXPECT_EQ(r.velocities[i].x, float(q2) * 1230.0f) << i;
    EXPECT_EQ(r.velocities[i].y, float(q1) * 1230.0f) << i;
    EXPECT_EQ(r.velocities[i].z, 0.0f);
  }
}

TEST_F(ChainTest, WithoutPullTheVelocitiesOnlyDecay) {
  Call(KusariFirstPosition, chain);
  Call(KusariIdling, chain);
  // A pull of 0 takes away the force towards the targets and stays at 0 in the idling call that
  // follows.
  Call(KusariSpeed, chain, {0, 0});
  const ChainRecord before = Chain(chain);
  Call(KusariIdling, chain);
  const ChainRecord after = Chain(chain);
  EXPECT_EQ(after.pull, 0);
  for (int i = 1; i <= 2; ++i) {
    // The decay comes before the move: a velocity of 1,000 becomes 820, and the link then advances
    // by 820, not by 1,000.
    EXPECT_EQ(after.velocities[i].x, before.velocities[i].x * 0.82f) << i;
    EXPECT_EQ(after.positions[i].x, before.positions[i].x + after.velocities[i].x) << i;
  }
}

TEST_F(ChainTest, TheAngleFollowsLinkOneByFacing) {
  Call(KusariFirstPosition, chain);
  Call(KusariIdling, chain);  // link 1 at (50,000, 25,000): 26.57 degrees
  const double d = std::atan2(25000.0, 50000.0) * 180.0 / 3.14159265358979323846;
  Call(KusariAngleByChain, chain);
  // With the angle at about 26,565 thousandths of a degree, facing 0 gives 180,000 less that, cut
  // to 153,434, and facing 1 gives 26,565.
  EXPECT_EQ(chain->rotation, int32_t(180000.0 - 1000.0 * d));
  chain->facing = 1;
  Call(KusariAngleByChain, chain);
  EXPECT_EQ(chain->rotation, int32_t(1000.0 * d));
}

TEST_F(ChainTest, TheRibbonsRunThroughTheLinksOnTheirLayersAndEqualPointsStayFinite) {
  Call(KusariFirstPosition, chain);
  Call(KusariIdling, chain);
  // Links 0 and 1 on the same point: no chord of length 0.
  ChainRecord r = Chain(chain);
  // Two links on one point make a chord of length 0, which would turn the curve's points into NaN
  // if it were divided by.
  r.positions[1] = r.positions[0] = {20000.0f, 30000.0f, 0.0f};
  r.Store(chain->GetLargeExtraWork());
  // The alpha ends up in the top byte of each point's colour, so 128 gives 0x80FFFFFF.
  chain->mainColor.alpha = 128;
  chain->actionFrame = 10;
  Call(KusariRenderStage, chain, {0, 3, 0, 4});
  BATTLE_CCamera::GetInstance()->zoom = 2.0f;
  Call(KusariDraw, chain);
  std::vector<Ribbon> ribbons = TakeRibbons();
  ASSERT_EQ(ribbons.size(), 2u);
  for (const Ribbon& ribbon : ribbons) {
    // Each ribbon is a curve of 50 points through the four links. Its ends lie on links 0 and 3:
    // at zoom 2, x 20,000 becomes 20,000 x 2 / 1,000 = 40.
    ASSERT_EQ(ribbon.points.size(), 50u);
    EXPECT_TRUE(ribbon.widths.empty());
    EXPECT_EQ(ribbon.points[0].position[0], 40.0f);
    EXPECT_EQ(ribbon.points[49].position[0], r.positions[3].x * 2.0f / 1000.0f);
    for (const VX_RibbonPoint& p : ribbon.points) {
      EXPECT_TRUE(std::isfinite(p.position[0]) && std::isfinite(p.position[1]) && std::isfinite(p.position[2]));
      EXPECT_EQ(p.color, 0x80FFFFFFu);
    }
  }
  EXPECT_EQ(ribbons[0].head.halfWidth, 12.0f);
  EXPECT_EQ(ribbons[1].head.halfWidth, 15.6f);
  EXPECT_EQ(ribbons[0].head.layer, ScriptLayerToDrawLayer(3));
  EXPECT_EQ(ribbons[1].head.layer, ScriptLayerToDrawLayer(4));
  EXPECT_FLOAT_EQ(ribbons[1].head.firstV, 0.8f);
  EXPECT_EQ(ribbons[1].head.vPerLength, 0.015f);
}

// ----- chain jump, chain attack, drain field and particles -----

TEST_F(PrivateBitsChainTest, JumpLabelsFollowTheSlopeAndTheEndFrameFinishesTheJump) {
  fighter->facing = 0;
  // Both values lie far ahead of the frames used in the loop, so the jump can't end before
  // actionFrame is set to 1,000 below.
  fighter->workValues[48 - 47] = 1000;
  fighter->workValues[49 - 47] = 1000;
  struct {
    // The label follows vy / vx: 3 gives 108, 1 gives 109, 0 and -0.2 give 106, -1 gives 103 and
    // -3 gives 102. Without any speed it is 109, so a vx of 0 needs no division.
    int32_t vx, vy, label;
  } cases[] = {{10000, 30000, 108}, {10000, 10000, 109}, {10000, 0, 106}, {10000, -2000, 106},
               {10000, -10000, 103}, {10000, -30000, 102}, {0, 0, 109}};
  for (const auto& c : cases) {
    fighter->userFlags = 1;
    fighter->velocityX = c.vx;
    fighter->velocityY = c.vy;
    Call(KusariJumpIdling, fighter);
    EXPECT_EQ(fighter->workValues[47 - 47], c.label) << c.vx << " " << c.vy;
  }
  fighter->actionFrame = 1000;
  fighter->velocityY = 0;
  fighter->velocityX = 10000;
  Call(KusariJumpIdling, fighter);
  // The finishing call clears the flag and still picks a label, 106 for level flight.
  EXPECT_EQ(fighter->userFlags, 0);
  EXPECT_EQ(fighter->workValues[47 - 47], 106);
}

TEST_F(PrivateBitsChainTest, JumpSpeedsAndThePullWithAZeroDivisorChangeNothing) {
  OBJ_CBase* head = Effect();
  AssignObjectRef(fighter->linkRegisters[0], head);
  head->posX = 300000;
  head->posY = 100000;
  fighter->posX = 0;
  fighter->posY = 0;
  fighter->velocityX = 111;
  fighter->velocityY = 222;
  fighter->facing = 0;
  // An operand of 0 would be the divisor, so the call leaves the velocity alone; with 10, the next
  // call sets both parts.
  Call(KusariJumpSpeed4, fighter, {0, 0});
  EXPECT_EQ(fighter->velocityX, 111);
  Call(KusariJumpSpeed4, fighter, {0, 10});
  EXPECT_EQ(fighter->velocityX, 54000);
  EXPECT_EQ(fighter->velocityY, 5000);
  // Standing on the point above the head: no direction.
  fighter->posX = 300000;
  fighter->velocityX = 111;
  // The speed and the full weight given here would replace the velocity if there were a direction,
  // so an unchanged 111 shows that the call gave up.
  Call(KusariJumpSpeed6, fighter, {0, 20000, 0, 100, 0, 0, 0, 0});
  EXPECT_EQ(fighter->velocityX, 111);
  fighter->posX = 0;
  Call(KusariJumpSpeed6, fighter, {0, 200, 0, 50, 0, 0, 0, 0});
  // Integer halves give 10,000 + 55 = 10,055. The y check relies on the 5,000 that
  // KusariJumpSpeed4 left, of which half, 2,500, remains.
  EXPECT_EQ(fighter->velocityX, 20000 / 2 + 111 / 2);  // half the new direction, half the old speed
  EXPECT_EQ(fighter->velocityY, 0 + 5000 / 2);

  // The pull: -(facing sign x (dx / n)) as the launch x velocity (hit word 0).
  fighter->posX = 0;
  enemy->posX = 200000;
  OBJ_CBase* reference = Effect();
  // The reference takes over the hit parameters before the pull is applied. Giving it the expected
  // value by command and comparing the whole struct shows that nothing else in it changed.
  reference->normalHitParams = fighter->normalHitParams;
  Call(UltimateKusariAtkVectorX, fighter, {0, 0});
  EXPECT_EQ(std::memcmp(&reference->normalHitParams, &fighter->normalHitParams, sizeof(HitParams)), 0);
  // The opponent is 200,000 away, so 200,000 / 10 = 20,000, and with facing 0 the launch velocity
  // is -20,000.
  Call(UltimateKusariAtkVectorX, fighter, {0, 10});
  reference->Command9070(static_cast<uint32_t>(-20000));
  EXPECT_EQ(std::memcmp(&reference->normalHitParams, &fighter->normalHitParams, sizeof(HitParams)), 0);
}

TEST_F(PrivateBitsChainTest, TheDrainFieldLeavesTheOpponentOneHealthAndSparesOneAtOne) {
  manager->sequence.phase = BATTLE_CSequence::kFight;
  OBJ_CBase* field = Effect();
  field->frameCount = 20;
  fighter->health = 5000;
  // With 15 health the opponent can lose only 14 before reaching the floor of 1, yet the owner
  // still gains the full 25.
  enemy->health = 15;
  Call(BossVelgorDrainField, field);
  EXPECT_EQ(enemy->health, 1);
  EXPECT_EQ(fighter->health, 5025);
  EXPECT_EQ(fighter->pulseGreen, 20);
  EXPECT_EQ(enemy->pulseRed, 20);
  // At 1 health there is nothing left to drain, so the owner gains nothing either.
  Call(BossVelgorDrainField, field);
  EXPECT_EQ(enemy->health, 1);
  EXPECT_EQ(fighter->health, 5025);
  enemy->health = 100;
  // The opponent has health to lose again, so it is the frame count, 21 instead of 20, that keeps
  // this call from draining.
  field->frameCount = 21;
  Call(BossVelgorDrainField, field);
  EXPECT_EQ(enemy->health, 100);
}

TEST_F(PrivateBitsChainTest, DrainParticlesHandOutTheAmountAndTheLastOneEndsTheHolder) {
  struct {
    int32_t amount;
    // The shares add up to the amount: 2 x 182 + 9 x 26 + 2 = 600. With 418 left a particle still
    // takes 182, with 236 left only 26, and the last one takes the remainder. An amount of 0 still
    // makes one particle, with a share of 0.
    std::vector<int32_t> shares;
  } cases[] = {{600, {182, 182, 26, 26, 26, 26, 26, 26, 26, 26, 26, 2}}, {0, {0}}};
  for (const auto& c : cases) {
    OBJ_CBase* holder = Effect();
    holder->workValues[0] = c.amount;
    std::vector<int32_t> shares;
    // The holder ends itself with its last particle. The cap of 20 keeps the loop finite if it
    // doesn't, and the comparison of the shares then fails.
    while (holder->poolState == OBJ_CBase::kPoolActive && shares.size() < 20) {
      Call(CreateDrainTsubu, holder);
      OBJ_CBase* particle = holder->lastCreated.Get();
      ASSERT_NE(particle, nullptr);
      shares.push_back(particle->workValues[0]);
      EXPECT_EQ(particle->xScale, particle->workValues[0] == 182 ? 3500 : 1000);
    }
    EXPECT_EQ(shares, c.shares) << c.amount;
    EXPECT_EQ(holder->poolState, OBJ_CBase::kPoolRemoving);
    manager->AllActiveCheck();
  }
}

}  // namespace
