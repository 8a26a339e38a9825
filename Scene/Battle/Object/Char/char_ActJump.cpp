// The jump handlers from take-off to landing, and the landing recovery.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"

using common_action::kEventFrame;
using common_action::kEventLanded;

namespace {
constexpr uint32_t kForwardJump = 0x10000u, kBackwardJump = 0x20000u;
constexpr uint32_t kHighJumpInput = 0x4, kHighJumpCancelled = 0x8;
constexpr uint32_t kAirJump = 0x400, kHighJump = 0x800, kHasJumped = 0x20;
constexpr uint32_t kTypeHighJump = 0x8;
constexpr uint32_t kStateTookOff = 0x1000;
// Compared with a strict less-than on whole numbers, so the rise is left at 6000 or below.
constexpr int32_t kRiseEndSpeed = 6001;  // the rise ends below this y velocity
constexpr int32_t kLandingPermitFrame = 6;
}  // namespace

// The cancel bit is tested last and wins when both inputs are set. TakeOff and ActJumpUpper both
// call this, so an input that changes during the take-off still counts.
void OBJ_CCharBase::ApplyHighJumpBit() {
  if (moveInputFlags & kHighJumpInput) charStateFlags |= kHighJump;
  if (moveInputFlags & kHighJumpCancelled) charStateFlags &= ~kHighJump;
}

// From the ground this only prepares the jump, and ActJumpPre requests the rise when its animation
// ends. In the air there is no preparation: the next action is requested at once and the jump is
// marked as an air jump.
void OBJ_CCharBase::TakeOff(const VX_String32& next, uint32_t flag) {
  if (!IsAirborne()) {
    Command22007(1);
    Command22019(0, 0, 0, 1);
    stateFlags |= kStateTookOff;
  }
  const bool rule717 = IsRuleSwitch717();
  if (rule717) {
    // The forward and backward bits are relative to the facing. If the turn flips the facing, the
    // bits are swapped so that the jump keeps its direction on the screen: 0x10000 ^ 0x30000 =
    // 0x20000. With neither or both set there is nothing to swap.
    const uint32_t before = GetRootFacing();
    Command2006();
    const uint32_t sides = moveInputFlags & (kForwardJump | kBackwardJump);
    if (GetRootFacing() != before && sides != 0 && sides != (kForwardJump | kBackwardJump))
      moveInputFlags ^= kForwardJump | kBackwardJump;
  }
  StopMovement(flag == 0 ? 1 : 0);
  ApplyHighJumpBit();
  if ((prevCancelFlags & 0x1000) && constant18320 != 0) Permit({13014});
  Permit({13031});
  if (!IsAirborne()) {
    Permit({13015});
    if (rule717 && !(prevCancelFlags & 0x2000)) burstFlags |= 0x20;
  } else {
    RequestCarryingJumpBits(next);
    Command22003(static_cast<uint32_t>(-1));
    Command22001(static_cast<uint32_t>(-1));
    charStateFlags |= kAirJump;
  }
}

void OBJ_CCharBase::ActJumpPre(uint32_t event) {
  if (event == kEventActionBegun)
    TakeOff(script_name::CmnActJumpUpper, 1);
  else if (event == kEventActionEnded)
    RequestCarryingJumpBits(script_name::CmnActJumpUpper);
}

// The rise sets its speeds once at the start and then waits for the vertical speed to drop. With
// constant flag 0x2 it skips the apex and fall actions and stays here until the landing.
void OBJ_CCharBase::ActJumpUpper(uint32_t event) {
  const bool rule717 = IsRuleSwitch717();
  // Taken before ApplyHighJumpBit can change the flags, so the begin branch reads them afresh and
  // only the frame branch uses this value.
  const bool airOrHigh = (charStateFlags & (kAirJump | kHighJump)) != 0;
  if (event == kEventActionBegun) {
    Permit({13029, 13019});
    Command2057(1);
    ApplyHighJumpBit();
    if (!rule717 && (charStateFlags & (kAirJump | kHighJump))) Permit({13022, 13021});
    const bool high = (charStateFlags & kHighJump) != 0;
    charStateFlags |= kHasJumped;
    Command1007(1000);
    // Backward wins if both direction bits are set; with neither, the jump goes straight up and vx
    // stays 0.
    const int32_t d = (moveInputFlags & kBackwardJump) ? -1 : (moveInputFlags & kForwardJump) ? 1 : 0;
    int32_t vx = 0;
    if (d == 1) vx = high ? highJumpFwdSpeedX : jumpFwdSpeedX;
    // Backward speeds are negated here, so a constant of 5000 becomes -5000.
    if (d == -1) vx = static_cast<int32_t>(ks_cmd_math::Negate(high ? highJumpBackSpeedX : jumpBackSpeedX));
    const int32_t vy = high ? highJumpSpeedY : jumpSpeedY;
    if (high) typeFlags |= kTypeHighJump;
    typeFlags |= kTypeAirborne;
    Command1020(static_cast<uint32_t>(vy));
    Command1013(static_cast<uint32_t>(vx));
    Command1043();
    Command8001(high ? 1 : 0, static_cast<uint32_t>(d));
  } else if (event == kEventFrame) {
    // The wider set of moves opens on frame 2, not at the start.
    if (actionFrame == 2) {
      Permit({13010, 13011, 13012, 13014, 13015, 13031, 13029});
      if (rule717 && airOrHigh) Permit({13022, 13021});
    }
    if (!(constantFlags & 0x2) && velocityY < kRiseEndSpeed)
      RequestCarryingJumpBits(script_name::CmnActJumpUpperEnd);
  } else if (event == kEventLanded && (constantFlags & 0x2)) {
    RequestCarryingJumpBits(script_name::CmnActJumpLanding);
  }
}

// Shared by the apex and the fall, so the same moves stay open when one action passes into the
// other.
void OBJ_CCharBase::PermitApex() {
  if (charStateFlags & (kAirJump | kHighJump)) Permit({13022, 13021});
  Command2057(1);
  Permit({13014, 13015, 13031, 13010, 13011, 13012, 13019, 13029});
  typeFlags |= kTypeAirborne;
}

void OBJ_CCharBase::ActJumpUpperEnd(uint32_t event) {
  if (event == kEventActionBegun) {
    PermitApex();
    // Skipped while a positive gravity is in force, so the value from the rise carries on.
    if (gravity < 1) Command1043();
  } else if (event == kEventActionEnded) {
    RequestCarryingJumpBits(script_name::CmnActJumpDown);
  }
}

void OBJ_CCharBase::ActJumpDown(uint32_t event) {
  if (event == kEventActionBegun) {
    PermitApex();
    // A lower bound for the fall, worked out in 64 bits because of the product. With a jump
    // gravity of 2000 the bound is 1500: a gravity of 1200 is raised to it, while 1800 is kept.
    const int32_t g = static_cast<int32_t>(int64_t(jumpGravity) * 75 / 100);
    if (gravity < g) Command1035(static_cast<uint32_t>(g));
    PlayComboReaction();
  } else if (event == kEventLanded) {
    RequestCarryingJumpBits(script_name::CmnActJumpLanding);
  }
}

void OBJ_CCharBase::ActJumpLanding(uint32_t event) {
  if (event == kEventActionBegun) {
    // Diverted before anything is permitted, so a landing with recovery does not open the normal
    // landing moves for a moment.
    if (landingRecovery >= 1) {
      Request(script_name::CmnActLandingStiffLoop);
      return;
    }
    Command8000(100, 1, 1);
    Permit({13014, 13015, 13031, 13021, 13019, 13029, 13003});
    StopMovement(1);
  } else if (event == kEventFrame && actionFrame >= kLandingPermitFrame) {
    // Opened later than the moves permitted at the start, and permitted again on each frame from
    // the sixth on.
    Permit({13008, 13002, 13005, 13006});
  } else if (event == kEventActionEnded) {
    Request(script_name::CmnActStand);
  }
}

// Holds the fighter for the landing recovery with a single permit. A recovery of 12 ends the loop
// on frame 12, and ActLandingStiffEnd then opens the other moves.
void OBJ_CCharBase::ActLandingStiffLoop(uint32_t event) {
  if (event == kEventActionBegun) {
    Command8000(100, 1, 1);
    Permit({13021});
    StopMovement(1);
  } else if (event == kEventFrame && static_cast<int64_t>(actionFrame) >= landingRecovery) {
    Request(script_name::CmnActLandingStiffEnd);
  }
}

// Permits at once what ActJumpLanding opens in two steps, since the waiting was already done in
// the loop.
void OBJ_CCharBase::ActLandingStiffEnd(uint32_t event) {
  if (event == kEventActionBegun)
    Permit({13014, 13015, 13031, 13021, 13019, 13029, 13003, 13006, 13008, 13002, 13005});
  else if (event == kEventActionEnded)
    Request(script_name::CmnActStand);
}
