// The wind and push commands: the wind an object blows with its particle grid, the shares
// of wind and magnet pushes it takes, push scaling and clearing, the push-collision
// switches and the round-state reset that ends magnets, poison and the negative penalty.
#include <cstdint>
#include <cstring>
#include <numbers>

#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/asset/particle_task.h"
#include "engine/core/angle.h"
#include "engine/core/random.h"
#include "game/modes/training_mode_info.h"

using namespace ks_cmd_math;

namespace {

constexpr int kGridPasses = 3;
// At this step the loops in Command23000 visit 5 columns and 5 rows, so three passes make 75
// particles and 150 random draws. Changing the step or the pass count also changes what later
// callers of the same generator draw.
constexpr int32_t kGridStep = 900000;
constexpr int kEventRoundReset = 52;
constexpr uint32_t kStayAboveGround = 0x80;
constexpr uint32_t kMarkNearForeign = 0x200;
constexpr uint32_t kPushesObjects = 0x400;
constexpr uint32_t kNoPushCollision = 0x10000;
constexpr uint32_t kTrainingOverridesOff = 0x100000;

// (r mod 101 - 50) x 900,000 / 100: a jitter of up to half a grid step either way.
int32_t GridJitter() { return (static_cast<int32_t>(VX_Random::Next(1) % 101) - 50) * kGridStep / 100; }

}  // namespace

void OBJ_CBase::Command23000(uint32_t frames, uint32_t force, uint32_t lift) {
  windFrames = Signed(frames);
  windForce = Signed(force);
  windLift = Signed(lift);
  if (IsChallengeMode()) {
    const OBJ_CCharBase* controlled = BATTLE_CObjectManager::GetInstance()->GetPlayer(GetControlledSide());
    GAME_CMissionModeInfo::GetInstance()->SetStickVector(windForce, windLift, controlled ? controlled->facing : 0);
  }
  // A call with 0 frames still stores the wind and updates the mission stick vector above; it just
  // adds no particles.
  if (windFrames == 0) return;
  ParticleParam param;
  ParticleParam::Init(&param);
  // The division by 360000 reads the angle as thousandths of a degree: 90000 becomes a quarter
  // turn, about 1.57 radians.
  param.rotation.z =
      static_cast<float>(VX_AngleFromRadians(windForce, windLift)) / 360000.0f * 2.0f * std::numbers::pi_v<float>;
  for (int pass = 0; pass < kGridPasses; ++pass) {
    for (int32_t x = -2250000; x <= 1350000; x += kGridStep) {
      for (int32_t y = 0; y <= 3600000; y += kGridStep) {
        // Two separate statements fix the order of the draws, x before y; as call arguments their
        // order would be up to the compiler.
        const int32_t jx = GridJitter();
        const int32_t jy = GridJitter();
        PlayParticleByName("imef_exwind", x + jx, y + jy - kGridStep / 2, 0, 0, 0, &param);
      }
    }
  }
}

// ResetActionWords puts these rates back to 100 for a fighter and 0 for any other object, so a
// script must set its own again in each action.
void OBJ_CBase::Command23001(uint32_t x, uint32_t y) {
  windRateX = Signed(x);
  windRateY = Signed(y);
}

void OBJ_CBase::Command23012(uint32_t x, uint32_t y, uint32_t crouch) {
  ownWindRateX = Signed(x);
  ownWindRateY = Signed(y);
  ownWindCrouchRate = Signed(crouch);
}

void OBJ_CBase::Command23013(uint32_t on) { Switch(behaviourFlags, kStayAboveGround, on); }

void OBJ_CBase::Command23014() { windPushX = windPushOwnX = windPushHold = 0; }

// Scales the two pushes but leaves windPushHold alone, unlike Command23014, which zeroes all
// three.
void OBJ_CBase::Command23019(uint32_t percent) {
  windPushX = Percent(windPushX, percent);
  windPushOwnX = Percent(windPushOwnX, percent);
}

void OBJ_CBase::Command23077(uint32_t on) { Switch(featureFlags, kMarkNearForeign, on); }
void OBJ_CBase::Command23079(uint32_t on) { Switch(featureFlags, kPushesObjects, on); }
// ActionBegin clears this bit, so the switch has to be set again after each action change; the
// bits of Command23077 and Command23079 are not in that mask.
void OBJ_CBase::Command23086(uint32_t on) { Switch(featureFlags, kNoPushCollision, on); }
void OBJ_CBase::Command23087(uint32_t offset) { pushBottomOffset = Signed(offset); }

// The two arguments filter only the event. The fighter resets reach both sides whatever is passed,
// and each fighter is reset before its own event is raised.
void OBJ_CBase::Command23088(uint32_t others, uint32_t own) {
  BATTLE_CObjectManager::GetInstance()->ForEachActive([&](OBJ_CBase* o) {
    if (OBJ_CCharBase* f = AsFighter(o)) {
      f->ResetNegative();
      f->magnetFrames = 0;
      if (std::strcmp(f->charCode.text, "qr") == 0) {
        f->fighterCounters[0] = 0;
        f->counterRecords[0].value = 0;
      }
      f->statusFlags |= kTrainingOverridesOff;
      f->poisonTimer = 0;
    }
    if (o->player == player ? own != 0 : others != 0) o->RaiseEvent(kEventRoundReset);
  });
}
