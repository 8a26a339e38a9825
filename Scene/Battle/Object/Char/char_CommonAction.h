// The fighter's built-in common actions: the 118 "CmnAct..." names (the well-known script
// names 22 to 139), the handler slots 986 to 1090 that serve them and the level argument
// of the hit reactions. The slot list below declares one virtual handler per slot on the
// fighter (ActStand for slot 986, ..., ActLose for slot 1090); a fighter class replaces a
// handler by overriding it. Entries 23 to 37 share the two level handlers.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

// X(name): a handler taking the event; L(name): one taking the event and a level 0..4. In
// slot order from 986: the neutral actions (986 to 1008), the two hit-level handlers
// (1009, 1010), then the later actions (1011 to 1090).
#define KS_NEUTRAL_ACTION_SLOTS(X) X(Stand) X(StandTurn) X(Stand2Crouch) X(Crouch) X(CrouchTurn) \
  X(Crouch2Stand) X(JumpPre) X(JumpUpper) X(JumpUpperEnd) X(JumpDown) X(JumpLanding) X(LandingStiffLoop) \
  X(LandingStiffEnd) X(FWalk) X(FWalkEnd) X(BWalk) X(BWalkEnd) X(FDash) X(FDashStop) X(BDash) X(BDashLanding) \
  X(AirFDash) X(AirBDash)
#define KS_LATER_ACTION_SLOTS(X) X(BDownUpper) X(BDownUpperEnd) X(BDownDown) X(BDownCrash) X(BDownBound) \
  X(BDownLoop) X(BDown2Stand) X(FDownUpper) X(FDownUpperEnd) X(FDownDown) X(FDownCrash) X(FDownBound) \
  X(FDownLoop) X(FDown2Stand) X(VDownUpper) X(VDownUpperEnd) X(VDownDown) X(VDownCrash) X(Blowoff) \
  X(KirimomiUpper) X(Skeleton) X(Freeze) X(WallBound) X(WallBoundDown) X(StaggerLoop) X(StaggerDown) \
  X(UkemiStagger) X(UkemiAirF) X(UkemiAirB) X(UkemiAirN) X(UkemiLandF) X(UkemiLandB) X(UkemiLandN) \
  X(UkemiLandNLanding) X(MidGuardPre) X(MidGuardLoop) X(MidGuardEnd) X(MidHeavyGuardLoop) X(MidHeavyGuardEnd) \
  X(HighGuardPre) X(HighGuardLoop) X(HighGuardEnd) X(HighHeavyGuardLoop) X(HighHeavyGuardEnd) \
  X(CrouchGuardPre) X(CrouchGuardLoop) X(CrouchGuardEnd) X(CrouchHeavyGuardLoop) X(CrouchHeavyGuardEnd) \
  X(AirGuardPre) X(AirGuardLoop) X(AirGuardEnd) X(AirHeavyGuardLoop) X(AirHeavyGuardEnd) X(GuardBreakStand) \
  X(GuardBreakCrouch) X(GuardBreakAir) X(AirTurn) X(LockWait) X(LockReject) X(AirLockWait) X(AirLockReject) \
  X(LandSpin) X(LandSpinDown) X(VertSpin) X(SlideAir) X(SlideKeep) X(SlideEnd) X(AomukeSlideKeep) \
  X(AomukeSlideEnd) X(BurstBegin) X(BurstLoop) X(BurstEnd) X(AirBurstBegin) X(AirBurstLoop) X(AirBurstEnd) \
  X(Entry) X(RoundWin) X(MatchWin) X(Lose)
#define KS_COMMON_ACTION_SLOTS(X, L) KS_NEUTRAL_ACTION_SLOTS(X) L(HitStand) L(HitCrouch) KS_LATER_ACTION_SLOTS(X)

namespace common_action {

constexpr int32_t kCount = 118;
constexpr int32_t kFirstSlot = 986;
constexpr int32_t kLastSlot = 1090;
constexpr int32_t kHitStandSlot = 1009;
constexpr int32_t kHitCrouchSlot = 1010;
// The events the handlers take besides begun (0), left (1) and ended (8): the landing and
// every unstopped frame after the script step.
constexpr uint32_t kEventLanded = 2;
constexpr uint32_t kEventFrame = 3;
// The reaction actions' further events: every frame, stopped or not, and the action timer.
constexpr uint32_t kEventEveryFrame = 16;
constexpr uint32_t kEventTimer = 17;
// Bits the reaction actions share: a guarded hit in the state bits, the reaction postures.
constexpr uint32_t kStateGuarded = 0x100;
constexpr uint32_t kPostureAirReaction = 0x2, kPostureStaggered = 0x10000, kPostureRolling = 0x20000;
constexpr int32_t kNoForcedPose = 30;    // no pose forced on the reaction
constexpr float kHighHitHeight = 230000.0f;  // a hit at or above this height counts as high
// Where the level families and the later actions start in the table.
enum Index : int32_t {
  kHitStandLv1 = 23,
  kHitStandLowLv1 = 28,
  kHitCrouchLv1 = 33,
  kBDownUpper = 38,
};

// The name of entry index (0..117).
const VX_String32& Name(int32_t index);
// The first entry equal to the name (as zero-terminated text) when it begins "CmnAct";
// -1 otherwise.
int32_t Find(const VX_String32& name);
// The handler slot of entry index and its level argument (-1 for none); slot -1 for an
// index outside 0..117 (-1 included).
constexpr int32_t Slot(int32_t index, int32_t* level) {
  *level = -1;
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kCount)) return -1;
  if (index < kHitStandLv1) return kFirstSlot + index;
  if (index < kHitCrouchLv1) {
    *level = index < kHitStandLowLv1 ? index - kHitStandLv1 : index - kHitStandLowLv1;
    return kHitStandSlot;
  }
  if (index < kBDownUpper) {
    *level = index - kHitCrouchLv1;
    return kHitCrouchSlot;
  }
  return kHitCrouchSlot + 1 + (index - kBDownUpper);
}

}  // namespace common_action
