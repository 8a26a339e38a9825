// What the hit code asks of the fighter: damage, guard queries, the barrier and the
// negative gauge, common voices and the mark height. A stand-in for the fighters' damage,
// gauge and guard rules, which replace these operations.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/battle_camera.h"

namespace {

constexpr uint32_t kStateGuarding = 0x800000;
constexpr uint32_t kStateCrouchGuard = 0x40000;
constexpr uint32_t kStateBarrier = 0x200000;
constexpr uint32_t kStateMoveWindow = 0x40000000;
constexpr int32_t kBarrierMax = 10000;

}  // namespace

int32_t OBJ_CCharBase::GetGuardState() const {
  if (!(stateFlags & kStateGuarding)) return 0;
  if (IsAirborne()) return 1;
  return (stateFlags & kStateCrouchGuard) ? 3 : 2;
}

void OBJ_CCharBase::TakeDamage(OBJ_CBase* attacker) { ApplyDamage(attacker, receivedAttack.words[AttackData::kDamage]); }

void OBJ_CCharBase::ApplyDamage(OBJ_CBase* attacker, int32_t damage) {
  const bool alive = health >= 1;
  const int64_t left = int64_t(health) - damage;
  health = KS_Clamp32(left < 0 ? 0 : left > maxHealth ? maxHealth : left);
  if (alive && health < 1 && attacker) finishAction = attacker->actionName;
}

bool OBJ_CCharBase::IsGuardFresh() const { return hitTimerB > 0 || framesSinceGuard < 8; }

bool OBJ_CCharBase::IsBarrierGuarding() const {
  return IsHumanControlStyle2() ? easyBarrierTimer != 0 : (stateFlags & kStateBarrier) != 0;
}

void OBJ_CCharBase::BarrierGuardStep() { stateFlags |= kStateBarrier; }

void OBJ_CCharBase::AddBarrierGauge(int32_t amount) {
  const int32_t before = barrierGauge;
  const int64_t after = int64_t(barrierGauge) + amount;
  barrierGauge = static_cast<int32_t>(after < 0 ? 0 : after > kBarrierMax ? kBarrierMax : after);
  if (barrierGauge < 1 && before > 0) barrierBreakTimer = 600;
}

void OBJ_CCharBase::AddNegative(int32_t amount, int32_t full, int32_t reduced) {
  int64_t d = int64_t(amount) * (full ? 100 : 60);
  if (reduced) d = d * 70 / 100;
  const int64_t target = int64_t(negativeTarget) + d / 220 * 120 / 100;
  negativeTarget = KS_Clamp32(target < 0 ? 0 : target);
  negativeHoldTimer = 30;
}

int32_t OBJ_CCharBase::PlayCommonVoice(int32_t entry, int32_t) {
  lastCommonVoice = entry;
  return 0;
}

int32_t OBJ_CCharBase::GetEffectHeightLimit() const {
  int32_t x = 0, top = 0;
  BATTLE_CCamera::GetInstance()->ScreenToWorld(0, -192, &x, &top);
  const int64_t mark = int64_t(GetCenterPosY()) + 240000;
  const int64_t limit = int64_t(top) * 1000;
  return KS_Clamp32(mark < limit ? mark : limit);
}

void OBJ_CCharBase::MarkMoveWindow() {
  if (!(stateFlags & kStateMoveWindow)) return;
  moveWindowTimer = 20;
  stateFlags |= 0x20;
}
