// The automatic-action chain that runs after each script frame of a fighter, in its fixed
// order (the first check that acts ends it), with the small checks it owns: the neutral
// fall, following the opponent's side, the move input, the turns and the posture
// changes. The guard, recovery and burst checks live in their own files.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"

namespace {

constexpr int32_t kEntryCrouch = 69;
constexpr uint32_t kPostureNeutralFall = 0x80000000;
constexpr uint32_t kPostureFreshAction = 0x10;
constexpr uint32_t kPostureRoundEnd = 0x4000000;
constexpr uint32_t kPostureNoAutoActions = 0x80000;
constexpr uint32_t kCancelRoundEndPose = 0x10000000;
constexpr uint32_t kCancelCrouchToStand = 0x1, kCancelStandToCrouch = 0x2, kCancelStandTurn = 0x4000,
                   kCancelCrouchTurn = 0x80000, kCancelAirTurn = 0x200000, kCancelFollow = 0x100000;
constexpr uint32_t kBurstNoCrouch = 0x10;
constexpr uint32_t kManagerPosePending = 0x2000000, kManagerMatchOver = 0x40;

}  // namespace

int OBJ_CCharBase::CheckAutoActions() {
  if (CheckNeutralFall()) return 1;
  const bool fresh = (charStateFlags & kPostureFreshAction) && actionFrame < 2;
  FollowOpponentSide();
  if (health <= 0) return 1;
  if ((charStateFlags & kPostureRoundEnd) && (cancelFlags & kCancelRoundEndPose)) {
    BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
    manager->flags &= ~kManagerPosePending;
    if (manager->sequence.roundWinner == player)
      Request((manager->flags & kManagerMatchOver) ? script_name::CmnActMatchWin : script_name::CmnActRoundWin);
    else
      Request(script_name::CmnActLose);
  }
  if (charStateFlags & kPostureNoAutoActions) return 1;
  if (CheckThrowReject() || CheckGuardStart(1)) return 1;
  if (!fresh && (CheckRapidCancel() || CheckBurst() || CheckMoveInput() || CheckGuardStart(0))) return 1;
  if (CheckRecovery() || CheckStandTurn() || CheckCrouchTurn() || CheckAirTurn() || CheckStandToCrouch()) return 1;
  CheckCrouchToStand();
  return 1;
}

int32_t OBJ_CCharBase::CheckNeutralFall() {
  if (!(charStateFlags & kPostureNeutralFall) || !IsAirborne()) return 0;
  Request(script_name::CmnActJumpDown);
  return 1;
}

int32_t OBJ_CCharBase::FollowOpponentSide() {
  const OBJ_CBase* other = opponent.Get();
  if (!(cancelFlags & kCancelFollow) || !other) return 0;
  const int32_t x = GetWorldPosX(), ox = other->GetWorldPosX();
  if (x < ox) inputSide = 0;
  if (x > ox) inputSide = 1;
  return 0;
}

int32_t OBJ_CCharBase::CheckMoveInput() {
  scriptBits = 0;
  Command10(script_name::OnPreSkillCheck);
  RunInputFunctions();
  return SelectSkillByInput() ? 1 : 0;
}

namespace {

// Whether the side the input asks for differs from the fighter's facing (the root's
// when it has a facing parent).
bool WantsTurn(const OBJ_CCharBase* f) {
  const uint32_t facing = f->links[OBJ_CBase::kFacingParent] ? f->GetRootFacing() : f->facing;
  return f->inputSide != facing;
}

}  // namespace

int32_t OBJ_CCharBase::CheckStandTurn() {
  if (!(cancelFlags & kCancelStandTurn) || !WantsTurn(this)) return 0;
  Request(script_name::CmnActStandTurn);
  return 1;
}

int32_t OBJ_CCharBase::CheckCrouchTurn() {
  if (!(cancelFlags & kCancelCrouchTurn) || !WantsTurn(this)) return 0;
  Request(script_name::CmnActCrouchTurn);
  return 1;
}

int32_t OBJ_CCharBase::CheckAirTurn() {
  if (!(cancelFlags & kCancelAirTurn) || !WantsTurn(this)) return 0;
  Request(script_name::CmnActAirTurn);
  return 1;
}

int32_t OBJ_CCharBase::CheckStandToCrouch() {
  if ((burstFlags & kBurstNoCrouch) || !(cancelFlags & kCancelStandToCrouch) || !inputTable[inputSide & 1][kEntryCrouch])
    return 0;
  Request(script_name::CmnActStand2Crouch);
  return 1;
}

int32_t OBJ_CCharBase::CheckCrouchToStand() {
  if (!(cancelFlags & kCancelCrouchToStand) || inputTable[inputSide & 1][kEntryCrouch]) return 0;
  Request(script_name::CmnActCrouch2Stand);
  return 1;
}
