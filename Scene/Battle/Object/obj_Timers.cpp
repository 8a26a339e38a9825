// The battle object's field and movement passes: UpdateWind adds its wind and, for a
// fighter, the force fields its body stirs up; UpdateTimers counts the flash counters,
// steps the colour records, scale, rotation, blend and homing, and turns the velocities
// into the frame's displacements.
#include <cmath>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/Object/obj_Arith.h"

namespace {

// Moves one object by a frame and feeds the manager's wind and force fields. The stop test splits
// UpdateTimers: what stands above it also runs while the object is stopped, and what stands below
// waits. Blend and homing come before StepMovement, which turns the velocities it finds into
// frameMoveX, frameMoveY and frameMoveZ and only then accelerates them for the next step.
constexpr uint32_t kPostureDashField = 0x20;
constexpr int64_t kTurn = 360000;

}  // namespace

int OBJ_CBase::UpdateWind() {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  if (windFrames > 0) {
    manager->windSumX = KS_WrapAdd(manager->windSumX, windForce);
    manager->windSumY = KS_WrapAdd(manager->windSumY, windLift);
  }
  if (!isFighter) return 0;
  const float a = static_cast<float>(velocityX / 100), b = static_cast<float>(velocityY / 100);
  // A velocity of 3000 by 4000 becomes 30 and 40, length 50, and so a strength of about 417.
  const float s = std::sqrt(a * a + b * b) * 25.0f / 3.0f;
  const float x = static_cast<float>(GetWorldPosX()), y = static_cast<float>(GetWorldPosY());
  // The posture bit moves the field to centre height and turns its strength negative: 417 becomes
  // about -500.
  if (!(static_cast<OBJ_CCharBase*>(this)->charStateFlags & kPostureDashField))
    manager->AddForceField(x, y, 0.0f, 200000.0f, s, 0.0f, 0);
  else
    manager->AddForceField(x, static_cast<float>(GetCenterPosY()), 0.0f, 400000.0f, -1.2f * s, 0.0f, 0);
  // The trailing field lies two frames of velocity behind the body; the 64-bit arithmetic keeps
  // the doubling from overflowing.
  const float tailX = static_cast<float>(int64_t(GetWorldPosX()) - 2 * int64_t(velocityX));
  const float tailY = static_cast<float>(int64_t(GetWorldPosY()) - 2 * int64_t(velocityY));
  manager->AddForceField(tailX, tailY, 0.0f, 100000.0f, -s, 0.0f, 0);
  return 1;
}

int OBJ_CBase::UpdateTimers() {
  pushCorrectionX = pushCorrectionY = 0;
  for (uint8_t* counter : {&flashWhite, &flashRed, &flashBlue, &glowWhite, &glowRed, &glowGreen, &glowOrange,
                           &glowCustom, &flashGreen, &flashYellow, &pulseGreen, &pulseRed})
    KS_CountDown(*counter);
  for (ExtraTexture& extra : extraTextures) {
    extra.x = KS_WrapAdd(extra.x, extra.speedX);
    extra.y = KS_WrapAdd(extra.y, extra.speedY);
  }
  const bool stopped = GetStopState() != 0;
  // A colour record with colourAnimOn set keeps stepping through a stop; the others freeze.
  if (mainColor.colourAnimOn || !stopped) mainColor.Step();
  if (subColor.colourAnimOn || !stopped) subColor.Step();
  if (stopped) return 1;

  KS_CountDown(flashWhiteAlt);
  KS_CountDown(flashBlueAlt);
  if (whiffSoundTimer > 0) --whiffSoundTimer;
  camouflageOffset = KS_WrapAdd(camouflageOffset, camouflageStep);
  zScale = KS_WrapAdd(zScale, zScaleSpeed);
  yScale = KS_WrapAdd(yScale, yScaleSpeed);
  xScale = KS_WrapAdd(xScale, xScaleSpeed);
  // The remainder keeps the sign of a negative sum, so a turn is added before the second one: 1000
  // - 3000 gives 358000, and the result stays within 0 to 359999.
  const int64_t turned = ((int64_t(rotation) + rotationSpeed) % kTurn + kTurn) % kTurn;
  Command1072(static_cast<uint32_t>(turned));
  ApplyVelocityBlend();
  ApplyHoming();

  // Skipping StepMovement also leaves the movement timer, acceleration and gravity untouched, not
  // just the displacement.
  if (typeFlags & 0x2000) {
    frameMoveX = frameMoveY = frameMoveZ = 0;
  } else {
    StepMovement();
  }
  behaviourFlags &= ~0xF00000u;
  return 1;
}

void OBJ_CBase::ApplyHoming() {
  if (homingTarget == 0) return;
  OBJ_CBase* target = GetControlObject(homingTarget);
  if (!target) return;
  int32_t aimX = 0, aimY = 0;
  // A target without the wanted reference point is aimed at by its world X and centre Y.
  if (!target->GetReferencePoint(homingPoint, &aimX, &aimY)) {
    aimX = target->GetWorldPosX();
    aimY = target->GetCenterPosY();
  }
  Command1019(static_cast<uint32_t>(homingDamping));
  Command1024(static_cast<uint32_t>(homingDamping));
  // The pull is a percentage of the remaining gap: 50000 away with homingPull 20 gives 10000. The
  // product is formed in 64 bits before the division.
  Command1016(KS_Word((int64_t(aimX) - GetWorldPosX()) * homingPull / 100));
  Command1021(KS_Word((int64_t(aimY) - GetWorldPosY()) * homingPull / 100));
}

void OBJ_CBase::StepMovement() {
  // Fires once, on the step from 1 to 0; a timer already at 0 stays idle.
  if (movementTimer != 0 && --movementTimer == 0) Command1084(1);
  frameMoveX = KS_WrapAdd(frameMoveX, int64_t(KS_Percent(velocityX, 100 - int64_t(speedRateX))) + frameExtraX);
  // The extra displacement counts for one step only.
  frameExtraX = 0;
  velocityX = KS_WrapAdd(velocityX, accelX);
  if (!(typeFlags & 0x400)) {
    // In the air half the push is added and does not fade. On the ground it fades to 90 percent a
    // step and moves the object only if nothing else does.
    if ((typeFlags & kTypeAirborne) || GetWorldPosY() > 0) {
      frameMoveX = KS_WrapAdd(frameMoveX, pushVelocity / 2);
    } else {
      pushVelocity = KS_Percent(pushVelocity, 90);
      if (frameMoveX == 0) frameMoveX = pushVelocity;
    }
  }
  frameMoveY = velocityY;
  frameMoveZ = velocityZ;
  // Gravity changes velocityY after frameMoveY was taken, so it shows one step later. At ground
  // level it acts only with bit 0x80 clear and a negative landingBounce.
  if (!(typeFlags & 0x1000) && (posY > 0 || (!(behaviourFlags & 0x80) && landingBounce < 0))) {
    const bool locked = isFighter && static_cast<OBJ_CCharBase*>(this)->gravityLock != 0;
    if (!locked) velocityY = KS_WrapAdd(velocityY, -int64_t(gravity));
  }
  // Added after the test for a zero frameMoveX, so wind does not suppress the ground push.
  frameMoveX = KS_WrapAdd(frameMoveX, int64_t(windPushOwnX) + windPushX);
  velocityZ = KS_WrapAdd(velocityZ, accelZ);
}
