// The floor-effect commands: a fighter's landings, jumps, dashes, downs, bounds, steps and
// wall bounds handed to the current stage, with the few particles, sounds and camera
// shakes the commands play themselves. Without a current stage only those play.
#include <cstdlib>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "game/stage/bg_base.h"
#include "game/stage/bg_services.h"

namespace {

// Turns script commands into calls on the current stage. Most commands build an OBJ_FloorEvent,
// which reads position, mirroring, the owner's constants and the stage once, and then hand it a
// pointer to the stage method to run; the event drops the call when there is no stage. Particles,
// camera shakes and named sounds bypass the event, so they do not depend on the stage. The effect
// and sound flags are independent, and any nonzero value counts as set.
constexpr int32_t kJumpHeightLimit = 1000;
// Any bit other than 0x2 makes the jump a high one, so 0x2 alone is still an ordinary jump.
constexpr uint32_t kHighJumpFlags = ~0x2u;
constexpr uint32_t kNoJumpLine = 0x2;
constexpr int32_t kJumpLineTiltHeight = 160000;
constexpr float kJumpLineTilt = 0.5f;
constexpr int32_t kLargeWallBoundSpeed = 30000;
constexpr int32_t kWallBoundOffset = 25000;
constexpr int32_t kAirDashHeight = 70000;
constexpr uint32_t kEffectLayerBack = 13;
constexpr uint32_t kEffectLayerFront = 27;
constexpr uint32_t kEffectMode = 3;
constexpr int8_t kRecoveryPoint = 103;

VX_String32 Name(const char* text) {
  VX_String32 name;
  name.Assign(text);
  return name;
}

// May be null; callers test it before use.
BG_CBase* CurrentStage() { return BATTLE_CBGManager::GetInstance()->shownStage; }

// The owner's fighter constants; 0 and 0 when the owner is no fighter or there is none.
struct FloorConstants {
  int32_t sole = 0;
  int32_t weight = 0;
  // Also true for an owner that is no fighter; its weight of 0 then selects the light sound files.
  bool owned = false;
};

FloorConstants OwnerConstants(const OBJ_CBase& object) {
  // The cast gives null both for a missing owner and for one that is no fighter; the owned flag
  // tells the two apart.
  const auto* fighter = dynamic_cast<const OBJ_CCharBase*>(object.owner.Get());
  if (!fighter) return {0, 0, bool(object.owner)};
  return {fighter->soleType, fighter->weightClass, true};
}

// The file of a weight class: light, middle or heavy by the class's upper bounds.
const char* ByWeight(int32_t weight, int32_t lightMax, int32_t middleMax, const char* light, const char* middle,
                     const char* heavy) {
  // Both bounds are inclusive: with 1 and 3, weight 1 is light, 3 is middle and 4 is heavy.
  return weight <= lightMax ? light : weight <= middleMax ? middle : heavy;
}

ParticleParam EffectBlock(int32_t x, int32_t y, uint32_t layerFront, bool mirrored) {
  ParticleParam p;
  ParticleParam::Init(&p);
  p.position = {float(x), float(y), 0.0f};
  p.layerBack = kEffectLayerBack;
  p.layerFront = layerFront;
  p.mask = kEffectMode;
  // Added with OR so that flags set by Init survive.
  if (mirrored) p.flags |= ParticleParam::kMirrorX;
  return p;
}

// The floor operations of the commands that take a reference point, an effect flag and a
// sound flag, read at the point (its world position when the object has no such point).
struct OBJ_FloorEvent {
  using Effect = int (BG_CBase::*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
  using Sound = int (BG_CBase::*)(int32_t, int32_t, int32_t, int32_t);
  using HeavySound = int (BG_CBase::*)(int32_t, int32_t, int32_t);

  // The world position is loaded first and stays in place if the point lookup writes nothing. The
  // mirror value is 1 for root facing 0.
  OBJ_FloorEvent(const OBJ_CBase& object, uint32_t point, bool worldPosition)
      : x(object.GetWorldPosX()), y(object.GetWorldPosY()), mirror(object.GetRootFacing() == 0 ? 1 : 0),
        constants(OwnerConstants(object)), stage(CurrentStage()) {
    // The point is narrowed to a signed byte, so 0xFF asks for point -1.
    if (!worldPosition) object.GetReferencePoint(static_cast<int8_t>(point), &x, &y);
  }
  // Effects that do not depend on weight receive 0 in its place.
  void PlayEffect(Effect effect, bool withWeight) const {
    if (stage) (stage->*effect)(x, y, 0, 0, withWeight ? constants.weight : 0, mirror);
  }
  // The type of the method pointer picks the overload: a sound with four arguments gets sole and
  // weight, one with three gets the weight alone.
  void PlaySound(Sound sound) const {
    if (stage) (stage->*sound)(x, y, constants.sole, constants.weight);
  }
  void PlaySound(HeavySound sound) const {
    if (stage) (stage->*sound)(x, y, constants.weight);
  }

  int32_t x, y, mirror;
  FloorConstants constants;
  BG_CBase* stage;
};

}  // namespace

void OBJ_CBase::Command8000(uint32_t point, uint32_t effect, uint32_t sound) {
  const OBJ_FloorEvent event(*this, point, false);
  if (effect) event.PlayEffect(&BG_CBase::SpawnLandingEffect, false);
  if (sound) event.PlaySound(&BG_CBase::PlayLandingSound);
}

void OBJ_CBase::Command8001(uint32_t flags, uint32_t tilt) {
  // Nothing at all plays above this height, not even the sound or line of a high jump; exactly
  // 1000 still plays.
  if (GetWorldPosY() > kJumpHeightLimit) return;
  const OBJ_FloorEvent event(*this, 0, true);
  // Flags 0x1 give a high jump with its line, 0x3 a high jump without it.
  const bool high = (flags & kHighJumpFlags) != 0;
  if (event.stage) {
    event.PlayEffect(high ? &BG_CBase::SpawnHighJumpEffect : &BG_CBase::SpawnJumpEffect, false);
    // Ordinary and high jumps both reuse the landing sound, read at the world position.
    Command8002();
  }
  if (!high) return;
  // Weight 1 is still light here, while the air dash sounds already count it as middle.
  if (event.constants.owned)
    Command7000(Name(ByWeight(event.constants.weight, 1, 3, "highjump_l", "highjump_m", "highjump_h")));
  if (flags & kNoJumpLine) return;
  // Only the sign of the low byte matters: 0xFF is -1 and leans by -0.5, 1 leans by 0.5, and 0x100
  // narrows to 0 and stays upright.
  const auto lean = static_cast<int8_t>(tilt);
  ParticleParam p = EffectBlock(event.x, event.y, kEffectLayerFront, event.mirror != 0);
  if (lean != 0) {
    // Only a leaning line is raised; an upright one starts at the object's position.
    p.position.y += float(kJumpLineTiltHeight);
    p.rotation.z = lean < 0 ? -kJumpLineTilt : kJumpLineTilt;
  }
  BG_GetEffects()->PlayParticleScaled(&p, "ef_jumpline");
}

void OBJ_CBase::Command8002() { OBJ_FloorEvent(*this, 0, true).PlaySound(&BG_CBase::PlayLandingSound); }

void OBJ_CBase::Command8003(uint32_t point, uint32_t effect, uint32_t sound) {
  const OBJ_FloorEvent event(*this, point, false);
  if (effect) {
    event.PlayEffect(&BG_CBase::SpawnDownEffect, true);
    // The shake belongs to the effect flag and comes even when no stage took the effect.
    BATTLE_CCamera::GetInstance()->AddShake(0.0f, 8.0f);
  }
  if (sound) event.PlaySound(&BG_CBase::PlayDownSound);
}

void OBJ_CBase::Command8004(uint32_t point, uint32_t effect, uint32_t sound) {
  const OBJ_FloorEvent event(*this, point, false);
  if (effect) {
    event.PlayEffect(&BG_CBase::SpawnBoundEffect, true);
    BATTLE_CCamera::GetInstance()->AddShake(0.0f, 8.0f);
  }
  if (sound) event.PlaySound(&BG_CBase::PlayBoundSound);
}

void OBJ_CBase::Command8005(uint32_t, uint32_t object, uint32_t sound) {
  // The point argument is ignored; the created object is given the fixed point 103.
  if (object) Command4004(Name("cmn_tekitou"), uint32_t(kRecoveryPoint));
  if (sound) Command7000(Name("ukemi_normal"));
}

void OBJ_CBase::Command8006(uint32_t point, uint32_t effect, uint32_t sound) {
  const OBJ_FloorEvent event(*this, point, false);
  if (effect) event.PlayEffect(&BG_CBase::SpawnDashEffect, false);
  if (sound) event.PlaySound(&BG_CBase::PlayRunJumpSound);
}

void OBJ_CBase::Command8007(uint32_t point, uint32_t effect, uint32_t sound) {
  const OBJ_FloorEvent event(*this, point, false);
  if (effect) event.PlayEffect(&BG_CBase::SpawnSuperDashEffect, false);
  if (sound) event.PlaySound(&BG_CBase::PlaySuperDashSound);
}

void OBJ_CBase::Command8008(uint32_t, uint32_t effect, uint32_t sound) {
  // Handled ahead of the return below, so the sound plays with the effect flag clear.
  if (sound) {
    if (BG_CBase* stage = CurrentStage()) stage->PlayWallBoundSound(GetWorldPosX(), GetWorldPosY(), 0);
  }
  if (!effect) return;
  BATTLE_CCamera::GetInstance()->AddShake(8.0f, 0.0f);
  const bool facesLeft = GetRootFacing() != 0;
  // The picture sits 25000 to one side of the object, to the plus side for a nonzero facing.
  const int32_t x = GetWorldPosX() + (facesLeft ? kWallBoundOffset : -kWallBoundOffset);
  // Mirrored for a nonzero facing, the reverse of the mirror value in OBJ_FloorEvent. The back
  // layer is passed as the front layer too, so both are 13.
  ParticleParam p = EffectBlock(x, GetCenterPosY(), kEffectLayerBack, facesLeft);
  // The absolute value in 64 bits: the most negative speed is large too.
  const bool large = std::llabs(int64_t(savedVelocityX)) >= kLargeWallBoundSpeed;
  // A speed of 30000 in either direction takes the large picture, 29999 the small one.
  BG_GetEffects()->PlayParticleScaled(&p, large ? "ef_wallboundl" : "ef_wallbound");
}

void OBJ_CBase::Command8009(uint32_t back) {
  const int32_t mirror = GetRootFacing() == 0 ? 1 : 0;
  // Played before the owner test, so an object without an owner shows the dash but makes no sound.
  BG_GetEffects()->PlayParticleByName(back ? "ef_airdashb" : "ef_airdashf", GetWorldPosX(),
                                      GetCenterPosY() + kAirDashHeight, 0, mirror, nullptr);
  const FloorConstants constants = OwnerConstants(*this);
  if (!constants.owned) return;
  // Weight 0 is light, 1 and 2 are middle, 3 and up heavy: one class lower than for the high jump.
  const char* file = back ? ByWeight(constants.weight, 0, 2, "airbackdash_l", "airbackdash_m", "airbackdash_h")
                          : ByWeight(constants.weight, 0, 2, "airdash_l", "airdash_m", "airdash_h");
  Command7000(Name(file));
}

void OBJ_CBase::Command8010(uint32_t point, uint32_t effect, uint32_t sound) {
  const OBJ_FloorEvent event(*this, point, false);
  if (effect) event.PlayEffect(&BG_CBase::SpawnDashBrakeEffect, false);
  if (sound) event.PlaySound(&BG_CBase::PlayBrakeSound);
}

void OBJ_CBase::Command8011(uint32_t, uint32_t effect, uint32_t sound) {
  // The script's point is ignored in favour of the world position.
  const OBJ_FloorEvent event(*this, 0, true);
  if (effect) event.PlayEffect(&BG_CBase::SpawnWalkEffect, true);
  if (sound) event.PlaySound(&BG_CBase::PlayWalkSound);
}
