// The first per-frame pass of a battle object: counters, grab release, the attraction and
// wind that push it, the wind picture of a blowing object, and landing.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/asset/particle_task.h"
#include "engine/core/angle.h"
#include "engine/core/random.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/training_mode_info.h"

namespace {

// Advances an object's counters, builds up and wears down the pushes from wind and attraction, and
// settles landing, all driven by UpdateFrameState. Counters run first, even for a stopped object;
// the push and landing steps run only when it is not stopped. ApplyAttraction and ApplyWind walk
// the manager's active list and share windPushX and windPushHold, which DecayWindPushes has worn
// down just before. Objects also write to each other here, through the grab release and the
// near-wind mark.
constexpr uint32_t kStateLanded = 0x4;
constexpr uint32_t kStateFalling = 0x8;
constexpr uint32_t kFramePushed = 0x20;
constexpr uint32_t kFrameNearForeignWind = 0x40;
constexpr int32_t kWindHold = 150;
constexpr float kTurnRadians = 6.28318530717958647692f;

// A difference of two world coordinates, kept inside the int32 range.
int32_t Difference(int32_t a, int32_t b) {
  // Widened before subtracting, since the int32 difference of two far coordinates could overflow,
  // which is undefined.
  const int64_t d = int64_t(a) - b;
  return d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : static_cast<int32_t>(d);
}
// One jitter of the wind picture: ((r mod 101) - 50) x 900,000 / 100 for a signed draw r.
int32_t Jitter() { return (static_cast<int32_t>(VX_Random::Next(1)) % 101 - 50) * 900000 / 100; }

}  // namespace

int OBJ_CBase::UpdateFrameState() {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  // Taken once at the start, so every step of this pass agrees on it even though Land changes
  // typeFlags later.
  const bool airborne = (typeFlags & kTypeAirborne) || GetWorldPosY() > 0;
  ++frameCount;
  // Marks that other objects left on this one in MarkNearForeignObjects last until this reset.
  frameFlags = 0;
  if (initCountdown != 0) --initCountdown;
  if ((typeFlags & 0x4000000) || freezeFrames >= 1) manager->sequence.flags |= BATTLE_CSequence::kSuperFlash;
  // While the object is frozen its stop frames are kept, not used up.
  if (!(behaviourFlags & kBehaviourFrozen) && stopFrames != 0) --stopFrames;
  if (shakeFrames > 0) --shakeFrames;
  if (isFighter && (stateFlags & kStateHeldByLink)) {
    auto* f = static_cast<OBJ_CCharBase*>(this);
    // The held fighter's throw-reject window runs down as its grab timer.
    int32_t& grabTimer = f->workTimers[OBJ_CCharBase::kThrowRejectTimer];
    if (grabTimer > 0) --grabTimer;
    // The countdown comes first, so a timer of 1 releases in this same pass. Bit 0x8000 holds the
    // release back; otherwise both partners get the flag.
    if (grabTimer <= 0 && !(stateFlags & 0x8000)) {
      stateFlags |= kStateGrabReleased;
      if (OBJ_CBase* partner = lockPartner.Get()) partner->stateFlags |= kStateGrabReleased;
    }
  }
  // Command51(1) repeats on each pass until bit 0x10000 appears; then Command51(0) runs once and
  // the request bit is cleared.
  if (stateFlags & 0x10000000) {
    if (stateFlags & 0x10000) {
      Command51(0);
      stateFlags &= ~0x10000000u;
    } else {
      Command51(1);
    }
  }
  // Read once so that both blocks below follow the same answer, although ApplyModeAttraction runs
  // between them.
  const bool stopped = GetStopState() != 0;
  if (!stopped) {
    // Each pass keeps 88 %: 1000 becomes 880.
    extraSpeedX = KS_Percent(extraSpeedX, 88);
    speedRateX = KS_Percent(speedRateX, 88);
  }
  // Runs for stopped objects too, and ahead of the countdown, so the 999 is renewed before a frame
  // is taken off.
  ApplyModeAttraction();
  if (!stopped) {
    // With either bit of 0x6 set the count falls on odd frames only, so attraction lasts about
    // twice as long.
    if (magnetFrames > 0 && (!(stateFlags & 0x6) || (frameCount & 1))) --magnetFrames;
    if (burnTimer > 0) --burnTimer;
    if (windFrames > 0) --windFrames;
    // In such a hit reaction Command23014 replaces the whole wind step, so the pushes do not decay
    // here either.
    if ((stateFlags & kStateHitReaction) && receivedAttack.words[63] != 0) {
      Command23014();
    } else {
      // Decay precedes the new pushes, so what is added in this pass stays whole until the next
      // one.
      DecayWindPushes(airborne);
      if (magnetFrames != 0) ApplyAttraction(airborne);
      ApplyWind(airborne);
      // Tested after the countdown: 20 wind frames draw at 15, 10 and 5, and not at 0.
      if (windFrames > 0 && windFrames % 5 == 0) DrawWindPicture();
      if (featureFlags & 0x200) MarkNearForeignObjects();
    }
    Land();
  }
  RaiseEvent(50);
  return 1;
}

void OBJ_CBase::ApplyModeAttraction() {
  // Overwrites the count on each pass: fighters off the controlled side are attracted throughout,
  // their other objects not at all.
  if (IsChallengeMode() && player != GetControlledSide() &&
      (GAME_CMissionModeInfo::GetInstance()->flags & 0x40))
    magnetFrames = isFighter ? 999 : 0;
  if (GAME_GetGameWork().GameMode == kModeAbyss && isFighter) {
    AbyssState* abyss = GetAbyssState();
    const int block = abyss->IsPlayerSide(player);
    if (abyss->IsItemActive(block, 68, 0)) magnetFrames = 999;
    if (abyss->IsItemActive(block, 76, 0)) SetOperandValue(2, 28, 150);
  }
}

// On the ground a push always loses 10 %; anywhere it loses 10 % more once its hold ran out.
void OBJ_CBase::DecayWindPushes(bool airborne) {
  // A push of 1000 stays 1000 in the air while held, becomes 900 on the ground while held, and 810
  // on the ground once the hold has run out.
  if (!airborne) {
    windPushX = KS_Percent(windPushX, 90);
    windPushOwnX = KS_Percent(windPushOwnX, 90);
  }
  if (windPushHold > 0) {
    --windPushHold;
  } else {
    windPushX = KS_Percent(windPushX, 90);
    windPushOwnX = KS_Percent(windPushOwnX, 90);
  }
}

void OBJ_CBase::ApplyAttraction(bool airborne) {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  const int32_t x = GetWorldPosX(), y = GetWorldPosY();
  for (int32_t i = 0; i < manager->activeCount; ++i) {
    OBJ_CBase* o = manager->activeList[i];
    // A null entry ends the list; it is not a gap to step over.
    if (!o) break;
    if (o == this) continue;
    // The strength is the other object's, but the choice between its two values depends on whether
    // this object is airborne.
    const int32_t w = airborne ? o->magnetStrength[1] : o->magnetStrength[0];
    if (w == 0) continue;
    const int32_t a = VX_AngleFromRadians(Difference(o->GetWorldPosX(), x), Difference(o->GetWorldPosY(), y)) / 100;
    const int64_t px = int64_t(VX_Cos(a)) * w / 1000 * windRateX / 100;
    const int64_t py = int64_t(VX_Sin(a)) * w / 1000 * windRateY / 100;
    // The push grows until it reaches 30 times one frame's pull: a pull of 200 is added while the
    // push is below 6000. Only a real sideways pull renews the hold.
    if (KS_Abs64(windPushX) < KS_Abs64(px * 30)) {
      windPushX = KS_WrapAdd(windPushX, px);
      if (px != 0) windPushHold = kWindHold;
    }
    if (KS_Abs64(velocityY) < KS_Abs64(py * 30) && airborne) Command1021(KS_Word(py));
    if (px != 0 || py != 0) frameFlags |= kFramePushed;
  }
}

void OBJ_CBase::ApplyWind(bool airborne) {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  const int64_t k1 = int64_t(windRateX) * 150 / 100, k2 = int64_t(windRateY) * 150 / 100;
  const bool inReaction = (stateFlags & kStateHitReaction) != 0;
  const bool crouching =
      isFighter && (static_cast<OBJ_CCharBase*>(this)->charStateFlags & OBJ_CCharBase::kPostureCrouching);
  for (int32_t i = 0; i < manager->activeCount; ++i) {
    OBJ_CBase* o = manager->activeList[i];
    if (!o) break;
    // The object itself is not skipped, so a blowing object also feels its own wind.
    if (o->windFrames <= 0) continue;
    int64_t factor = 100, vx, vy;
    const bool foreign = o->player != player;
    if (foreign) {
      // Foreign wind is weakened unless the object is in a hit reaction. At rate 100 a force of
      // 1000 gives 1000 * 75 / 100 = 750, and factor 67 leaves 502.
      if (!inReaction) factor = GAME_CGameEnv::GetEtcFunction(GAME_GetCurrentSystemSettings()) != 0 ? 53 : 67;
      frameFlags |= kFramePushed;
      vx = k1 / 2;
      vy = k2 / 2;
    } else {
      // Own wind is not halved: with both rates at 100 a force of 1000 adds 1500. Only this wind
      // is changed by crouching.
      vx = ownWindRateX * k1 / 100;
      vy = ownWindRateY * k2 / 100;
      if (crouching) {
        vx = vx * ownWindCrouchRate / 100;
        vy = vy * ownWindCrouchRate / 100;
      }
    }
    const int64_t cap = KS_Abs64(int64_t(o->windForce) * 50);
    // Foreign and own wind collect in separate pushes but share one hold.
    int32_t& push = foreign ? windPushX : windPushOwnX;
    // The cap is tested before adding, so the last step may pass it: with a cap of 50000, 49900
    // plus 502 gives 50402.
    if (KS_Abs64(push) < cap) {
      const int64_t add = int64_t(o->windForce) * vx / 100;
      push = KS_WrapAdd(push, foreign ? add * factor / 100 : add);
      if (int64_t(o->windForce) * vx != 0) windPushHold = kWindHold;
    }
    if (KS_Abs64(velocityY) < KS_Abs64(int64_t(o->windLift) * 50) && airborne)
      Command1021(KS_Word(int64_t(o->windLift) * vy / 100 * factor / 100));
  }
}

void OBJ_CBase::DrawWindPicture() {
  ParticleParam param;
  ParticleParam::Init(&param);
  // The angle counts 360000 to a full turn, so 90000 becomes about 1.571 radians.
  param.rotation.z = static_cast<float>(VX_AngleFromRadians(windForce, windLift)) / 360000.0f * kTurnRadians;
  // Five columns by five rows make 25 particles.
  for (int32_t a = -2250000; a <= 1350000; a += 900000) {
    for (int32_t b = 0; b <= 3600000; b += 900000) {
      // Two statements fix the order of the random draws, which function arguments would not. A
      // remainder keeps the sign of its draw, so a jitter runs from -1350000 to 450000.
      const int32_t jx = Jitter();
      const int32_t jy = Jitter();
      PlayParticleByName("rcef_exwind", a + jx, b + jy - 450000, 0, 0, 0, &param);
    }
  }
}

void OBJ_CBase::MarkNearForeignObjects() {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  const int32_t x = GetWorldPosX();
  for (int32_t i = 0; i < manager->activeCount; ++i) {
    OBJ_CBase* o = manager->activeList[i];
    if (!o) break;
    // The mark goes on the other object, and only if it has a wind rate and is less than 250000
    // away sideways.
    if (o->player != player && o->windRateX != 0 && KS_Abs64(int64_t(o->GetWorldPosX()) - x) < 250000)
      o->frameFlags |= kFrameNearForeignWind;
  }
}

void OBJ_CBase::Land() {
  // Needs downward speed as well as height, so an object resting on the ground does not land again
  // each frame.
  if (posY <= landingHeight && velocityY < 0) {
    typeFlags = (typeFlags | kStateLanded) & ~kStateFalling;
  } else {
    typeFlags &= ~kStateLanded;
  }
  if (!(typeFlags & kStateLanded)) return;
  if (isFighter) {
    auto* f = static_cast<OBJ_CCharBase*>(this);
    // The pending recovery is moved and cleared, so one landing uses it up.
    f->landingRecovery = f->landingRecoveryPending;
    f->landingRecoveryPending = 0;
    f->charStateFlags &= ~0xC00u;
  }
  RaiseEvent(5);
  RaiseEvent(2);
  Command17(2);
  Command10(script_name::OnLanding);
  // Runs after the events, which still meet the falling speed. A velocity of -20000 with a bounce
  // of 40 passes 8000; 0 passes zero speed and a negative bounce skips the call.
  if (landingBounce >= 0) Command1020(KS_Word(-(int64_t(velocityY) * landingBounce) / 100));
  windPushX /= 2;
  windPushOwnX /= 2;
}
