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

// X(identifier) for every name but the placeholder action, in table order; the text of
// each is its identifier. Families whose names differ in one part are spelt once, by the
// macros before the list.
#define KS_SCRIPT_HIT_LEVELS(X, Kind) \
  X(CmnActHit##Kind##Lv1) X(CmnActHit##Kind##Lv2) X(CmnActHit##Kind##Lv3) X(CmnActHit##Kind##Lv4) \
  X(CmnActHit##Kind##Lv5)
#define KS_SCRIPT_DOWN_FALL(X, Way) \
  X(CmnAct##Way##DownUpper) X(CmnAct##Way##DownUpperEnd) X(CmnAct##Way##DownDown) X(CmnAct##Way##DownCrash)
#define KS_SCRIPT_DOWN(X, Way) \
  KS_SCRIPT_DOWN_FALL(X, Way) X(CmnAct##Way##DownBound) X(CmnAct##Way##DownLoop) X(CmnAct##Way##Down2Stand)
#define KS_SCRIPT_GUARDS(X, At) \
  X(CmnAct##At##GuardPre) X(CmnAct##At##GuardLoop) X(CmnAct##At##GuardEnd) X(CmnAct##At##HeavyGuardLoop) \
  X(CmnAct##At##HeavyGuardEnd)
#define KS_SCRIPT_UKEMI(X, Where) X(CmnActUkemi##Where##F) X(CmnActUkemi##Where##B) X(CmnActUkemi##Where##N)
#define KS_SCRIPT_BURST(X, Where) X(CmnAct##Where##BurstBegin) X(CmnAct##Where##BurstLoop) X(CmnAct##Where##BurstEnd)
#define KS_SCRIPT_ATTACKS(X, Button) \
  X(NmlAtk1##Button) X(NmlAtk2##Button) X(NmlAtk3##Button) X(NmlAtk4##Button) X(NmlAtk5##Button) \
  X(NmlAtk6##Button) X(NmlAtk7##Button) X(NmlAtk8##Button) X(NmlAtk9##Button) X(NmlAtkAIR1##Button) \
  X(NmlAtkAIR2##Button) X(NmlAtkAIR3##Button) X(NmlAtkAIR4##Button) X(NmlAtkAIR5##Button) \
  X(NmlAtkAIR6##Button) X(NmlAtkAIR7##Button) X(NmlAtkAIR8##Button) X(NmlAtkAIR9##Button)
#define KS_SCRIPT_NAMES(X) \
  /* cell names */ \
  X(null) X(keep) \
  /* hooks */ \
  X(PreInit) X(MatchInit) X(MatchInit2) X(RoundInit) X(QuickInit) X(OnActionBegin) X(OnActionBeginPre) \
  X(OnIdling) X(OnFinalize) X(OnAttackCollision) X(OnLanding) X(OnDamage) X(OnNoStopIdling) X(OnFrameStep) \
  X(OnPreDraw) X(OnGuard) X(OnArmor) X(OnPreSkillCheck) X(OnEnemyComboBreak) X(PlayerInit) \
  /* common actions */ \
  X(CmnActStand) X(CmnActStandTurn) X(CmnActStand2Crouch) X(CmnActCrouch) X(CmnActCrouchTurn) \
  X(CmnActCrouch2Stand) X(CmnActJumpPre) X(CmnActJumpUpper) X(CmnActJumpUpperEnd) X(CmnActJumpDown) \
  X(CmnActJumpLanding) X(CmnActLandingStiffLoop) X(CmnActLandingStiffEnd) X(CmnActFWalk) X(CmnActFWalkEnd) \
  X(CmnActBWalk) X(CmnActBWalkEnd) X(CmnActFDash) X(CmnActFDashStop) X(CmnActBDash) X(CmnActBDashLanding) \
  X(CmnActAirFDash) X(CmnActAirBDash) KS_SCRIPT_HIT_LEVELS(X, Stand) KS_SCRIPT_HIT_LEVELS(X, StandLow) \
  KS_SCRIPT_HIT_LEVELS(X, Crouch) KS_SCRIPT_DOWN(X, B) KS_SCRIPT_DOWN(X, F) KS_SCRIPT_DOWN_FALL(X, V) \
  X(CmnActBlowoff) X(CmnActKirimomiUpper) X(CmnActSkeleton) X(CmnActFreeze) X(CmnActWallBound) \
  X(CmnActWallBoundDown) X(CmnActStaggerLoop) X(CmnActStaggerDown) X(CmnActUkemiStagger) KS_SCRIPT_UKEMI(X, Air) \
  KS_SCRIPT_UKEMI(X, Land) X(CmnActUkemiLandNLanding) KS_SCRIPT_GUARDS(X, Mid) KS_SCRIPT_GUARDS(X, High) \
  KS_SCRIPT_GUARDS(X, Crouch) KS_SCRIPT_GUARDS(X, Air) X(CmnActGuardBreakStand) X(CmnActGuardBreakCrouch) \
  X(CmnActGuardBreakAir) X(CmnActAirTurn) X(CmnActLockWait) X(CmnActLockReject) X(CmnActAirLockWait) \
  X(CmnActAirLockReject) X(CmnActLandSpin) X(CmnActLandSpinDown) X(CmnActVertSpin) X(CmnActSlideAir) \
  X(CmnActSlideKeep) X(CmnActSlideEnd) X(CmnActAomukeSlideKeep) X(CmnActAomukeSlideEnd) KS_SCRIPT_BURST(X, ) \
  KS_SCRIPT_BURST(X, Air) X(CmnActEntry) X(CmnActRoundWin) X(CmnActMatchWin) X(CmnActLose) \
  /* normal attacks */ \
  KS_SCRIPT_ATTACKS(X, A) KS_SCRIPT_ATTACKS(X, B) KS_SCRIPT_ATTACKS(X, C) KS_SCRIPT_ATTACKS(X, D) \
  KS_SCRIPT_ATTACKS(X, E) X(NmlAtkThrow) X(NmlAtkBackThrow) X(NmlAtkAirThrow) X(NmlAtkExcite) \
  X(NmlAtkDeadAngle) \
  /* basic moves */ \
  X(Neutral) X(FWalk) X(BWalk) X(FDash) X(BDash) X(FJump) X(BJump) X(VJump) X(FHighJump) X(BHighJump) \
  X(VHighJump) X(FAirDash) X(BAirDash)

namespace script_name {

constexpr VX_String32 Make(const char* text) {
  VX_String32 name;
  for (int i = 0; text[i] && i < 31; ++i) name.text[i] = text[i];
  return name;
}

#define KS_SCRIPT_NAME_BUFFER(id) inline constexpr VX_String32 id = Make(#id);
KS_SCRIPT_NAMES(KS_SCRIPT_NAME_BUFFER)
#undef KS_SCRIPT_NAME_BUFFER
// The placeholder action, last in the table.
inline constexpr VX_String32 NEUTRAL = Make("_NEUTRAL");

#define KS_SCRIPT_NAME_ADDRESS(id) &id,
inline constexpr const VX_String32* kAll[] = {KS_SCRIPT_NAMES(KS_SCRIPT_NAME_ADDRESS) &NEUTRAL};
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
