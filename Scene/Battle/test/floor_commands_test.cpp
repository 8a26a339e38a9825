// The floor-effect commands against a recording stage, recording particles and an object
// that records the voice and spawn commands they issue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "game/stage/bg_base.h"
#include "game/stage/bg_services.h"

namespace {

// "slot x y a b c d" for every floor operation the commands call.
class RecordingStage : public BG_CBase {
 public:
  // Kept in call order and compared whole by the tests, so an extra, missing or reordered stage
  // call fails a case. Loops clear it before each case.
  std::vector<std::string> calls;

// The slot number is only a label written into the recorded line; nothing ties it to the method's
// place in BG_CBase. The override keyword does make a changed base signature fail to compile.
#define EFFECT(slot, Name)                                                                         \
  int Name(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override { \
    return Record(slot, {x, y, z, word, weight, mirror});                                          \
  }
  EFFECT(23, SpawnJumpEffect)
  EFFECT(24, SpawnHighJumpEffect)
  EFFECT(25, SpawnSuperDashEffect)
  EFFECT(26, SpawnDashEffect)
  EFFECT(27, SpawnDashBrakeEffect)
  EFFECT(28, SpawnLandingEffect)
  EFFECT(29, SpawnDownEffect)
  EFFECT(30, SpawnBoundEffect)
  EFFECT(31, SpawnWalkEffect)
#undef EFFECT
#define SOUND(slot, Name) \
  int Name(int32_t x, int32_t y, int32_t sole, int32_t weight) override { return Record(slot, {x, y, sole, weight}); }
  SOUND(36, PlayJumpSound)
  SOUND(37, PlaySuperDashSound)
  SOUND(38, PlayRunJumpSound)
  SOUND(39, PlayBrakeSound)
  SOUND(40, PlayLandingSound)
  SOUND(44, PlayWalkSound)
#undef SOUND
#define HEAVY_SOUND(slot, Name) \
  int Name(int32_t x, int32_t y, int32_t weight) override { return Record(slot, {x, y, weight}); }
  HEAVY_SOUND(41, PlayBoundSound)
  HEAVY_SOUND(42, PlayDownSound)
  HEAVY_SOUND(43, PlayWallBoundSound)
#undef HEAVY_SOUND

 private:
  // Joins the slot and the arguments with single spaces: Record(40, {300000, 0, 3, 4}) stores "40
  // 300000 0 3 4". The expected strings in the tests must match this form exactly.
  int Record(int slot, std::initializer_list<int32_t> values) {
    std::string line = std::to_string(slot);
    for (int32_t v : values) line += " " + std::to_string(v);
    calls.push_back(line);
    return 0;
  }
};

// One played particle from either entry point. The block holds data only when scaled is true;
// mirror is filled in only for the unscaled call, as a scaled particle carries its mirroring in
// block.flags.
struct Particle {
  std::string name;
  bool scaled = false;
  int32_t x = 0, y = 0, mirror = 0;
  ParticleParam block{};
};

class RecordingParticles : public BG_CEffects {
 public:
  // The fourth coordinate and the parameter block are dropped, so no test here can notice a change
  // in them.
  int PlayParticleByName(const char* name, int32_t x, int32_t y, int32_t, int32_t mirror,
                         const ParticleParam*) override {
    played.push_back({name, false, x, y, mirror, {}});
    return 1;
  }
  // Stores a copy of the block, so the checks can still read layers, mask, flags and rotation
  // after the command has returned.
  int PlayParticleScaled(ParticleParam* block, const char* name) override {
    played.push_back({name, true, int32_t(block->position.x), int32_t(block->position.y), 0, *block});
    return 1;
  }
  std::vector<Particle> played;
};

// An effect object: records the voice (7000) and spawn (4004) commands it issues.
class Effect : public OBJ_CBase {
 public:
  // Voices and spawns go into the same list, which lets a test check their order relative to each
  // other. The base versions are not called.
  void Command7000(VX_String32 file) override { issued.push_back(std::string("7000 ") + file.c_str()); }
  void Command4004(VX_String32 action, uint32_t point) override {
    issued.push_back("4004 " + std::string(action.c_str()) + " " + std::to_string(point));
  }
  std::vector<std::string> issued;
};

// The stage, particles and objects are new for every test, but the camera, stage manager and
// effects pointer are global, so SetUp and TearDown have to put those in order.
class FloorCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    BG_SetEffects(&particles);
    BATTLE_CBGManager::GetInstance()->shownStage = &stage;
    BATTLE_CCamera::GetInstance()->shakeX = BATTLE_CCamera::GetInstance()->shakeY = 0.0f;
    fighter.isFighter = 1;
    // Sole 3 and weight 4 differ from each other and from 0, so swapped or missing arguments show
    // up in the recorded lines.
    fighter.soleType = 3;
    fighter.weightClass = 4;
    // The commands take sole and weight from the owner, not from the object itself; tests that
    // need other values change the fighter or the owner.
    AssignObjectRef(object.owner, &fighter);
    object.posX = 300000;
    object.posY = 0;
    object.facing = 0;  // a new object faces -x; these cases start facing +x
  }
  // The global pointers and the references lead to members of this fixture, so they are cleared
  // before those members are destroyed. Some tests have already released a reference by then, so
  // releasing twice must stay harmless.
  void TearDown() override {
    ReleaseObjectRef(object.owner);
    ReleaseObjectRef(object.links[OBJ_CBase::kFacingParent]);
    BATTLE_CBGManager::GetInstance()->shownStage = nullptr;
    BG_SetEffects(nullptr);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Particle& p : particles.played) names.push_back(p.name);
    return names;
  }

  RecordingStage stage;
  RecordingParticles particles;
  OBJ_CCharBase fighter;
  Effect object;
};

using Calls = std::vector<std::string>;

TEST_F(FloorCommandsTest, PointCommandsCallTheirStageSlots) {
  struct Case {
    uint32_t id;
    Calls effect, sound;
  };
  // Facing right (mirror 1); weight only for down, bound and walk; 8011 at the world position.
  const Case cases[] = {
      {8000, {"28 300000 0 0 0 0 1"}, {"40 300000 0 3 4"}},
      {8003, {"29 300000 0 0 0 4 1"}, {"42 300000 0 4"}},
      {8004, {"30 300000 0 0 0 4 1"}, {"41 300000 0 4"}},
      {8006, {"26 300000 0 0 0 0 1"}, {"38 300000 0 3 4"}},
      {8007, {"25 300000 0 0 0 0 1"}, {"37 300000 0 3 4"}},
      {8010, {"27 300000 0 0 0 0 1"}, {"39 300000 0 3 4"}},
      {8011, {"31 300000 0 0 0 4 1"}, {"44 300000 0 3 4"}},
  };
  for (const Case& c : cases) {
    // Runs through all four switch combinations: bit 0 asks for the effect and bit 1 for the
    // sound. The sound word is passed as 2, not 1, so any nonzero word has to count as on.
    for (uint32_t flags = 0; flags < 4; ++flags) {
      stage.calls.clear();
      uint8_t command[16] = {};
      const uint32_t words[4] = {c.id, 0xFF /* no such point: the world position */, flags & 1, flags & 2};
      // Packs the four words low byte first, as the command stream stores them: 8000 is 0x1F40 and
      // becomes 40 1F 00 00.
      for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b) command[i * 4 + b] = uint8_t(words[i] >> (8 * b));
      object.ExecuteCommand(command);
      // With both switches on, the effect call must come before the sound call.
      Calls want;
      if (flags & 1) want.insert(want.end(), c.effect.begin(), c.effect.end());
      if (flags & 2) want.insert(want.end(), c.sound.begin(), c.sound.end());
      EXPECT_EQ(stage.calls, want) << c.id << " flags " << flags;
    }
  }
  EXPECT_TRUE(particles.played.empty());
}

// The object still has facing 0, which alone would give mirror 1; the expected 0 comes from the
// parent's facing 1. Without an owner the weight falls from 4 to 0.
TEST_F(FloorCommandsTest, MirrorFollowsTheFacingParentAndNoOwnerHandsZero) {
  Effect parent;
  parent.facing = 1;
  AssignObjectRef(object.links[OBJ_CBase::kFacingParent], &parent);
  ReleaseObjectRef(object.owner);
  object.Command8003(0, 1, 1);
  EXPECT_EQ(stage.calls, (Calls{"29 300000 0 0 0 0 0", "42 300000 0 0"}));
  EXPECT_EQ(BATTLE_CCamera::GetInstance()->shakeY, 8.0f);
  EXPECT_EQ(BATTLE_CCamera::GetInstance()->shakeX, 0.0f);
  ReleaseObjectRef(object.links[OBJ_CBase::kFacingParent]);  // the parent ends with this scope
}

// Landing (8000) does nothing without a stage, the bound (8004) leaves only its camera shake, and
// the high jump (8001) still plays its line and voice.
TEST_F(FloorCommandsTest, WithoutAStageOnlyTheCommandsOwnEffectsPlay) {
  BATTLE_CBGManager::GetInstance()->shownStage = nullptr;
  object.Command8000(0, 1, 1);
  object.Command8004(0, 1, 1);
  object.Command8001(0x1, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"ef_jumpline"}));
  EXPECT_EQ(object.issued, (Calls{"7000 highjump_h"}));
  EXPECT_EQ(BATTLE_CCamera::GetInstance()->shakeY, 8.0f);  // the bound's shake still comes
}

// Bit 0 of the flags selects the high jump, with slot 24 instead of 23, plus the voice and the
// jump line; bit 1 suppresses only the line. The rows place the height limit somewhere above 1000
// and no higher than 2000, without fixing it exactly.
TEST_F(FloorCommandsTest, Jump) {
  struct Case {
    uint32_t flags;
    int32_t tilt;
    int32_t height;
    Calls stageCalls;
    Calls issued;
    std::vector<std::string> particles;
  };
  const Case cases[] = {
      {0x1, 0, 2000, {}, {}, {}},  // 2000 above the floor: nothing at all
      {0x0, 0, 1000, {"23 300000 1000 0 0 0 1", "40 300000 1000 3 4"}, {}, {}},
      {0x2, 0, 0, {"23 300000 0 0 0 0 1", "40 300000 0 3 4"}, {}, {}},
      {0x1, 0, 0, {"24 300000 0 0 0 0 1", "40 300000 0 3 4"}, {"7000 highjump_h"}, {"ef_jumpline"}},
      {0x3, 0, 0, {"24 300000 0 0 0 0 1", "40 300000 0 3 4"}, {"7000 highjump_h"}, {}},
  };
  for (const Case& c : cases) {
    stage.calls.clear();
    object.issued.clear();
    particles.played.clear();
    object.posY = c.height;
    object.Command8001(c.flags, uint32_t(c.tilt));
    EXPECT_EQ(stage.calls, c.stageCalls) << c.flags << " at " << c.height;
    EXPECT_EQ(object.issued, c.issued) << c.flags;
    EXPECT_EQ(Names(), c.particles) << c.flags;
  }
  // The jump line: layers 13 and 27, mode 3, mirrored facing right; tilted lines higher.
  const std::pair<uint32_t, float> tilts[] = {{0, 0.0f}, {0xFF, -0.5f}, {0x01, 0.5f}, {0x80, -0.5f}};
  // Only the sign of the tilt byte matters: 0xFF (-1) and 0x80 (-128) both give -0.5, and 0x01
  // gives 0.5. A tilted line plays at y 160000 instead of 0.
  for (const auto& [tilt, rotation] : tilts) {
    particles.played.clear();
    object.posY = 0;
    object.Command8001(0x1, tilt);
    ASSERT_EQ(particles.played.size(), 1u);
    const Particle& line = particles.played[0];
    EXPECT_TRUE(line.scaled);
    EXPECT_EQ(line.block.layerBack, 13u);
    EXPECT_EQ(line.block.layerFront, 27u);
    EXPECT_EQ(line.block.mask, 3u);
    EXPECT_EQ(line.block.flags, ParticleParam::kMirrorX);
    EXPECT_EQ(line.y, rotation == 0.0f ? 0 : 160000) << tilt;
    EXPECT_EQ(line.block.rotation.z, rotation) << tilt;
  }
  // The high-jump voice by weight class.
  const std::pair<uint8_t, const char*> voices[] = {
      {0, "highjump_l"}, {1, "highjump_l"}, {2, "highjump_m"}, {3, "highjump_m"}, {4, "highjump_h"}, {9, "highjump_h"}};
  // Classes 0 and 1 use the light file, 2 and 3 the medium one, and 4 upwards the heavy one; 9
  // checks that larger values stay heavy.
  for (const auto& [weight, file] : voices) {
    object.issued.clear();
    fighter.weightClass = weight;
    object.Command8001(0x3, 0);
    EXPECT_EQ(object.issued, Calls{std::string("7000 ") + file}) << int(weight);
  }
  // Having no owner differs from having one that is no fighter: the first issues no voice at all,
  // the second issues the light one.
  ReleaseObjectRef(object.owner);
  object.issued.clear();
  object.Command8001(0x3, 0);
  EXPECT_TRUE(object.issued.empty());
  // An owner that is no fighter hands weight class 0.
  Effect spawner;
  AssignObjectRef(object.owner, &spawner);
  object.Command8001(0x3, 0);
  EXPECT_EQ(object.issued, Calls{"7000 highjump_l"});
  // The spawner is a local and ends before TearDown runs, so the reference has to go here.
  ReleaseObjectRef(object.owner);
}

TEST_F(FloorCommandsTest, WallBound) {
  struct Case {
    // The size of the speed picks the particle, whatever its sign: 30000 and above is the large
    // one, 29999 the normal one. INT32_MIN has no positive int32_t counterpart, so a plain
    // negation would overflow; it must still count as large.
    int32_t savedVelocity;
    uint32_t facing;
    const char* particle;
    // The particle sits 25000 behind the object: 300000 - 25000 = 275000 when facing +x, and
    // 325000 when facing -x.
    int32_t x;
    uint32_t flags;
  };
  const Case cases[] = {
      {-30000, 0, "ef_wallboundl", 275000, 0},
      {29999, 0, "ef_wallbound", 275000, 0},
      {30000, 1, "ef_wallboundl", 325000, ParticleParam::kMirrorX},
      {-29999, 1, "ef_wallbound", 325000, ParticleParam::kMirrorX},
      {INT32_MIN, 0, "ef_wallboundl", 275000, 0},
  };
  object.posY = 10000;
  for (const Case& c : cases) {
    particles.played.clear();
    stage.calls.clear();
    BATTLE_CCamera::GetInstance()->shakeX = 0.0f;
    object.savedVelocityX = c.savedVelocity;
    object.facing = c.facing;
    object.Command8008(7, 1, 1);
    // The last value is 0 although the owner's weight class is 4, unlike the floor bound, which
    // passes the class on.
    EXPECT_EQ(stage.calls, Calls{"43 300000 10000 0"});
    ASSERT_EQ(particles.played.size(), 1u);
    const Particle& p = particles.played[0];
    EXPECT_EQ(p.name, c.particle) << c.savedVelocity;
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, 10000);  // the centre height: an object that is no fighter has none
    EXPECT_EQ(p.block.layerBack, 13u);
    EXPECT_EQ(p.block.layerFront, 13u);
    EXPECT_EQ(p.block.mask, 3u);
    EXPECT_EQ(p.block.flags, c.flags);
    EXPECT_EQ(BATTLE_CCamera::GetInstance()->shakeX, 8.0f);
  }
  particles.played.clear();
  stage.calls.clear();
  object.Command8008(0, 0, 0);
  EXPECT_TRUE(particles.played.empty());
  EXPECT_TRUE(stage.calls.empty());
}

TEST_F(FloorCommandsTest, AirDashAndRecovery) {
  struct Case {
    // Any nonzero value means a back dash, which the row with 5 checks.
    uint32_t back;
    // The voice limits are lower than for the high jump: 0 is light, 1 and 2 are medium, and 3
    // upwards is heavy.
    uint8_t weight;
    const char* particle;
    const char* voice;
  };
  const Case cases[] = {
      {0, 0, "ef_airdashf", "7000 airdash_l"},     {0, 1, "ef_airdashf", "7000 airdash_m"},
      {0, 2, "ef_airdashf", "7000 airdash_m"},     {0, 3, "ef_airdashf", "7000 airdash_h"},
      {1, 0, "ef_airdashb", "7000 airbackdash_l"}, {1, 2, "ef_airdashb", "7000 airbackdash_m"},
      {5, 4, "ef_airdashb", "7000 airbackdash_h"},
  };
  object.facing = 1;
  object.posY = 50000;
  for (const Case& c : cases) {
    particles.played.clear();
    object.issued.clear();
    fighter.weightClass = c.weight;
    object.Command8009(c.back);
    ASSERT_EQ(particles.played.size(), 1u);
    EXPECT_EQ(particles.played[0].name, c.particle);
    EXPECT_FALSE(particles.played[0].scaled);
    EXPECT_EQ(particles.played[0].x, 300000);
    // The particle plays 70000 above the object: 50000 + 70000.
    EXPECT_EQ(particles.played[0].y, 120000);
    EXPECT_EQ(particles.played[0].mirror, 0);
    EXPECT_EQ(object.issued, Calls{c.voice});
  }
  EXPECT_TRUE(stage.calls.empty());

  object.issued.clear();
  // The second argument switches the spawn and the third the voice. All three calls add to one
  // list, so the first gives two entries, spawn first, and the others one each.
  object.Command8005(0, 1, 1);
  object.Command8005(0, 0, 1);
  object.Command8005(0, 1, 0);
  EXPECT_EQ(object.issued,
            (Calls{"4004 cmn_tekitou 103", "7000 ukemi_normal", "7000 ukemi_normal", "4004 cmn_tekitou 103"}));
}

}  // namespace
