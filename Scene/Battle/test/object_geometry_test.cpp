// Positions, facing, rotation, scale and stop state through the link chains; the counted
// links and their loop guard; integer distances; health, buttons, key controllers,
// palettes, shake and hit stop; the 256-byte name edits.
#include <gtest/gtest.h>

#include "Scene/Battle/Object/obj_Geometry.h"
#include "Scene/Battle/Object/obj_String256.h"
#include "Scene/Battle/test/object_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_work.h"
#include "game/framework/system_manager.h"
#include "game/modes/training_mode_info.h"

namespace {

using Link = OBJ_CBase::LinkIndex;

class ObjectGeometryTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    for (OBJ_CBase*& o : objects) o = Spawn(nullptr);
  }
  // Writes the slot by counted assignment and not through SetLink, so the loop guard is not asked.
  // A null target empties the slot, which the tests use to cut a chain again.
  void Chain(Link link, OBJ_CBase* from, OBJ_CBase* to) { AssignObjectRef(from->links[link], to); }

  OBJ_CBase* objects[4] = {};
};

TEST_F(ObjectGeometryTest, PositionChainsSumOwnCoordinates) {
  auto [effect, b, c, d] = objects;
  // The values differ so that a sum tells which objects took part: 500 + 1000 + 2000 = 3500 on X,
  // and 1 + 2 + 4 = 7 on Z.
  effect->posX = 500, b->posX = 1000, c->posX = 2000;
  effect->posZ = 1, b->posZ = 2, c->posZ = 4;
  Chain(OBJ_CBase::kPositionParent, effect, b);
  Chain(OBJ_CBase::kPositionParent, b, c);
  EXPECT_EQ(effect->GetWorldPosX(), 3500);
  EXPECT_EQ(effect->GetWorldPosZ(), 7);

  // The position parent comes before the anchor.
  d->posX = 90000;
  // b is still the position parent here, so the 90000 of d stays out of the sum. Once that link is
  // cut the anchor counts: 500 + 90000 = 90500.
  Chain(OBJ_CBase::kAnchor, effect, d);
  EXPECT_EQ(effect->GetWorldPosX(), 3500);
  Chain(OBJ_CBase::kPositionParent, effect, nullptr);
  EXPECT_EQ(effect->GetWorldPosX(), 90500);

  // Held in link-relative coordinates: only with both bits, after the other two links.
  Chain(OBJ_CBase::kAnchor, effect, nullptr);
  // The lock partner alone changes nothing, and neither does the held bit alone. With the
  // link-relative bit as well, c adds its 2000 to the 500.
  AssignObjectRef(effect->lockPartner, c);
  effect->stateFlags = OBJ_CBase::kStateHeldByLink;
  EXPECT_EQ(effect->GetWorldPosX(), 500);
  effect->stateFlags |= OBJ_CBase::kStateLinkRelative;
  EXPECT_EQ(effect->GetWorldPosX(), 2500);
}

TEST_F(ObjectGeometryTest, AnAnchorFighterAddsItsBodyCentreHeight) {
  OBJ_CCharBase* fighter = Fighter(0);
  OBJ_CBase* effect = objects[0];
  effect->posX = 10000;
  effect->posY = 5000;
  // Over the effect's own 5000 the anchor adds 200000 with neither posture bit set, 90000 when
  // crouching and 40000 when lying.
  struct {
    uint32_t posture;
    int32_t y;
  } rows[] = {{0, 205000}, {OBJ_CCharBase::kPostureCrouching, 95000}, {OBJ_CCharBase::kPostureLying, 45000}};
  Chain(OBJ_CBase::kAnchor, effect, fighter);
  for (const auto& row : rows) {
    fighter->charStateFlags = row.posture;
    EXPECT_EQ(effect->GetWorldPosY(), row.y) << row.posture;
    EXPECT_EQ(effect->GetCenterPosY(), row.y) << "not a fighter: no height of its own";
  }
  Chain(OBJ_CBase::kAnchor, effect, nullptr);
  // As a position parent the same fighter adds only its plain coordinate, which is 0 here, and no
  // body centre height.
  Chain(OBJ_CBase::kPositionParent, effect, fighter);
  EXPECT_EQ(effect->GetWorldPosY(), 5000);
}

TEST_F(ObjectGeometryTest, FacingRotationScaleAndStopFollowTheirChains) {
  auto [o, p, q, r] = objects;
  // The facing walk ends at q, whose 0 gives sign 1 although o and p both hold 1. r is left as
  // spawned and shows sign -1.
  o->facing = 1, p->facing = 1, q->facing = 0;
  Chain(OBJ_CBase::kFacingParent, o, p);
  Chain(OBJ_CBase::kFacingParent, p, q);
  EXPECT_EQ(o->GetRootFacing(), 0u);
  EXPECT_EQ(o->GetFacingSign(), 1);
  EXPECT_EQ(r->GetFacingSign(), -1);

  // Rotations add up along the chain and the sum is not wrapped: 20000 + 350000 stays 370000, more
  // than the full turn of 360000.
  o->rotation = 20000, p->rotation = 350000;
  Chain(OBJ_CBase::kRotationParent, o, p);
  EXPECT_EQ(o->GetWorldRotation(), 370000);

  o->xScale = 500, p->xScale = 2000, q->xScale = 3000, q->yScale = 4000, q->zScale = 5000;
  Chain(OBJ_CBase::kScaleParent, o, p);
  Chain(OBJ_CBase::kScaleParent, p, q);
  EXPECT_EQ(o->GetRootScaleX(), 3000);  // only the root's scale, not a product
  EXPECT_EQ(o->GetRootScaleY(), 4000);
  EXPECT_EQ(o->GetRootScaleZ(), 5000);

  Chain(OBJ_CBase::kStopParent, o, p);
  EXPECT_FALSE(o->IsStopped());
  p->stopFrames = 3;
  EXPECT_EQ(o->GetStopState(), 1u);
  o->stopFrames = 9;
  p->stopFrames = 0;
  EXPECT_EQ(o->GetStopState(), 0u);  // the root's stop counts, not the object's own
  // A held object takes its holder's stop before its stop parent's.
  AssignObjectRef(o->lockPartner, r);
  o->stateFlags = OBJ_CBase::kStateHeldByLink;
  // The stop parent p has no stop frames left, so a true result can come only from the frozen bit
  // of the lock partner r.
  r->behaviourFlags = OBJ_CBase::kBehaviourFrozen;
  EXPECT_TRUE(o->IsStopped());
}

TEST_F(ObjectGeometryTest, ALinkThatWouldCloseALoopIsRefusedWithAReport) {
  auto [a, b, c, d] = objects;
  // For each link kind a to b to c is built first, so c to a would close the ring. The refused
  // call must leave the slot empty and add exactly one report, and the later link to d shows that
  // the slot still works.
  for (Link link : {OBJ_CBase::kRotationParent, OBJ_CBase::kPositionParent, OBJ_CBase::kFacingParent,
                    OBJ_CBase::kStopParent, OBJ_CBase::kAnchor, OBJ_CBase::kScaleParent, OBJ_CBase::kDrawParent}) {
    a->SetLink(link, b);
    b->SetLink(link, c);
    const size_t before = reports.size();
    c->SetLink(link, a);
    EXPECT_FALSE(c->links[link]) << link;
    EXPECT_EQ(reports.size(), before + 1) << link;
    c->SetLink(link, c);  // to itself
    EXPECT_FALSE(c->links[link]) << link;
    c->SetLink(link, d);
    EXPECT_EQ(c->links[link].Get(), d) << link;
  }
  // A loop made past the guard still ends every walk.
  AssignObjectRef(d->links[OBJ_CBase::kPositionParent], a);
  a->posX = 1;
  b->posX = c->posX = d->posX = 0;
  // The walk ends after kMaxChain objects. Only a holds a 1, so the sum counts the visits to a, at
  // steps 0, 4, 8 and so on, which is kMaxChain / 4 rounded up. A limit of 10, for example, would
  // give 3.
  EXPECT_EQ(a->GetWorldPosX(), (kMaxChain + 3) / 4);
  // The loop above left a, b, c and d in a row for these links too, so one assignment closes each
  // ring. A ring has no root, so the test asks only that the walk returns with a value of 0 or 1.
  AssignObjectRef(d->links[OBJ_CBase::kFacingParent], a);
  AssignObjectRef(d->links[OBJ_CBase::kStopParent], a);
  EXPECT_LE(a->GetRootFacing(), 1u);
  EXPECT_LE(a->GetStopState(), 1u);
}

TEST_F(ObjectGeometryTest, CountedReferencesTrackEveryHolder) {
  auto [a, b, c, d] = objects;
  // Counts are compared with this starting value, so the test does not depend on the object
  // beginning at zero.
  const uint32_t base = c->referenceCount;
  AssignObjectRef(a->links[OBJ_CBase::kPositionParent], c);
  AssignObjectRef(b->hitTargets[9], c);
  EXPECT_EQ(c->referenceCount, base + 2);
  // Overwriting a slot must also drop the count of its former target, here from base + 2 to base +
  // 1.
  AssignObjectRef(a->links[OBJ_CBase::kPositionParent], d);
  EXPECT_EQ(c->referenceCount, base + 1);
  ReleaseObjectRef(b->hitTargets[9]);
  // The first release empties the slot, so the second finds nothing to drop. Otherwise the count
  // would fall below base while nobody had let go.
  ReleaseObjectRef(b->hitTargets[9]);
  EXPECT_EQ(c->referenceCount, base);
}

TEST_F(ObjectGeometryTest, PositionLinkConversionKeepsTheWorldPosition) {
  auto [o, partner, unused1, unused2] = objects;
  partner->posX = 7000, partner->posY = 300;
  o->posX = 1000, o->posY = 20;
  AssignObjectRef(o->lockPartner, partner);
  o->stateFlags = OBJ_CBase::kStateHeldByLink;
  // Switching the link on subtracts the partner's position: 1000 - 7000 = -6000, and the world
  // position is still -6000 + 7000 = 1000. Switching it off adds the partner back, so Y goes from
  // 20 to -280 and returns to 20.
  o->SetPositionLink(1);
  EXPECT_EQ(o->posX, 1000 - 7000);
  EXPECT_EQ(o->GetWorldPosX(), 1000);
  o->SetPositionLink(1);  // already relative: nothing converts twice
  EXPECT_EQ(o->posX, -6000);
  o->SetPositionLink(0);
  EXPECT_EQ(o->posX, 1000);
  EXPECT_EQ(o->posY, 20);

  o->SetPositionLink(1);
  // The grab timer ran out during the lock: its release bit goes with the lock.
  o->stateFlags |= 0x10000;
  partner->stateFlags = OBJ_CBase::kStateHoldingLink | 0x10000;
  AssignObjectRef(partner->lockPartner, o);
  // The release turns the relative -6000 back into 1000 and clears the flags on both sides of the
  // lock, the held object's and its partner's.
  EXPECT_EQ(o->ReleaseGrabLink(1), 0u);
  EXPECT_EQ(o->posX, 1000);
  EXPECT_EQ(o->stateFlags, 0u);
  EXPECT_EQ(partner->stateFlags, 0u);
}

TEST(ObjectArithmetic, SquareRootsAnglesAndDistances) {
  // The root is rounded down, so 15 gives 3. The largest 32-bit input gives 65535, because 65536
  // squared is already one more than it.
  const uint32_t roots[][2] = {{0, 0}, {1, 1}, {15, 3}, {16, 4}, {4294967295u, 65535}};
  for (const auto& r : roots) EXPECT_EQ(ISqrt(r[0]), r[1]) << r[0];
  // Results lie from 0 to 359999, for negative input too: -720001 plus three turns of 360000 is
  // 359999, and a full turn becomes 0.
  const int32_t angles[][2] = {{370000, 10000}, {-1000, 359000}, {-720001, 359999}, {360000, 0}};
  for (const auto& a : angles) EXPECT_EQ(NormalizeAngle1000(a[0]), a[1]) << a[0];
  // The distance comes in whole hundreds, rounded down: the exact length here is about 179 and the
  // result is 100. In the same way about 8485281 becomes 8485200 in the last case.
  EXPECT_EQ(Distance1000(0, 0, -150, 99), 100);
  EXPECT_EQ(Distance1000(0, 0, 300000, 0), 300000);
  // The squares are summed in 64 bits: a sum past 32 bits does not wrap.
  EXPECT_EQ(Distance1000(0, 0, 6000000, 6000000), 8485200);
}

TEST_F(ObjectGeometryTest, HealthRatioFollowsTheFightersCurve) {
  OBJ_CCharBase* f = Fighter(0);
  // The ratio is in ten-thousandths and bends at the knee, where kneeReal percent of health shows
  // as kneeShown percent. With 50 and 40, health 5000 of 10000 is at the knee and gives 4000,
  // while 7500 is halfway through the upper part and gives 4000 + 6000 / 2 = 7000. With a knee of
  // 100 there is no upper part, so full health shows 6000. A maximum of zero or less gives 0.
  struct {
    int32_t health, max;
    uint8_t kneeReal, kneeShown;
    int32_t ratio;
  } rows[] = {
      {5000, 10000, 50, 40, 4000}, {7500, 10000, 50, 40, 7000}, {1, 10000, 0, 0, 1},   {0, 10000, 0, 0, 0},
      {10000, 10000, 100, 60, 6000}, {2500, 10000, 100, 60, 1500}, {9000, 0, 50, 40, 0}, {5, -3, 50, 40, 0},
  };
  for (const auto& row : rows) {
    f->maxHealth = row.max;
    f->health = row.health;
    f->ratioKneeReal = row.kneeReal;
    f->ratioKneeShown = row.kneeShown;
    EXPECT_EQ(f->GetHealthRatio(), row.ratio) << row.health << "/" << row.max;
  }
  OBJ_CBase* o = objects[0];
  // An object that is no fighter has no curve: 1000 * 10000 / 3000 = 3333. With a maximum of 0 it
  // counts as depleted even though its health is still 1000.
  o->maxHealth = 3000, o->health = 1000;
  EXPECT_EQ(o->GetHealthRatio(), 3333);
  o->maxHealth = 0;
  EXPECT_EQ(o->GetHealthRatio(), 0);
  EXPECT_TRUE(o->IsHealthDepleted());

  // Health changes only in the fight phase, except through the always form.
  f->maxHealth = 10000, f->health = 100;
  f->AddHealth(-50);
  EXPECT_EQ(f->health, 100);
  manager->sequence.phase = BATTLE_CSequence::kFight;
  // Both forms clamp the result: 100 - 500 stops at 0, and adding 20000 stops at maxHealth.
  f->AddHealth(-500);
  EXPECT_EQ(f->health, 0);
  manager->sequence.phase = 0;
  f->AddHealthAlways(20000);
  EXPECT_EQ(f->health, 10000);
}

TEST_F(ObjectGeometryTest, ButtonPressesCountOnTheOwnerFighter) {
  OBJ_CCharBase* f = Fighter(0);
  OBJ_CBase* child = Spawn(f);
  // A counter of 0 means no press, and a window of n accepts counters from 1 to n + 1: window 0
  // takes only 1, window 4 takes 1 to 5. The counters are set on the fighter and read through its
  // child.
  for (int counter = 0; counter <= 6; ++counter) {
    f->buttonCounters.pressFrames[0] = counter;
    EXPECT_EQ(child->IsButtonAPressed(0), counter == 1) << counter;
    EXPECT_EQ(child->IsButtonAPressed(4), counter >= 1 && counter <= 5) << counter;
  }
  // The window comes first and the button second: button 3 at count 2 is inside window 1. The B
  // counters are a separate array, so the plain form does not see this press.
  f->buttonCounters.pressFramesB[3] = 2;
  EXPECT_TRUE(child->IsButtonPressedWithinB(1, 3));
  EXPECT_FALSE(child->IsButtonPressedWithin(1, 3));
  f->buttonCounters.pressFrames[4] = 1;
  EXPECT_TRUE(child->IsButtonEPressed(0));
  // Clearing through the child must reach the fighter's own counter, since that is the one every
  // child reads.
  child->ClearButtonE();
  EXPECT_FALSE(f->IsButtonEPressed(0));
  EXPECT_FALSE(objects[0]->IsButtonAPressed(10));  // its owner is no fighter
}

TEST_F(ObjectGeometryTest, PaletteEntryOfThePlayersColour) {
  OBJ_CBase* o = Spawn(nullptr, 1);
  GAME_GetGameWork().BattleSlot[1].Colour = 3;
  manager->spriteSets[1].paletteCount = 64;
  manager->spriteSets[1].paletteListIndex = 9;
  uint32_t handle = 0, row = 0;
  // An index of -1 takes the player's colour. The row fits eight rows to a colour: 3 * 8 + 2 = 26.
  // The handle is the sprite set's list index.
  EXPECT_EQ(o->GetPaletteEntry(-1, 2, &handle, &row), 1u);
  EXPECT_EQ(handle, 9u);
  EXPECT_EQ(row, 26u);
  // Here -1 means no custom palette, so the call returns 0. A valid index gives the listed handle
  // with row 0.
  EXPECT_EQ(o->GetCustomPalette(-1, &handle, &row), 0u);
  manager->customPaletteList[5] = 77;
  EXPECT_EQ(o->GetCustomPalette(5, &handle, &row), 1u);
  EXPECT_EQ(handle, 77u);
  EXPECT_EQ(row, 0u);
  // The game work is shared beyond this test, so the colour is put back.
  GAME_GetGameWork().BattleSlot[1].Colour = 0;
}

TEST_F(ObjectGeometryTest, HitShakeAndHitStop) {
  auto [o, child, unused1, unused2] = objects;
  o->SetHitShakeByLevel(3, 1, 1);
  EXPECT_EQ(o->shakeAmplitude, 7200);
  EXPECT_EQ(o->shakeFrames, 24);
  o->SetHitShakeByLevel(3, 0, 1);
  EXPECT_EQ(o->shakeAmplitude, 2250);
  o->SetHitShakeByLevel(7, 1, 0);
  EXPECT_EQ(o->shakeAmplitude, 0);

  // The shake is the position root's, fading over its last 8 frames.
  o->SetHitShake(2000);
  AssignObjectRef(child->links[OBJ_CBase::kPositionParent], o);
  // The offset repeats every 4 frames as plus, zero, minus, zero. It follows the frame count of o,
  // although the child is the one asked.
  const int32_t offsets[] = {2000, 0, -2000, 0};
  for (uint32_t frame = 0; frame < 4; ++frame) {
    o->frameCount = frame;
    EXPECT_EQ(child->GetShakeOffset(), offsets[frame]) << frame;
  }
  o->frameCount = 0;
  o->shakeFrames = 4;
  // With 4 of the 8 fading frames left, half the amplitude remains: 2000 * 4 / 8 = 1000.
  EXPECT_EQ(child->GetShakeOffset(), 1000);
  o->shakeFrames = 0;
  EXPECT_EQ(child->GetShakeOffset(), 0);

  o->SetIfHigherPriority(10, 2);
  // A lower priority is refused, so 10 stays. An equal one replaces the value even with fewer
  // frames, which is why the next call gives 5.
  o->SetIfHigherPriority(5, 1);
  EXPECT_EQ(o->pendingStopFrames, 10);
  o->SetIfHigherPriority(5, 2);
  EXPECT_EQ(o->pendingStopFrames, 5);
  // With this bit set, the commit drops the pending request without starting a stop, and
  // SetHitStop is ignored as well. The cleared priority is what lets the later request of priority
  // 1 be accepted.
  o->stateFlags = OBJ_CBase::kStateKeepHitStop;
  o->CommitHitStop();
  EXPECT_EQ(o->pendingStopPriority, 0);
  EXPECT_EQ(o->GetHitStop(), 0);
  o->SetHitStop(4);
  EXPECT_EQ(o->GetHitStop(), 0);
  o->stateFlags = 0;
  o->SetIfHigherPriority(6, 1);
  o->CommitHitStop();
  EXPECT_EQ(o->GetHitStop(), 6);
}

TEST_F(ObjectGeometryTest, SmallOperationsOfTheHitCode) {
  auto [o, p, unused1, unused2] = objects;
  o->drawPriority = 4, o->drawPriority2 = 5, o->drawDepth = 0.5f;
  EXPECT_EQ(o->GetChainOffsetX(), 4);
  EXPECT_EQ(o->GetChainOffsetY(), 5);
  EXPECT_FLOAT_EQ(o->GetChainOffsetZ(), 0.5f);

  o->facing = 1;
  o->velocityX = 300, o->velocityY = 40;
  o->blendVelocityX = 1000, o->blendVelocityY = -2000;
  // A rate of 0 leaves the velocity alone and 100 replaces it fully. The blend's X is meant along
  // the facing, so 1000 becomes -1000 for facing 1, and GetFacingVelocityX turns it back to 1000.
  o->blendRate = 0;
  o->ApplyVelocityBlend();
  EXPECT_EQ(o->velocityX, 300);
  o->blendRate = 100;
  o->ApplyVelocityBlend();
  EXPECT_EQ(o->velocityX, -1000);
  EXPECT_EQ(o->velocityY, -2000);
  EXPECT_EQ(o->GetFacingVelocityX(), 1000);

  o->hitFromLeft = 0;
  o->FaceHitSide();
  EXPECT_EQ(o->facing, 0u);
  o->hitFromLeft = 1;
  o->FaceHitSide();
  EXPECT_EQ(o->facing, 1u);

  // Push motion: with keepSpeed 0 the recoil is the extra speed, backwards.
  o->resolvedHitParams.Word(HitParams::kFirstWord + HitParams::kPushBack) = 700;
  o->pushVelocity = 5;
  AssignObjectRef(o->lastAttacker, p);
  // On entry velocityX is -1000 and pushVelocity is 5, so the zeros below show a real reset. The
  // last attacker becomes the push partner.
  o->ResetPushMotion(0);
  EXPECT_EQ(o->pushVelocity, 0);
  EXPECT_EQ(o->velocityX, 0);
  EXPECT_EQ(o->extraSpeedX, 700);
  EXPECT_EQ(o->speedRateX, 0);
  EXPECT_EQ(o->pushPartner.Get(), p);
  o->ResetPushMotion(1);
  EXPECT_EQ(o->speedRateX, 100);

  o->pushWidthOverride = 50;
  EXPECT_EQ(o->GetPushWidth(), 50);
  EXPECT_EQ(o->GetPushHeight(), 188);

  // Every slot up to the capacity must accept a field. The next call returns 0 and leaves the
  // count at 100. The arguments all differ, so the check of edgeForce also proves that the sixth
  // one lands there.
  for (int i = 0; i < BATTLE_CObjectManager::kFieldCapacity; ++i)
    EXPECT_EQ(manager->AddForceField(1, 2, 3, 4, 5, 6, 7), 1u);
  EXPECT_EQ(manager->AddForceField(1, 2, 3, 4, 5, 6, 7), 0u);
  EXPECT_EQ(manager->fieldCount, 100);
  EXPECT_FLOAT_EQ(manager->fields[99].edgeForce, 6);
}

using KeyControllerTest = ScriptTest;

// A fighter reads its own side's pad; only while training records or plays the dummy back
// (dummy mode 1 or 2) does its input come from the other side's pad.
TEST_F(KeyControllerTest, TheDummysRecordingAndPlaybackReadTheOtherSidesPad) {
  BattleWorld world;
  world.Start();
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  const uint32_t savedMode = work.GameMode;
  const int32_t savedDummy = training->dummyMode;
  // The dummy mode counts only in training: mode 1 in versus still reads the own pad, and so do
  // training modes 0, 3 and 6.
  const struct {
    uint32_t mode;
    int32_t dummy;
    bool other;
  } cases[] = {{kModeVersus, 0, false},   {kModeVersus, 1, false},   {kModeTraining, 0, false},
               {kModeTraining, 1, true},  {kModeTraining, 2, true},  {kModeTraining, 3, false},
               {kModeTraining, 6, false}};
  for (const auto& c : cases) {
    work.GameMode = c.mode;
    training->dummyMode = c.dummy;
    EXPECT_EQ(training->IsDummyRecordingOrPlaying(), c.other ? 1 : 0) << c.mode << " " << c.dummy;
    for (int player = 0; player < 2; ++player) {
      const OBJ_CCharBase* f = world.Fighter(player);
      GAME_KeyControler* own = VX_GetSystemManager()->GetBattleKeyControler(work.GetSideValue(player));
      GAME_KeyControler* other = VX_GetSystemManager()->GetBattleKeyControler(work.GetSideValue(1 - player));
      // If both sides shared one pad, the comparisons below would hold whichever pad was read.
      ASSERT_NE(own, other);
      // Only the input controller changes sides; GetKeyController stays with the own pad in every
      // case.
      EXPECT_EQ(f->GetKeyController(), own) << c.mode << " " << c.dummy;
      EXPECT_EQ(f->GetInputKeyController(), c.other ? other : own) << c.mode << " " << c.dummy << " " << player;
    }
  }
  // Mode and dummy mode live outside the battle world, so they are put back by hand.
  work.GameMode = savedMode;
  training->dummyMode = savedDummy;
}

TEST(String256Edit, FindLastAndReplace) {
  String256 s;
  s.Assign("ab_cd_cd");
  // The last match wins, at 6 and not at 3. An empty text is found at the end, 8, and one longer
  // than the string is not found.
  EXPECT_EQ(s.FindLast("cd"), 6);
  EXPECT_EQ(s.FindLast(""), 8);
  EXPECT_EQ(s.FindLast("x"), s.notFound);
  EXPECT_EQ(s.FindLast("ab_cd_cd_"), s.notFound);

  // Four characters from index 2, "_cd_", give way to "-", which leaves "ab-cd".
  s.Replace(2, 4, "-", 10);  // shorter: the rest moves left
  EXPECT_STREQ(s.text, "ab-cd");
  s.Replace(2, 1, "XYZW", 3);  // longer, cut at maxLen: the rest moves right
  EXPECT_STREQ(s.text, "abXYZcd");

  String256 full;
  for (int i = 0; i < 255; ++i) full.text[i] = 'a';
  // Two characters go in at the front while none are removed, so the last two of the 255 drop off
  // the end.
  full.Replace(0, 0, "bb", 2);  // the text keeps 255 characters and its zero
  EXPECT_EQ(full.text[0], 'b');
  EXPECT_EQ(full.text[254], 'a');
  EXPECT_EQ(full.text[255], 0);
}

}  // namespace
