// The negative penalty: a measure that falls while the fighter backs away and rises with
// time, closeness and trading hits; kept low it fills a meter, warns, and then puts the
// fighter under the penalty (more damage taken) for a while.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_GaugeConstants.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/hud/cockpit_base.h"
#include "game/modes/training_mode_info.h"

namespace {

using namespace char_gauge;

// Tracks a per-fighter measure as two values: a target pushed about by movement, distance, health
// and hits, and a level that trails it. An update turns the change in distance into a step on the
// target, moves the level after it, then fills or drains a meter by that level; a full meter
// starts the penalty, which the same update later ends. ResetNegative starts both values at the
// cap of the fighter's class, and AddNegative raises the target between updates. Ask
// IsNegativePenalty rather than the stored flag, because status and training settings can overrule
// it.
constexpr int32_t kCaps[10] = {9600, 10200, 10800, 11400, 12000, 12700, 13400, 14100, 14800, 15500};
constexpr int32_t kDefaultCap = 12000;
constexpr int32_t kHoldFrames = 30;
constexpr int32_t kCrossFrames = 40;
constexpr int32_t kWarnFrames = 120;
constexpr int32_t kPenaltyFrames = 240;
constexpr int32_t kMeterFull = 10000;
constexpr int32_t kMeterWarn = 2500;
constexpr int32_t kLowLevel = 2000;
constexpr int32_t kTimedLevel = 7000;
constexpr int32_t kPenaltyDamage = 3000;
constexpr int32_t kCloseDistance = 360;
constexpr int32_t kFollow = 22;
constexpr uint32_t kStatusExempt = 0x100000;
constexpr uint32_t kFrameNoRetreat = 0x20;
constexpr uint32_t kStateHolding = 0x4000;
constexpr uint32_t kStateNoRetreat = 0x20;

int32_t Sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
int32_t Clamp(int64_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : static_cast<int32_t>(v); }

}  // namespace

int32_t OBJ_CCharBase::GetNegativeCap() const {
  return negativeClass >= 0 && negativeClass <= 9 ? kCaps[negativeClass] : kDefaultCap;
}

void OBJ_CCharBase::ResetNegative() {
  negativeState = NegativeState();
  negativeState.negativeLevel = negativeState.negativeTarget = GetNegativeCap();
}

// The divisions truncate, so their order matters: amount 1000 with full set gives 100000 / 220 =
// 454, then 454 * 120 / 100 = 544, and 381 if reduced is set too. The hold timer then freezes the
// meter.
void OBJ_CCharBase::AddNegative(int32_t amount, int32_t full, int32_t reduced) {
  int64_t d = int64_t(amount) * (full ? 100 : 60);
  if (reduced) d = d * 70 / 100;
  NegativeState& n = negativeState;
  n.negativeTarget = Clamp(int64_t(n.negativeTarget) + d / 220 * 120 / 100, GetNegativeCap());
  n.negativeHoldTimer = kHoldFrames;
}

// The exempt status bit beats the training setting; in training, 2 forces the penalty off, 1
// forces it on, and other values fall through to the stored flag.
int32_t OBJ_CCharBase::IsNegativePenalty() const {
  if (statusFlags & kStatusExempt) return 0;
  if (IsTrainingMode()) {
    const int32_t setting = GetTrainingSettingByName("TRI_Negative");
    if (setting == 2) return 0;
    if (setting == 1) return 1;
  }
  return negativeState.negativePenalty;
}

void OBJ_CCharBase::UpdateNegative() {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  if (manager->sequence.phase != BATTLE_CSequence::kFight || manager->fightFrame <= 10) return;
  const OBJ_CCharBase* other = GetOpponentFighter();
  if (!other) return;
  NegativeState& n = negativeState;
  const int32_t cap = GetNegativeCap();
  const int64_t x = GetWorldPosX(), otherLast = other->negativeState.lastPosX;
  // Positive when this fighter came closer. Both distances use the opponent's previous x, so the
  // opponent's own movement is not counted.
  int64_t delta = KS_Abs64(n.lastPosX - otherLast) - KS_Abs64(x - otherLast);
  const bool close = GetDistanceToObject(other) / 1000 < kCloseDistance;
  const bool inStun = (stateFlags & kStateStun) != 0;
  const bool exempt = commonActionIndex == 0 || (frameFlags & kFrameNoRetreat) || inStun ||
                      (stateFlags & (kStateHolding | kStateNoRetreat)) || hitStunFrames > 0 ||
                      attackData.words[AttackData::kKind] >= 3;
  if (delta < 0 && exempt) delta = 0;
  // The flag excuses one update; the early returns above leave it set.
  frameFlags &= ~kFrameNoRetreat;

  const bool crossed = Sign(n.lastPosX - otherLast) != Sign(x - other->GetWorldPosX());
  if (crossed) n.crossTimer = kCrossFrames;
  // The crossing frame keeps its negative delta, then the next 39 frames drop theirs.
  if (n.crossTimer != 0) {
    --n.crossTimer;
    if (!crossed && delta < 0) delta = 0;
  }

  // Backing off 6000 units while far apart gives -40 + 2 = -38, and standing still there gives 2.
  int64_t step = delta != 0 ? delta / 150 : 0;
  if (close) step += 17;
  if (int64_t(other->GetHealthRatio()) - GetHealthRatio() >= 500) step += 7;
  step += 2;
  n.negativeTarget = Clamp(n.negativeTarget + step, cap);

  // Level 12000 with target 0 blends to 11520, then drops 22 more to 11498. The fixed 22 and the
  // snap let the level reach the target, where the blend alone would keep slowing down.
  const int32_t s = KS_Clamp32(int64_t(n.negativeLevel) * 96 / 100 + int64_t(n.negativeTarget) * 4 / 100);
  if (KS_Abs64(int64_t(s) - n.negativeTarget) <= kFollow)
    n.negativeLevel = n.negativeTarget;
  else
    n.negativeLevel = s < n.negativeTarget ? s + kFollow : s - kFollow;

  if (inStun || hitStunFrames != 0) n.negativeHoldTimer = kHoldFrames;
  // While held, the meter neither fills nor drains. From empty, a low level reaches the warning in
  // 25 frames and the penalty in 100.
  if (n.negativeHoldTimer <= 0) {
    if (n.negativeLevel <= kLowLevel) {
      n.negativeMeter += 100;
      if (n.negativeWarnTimer == 0 && !n.negativePenalty && n.negativeMeter >= kMeterWarn) {
        n.negativeWarnTimer = kWarnFrames;
        Cockpit_ShowInfoMessage(static_cast<uint32_t>(player), "Negative Warning");
        flashWhite = 16, flashWhiteAlt = 8;
      }
    } else {
      n.negativeMeter -= 50;
    }
    n.negativeMeter = Clamp(n.negativeMeter, kMeterFull);
    if (n.negativeMeter >= kMeterFull) {
      n.negativeDamage = 0;
      n.negativeTimer = kPenaltyFrames;
      n.negativePenalty = 1;
    }
  }
  if (n.negativeWarnTimer > 0) --n.negativeWarnTimer;
  if (n.negativeHoldTimer > 0) --n.negativeHoldTimer;

  if (!IsNegativePenalty()) return;
  // Time is served only at level 7000 or above, so the penalty can last well beyond 240 frames.
  // Its end also waits until stun is over.
  if (n.negativeTimer > 0 && n.negativeLevel >= kTimedLevel) --n.negativeTimer;
  if ((n.negativeTimer == 0 || n.negativeDamage >= kPenaltyDamage) && !inStun)
    n.negativeTimer = n.negativePenalty = n.negativeDamage = 0;
  n.negativeMeter = 0;
}
