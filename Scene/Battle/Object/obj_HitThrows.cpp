// The throw part of the hit routine: the victim's escape window and the reject penalty,
// the throw link both sides take, and the marks a landed hit leaves: the wrong-guard
// mark, the throw and throw-break sparks.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "engine/asset/particle_task.h"
#include "game/framework/game_env.h"
#include "game/hud/cockpit_base.h"
#include "game/modes/training_mode_info.h"

namespace {

enum : int { kWordEscapeWindow = 8, kWordThrowAction = 27, kWordThrowHold = 92 };
constexpr uint32_t kStateDamaged = 0x4;
constexpr uint32_t kStatusRejectMarked = 0x10;
// Distance from the fighter's position to the mark. With a facing sign of 1, a fighter at 50000
// gets its mark at 30000; with -1, at 70000.
constexpr int32_t kMarkBehind = 20000;

// A particle at the fighter's mark position: behind it, at its mark height.
void MarkParticle(const OBJ_CCharBase* f, const char* name) {
  // The subtraction runs in 64 bits so that a position near the end of the 32-bit range cannot
  // overflow in it.
  const int32_t x = static_cast<int32_t>(int64_t(f->GetWorldPosX()) - int64_t(f->GetFacingSign()) * kMarkBehind);
  PlayParticleByName(name, x, f->GetEffectHeightLimit(), 0, f->facing == 0 ? 1 : 0, 0, nullptr);
}

void ContactParticle(const OBJ_CBase* o, const char* name) {
  PlayParticleByName(name, static_cast<int32_t>(o->contactPointX), static_cast<int32_t>(o->contactPointY), 0,
                     o->facing == 0 ? 1 : 0, 0, nullptr);
}

// Throws away the stored input and restarts the timer at 60. As rejectPenalty stays set, the next
// throw that gets as far as the penalty test in ApplyThrowRules is punished again.
void ThrowPenalty(OBJ_CCharBase* d) {
  d->rejectInput = 0;
  d->rejectTimer = 60;
  d->rejectPenalty = 1;
  MarkParticle(d, "ef_badmark");
}

void ClearWindWords(OBJ_CBase* o) {
  o->windPushX = o->windPushOwnX = o->windPushHold = 0;
  o->windRateX = o->windRateY = o->ownWindRateX = o->ownWindRateY = o->ownWindCrouchRate = 0;
}

}  // namespace

// Runs on the attacker, with d as the victim. It settles the penalty first, then the escape timer,
// and last reports the result to the training and mission modes.
void OBJ_CBase::ApplyThrowRules(OBJ_CCharBase* d) {
  extraSpeedX = d->extraSpeedX = 0;
  if (d->receivedAttack.words[kWordThrowHold] != 0)
    d->typeFlags |= 0x80;
  else
    d->typeFlags &= ~0x80u;
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  // Reset before the early returns, so that they leave 0. Further down, 1 stands for a throw
  // counter and 2 for a missed reject.
  mission->SetDemoValueB(0);
  const int32_t window = d->receivedAttack.words[kWordEscapeWindow];
  // A negative window is stored as it is and skips the penalties, the marks and the training
  // report.
  if (window < 0) {
    d->workTimers[OBJ_CCharBase::kThrowRejectTimer] = window;
    return;
  }
  const bool damaged = (d->stateFlags & kStateDamaged) != 0;
  // With this system setting on, a damaged and marked victim gets the penalty fields without
  // message or mark. Returning here also keeps the attack's own window, where the blocked case
  // below would store 29.
  if (GAME_CGameEnv::GetEtcFunction(GAME_GetCurrentSystemSettings()) != 0 && damaged &&
      (d->statusFlags & kStatusRejectMarked)) {
    d->workTimers[OBJ_CCharBase::kThrowRejectTimer] = window;
    d->rejectInput = 0;
    d->rejectTimer = 60;
    d->rejectPenalty = 1;
    return;
  }
  const uint32_t side = static_cast<uint32_t>(d->player);
  // The order decides: a standing penalty comes before everything else, and a victim already
  // marked rejectable passes through the empty branch untouched, even while rejectTimer is
  // running.
  if (d->rejectPenalty) {
    Cockpit_ShowInfoMessage(side, "Throw Reject Miss");
    ThrowPenalty(d);
    mission->SetDemoValueB(2);
  } else if (d->statusFlags & kStatusThrowRejectable) {
  } else if (d->counterHitKind != 0) {
    Cockpit_ShowInfoMessage(side, "Throw Counter");
    ThrowPenalty(d);
    mission->SetDemoValueB(1);
  } else if (d->rejectInput != 0) {
    // An input made in time marks the victim rejectable; without one, a timer still running counts
    // as a miss.
    d->statusFlags |= kStatusThrowRejectable;
  } else if (d->rejectTimer != 0) {
    Cockpit_ShowInfoMessage(side, "Throw Reject Miss");
    ThrowPenalty(d);
    mission->SetDemoValueB(2);
  }
  // Any one of the three blocks the escape. With a window of 12 and guardStunFrames at 3, the
  // timer becomes 29 instead of 12.
  const bool blocked = d->escapeLock > 0 || damaged || d->guardStunFrames > 0;
  if (!blocked) {
    d->workTimers[OBJ_CCharBase::kThrowRejectTimer] = window;
    // A window of 0 is stored too, but shows no mark.
    if (window > 0) MarkParticle(d, "ef_girdmiss_g");
  } else {
    d->workTimers[OBJ_CCharBase::kThrowRejectTimer] = 29;
    MarkParticle(d, "ef_girdmiss_gw");
    d->escapeFailed = 1;
  }
  GAME_CTrainingModeInfo::GetInstance()->UpdateThrowReject(blocked ? 1 : 0);
  mission->SetGuidePause(blocked ? 1 : 0);
}

// Runs on the thrower. Both sides are forced into their actions and flagged as holder and held,
// and each keeps a reference to the other in lockPartner.
void OBJ_CBase::TakeThrowLink(OBJ_CBase* d) {
  VX_String32 action;
  std::memcpy(action.text, &attackData.words[kWordThrowAction], sizeof action.text);
  action.text[sizeof action.text - 1] = 0;
  RequestActionForced(action);
  stateFlags = (stateFlags & ~(0x2000u | 0x8000u | 0x10000u)) | kStateHoldingLink;
  AssignObjectRef(lockPartner, d);
  d->RequestActionForced(script_name::CmnActLockWait);
  // The cleared bits differ by side: the victim loses 0x4000 where the thrower loses 0x2000.
  d->stateFlags = (d->stateFlags & ~(0x4000u | 0x8000u | 0x10000u)) | kStateHeldByLink;
  AssignObjectRef(d->lockPartner, this);
  // Wind values left on either side are zeroed, so no earlier push goes on into the link.
  ClearWindWords(this);
  ClearWindWords(d);
}

void OBJ_CBase::ShowContactMarks(OBJ_CBase* d, uint32_t outFlags) {
  const AttackData& received = d->receivedAttack;
  if ((outFlags & kContactGuarded) && d->isFighter) {
    auto* f = static_cast<OBJ_CCharBase*>(d);
    // The air case is decided first, so the low and overhead marks appear only for a fighter on
    // the ground. The three ground cases also issue Command7013, with 23, 24 or 25.
    if (f->IsAirborne()) {
      if (received.IsAirUnblockable())
        MarkParticle(f, "ef_girdmiss_a");
      else
        ContactParticle(f, "ef_girdnot");
    } else if (received.IsLowOnly()) {
      MarkParticle(f, "ef_girdmiss_u");
      f->Command7013(23, 0);
    } else if (received.IsOverheadOnly()) {
      MarkParticle(f, "ef_girdmiss_m");
      f->Command7013(24, 0);
    } else {
      ContactParticle(f, "ef_girdnot");
      f->Command7013(25, 0);
    }
  }
  // Read from this object's own attack and independent of the guard flag above. If both bytes are
  // set, the first wins and the throw spark is not shown.
  if (attackData.Byte(9, 3)) {
    ContactParticle(this, "ef_nagenuke");
    Command7000(KS_Name32("grip_comeout"));
  } else if (attackData.Byte(10, 0)) {
    ContactParticle(this, "ef_throw");
    Command3028(10000, 0);
    Command7000(KS_Name32("grip_middle"));
  }
}
