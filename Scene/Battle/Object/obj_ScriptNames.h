// The 249 well-known script names through which engine code and the scripts meet: the
// two special cell names, the hooks the engine runs as script functions, the fighters'
// common actions, normal-attack and basic-move names and the placeholder action. Each is
// a constant 32-byte buffer (the text, then zero bytes), script_name::OnActionBegin and
// so on; "_NEUTRAL" is script_name::NEUTRAL. script_name::kAll lists them in table order.
#pragma once
#include "engine/core/name_buffer.h"

// A name buffer holding text, for names the engine makes up on the spot.
inline VX_String32 KS_Name32(const char* text) {
  VX_String32 name;
  name.Assign(text);
  return name;
}

// X(identifier, text) for every name, in table order.
#define KS_SCRIPT_NAMES(X) \
  /* cell names */ \
  X(null, "null") X(keep, "keep") \
  /* hooks */ \
  X(PreInit, "PreInit") X(MatchInit, "MatchInit") X(MatchInit2, "MatchInit2") X(RoundInit, "RoundInit") \
  X(QuickInit, "QuickInit") X(OnActionBegin, "OnActionBegin") X(OnActionBeginPre, "OnActionBeginPre") \
  X(OnIdling, "OnIdling") X(OnFinalize, "OnFinalize") X(OnAttackCollision, "OnAttackCollision") \
  X(OnLanding, "OnLanding") X(OnDamage, "OnDamage") X(OnNoStopIdling, "OnNoStopIdling") \
  X(OnFrameStep, "OnFrameStep") X(OnPreDraw, "OnPreDraw") X(OnGuard, "OnGuard") X(OnArmor, "OnArmor") \
  X(OnPreSkillCheck, "OnPreSkillCheck") X(OnEnemyComboBreak, "OnEnemyComboBreak") X(PlayerInit, "PlayerInit") \
  /* common actions */ \
  X(CmnActStand, "CmnActStand") X(CmnActStandTurn, "CmnActStandTurn") \
  X(CmnActStand2Crouch, "CmnActStand2Crouch") X(CmnActCrouch, "CmnActCrouch") \
  X(CmnActCrouchTurn, "CmnActCrouchTurn") X(CmnActCrouch2Stand, "CmnActCrouch2Stand") \
  X(CmnActJumpPre, "CmnActJumpPre") X(CmnActJumpUpper, "CmnActJumpUpper") \
  X(CmnActJumpUpperEnd, "CmnActJumpUpperEnd") X(CmnActJumpDown, "CmnActJumpDown") \
  X(CmnActJumpLanding, "CmnActJumpLanding") X(CmnActLandingStiffLoop, "CmnActLandingStiffLoop") \
  X(CmnActLandingStiffEnd, "CmnActLandingStiffEnd") X(CmnActFWalk, "CmnActFWalk") \
  X(CmnActFWalkEnd, "CmnActFWalkEnd") X(CmnActBWalk, "CmnActBWalk") X(CmnActBWalkEnd, "CmnActBWalkEnd") \
  X(CmnActFDash, "CmnActFDash") X(CmnActFDashStop, "CmnActFDashStop") X(CmnActBDash, "CmnActBDash") \
  X(CmnActBDashLanding, "CmnActBDashLanding") X(CmnActAirFDash, "CmnActAirFDash") \
  X(CmnActAirBDash, "CmnActAirBDash") X(CmnActHitStandLv1, "CmnActHitStandLv1") \
  X(CmnActHitStandLv2, "CmnActHitStandLv2") X(CmnActHitStandLv3, "CmnActHitStandLv3") \
  X(CmnActHitStandLv4, "CmnActHitStandLv4") X(CmnActHitStandLv5, "CmnActHitStandLv5") \
  X(CmnActHitStandLowLv1, "CmnActHitStandLowLv1") X(CmnActHitStandLowLv2, "CmnActHitStandLowLv2") \
  X(CmnActHitStandLowLv3, "CmnActHitStandLowLv3") X(CmnActHitStandLowLv4, "CmnActHitStandLowLv4") \
  X(CmnActHitStandLowLv5, "CmnActHitStandLowLv5") X(CmnActHitCrouchLv1, "CmnActHitCrouchLv1") \
  X(CmnActHitCrouchLv2, "CmnActHitCrouchLv2") X(CmnActHitCrouchLv3, "CmnActHitCrouchLv3") \
  X(CmnActHitCrouchLv4, "CmnActHitCrouchLv4") X(CmnActHitCrouchLv5, "CmnActHitCrouchLv5") \
  X(CmnActBDownUpper, "CmnActBDownUpper") X(CmnActBDownUpperEnd, "CmnActBDownUpperEnd") \
  X(CmnActBDownDown, "CmnActBDownDown") X(CmnActBDownCrash, "CmnActBDownCrash") \
  X(CmnActBDownBound, "CmnActBDownBound") X(CmnActBDownLoop, "CmnActBDownLoop") \
  X(CmnActBDown2Stand, "CmnActBDown2Stand") X(CmnActFDownUpper, "CmnActFDownUpper") \
  X(CmnActFDownUpperEnd, "CmnActFDownUpperEnd") X(CmnActFDownDown, "CmnActFDownDown") \
  X(CmnActFDownCrash, "CmnActFDownCrash") X(CmnActFDownBound, "CmnActFDownBound") \
  X(CmnActFDownLoop, "CmnActFDownLoop") X(CmnActFDown2Stand, "CmnActFDown2Stand") \
  X(CmnActVDownUpper, "CmnActVDownUpper") X(CmnActVDownUpperEnd, "CmnActVDownUpperEnd") \
  X(CmnActVDownDown, "CmnActVDownDown") X(CmnActVDownCrash, "CmnActVDownCrash") \
  X(CmnActBlowoff, "CmnActBlowoff") X(CmnActKirimomiUpper, "CmnActKirimomiUpper") \
  X(CmnActSkeleton, "CmnActSkeleton") X(CmnActFreeze, "CmnActFreeze") X(CmnActWallBound, "CmnActWallBound") \
  X(CmnActWallBoundDown, "CmnActWallBoundDown") X(CmnActStaggerLoop, "CmnActStaggerLoop") \
  X(CmnActStaggerDown, "CmnActStaggerDown") X(CmnActUkemiStagger, "CmnActUkemiStagger") \
  X(CmnActUkemiAirF, "CmnActUkemiAirF") X(CmnActUkemiAirB, "CmnActUkemiAirB") \
  X(CmnActUkemiAirN, "CmnActUkemiAirN") X(CmnActUkemiLandF, "CmnActUkemiLandF") \
  X(CmnActUkemiLandB, "CmnActUkemiLandB") X(CmnActUkemiLandN, "CmnActUkemiLandN") \
  X(CmnActUkemiLandNLanding, "CmnActUkemiLandNLanding") X(CmnActMidGuardPre, "CmnActMidGuardPre") \
  X(CmnActMidGuardLoop, "CmnActMidGuardLoop") X(CmnActMidGuardEnd, "CmnActMidGuardEnd") \
  X(CmnActMidHeavyGuardLoop, "CmnActMidHeavyGuardLoop") X(CmnActMidHeavyGuardEnd, "CmnActMidHeavyGuardEnd") \
  X(CmnActHighGuardPre, "CmnActHighGuardPre") X(CmnActHighGuardLoop, "CmnActHighGuardLoop") \
  X(CmnActHighGuardEnd, "CmnActHighGuardEnd") X(CmnActHighHeavyGuardLoop, "CmnActHighHeavyGuardLoop") \
  X(CmnActHighHeavyGuardEnd, "CmnActHighHeavyGuardEnd") X(CmnActCrouchGuardPre, "CmnActCrouchGuardPre") \
  X(CmnActCrouchGuardLoop, "CmnActCrouchGuardLoop") X(CmnActCrouchGuardEnd, "CmnActCrouchGuardEnd") \
  X(CmnActCrouchHeavyGuardLoop, "CmnActCrouchHeavyGuardLoop") \
  X(CmnActCrouchHeavyGuardEnd, "CmnActCrouchHeavyGuardEnd") X(CmnActAirGuardPre, "CmnActAirGuardPre") \
  X(CmnActAirGuardLoop, "CmnActAirGuardLoop") X(CmnActAirGuardEnd, "CmnActAirGuardEnd") \
  X(CmnActAirHeavyGuardLoop, "CmnActAirHeavyGuardLoop") X(CmnActAirHeavyGuardEnd, "CmnActAirHeavyGuardEnd") \
  X(CmnActGuardBreakStand, "CmnActGuardBreakStand") X(CmnActGuardBreakCrouch, "CmnActGuardBreakCrouch") \
  X(CmnActGuardBreakAir, "CmnActGuardBreakAir") X(CmnActAirTurn, "CmnActAirTurn") \
  X(CmnActLockWait, "CmnActLockWait") X(CmnActLockReject, "CmnActLockReject") \
  X(CmnActAirLockWait, "CmnActAirLockWait") X(CmnActAirLockReject, "CmnActAirLockReject") \
  X(CmnActLandSpin, "CmnActLandSpin") X(CmnActLandSpinDown, "CmnActLandSpinDown") \
  X(CmnActVertSpin, "CmnActVertSpin") X(CmnActSlideAir, "CmnActSlideAir") \
  X(CmnActSlideKeep, "CmnActSlideKeep") X(CmnActSlideEnd, "CmnActSlideEnd") \
  X(CmnActAomukeSlideKeep, "CmnActAomukeSlideKeep") X(CmnActAomukeSlideEnd, "CmnActAomukeSlideEnd") \
  X(CmnActBurstBegin, "CmnActBurstBegin") X(CmnActBurstLoop, "CmnActBurstLoop") \
  X(CmnActBurstEnd, "CmnActBurstEnd") X(CmnActAirBurstBegin, "CmnActAirBurstBegin") \
  X(CmnActAirBurstLoop, "CmnActAirBurstLoop") X(CmnActAirBurstEnd, "CmnActAirBurstEnd") \
  X(CmnActEntry, "CmnActEntry") X(CmnActRoundWin, "CmnActRoundWin") X(CmnActMatchWin, "CmnActMatchWin") \
  X(CmnActLose, "CmnActLose") \
  /* normal attacks */ \
  X(NmlAtk1A, "NmlAtk1A") X(NmlAtk2A, "NmlAtk2A") X(NmlAtk3A, "NmlAtk3A") X(NmlAtk4A, "NmlAtk4A") \
  X(NmlAtk5A, "NmlAtk5A") X(NmlAtk6A, "NmlAtk6A") X(NmlAtk7A, "NmlAtk7A") X(NmlAtk8A, "NmlAtk8A") \
  X(NmlAtk9A, "NmlAtk9A") X(NmlAtkAIR1A, "NmlAtkAIR1A") X(NmlAtkAIR2A, "NmlAtkAIR2A") \
  X(NmlAtkAIR3A, "NmlAtkAIR3A") X(NmlAtkAIR4A, "NmlAtkAIR4A") X(NmlAtkAIR5A, "NmlAtkAIR5A") \
  X(NmlAtkAIR6A, "NmlAtkAIR6A") X(NmlAtkAIR7A, "NmlAtkAIR7A") X(NmlAtkAIR8A, "NmlAtkAIR8A") \
  X(NmlAtkAIR9A, "NmlAtkAIR9A") X(NmlAtk1B, "NmlAtk1B") X(NmlAtk2B, "NmlAtk2B") X(NmlAtk3B, "NmlAtk3B") \
  X(NmlAtk4B, "NmlAtk4B") X(NmlAtk5B, "NmlAtk5B") X(NmlAtk6B, "NmlAtk6B") X(NmlAtk7B, "NmlAtk7B") \
  X(NmlAtk8B, "NmlAtk8B") X(NmlAtk9B, "NmlAtk9B") X(NmlAtkAIR1B, "NmlAtkAIR1B") X(NmlAtkAIR2B, "NmlAtkAIR2B") \
  X(NmlAtkAIR3B, "NmlAtkAIR3B") X(NmlAtkAIR4B, "NmlAtkAIR4B") X(NmlAtkAIR5B, "NmlAtkAIR5B") \
  X(NmlAtkAIR6B, "NmlAtkAIR6B") X(NmlAtkAIR7B, "NmlAtkAIR7B") X(NmlAtkAIR8B, "NmlAtkAIR8B") \
  X(NmlAtkAIR9B, "NmlAtkAIR9B") X(NmlAtk1C, "NmlAtk1C") X(NmlAtk2C, "NmlAtk2C") X(NmlAtk3C, "NmlAtk3C") \
  X(NmlAtk4C, "NmlAtk4C") X(NmlAtk5C, "NmlAtk5C") X(NmlAtk6C, "NmlAtk6C") X(NmlAtk7C, "NmlAtk7C") \
  X(NmlAtk8C, "NmlAtk8C") X(NmlAtk9C, "NmlAtk9C") X(NmlAtkAIR1C, "NmlAtkAIR1C") X(NmlAtkAIR2C, "NmlAtkAIR2C") \
  X(NmlAtkAIR3C, "NmlAtkAIR3C") X(NmlAtkAIR4C, "NmlAtkAIR4C") X(NmlAtkAIR5C, "NmlAtkAIR5C") \
  X(NmlAtkAIR6C, "NmlAtkAIR6C") X(NmlAtkAIR7C, "NmlAtkAIR7C") X(NmlAtkAIR8C, "NmlAtkAIR8C") \
  X(NmlAtkAIR9C, "NmlAtkAIR9C") X(NmlAtk1D, "NmlAtk1D") X(NmlAtk2D, "NmlAtk2D") X(NmlAtk3D, "NmlAtk3D") \
  X(NmlAtk4D, "NmlAtk4D") X(NmlAtk5D, "NmlAtk5D") X(NmlAtk6D, "NmlAtk6D") X(NmlAtk7D, "NmlAtk7D") \
  X(NmlAtk8D, "NmlAtk8D") X(NmlAtk9D, "NmlAtk9D") X(NmlAtkAIR1D, "NmlAtkAIR1D") X(NmlAtkAIR2D, "NmlAtkAIR2D") \
  X(NmlAtkAIR3D, "NmlAtkAIR3D") X(NmlAtkAIR4D, "NmlAtkAIR4D") X(NmlAtkAIR5D, "NmlAtkAIR5D") \
  X(NmlAtkAIR6D, "NmlAtkAIR6D") X(NmlAtkAIR7D, "NmlAtkAIR7D") X(NmlAtkAIR8D, "NmlAtkAIR8D") \
  X(NmlAtkAIR9D, "NmlAtkAIR9D") X(NmlAtk1E, "NmlAtk1E") X(NmlAtk2E, "NmlAtk2E") X(NmlAtk3E, "NmlAtk3E") \
  X(NmlAtk4E, "NmlAtk4E") X(NmlAtk5E, "NmlAtk5E") X(NmlAtk6E, "NmlAtk6E") X(NmlAtk7E, "NmlAtk7E") \
  X(NmlAtk8E, "NmlAtk8E") X(NmlAtk9E, "NmlAtk9E") X(NmlAtkAIR1E, "NmlAtkAIR1E") X(NmlAtkAIR2E, "NmlAtkAIR2E") \
  X(NmlAtkAIR3E, "NmlAtkAIR3E") X(NmlAtkAIR4E, "NmlAtkAIR4E") X(NmlAtkAIR5E, "NmlAtkAIR5E") \
  X(NmlAtkAIR6E, "NmlAtkAIR6E") X(NmlAtkAIR7E, "NmlAtkAIR7E") X(NmlAtkAIR8E, "NmlAtkAIR8E") \
  X(NmlAtkAIR9E, "NmlAtkAIR9E") X(NmlAtkThrow, "NmlAtkThrow") X(NmlAtkBackThrow, "NmlAtkBackThrow") \
  X(NmlAtkAirThrow, "NmlAtkAirThrow") X(NmlAtkExcite, "NmlAtkExcite") X(NmlAtkDeadAngle, "NmlAtkDeadAngle") \
  /* basic moves */ \
  X(Neutral, "Neutral") X(FWalk, "FWalk") X(BWalk, "BWalk") X(FDash, "FDash") X(BDash, "BDash") \
  X(FJump, "FJump") X(BJump, "BJump") X(VJump, "VJump") X(FHighJump, "FHighJump") X(BHighJump, "BHighJump") \
  X(VHighJump, "VHighJump") X(FAirDash, "FAirDash") X(BAirDash, "BAirDash") \
  /* placeholder action */ \
  X(NEUTRAL, "_NEUTRAL")

namespace script_name {

constexpr VX_String32 Make(const char* text) {
  VX_String32 name;
  for (int i = 0; text[i] && i < 31; ++i) name.text[i] = text[i];
  return name;
}

#define KS_SCRIPT_NAME_BUFFER(id, text) inline constexpr VX_String32 id = Make(text);
KS_SCRIPT_NAMES(KS_SCRIPT_NAME_BUFFER)
#undef KS_SCRIPT_NAME_BUFFER

#define KS_SCRIPT_NAME_ADDRESS(id, text) &id,
inline constexpr const VX_String32* kAll[] = {KS_SCRIPT_NAMES(KS_SCRIPT_NAME_ADDRESS)};
#undef KS_SCRIPT_NAME_ADDRESS

inline constexpr int kCount = sizeof kAll / sizeof kAll[0];
// Where the groups start in kAll; a common action's index is its position from
// kFirstCommonAction.
inline constexpr int kFirstHook = 2;
inline constexpr int kFirstCommonAction = 22;
inline constexpr int kCommonActionCount = 118;
inline constexpr int kFirstNormalAttack = 140;
inline constexpr int kFirstBasicMove = 235;
static_assert(kCount == 249);

}  // namespace script_name
