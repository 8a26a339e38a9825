// The spawning, effect and link commands: children created at reference points (and the
// null lastCreated of a failed creation), links set and cleared by selector, the
// screen-keeping position link, the random launch, the particle parameter block and its
// reset, the particle visual, the model's guards and the decal and line textures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/test/command_bytes.h"
#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/det_math.h"
#include "engine/core/handle_pool.h"
#include "engine/core/random.h"

namespace {

// Operands for the commands that take an object selector. With the objects made in SetUp, 2
// resolves to the fighter that spawned e, 22 to the acting object's opponent, and 0 to no object.
constexpr uint32_t kSelectParent = 2, kSelectOpponent = 22, kSelectNone = 0;
constexpr float kDegree = 3.14159265f / 180.0f;

// Fixture with two fighters and one effect spawned by the first. Tests build a command's bytes
// with Cmd, execute them directly on one of these objects through Run, and then read the object's
// fields.
class SpawnCommandsTest : public ObjectTest {
 protected:
  void SetUp() override {
    // The base SetUp has to come first, since Fighter and Spawn need its running battle.
    ObjectTest::SetUp();
    f = Fighter(0);
    g = Fighter(1);
    AssignObjectRef(f->opponent, g);
    e = Spawn(f);
  }
  void TearDown() override {
    // The parameter table is global, so a value set by one test, such as params[157] in the model
    // test, would otherwise carry over into the next.
    GetGlobalParamTable().ResetDefaults();
    ObjectTest::TearDown();
  }
  void Run(OBJ_CBase* o, const Cmd& c) {
    // The id in the first four bytes decides how long the command must be, so a test that builds
    // the wrong operands fails here before they are executed. The assertion leaves only Run; the
    // calling test goes on.
    ASSERT_EQ(KS_CommandSize(KS_ReadU32(c.bytes.data())), c.bytes.size());
    o->ExecuteCommand(c.bytes.data());
  }
  void Run(OBJ_CBase* o, uint32_t id, std::initializer_list<uint32_t> words = {}) { Run(o, Cmd(id).Words(words)); }
  // The next number of the battle generator, without drawing it.
  static uint32_t PeekBattle() { return VX_MTRandom(VX_Random::GetTable()[1]).Next31(); }
  // Every pool slot taken by a created object that is not active yet: nothing can be recycled.
  void FillPool() {
    while (OBJ_CBase* o = manager->AllocateObject()) {
      // AllocateObject may also return a slot that is not free. That means no free slot is left,
      // so the loop stops without initialising over the object there.
      if (o->poolState != OBJ_CBase::kPoolFree) break;
      ObjectCreateParam param;
      param.player = 0;
      o->Init(param);
    }
  }

  OBJ_CCharBase* f = nullptr;
  OBJ_CCharBase* g = nullptr;
  OBJ_CBase* e = nullptr;
};

TEST_F(SpawnCommandsTest, ChildrenStartAtTheReferencePointWithTheirKindPlayerAndTeam) {
  f->posX = 5000;
  f->posY = 7000;
  // Unlike the 0 expected of 4000's child, so the rows show that 4004 and 4018 hand on the
  // creator's team and 4000 does not.
  f->team = 1;
  const struct {
    uint32_t id;
    int32_t kind, player, team;
  } cases[] = {{4000, f->kind, 0, 0}, {4004, 19, 2, 1}, {4018, 19, 2, 1}};
  for (const auto& c : cases) {
    Cmd cmd(c.id);
    // Operands are appended in the order the command reads them: 4018 has one more word before the
    // name and two scales after the point.
    if (c.id == 4018) cmd.Word(99);
    cmd.Text("", 32).Word(0x10000 | 104);  // point 104 (x, floor); the slot's upper half is ignored
    if (c.id == 4018) cmd.Words({1500, 800});
    Run(f, cmd);
    OBJ_CBase* child = f->lastCreated.Get();
    ASSERT_NE(child, nullptr) << c.id;
    EXPECT_EQ(child->kind, c.kind) << c.id;
    EXPECT_EQ(child->player, c.player) << c.id;
    EXPECT_EQ(child->team, c.team) << c.id;
    EXPECT_EQ(child->parent.Get(), f) << c.id;
    EXPECT_EQ(child->isFighter, 0u) << c.id;
    EXPECT_EQ(child->posX, 5000) << c.id;
    // The creator stands at height 7000, so 0 shows that the point took only its x.
    EXPECT_EQ(child->posY, 0) << c.id;
    EXPECT_EQ(child->xScale, c.id == 4018 ? 800 : 1000) << "scale B decides";
  }
}

TEST_F(SpawnCommandsTest, AFailedCreationLeavesLastCreatedNullAndSkipsTheScale) {
  // Starts as a live object, so the null expected below proves that the failed command cleared the
  // reference and did not merely leave it alone.
  AssignObjectRef(f->lastCreated, e);
  FillPool();
  for (uint32_t id : {4000u, 4004u, 4018u}) {
    reports.clear();
    Cmd cmd(id);
    if (id == 4018) cmd.Word(0);
    cmd.Text("x", 32).Word(100);
    if (id == 4018) cmd.Words({1500, 800});
    Run(f, cmd);
    EXPECT_EQ(f->lastCreated.Get(), nullptr) << id;
    EXPECT_FALSE(reports.empty()) << id;  // the pool's own report
  }
}

TEST_F(SpawnCommandsTest, LinkCommandsSetTheirLinkAndANullSelectorClearsIt) {
  const struct {
    uint32_t id;
    OBJ_CBase::LinkIndex link;
  } cases[] = {{4006, OBJ_CBase::kRotationParent}, {4007, OBJ_CBase::kPositionParent},
               {4008, OBJ_CBase::kFacingParent},   {4009, OBJ_CBase::kStopParent},
               {4010, OBJ_CBase::kLifeLink},       {4011, OBJ_CBase::kAttackLink},
               {4012, OBJ_CBase::kAnchor},         {4013, OBJ_CBase::kScaleParent},
               {4019, OBJ_CBase::kDrawParent},     {4020, OBJ_CBase::kBoxParent}};
  // The second step replaces a link that is already set, and the third clears one that is set, so
  // neither can pass on an untouched null.
  for (const auto& c : cases) {
    Run(e, c.id, {kSelectParent});
    EXPECT_EQ(e->links[c.link].Get(), f) << c.id;
    Run(e, c.id, {kSelectOpponent});
    EXPECT_EQ(e->links[c.link].Get(), g) << c.id;
    Run(e, c.id, {kSelectNone});
    EXPECT_EQ(e->links[c.link].Get(), nullptr) << c.id;
  }
}

TEST_F(SpawnCommandsTest, ThePositionLinkKeepsTheScreenPositionOnAttachAndDetach) {
  // The last row makes the offset overflow: INT32_MIN - INT32_MAX is -4294967295, which is 1
  // modulo 2^32, and INT32_MAX + 1 wraps back to INT32_MIN. The world position must survive that
  // round trip.
  const struct {
    int32_t parentX, parentY, x, y;
  } cases[] = {{0, 0, 1000, 2000}, {-300000, 50000, 120000, 0}, {INT32_MAX, 0, INT32_MIN, -5}};
  for (const auto& c : cases) {
    g->posX = c.parentX;
    g->posY = c.parentY;
    e->posX = c.x;
    e->posY = c.y;
    // Read before attaching, while e has no position link; both the attached and the detached
    // position are compared with these values.
    const int32_t wx = e->GetWorldPosX(), wy = e->GetWorldPosY();
    Run(e, 4007, {kSelectOpponent});
    EXPECT_EQ(e->links[OBJ_CBase::kPositionParent].Get(), g);
    EXPECT_EQ(e->GetWorldPosX(), wx) << c.x;
    EXPECT_EQ(e->GetWorldPosY(), wy) << c.y;
    g->posX = c.parentX;  // the parent may move; detaching keeps where the object is now
    Run(e, 4007, {kSelectNone});
    EXPECT_EQ(e->links[OBJ_CBase::kPositionParent].Get(), nullptr);
    EXPECT_EQ(e->GetWorldPosX(), wx) << c.x;
    EXPECT_EQ(e->GetWorldPosY(), wy) << c.y;
  }
  // Detaching without a link leaves the position alone.
  e->posX = 42;
  Run(e, 4007, {kSelectNone});
  EXPECT_EQ(e->posX, 42);
}

TEST_F(SpawnCommandsTest, TheRandomLaunchHasTheDrawnSpeedAndEqualBoundsUseThatBound) {
  // The larger bound is left out and the bounds may come in either order: 2000 and 1000 give r %
  // 1000 + 1000, so 1000 to 1999. Equal bounds would mean a modulo by zero, so the bound itself is
  // the speed; -500 gives a length of 500.
  const struct {
    int32_t a, b;
    double low, high;  // the speed's range
  } cases[] = {{1000, 1000, 1000, 1000}, {2000, 1000, 1000, 1999}, {-500, -500, 500, 500}};
  for (const auto& c : cases) {
    // The launch adds to the velocity, so anything left from the previous row would count in the
    // measured length.
    e->velocityX = e->velocityY = 0;
    e->velocityZ = 0;
    Run(e, 4017, {W(c.a), W(c.b)});
    const double length = std::sqrt(double(e->velocityX) * e->velocityX + double(e->velocityY) * e->velocityY +
                                     double(e->velocityZ) * e->velocityZ);
    // Truncation takes less than 1 from each of the three components, so the length drops by less
    // than the square root of 3, about 1.73, which the margin of 2 covers.
    EXPECT_GE(length, c.low - 2.0) << c.a;  // each component truncated
    EXPECT_LE(length, c.high + 1.0) << c.a;
  }
}

// The launch written out as the command's rule reads: s from one draw, u and w from two
// real draws, each component cos(phi) x sin(2 theta) x s (multiplied left to right) added to
// the velocity in single precision and the sum truncated.
TEST_F(SpawnCommandsTest, TheRandomLaunchMultipliesItsFactorsInTheRulesOrder) {
  // Counted instead of asserted per run, so a wrong order of factors gives one failure with its
  // frequency, not hundreds of messages.
  int mismatches = 0;
  for (int run = 0; run < 400; ++run) {
    // a stays below b in each run (1000 and 250000 at first, 15763 and 286309 at the end), so the
    // modulo below has a positive divisor. In run 0 the speed lies between 1000 and 249999.
    const int32_t a = 1000 + 37 * run, b = 250000 + 91 * run;
    const int32_t vx = 1000 * run - 7, vy = 3 - 500 * run, vz = 11 * run;
    // A copy of generator 1: drawing from it leaves the real one where it was, so the command gets
    // the same numbers. The three draws must keep this order, speed first, then u, then w.
    VX_MTRandom probe = VX_Random::GetTable()[1];
    const float s = float(int64_t(probe.Next31()) % (b - a) + a);
    const float u = static_cast<float>(probe.NextReal());
    const float w = static_cast<float>(probe.NextReal());
    // This makes cos(2 theta) equal 1 - 2u, so an even u spreads the directions evenly over a
    // sphere. For example, u = 0.5 gives theta = 45 degrees, no z part and the full speed in x and
    // y.
    const float theta = VX_DetAcos(std::sqrt(1.0f - u));
    const float phi = 2.0f * 3.14159265f * w;
    e->velocityX = vx;
    e->velocityY = vy;
    e->velocityZ = vz;
    // The larger bound goes first here, while the expected speed counts up from the smaller one.
    Run(e, 4017, {W(b), W(a)});
    // Compared exactly: float products depend on the order of multiplication, and a last-bit
    // difference can change the truncated integer.
    const bool same = e->velocityX == VX_FloatToInt(float(vx) + VX_DetCos(phi) * VX_DetSin(2.0f * theta) * s) &&
                      e->velocityY == VX_FloatToInt(float(vy) + VX_DetSin(phi) * VX_DetSin(2.0f * theta) * s) &&
                      e->velocityZ == VX_FloatToInt(float(vz) + VX_DetCos(2.0f * theta) * s);
    if (!same) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(SpawnCommandsTest, TheBlockCommandsFillTheParameterBlock) {
  e->paletteSub = 0;
  Run(e, 4046, {0x11111111u, 0x22222222u, 0x33333333u});
  EXPECT_EQ(e->effectParam.tint1, 0x11111111u);
  EXPECT_EQ(e->effectParam.tint2, 0x22222222u);
  EXPECT_EQ(e->effectParam.tint3, 0x33333333u);
  Run(e, 4048, {90000});
  // Angles are given in thousandths of a degree and stored in radians.
  EXPECT_FLOAT_EQ(e->effectParam.rotation.z, 90.0f * kDegree);
  Run(e, 4049, {1500});
  EXPECT_FLOAT_EQ(e->effectParam.scale.x, 1.5f);
  EXPECT_FLOAT_EQ(e->effectParam.scale.z, 1.5f);
  Run(e, 4054, {2});
  EXPECT_EQ(e->effectParam.layerBack, 7u);
  EXPECT_EQ(e->effectParam.layerFront, 7u);
  e->rotation = 10000;
  Run(e, 4055, {W(-40000)});
  // The operand is added to the object's own rotation: 10000 - 40000 = -30000, which is -30
  // degrees.
  EXPECT_FLOAT_EQ(e->effectParam.rotation.z, -30.0f * kDegree);
  // Must be read before the command runs, because the command's own draw moves the generator on.
  const uint32_t r = PeekBattle();
  Run(e, 4052);
  EXPECT_FLOAT_EQ(e->effectParam.rotation.z, float(r) / 1000.0f);
  Run(e, 4051, {0x101});
  // Bits above the low byte do not reach drawMode: 0x101 gives 1.
  EXPECT_EQ(e->drawMode, 1);
  Run(e, 4061, {W(-1)});
  EXPECT_EQ(e->paletteColor, -1);
  Run(e, 4061, {3});
  EXPECT_EQ(e->paletteColor, 3);
}

TEST_F(SpawnCommandsTest, TheRandomAngleDrawsOnceAndAnEmptySpanGivesLo) {
  // Both ends are included: 10000 to 20000 spans 10001 values. Reversed bounds give a span of
  // -79999 and so lo, and the full int32 range spans 2^32, which needs 64-bit arithmetic.
  const struct {
    int32_t lo, hi;
  } cases[] = {{45000, 45000}, {90000, 10000}, {10000, 20000}, {INT32_MIN, INT32_MAX}};
  for (const auto& c : cases) {
    VX_MTRandom probe = VX_Random::GetTable()[1];
    const int64_t r = probe.Next31();
    // The number after the command's own draw. Finding it next in the generator proves exactly one
    // draw, even when the span is empty and the draw goes unused.
    const uint32_t after = probe.Next31();
    Run(e, 4053, {W(c.lo), W(c.hi)});
    EXPECT_EQ(PeekBattle(), after) << "one draw";
    const int64_t span = int64_t(c.hi) - c.lo + 1;
    const int64_t angle = span <= 0 ? c.lo : r % span + c.lo;
    EXPECT_FLOAT_EQ(e->effectParam.rotation.z, float(angle) / 1000.0f * kDegree) << c.lo;
    // A fixed expectation that does not lean on the formula above: with a span of 1 the remainder
    // is 0 whatever was drawn.
    if (c.lo == c.hi) {
      EXPECT_FLOAT_EQ(e->effectParam.rotation.z, 45.0f * kDegree);
    }
  }
}

TEST_F(SpawnCommandsTest, ThePlayedEffectResetsTheBlockSoTheNextOneUsesDefaultsAndTheFacing) {
  ParticleParam defaults;
  ParticleParam::Init(&defaults);
  Run(e, 4046, {1, 2, 3});
  Run(e, 4049, {2000});
  Run(e, 4051, {0});
  // The first round plays with the changed block, the second with the one the first left behind;
  // both must end at the defaults.
  for (int round = 0; round < 2; ++round) {
    Run(e, Cmd(4045).Text("spark", 32).Word(100));
    EXPECT_EQ(e->effectParam.tint1, defaults.tint1) << round;
    EXPECT_FLOAT_EQ(e->effectParam.scale.x, defaults.scale.x) << round;
    EXPECT_EQ(e->effectParam.paletteList, defaults.paletteList) << round;
    EXPECT_EQ(e->drawMode, 2) << round;
  }
}

TEST_F(SpawnCommandsTest, TheParticleVisualSwitchesItsFlagAndAnEmptyNameOnlyClearsIt) {
  e->attachedParticle = 55;
  Run(e, Cmd(4002).Text("aura", 32));
  EXPECT_EQ(e->featureFlags & OBJ_CBase::kFeatureOwnsParticle, OBJ_CBase::kFeatureOwnsParticle);
  Run(e, Cmd(4002).Text("", 32));
  EXPECT_EQ(e->featureFlags & OBJ_CBase::kFeatureOwnsParticle, 0u);
  // Clearing the flag leaves the handle itself untouched.
  EXPECT_EQ(e->attachedParticle, 55u);
}

TEST_F(SpawnCommandsTest, TheModelCommandNeedsModelsOnAFreeHandleAndLoadedNames) {
  GAME_CHandlePool* pool = GAME_GetHandleListManager()->GetPool();
  // With a single handle in the pool, Alloc returning 0 shows that the command did not keep it.
  pool->Init(1);
  // A nonzero value here turns the model command off, before names or handles matter.
  GetGlobalParamTable().params[157].value = 1;
  Run(e, Cmd(4003).Text("model.mua", 32).Text("motion", 32));
  EXPECT_EQ(e->featureFlags & OBJ_CBase::kFeatureOwnsModel, 0u);
  EXPECT_EQ(pool->Alloc(), 0) << "the slot stays free";
  GetGlobalParamTable().params[157].value = 0;
  Run(e, Cmd(4003).Text("model.mua", 32).Text("motion", 32));  // names not loaded
  EXPECT_EQ(e->featureFlags & OBJ_CBase::kFeatureOwnsModel, 0u);
  EXPECT_EQ(pool->Alloc(), 0) << "the slot went back";
  // Alloc only finds a free handle, as the repeated 0 above shows; MarkUsed is what occupies it
  // and empties the pool.
  pool->MarkUsed(0);
  Run(e, Cmd(4003).Text("model.mua", 32).Text("motion", 32));  // no free handle
  EXPECT_EQ(e->featureFlags & OBJ_CBase::kFeatureOwnsModel, 0u);
  // The pool belongs to a global manager, so the occupied handle is freed again for later tests.
  pool->Init(1);
}

TEST_F(SpawnCommandsTest, TextureCommandsSetTheirFeatureBitsAndUnknownNamesGiveHandleZero) {
  // A nonzero start, so the 0 below shows that an unknown name overwrites the old handle.
  e->floorDecalTexture = 9;
  Run(e, Cmd(4014).Text("none.hip", 32));
  EXPECT_EQ(e->floorDecalTexture, 0u);
  EXPECT_EQ(e->featureFlags & 0x4u, 0x4u);
  Run(e, Cmd(4016).Text("none.hip", 32).Word(2500));
  EXPECT_EQ(e->lineWidth, 2500);
  EXPECT_EQ(e->featureFlags & 0x8u, 0x8u);
  Run(e, Cmd(4021).Text("none.hip", 32).Word(W(-1)));
  EXPECT_EQ(e->lineWidth, -1);
  EXPECT_EQ(e->lineTexture, 0u);
  Run(e, 4015);
  EXPECT_EQ(e->behaviourFlags & 0x1000u, 0x1000u);
}

}  // namespace
