// The guard breaks (a crushed guard, a lock reject's attack and the guard-break moves),
// the air turn, and the throw-lock wait and reject.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_SystemWords.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "engine/core/random.h"

using common_action::kEventFrame;
using common_action::kEventLanded;
using common_action::kEventTimer;

namespace {

// Plays the guard breaks, the air turn and both sides of a throw lock. GuardBreak sorts its cause
// into one status bit at the start, and its frame step reads those bits for duration and movement.
// LockReject sets flag byte 3 of word 9 in its own attack, the same byte GuardBreak tests in the
// attack it received, so a reject that connects gives the rejected kind of break. LockWait holds a
// fighter still, facing the opponent, while the lock lasts.
constexpr uint32_t kStatusBreak = 0x8, kStatusCrush = 0x10, kStatusRejected = 0x20, kStatusBreakMove = 0x40;
constexpr int32_t kBreakFrames = 120, kHoldEnd = 11;
enum BreakKind : int32_t { kGuardBreakStand = 0, kGuardBreakCrouch = 2, kGuardBreakAir = 3 };

}  // namespace

void OBJ_CCharBase::GuardBreak(uint32_t event, int32_t kind) {
  if (event == kEventActionBegun) {
    statusFlags |= kStatusBreak;
    // The causes are tested in order of priority: a lock reject first, then a guard-break move,
    // and a plain crush when neither applies.
    if (receivedAttack.Byte(9, 3)) {
      statusFlags |= kStatusRejected;
    } else if (moveInputFlags & 0x2000) {
      statusFlags |= kStatusBreakMove;
    } else {
      // A plain guard crush: a fixed launch in place of the attack's own.
      stateFlags |= 0x2;
      statusFlags |= kStatusCrush;
      // The defaults go in first and the table below overrides some of them; the other way round
      // the overrides would be lost.
      resolvedHitParams.SetFixedDefaults();
      const struct {
        int32_t word, value;
      } launch[] = {{kPushBack, 20000},     {kWallBounces, 1},  {kGroundBounces, 0}, {kWallRebound, 20},
                    {kAirUntechable, 10000}, {kHardDown, 10},   {kLaunchGravity, 1600}, {kLaunchY, 18000},
                    {kLaunchX, 55000}};
      for (const auto& l : launch) resolvedHitParams.Word(HitParams::kFirstWord + l.word) = l.value;
      // Under this rule one bit is cleared in the received attack's flags and the others are kept.
      if (char_rules::Word714())
        receivedAttack.words[AttackData::kFlags] =
            static_cast<int32_t>(static_cast<uint32_t>(receivedAttack.words[AttackData::kFlags]) & ~0x2000u);
    }
    if (kind == kGuardBreakCrouch) charStateFlags |= kPostureCrouching;
    // Includes 0x400000, the crush bit that led ChooseGuardAction here, so the same crush is not
    // read again for a later guard.
    stateFlags &= ~0x400100u;
    BeginHitReaction(kind == kGuardBreakAir ? 1 : 0, 0);
    Command22002();
    Command22000();
    if (statusFlags & kStatusBreakMove) {
      Permit({13031});
      Command7011(43);
    } else if (statusFlags & kStatusRejected) {
      Forbid({13031});
      Command7011(70);
      Command22007(1);
    } else {
      Permit({13031});
      Command7011(43);
      Command3028(30000, 0);
    }
  } else if (event == kEventFrame) {
    // A userWord of 1 is the signal to freeze the script. It is reset at once, so the hold starts
    // a single time per signal.
    if (userWord == 1) {
      Command2042(0);
      scriptHold = 1;
    }
    // A plain crush lasts 120 frames; the other two causes take their length from the attack. The
    // hold ends 11 frames earlier so the animation can finish: frame 109 for a plain crush, with
    // the exit at 121. The signed 64-bit sums matter for a length under 11, where the difference
    // goes negative and the hold is simply released.
    const int64_t limit =
        (statusFlags & (kStatusRejected | kStatusBreakMove)) ? receivedAttack.words[kWordGuardCrushTime] : kBreakFrames;
    const int64_t frame = actionFrame;
    if (frame >= limit - kHoldEnd) scriptHold = 0;
    if (frame > limit)
      Request(kind == kGuardBreakStand    ? script_name::CmnActStand
              : kind == kGuardBreakCrouch ? script_name::CmnActCrouch
                                          : script_name::CmnActJumpDown);
    // An air break from a crush or a move flies and can meet a wall; a rejected one and both
    // ground kinds take the other branch.
    if (kind == kGuardBreakAir && (statusFlags & (kStatusCrush | kStatusBreakMove)))
      CheckWallBound(0);
    else
      Command1019(88);
  } else if (event == kEventLanded && kind == kGuardBreakAir) {
    Request(script_name::CmnActJumpLanding);
  }
}

void OBJ_CCharBase::ActGuardBreakStand(uint32_t event) { GuardBreak(event, kGuardBreakStand); }
void OBJ_CCharBase::ActGuardBreakCrouch(uint32_t event) { GuardBreak(event, kGuardBreakCrouch); }
void OBJ_CCharBase::ActGuardBreakAir(uint32_t event) { GuardBreak(event, kGuardBreakAir); }

// Ends in the falling action when the turn finishes in the air, or in the landing if the floor
// comes first.
void OBJ_CCharBase::ActAirTurn(uint32_t event) {
  if (event == kEventActionBegun) {
    Permit({13021, 13014, 13015, 13031, 13010, 13011, 13012, 13019, 13029});
    typeFlags |= kTypeAirborne;
  } else if (event == kEventActionEnded) {
    Request(script_name::CmnActJumpDown);
  } else if (event == kEventLanded) {
    Request(script_name::CmnActJumpLanding);
  }
}

void OBJ_CCharBase::LockWait(uint32_t event) {
  if (event == kEventActionBegun) {
    Permit({13013});
    StopMovement(1);
    Command51(1);
    stateFlags |= OBJ_CBase::kStateHitReaction;
    // Clears both sets of wind and push values, so earlier wind does not move the fighter during
    // the lock.
    windPushX = windPushOwnX = windPushHold = 0;
    ownWindRateX = ownWindRateY = ownWindCrouchRate = windRateX = windRateY = 0;
    // Faces opposite to the opponent: 0 gives 1 and 1 gives 0. Without an opponent the facing
    // stays.
    if (const OBJ_CBase* other = opponent.Get()) facing = 1 - other->GetRootFacing();
  } else if (event == kEventFrame) {
    Command51(1);
  }
}

void OBJ_CCharBase::LockReject(uint32_t event, bool air) {
  if (event == kEventActionBegun) {
    const OBJ_CBase* partner = lockPartner.Get();
    // Read before ReleaseGrabLink, while the partner link is still there. With no partner the
    // fallback cancels out below: 1 - (1 - facing) leaves the facing as it was.
    const uint32_t partnerFacing = partner ? partner->facing : 1 - facing;
    ReleaseGrabLink(0);
    Command22007(1);
    if (!air) {
      Command17000();
      Command17(kEventActionEnded);
    } else {
      Command17001();
      Command17(kEventActionEnded);
      Command17(kEventLanded);
    }
    facing = inputSide = 1 - partnerFacing;
    Command23014();
    Command23001(0, 0);
    Command11000(0);
    Command11001(0, 0, 0);
    Command14079(0);
    Command13024(0);
    // The exit is tied to a timer rather than to the animation: neutral follows after 30.
    OnEvent(kEventTimer, script_name::NEUTRAL);
    Command30(kEventTimer, 30);
    Command13054(0);
    flashWhite = 10;
    Command7000(KS_Name32("grip_comeout"));
    Command2018(0, 60);
    // Flag byte 3 of the own attack: the reject's guard break.
    attackData.words[9] = static_cast<int32_t>((static_cast<uint32_t>(attackData.words[9]) & 0x00FFFFFFu) | 0x01000000u);
    Command9002(4);
    Command9003(0);
    Command9214(60000);
    Command11042(1);
    Command9334(16);
    Command9322(7);
    Command11038(99);
    Command11039(99);
    Command11040(99);
    Command11023(1);
    Command11030(30);
    Command7011(VX_Random::Next(1) % 2 == 0 ? 49 : 50);
  } else if (event == kEventFrame) {
    // Continues the 30 given at the start as a countdown: frame 1 passes 28, frame 29 passes 0.
    Command11030(static_cast<uint32_t>(29 - static_cast<int64_t>(actionFrame)));
  }
}

void OBJ_CCharBase::ActLockWait(uint32_t event) { LockWait(event); }
void OBJ_CCharBase::ActAirLockWait(uint32_t event) { LockWait(event); }
void OBJ_CCharBase::ActLockReject(uint32_t event) { LockReject(event, false); }
void OBJ_CCharBase::ActAirLockReject(uint32_t event) { LockReject(event, true); }
