// What the hit code asks of the fighter besides damage and gauges: the guard queries and
// the mark height.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/battle_camera.h"
#include "game/modes/training_mode_info.h"

namespace {

constexpr uint32_t kStateGuarding = 0x800000;
constexpr uint32_t kStateCrouchGuard = 0x40000;
constexpr uint32_t kStateBarrier = 0x200000;
constexpr uint32_t kHitStateMoveWindow = 0x40000000;
constexpr uint32_t kStateJustGuard = 0x8000000;

}  // namespace

int32_t OBJ_CCharBase::GetGuardState() const {
  // The answers are 0 for no guard, 1 in the air, 2 standing and 3 crouching. The air test comes
  // first, so the crouch bit has no effect there.
  if (!(stateFlags & kStateGuarding)) return 0;
  if (IsAirborne()) return 1;
  return (stateFlags & kStateCrouchGuard) ? 3 : 2;
}

bool OBJ_CCharBase::IsGuardFresh() const {
  const GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  // A training dummy goes by its guard setting or the just-guard bit, not by timing. Everyone else
  // needs a running hit timer or fewer than 8 frames since the last guard.
  if (!training->IsDummySide(player)) return hitTimerB > 0 || framesSinceGuard < 8;
  const int32_t setting = training->guardType[player & 1];
  return setting == 1 || setting == 3 || (stateFlags & kStateJustGuard) != 0;
}

bool OBJ_CCharBase::IsBarrierGuarding() const {
  return IsHumanControlStyle2() ? easyBarrierTimer != 0 : (stateFlags & kStateBarrier) != 0;
}

int32_t OBJ_CCharBase::GetEffectHeightLimit() const {
  int32_t x = 0, top = 0;
  BATTLE_CCamera::GetInstance()->ScreenToWorld(0, -192, &x, &top);
  // The mark sits 240000 above the fighter's centre unless the camera's top edge, scaled by 1000
  // to world units, is lower.
  const int64_t mark = int64_t(GetCenterPosY()) + 240000;
  const int64_t limit = int64_t(top) * 1000;
  return KS_Clamp32(mark < limit ? mark : limit);
}

void OBJ_CCharBase::MarkMoveWindow() {
  if (!(stateFlags & kHitStateMoveWindow)) return;
  // Each call while the bit is set restarts the full 20 frames.
  moveWindowTimer = 20;
  stateFlags |= 0x20;
}
