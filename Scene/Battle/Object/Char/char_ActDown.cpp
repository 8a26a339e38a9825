// The three down families (B face-up, F face-down, V vertical) from launch through crash,
// bound and down loop to the get-up, and the blow-off, spinning launch and skeleton
// reactions that fall into them.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"

using common_action::kEventFrame;
using common_action::kEventLanded;
using common_action::kEventEveryFrame;
using common_action::kPostureAirReaction;

namespace {

// Carries a launched fighter through the down reactions as a chain of actions: rise, apex, fall,
// crash, then a bound to the floor or another rise, and at last the loop and the get-up. Handlers
// set up on kEventActionBegun and request the next action on a frame, landing or action-end event.
// The family number selects the script names, and after the crash the third family continues with
// the face-down ones. The received hit's words decide on slides, bounces and hard downs, while
// userWord and workTimers time the steps within an action.
constexpr uint32_t kStateDown = 0x1000;
constexpr uint32_t kPostureWasLying = 0x8;
constexpr uint32_t kStatusFar = 0x400000, kStatusFloorContact = 0x200000;
constexpr int32_t kLyingLaunchCrashHeight = 80000, kFaceDownMarkHeight = 150000;

struct Family {
  const VX_String32* upper;
  const VX_String32* upperEnd;
  const VX_String32* down;
};
// Indexed by the family number the Act wrappers pass: 0 for B, 1 for F, 2 for V. The rows must
// keep this order.
const Family kFamilies[3] = {
    {&script_name::CmnActBDownUpper, &script_name::CmnActBDownUpperEnd, &script_name::CmnActBDownDown},
    {&script_name::CmnActFDownUpper, &script_name::CmnActFDownUpperEnd, &script_name::CmnActFDownDown},
    {&script_name::CmnActVDownUpper, &script_name::CmnActVDownUpperEnd, &script_name::CmnActVDownDown},
};

}  // namespace

void OBJ_CCharBase::DownUpper(uint32_t event, int32_t family) {
  if (event == kEventActionBegun) {
    BeginHitReaction(1, 1);
    stateFlags |= OBJ_CBase::kStateHitReaction;
    charStateFlags |= kPostureAirReaction;
    Permit({13034});
    // A reaction that starts while already falling has no rise to show. A fighter who was lying
    // and is at 80000 or lower crashes at once; otherwise the fall action takes over.
    if (velocityY < 0) {
      if ((charStateFlags & kPostureWasLying) && GetWorldPosY() <= kLyingLaunchCrashHeight) {
        EnterDownCrash(family, true);
        Command1006(0);
      } else {
        Force(*kFamilies[family].down);
      }
    }
  } else if (event == kEventFrame) {
    CheckWallBound(0);
    // Leaves the rise shortly before the apex: with a gravity of 1600 the limit is an upward speed
    // of 8000. The frame test gives even a weak launch five frames, and the 64-bit product cannot
    // overflow.
    if (int64_t(velocityY) <= 5 * int64_t(gravity) && actionFrame >= 5) Request(*kFamilies[family].upperEnd);
    if (GetWorldPosY() <= kFaceDownMarkHeight && family == 1) statusFlags |= kStatusFloorContact;
  }
}

void OBJ_CCharBase::DownApex(uint32_t event, int32_t family, bool upperEnd) {
  if (event == kEventActionBegun) {
    stateFlags |= OBJ_CBase::kStateHitReaction;
    // Being at floor height is not enough: a fighter still moving up from the floor is not treated
    // as grounded.
    const bool grounded = GetWorldPosY() <= 0 && velocityY <= 0;
    EnterDownCrash(family, grounded);
    charStateFlags |= kPostureAirReaction;
    Permit({13034});
    // Apex and fall share this body. Just the apex goes on to the fall when its animation ends.
    if (upperEnd) OnEvent(kEventActionEnded, *kFamilies[family].down);
  } else if (event == kEventFrame) {
    CheckWallBound(0);
    if (GetWorldPosY() <= kFaceDownMarkHeight && family == 1) statusFlags |= kStatusFloorContact;
  }
}

// Picks one of three outcomes when the fighter hits the floor, tested in this order: a slide, a
// ground bounce, or the plain crash that leads to the bound. The first two return early, so the
// plain crash's speed changes and contact marks do not touch them.
void OBJ_CCharBase::DownCrash(uint32_t event, int32_t family) {
  if (event == kEventActionBegun) {
    Permit({13036});
    BeginHitReaction(1, 0);
    stateFlags |= kStateDown | OBJ_CBase::kStateHitReaction;
    charStateFlags |= kPostureLying;
    BATTLE_CObjectManager::GetInstance()->AddForceField(static_cast<float>(GetWorldPosX()),
                                                        static_cast<float>(GetWorldPosY()), 0.0f, 400000.0f,
                                                        50000.0f, 25000.0f, 0);
    // -1 means the hit sets no time of its own, and workTimers[1] keeps its value.
    if (ReceivedHitWord(kCrashUntechable) != -1) workTimers[1] = ReceivedHitWord(kCrashUntechable);
    if (ReceivedHitWord(kSlide) != 0 && IsRuleSwitch717()) {
      EnterDownCrash(family, true);
      return;
    }
    if (ReceivedHitWord(kGroundBounces) > 0) {
      // The bounce is spent in the stored hit parameters, so the count carries over to the next
      // crash: a hit with 2 bounces goes to 1, then 0, and the third crash is a plain one.
      --resolvedHitParams.Word(HitParams::kFirstWord + kGroundBounces);
      Command2042(1);
      Command1017();
      Command1022();
      Command1013(0);
      Command1020(0);
      stateFlags |= OBJ_CBase::kStateHitReaction;
      charStateFlags |= kPostureAirReaction;
      Permit({13034});
      Command8004(100, 1, 1);
      Command4001(KS_Name32("ef_grndshock"), 104);
      Command7013(0, 31);
      return;
    }
    if (ReceivedHitWord(kHardDown) < 1)
      workTimers[3] = 8;
    else
      Command4001(KS_Name32("ef_grndshock"), 104);
    // The plain crash keeps half of the horizontal speed, so 9000 becomes 4500.
    Command1013(static_cast<uint32_t>(GetFacingVelocityX() / 2));
    Command1020(10000);
    Permit({13034});
    stateFlags |= OBJ_CBase::kStateHitReaction;
    charStateFlags |= kPostureAirReaction;
    MarkDownContact();
    Command8003(100, 1, 1);
  } else if (event == kEventFrame && actionFrame > 4) {
    // userWord tells the two outcomes apart from frame 5 on: 0 is the plain crash and goes to the
    // bound, while the bounce path put 1 there and goes back up into the rise.
    if (userWord == 0) {
      Request(family == 0 ? script_name::CmnActBDownBound : script_name::CmnActFDownBound);
      return;
    }
    Request(family == 0 ? script_name::CmnActBDownUpper : script_name::CmnActFDownUpper);
    // Commands 1018 and 1023 answer the 1017 and 1022 issued when the bounce began. ActSkeleton
    // uses the same pairs, so a change to one half needs the other.
    Command1018();
    Command1023();
    Command1024(ks_cmd_math::Negate(ReceivedHitWord(kBounceRate)));
    Command1019(90);
    if (receivedAttack.words[kWordNoGravity] == 0) Command1055();
  }
}

void OBJ_CCharBase::MarkDownContact() {
  // The order matters: 0x1000 is tested before it is set below. The first contact therefore sets
  // 0x1000 alone of the two bits, and a later one, finding it set, adds 0x2000. Swapped, the first
  // contact would already count as a repeat.
  if (charStateFlags & 0x1000) charStateFlags |= 0x2000;
  statusFlags |= kStatusFloorContact;
  charStateFlags |= 0x1200;
}

void OBJ_CCharBase::DownBound(uint32_t event, bool faceDown) {
  if (event == kEventActionBegun) {
    windRateY = 0;
    Permit({13036});
    Command1055();
    charStateFlags |= kPostureAirReaction | kPostureLying;
    stateFlags |= kStateDown | OBJ_CBase::kStateHitReaction;
  } else if (event == kEventLanded) {
    Request(faceDown ? script_name::CmnActFDownLoop : script_name::CmnActBDownLoop);
  }
}

void OBJ_CCharBase::DownLoop(uint32_t event, bool faceDown) {
  if (event == kEventActionBegun) {
    windRateY = 0;
    StopMovement(1);
    charStateFlags |= 0x4006u | (faceDown ? 0x8000u : 0u);
    stateFlags |= kStateDown | OBJ_CBase::kStateHitReaction;
    Permit({13032, 13033, 13031});
    const int32_t hard = ReceivedHitWord(kHardDown);
    // The hard-down time has a floor of 10: a word of 3 gives 10, a word of 25 stays 25.
    workTimers[1] = hard > 10 ? hard : 10;
    workTimers[3] = 0;
  } else if (event == kEventFrame) {
    // userWord does not advance here until workTimers[1] has run out, so a longer hard down delays
    // both the end of the combo and the get-up, which wait for userWord to pass 10 and 29.
    if (workTimers[1] < 1) {
      Command2043(1);
      Permit({13037});
    }
    if (userWord > 10) {
      Permit({13037});
      EndCombo();
    }
    // Both clocks must have passed, the action's own 50 frames and the count in userWord. A
    // fighter with no health left gets no request and stays down.
    if (!IsHealthDepleted() && actionFrame > 50 && userWord > 29)
      Request(faceDown ? script_name::CmnActFDown2Stand : script_name::CmnActBDown2Stand);
  }
}

void OBJ_CCharBase::DownToStand(uint32_t event, bool faceDown) {
  if (event == kEventActionBegun) {
    charStateFlags |= 0x40000;
    Permit({13021, 13031});
    OnEvent(kEventActionEnded, script_name::CmnActStand);
    SetComboReaction(faceDown ? 27 : 26);
    stateFlags |= kStateDown;
    // Held from the start of the get-up until frame 14, where it is cleared again.
    charStateFlags |= 0x20000;
  } else if (event == kEventFrame && actionFrame == 14) {
    // Control returns in two steps: a small set of permissions at frame 14, the wider set at frame
    // 20. Equality tests make each step run on its one frame.
    Command22007(0);
    Permit({13019, 13015});
    charStateFlags &= ~0x20000u;
  } else if (event == kEventFrame && actionFrame == 20) {
    Permit({13003, 13006, 13014, 13015, 13031, 13008});
    Command22007(0);
  }
}

void OBJ_CCharBase::BindCrashOrSlide() {
  // Leaves the choice to the landing event: a hit with a slide word goes to the slide, any other
  // to the face-up crash, whichever reaction called this.
  OnEvent(kEventLanded,
          ReceivedHitWord(kSlide) != 0 ? script_name::CmnActAomukeSlideKeep : script_name::CmnActBDownCrash);
}

// Common start of the spinning launch and the skeleton reaction. ActBlowoff repeats these steps
// itself because it checks the wall kind in between.
void OBJ_CCharBase::BeginLaunchedReaction() {
  BeginHitReaction(1, 1);
  charStateFlags |= kPostureAirReaction;
  stateFlags |= OBJ_CBase::kStateHitReaction;
  Permit({13034});
  BindCrashOrSlide();
}

void OBJ_CCharBase::ActBDownUpper(uint32_t event) { DownUpper(event, 0); }
void OBJ_CCharBase::ActFDownUpper(uint32_t event) { DownUpper(event, 1); }
void OBJ_CCharBase::ActVDownUpper(uint32_t event) { DownUpper(event, 2); }
void OBJ_CCharBase::ActBDownUpperEnd(uint32_t event) { DownApex(event, 0, true); }
void OBJ_CCharBase::ActFDownUpperEnd(uint32_t event) { DownApex(event, 1, true); }
void OBJ_CCharBase::ActVDownUpperEnd(uint32_t event) { DownApex(event, 2, true); }
void OBJ_CCharBase::ActBDownDown(uint32_t event) { DownApex(event, 0, false); }
void OBJ_CCharBase::ActFDownDown(uint32_t event) { DownApex(event, 1, false); }
void OBJ_CCharBase::ActVDownDown(uint32_t event) { DownApex(event, 2, false); }
void OBJ_CCharBase::ActBDownCrash(uint32_t event) { DownCrash(event, 0); }
void OBJ_CCharBase::ActFDownCrash(uint32_t event) { DownCrash(event, 1); }
void OBJ_CCharBase::ActVDownCrash(uint32_t event) { DownCrash(event, 2); }
void OBJ_CCharBase::ActBDownBound(uint32_t event) { DownBound(event, false); }
void OBJ_CCharBase::ActFDownBound(uint32_t event) { DownBound(event, true); }
void OBJ_CCharBase::ActBDownLoop(uint32_t event) { DownLoop(event, false); }
void OBJ_CCharBase::ActFDownLoop(uint32_t event) { DownLoop(event, true); }
void OBJ_CCharBase::ActBDown2Stand(uint32_t event) { DownToStand(event, false); }
void OBJ_CCharBase::ActFDown2Stand(uint32_t event) { DownToStand(event, true); }

void OBJ_CCharBase::ActBlowoff(uint32_t event) {
  if (event == kEventActionBegun) {
    BeginHitReaction(1, 1);
    stateFlags |= OBJ_CBase::kStateHitReaction;
    if (ReceivedHitWord(kWallKind) == 0) Command2017(0);
    charStateFlags |= kPostureAirReaction;
    Permit({13034});
    BindCrashOrSlide();
    if (IsRuleSwitch717() && (statusFlags & kStatusFar) && GetWorldPosY() <= 0) Command1006(1);
  } else if (event == kEventFrame) {
    const uint32_t bound = CheckWallBound((statusFlags & kStatusFar) ? 0 : 1);
    // Backstop for a flight that finds no wall bound: it acts from frame 120, or already from
    // frame 10 if the fighter is touching a wall.
    if (IsRuleSwitch717() && !bound && (actionFrame >= 120 || (actionFrame >= 10 && wallContactFrames != 0)))
      Command1035(1600);
  }
}

void OBJ_CCharBase::ActKirimomiUpper(uint32_t event) {
  if (event == kEventActionBegun) {
    BeginLaunchedReaction();
    Command3029(1);
    // A fighter already on the floor and not rising must not wait for the landing bound above, so
    // the same slide-or-crash choice is forced right away.
    if (GetWorldPosY() <= 0 && velocityY <= 0)
      Force(ReceivedHitWord(kSlide) != 0 ? script_name::CmnActAomukeSlideKeep : script_name::CmnActBDownCrash);
  } else if (event == kEventFrame) {
    CheckWallBound(0);
    if (velocityY <= 0) {
      Command2043(1);
      // Once no longer rising, the spin ends on whichever comes first: the count in userWord
      // reaching 8, a fall faster than 25000, or a height of 100000 or less.
      if (userWord >= 8 || velocityY < -25000 || GetWorldPosY() <= 100000) Request(script_name::CmnActBDownDown);
    }
  }
}

void OBJ_CCharBase::ActSkeleton(uint32_t event) {
  if (event == kEventActionBegun) {
    BeginLaunchedReaction();
    Command1017();
    Command1022();
    Command1037();
    StopMovement(1);
    Command1007(2000);
    Command3053(1);
  } else if (event == kEventFrame) {
    CheckWallBound(0);
    if (actionFrame >= 20) {
      // After 20 frames the reaction hands over to the face-up rise, and the three commands after
      // it answer 1017, 1022 and 1037 from the start.
      Request(script_name::CmnActBDownUpper);
      Command1018();
      Command1023();
      Command1038();
    }
  } else if (event == kEventEveryFrame) {
    if (userWord == 0) Command23016();
  } else if (event == OBJ_CBase::kEventActionLeft) {
    // Done on leaving the action rather than at frame 20, so Command3053 is switched back even
    // when another action interrupts this one.
    Command3053(0);
    Command1096(1000);
  }
}
