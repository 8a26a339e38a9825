// The walk, dash, back-dash and air-dash handlers.
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"

using common_action::kEventFrame;
using common_action::kEventLanded;

namespace {

// Runs a fighter's ground walks, ground dashes and air dashes, one handler per action, each called
// with an event code. The begun event sets speeds and permissions, the frame event decides whether
// the movement goes on, and the landed or ended event requests the follow-up action. State passes
// between calls through fighter fields such as userWord, dashCancelDelay and the curve fields. The
// meaning of userWord depends on the handler: it picks the walk's exit, switches a dash off, or
// selects the air dash's height line.
constexpr uint32_t kDashing = 0x100000u;
constexpr uint32_t kAirDashing = 0x200420u;  // air dash, airborne jump, has jumped
constexpr uint32_t kDashInput = 0x4000u;
constexpr int32_t kStopFromFrame = 8;       // a dash may stop from this frame
constexpr int32_t kSlowDashFrame = 23;      // a dash not started by its input waits until here
constexpr int32_t kAirDashPermitFrame = 6;

bool InFightPhase() {
  return BATTLE_CObjectManager::GetInstance()->sequence.phase == BATTLE_CSequence::kFight;
}

}  // namespace

void OBJ_CCharBase::ActFWalk(uint32_t event) {
  if (event == kEventActionBegun) {
    Permit({13001, 13014, 13015, 13031, 13008, 13021, 13019, 13029});
    Command1013(static_cast<uint32_t>(walkFwdSpeed));
  } else if (event == kEventFrame) {
    // With bit 0x4 of constantFlags set, forward is judged from the root's facing instead of the
    // input side.
    const uint32_t half = (constantFlags & 0x4) ? GetRootFacing() : inputSide;
    // Frames 0 and 1 keep a human's walk going whatever the input, while the computer walks until
    // the fight phase ends.
    const bool keep = IsCPU() ? InFightPhase() : actionFrame < 2 || IsForwardHeld(half);
    if (!keep) Request(userWord != 0 ? script_name::CmnActFWalkEnd : script_name::CmnActStand);
  }
}

void OBJ_CCharBase::ActBWalk(uint32_t event) {
  if (event == kEventActionBegun) {
    Permit({13001, 13014, 13015, 13031, 13008, 13021, 13019, 13029});
    // The back speed is negated because Command1013 takes a velocity relative to the facing.
    Command1013(ks_cmd_math::Negate(walkBackSpeed));
  } else if (event == kEventFrame) {
    const bool keep = IsCPU() ? InFightPhase() : actionFrame < 2 || IsBackHeld(inputSide);
    if (!keep) Request(userWord != 0 ? script_name::CmnActBWalkEnd : script_name::CmnActStand);
  }
}

void OBJ_CCharBase::ActFWalkEnd(uint32_t event) {
  if (event != kEventActionBegun) return;
  StopMovement(0);
  PermitNeutral();
  charStateFlags |= kPostureNeutral;
  Command28(kEventActionEnded, script_name::CmnActStand);
}

void OBJ_CCharBase::ActBWalkEnd(uint32_t event) { ActFWalkEnd(event); }

void OBJ_CCharBase::ActFDash(uint32_t event) {
  // A userWord of 1 turns the whole handler off, so not even the dashing flag is set.
  if (userWord == 1) return;
  if (event == kEventActionBegun) {
    charStateFlags |= kDashing;
    // Other non-zero values keep the flag but skip speeds and permissions; the frame event can
    // still stop the dash.
    if (userWord != 0) return;
    Permit({13014, 13015, 13031, 13008, 13009, 13021});
    Command8007(100, 1, 1);
    Command1052(1);
    Command1013(static_cast<uint32_t>(dashFwdInitialSpeed));
    // A dash that did not come from its input loses the permissions just given and gets them back
    // at kSlowDashFrame, or earlier if dashCancelDelay runs out.
    if (!(moveInputFlags & kDashInput)) Forbid({13014, 13015, 13031, 13008, 13009, 13021});
    return;
  }
  if (event != kEventFrame) return;
  if (dashCancelDelay > 0 && --dashCancelDelay == 0) Permit({13014, 13015, 13031, 13008, 13009, 13021});
  if (userWord == 0) {
    Command1015(static_cast<uint32_t>(dashFwdAcceleration));
    if (GetFacingVelocityX() >= dashFwdMaxSpeed) Command1013(static_cast<uint32_t>(dashFwdMaxSpeed));
    // The velocity is read again after the cap, so this command receives the capped value.
    Command1045(static_cast<uint32_t>(GetFacingVelocityX()));
  }
  const int32_t frame = static_cast<int32_t>(actionFrame);
  bool stop = !IsForwardHeld(GetRootFacing());
  if (IsCPU()) {
    // The chance grows by 1 in 100 a frame from frame 22; the difference is unsigned, so it
    // is 0 before and again from frame 121.
    const uint32_t draw = ks_cmd_math::DrawBattle() % 100;
    // At frame 50 the limit is 70, so draws 71 to 99 stop the dash, 29 in 100. This result
    // replaces the held-forward test above.
    stop = draw > static_cast<uint32_t>(120 - frame) || !InFightPhase();
  }
  // These vetoes must follow both the human and the computer decision, since they override either.
  if (dashCancelDelay > 0) stop = false;
  if (!(moveInputFlags & kDashInput)) {
    if (frame < kSlowDashFrame) stop = false;
    if (frame == kSlowDashFrame) {
      Permit({13014, 13015, 13031, 13008, 13009, 13021});
      flashWhite = 10;  // drawing-effect byte 0
      glowWhite = 16;   // drawing-effect byte 6
    }
  }
  if (frame >= kStopFromFrame && stop) Request(script_name::CmnActFDashStop);
}

void OBJ_CCharBase::ActFDashStop(uint32_t event) {
  if (event == kEventActionBegun) {
    Permit({13014, 13015, 13031, 13008, 13026, 13021, 13009});
    Command8010(100, 1, 1);
    StopMovement(0);
  } else if (event == kEventFrame && actionFrame % 5 == 3) {
    // Repeats on frames 3, 8, 13 and so on.
    Command8010(100, 0, 1);
  } else if (event == kEventActionEnded) {
    Request(script_name::CmnActStand);
  }
}

void OBJ_CCharBase::ActBDash(uint32_t event) {
  if (userWord == 1) return;
  if (event == kEventActionBegun) {
    windRateY = 0;
    Command1045(0);
    StopMovement(1);
    Command8002();
    Command1013(ks_cmd_math::Negate(backDashSpeedX));
    Command1020(static_cast<uint32_t>(backDashSpeedY));
    Command1035(static_cast<uint32_t>(backDashGravity));
    Command7012(5);
    Command23076();
  } else if (event == kEventLanded) {
    // The hop ends by touching the ground, not by its script running out.
    Request(script_name::CmnActBDashLanding);
  }
}

void OBJ_CCharBase::ActBDashLanding(uint32_t event) {
  if (event == kEventActionBegun) {
    StopMovement(1);
    Command8000(100, 1, 1);
    Permit({13001, 13002, 13003, 13014, 13015, 13031, 13008, 13016, 13021, 13019, 13029});
  } else if (event == kEventActionEnded) {
    Request(script_name::CmnActStand);
  }
}

void OBJ_CCharBase::AirDash(uint32_t event, bool forward) {
  if (event == kEventActionBegun) {
    Command22003(static_cast<uint32_t>(-1));
    Command22001(static_cast<uint32_t>(-1));
    typeFlags |= kTypeAirborne;
    charStateFlags |= kAirDashing;
    Command1007(1000);
    // The vertical speed has to be tested before the next command sets it to zero.
    if (velocityY > 0) Command2045(1);  // rising: the high line
    Command1020(0);
    Command8009(forward ? 0 : 1);
    Command1045(0);
    Command1043();
    Command2057(1);
    const int32_t s = GetRootFacing() == 0 ? 1 : -1;
    curveFramesLeft = curveFrames = forward ? airDashFwdDuration : airDashBackDuration;
    curveVelocity = forward ? airDashFwdHold : airDashBackHold;
    // The sign turns a facing-relative speed into a world one: at facing 1, a forward speed of
    // 30000 becomes -30000 and a back speed of 20000 becomes +20000.
    curvePeak = ks_cmd_math::Wrap(forward ? int64_t(airDashFwdSpeed) * s : -int64_t(airDashBackSpeed) * s);
    if (!forward) Command23076();
  } else if (event == kEventFrame) {
    if (curveFramesLeft == 0) Request(script_name::CmnActJumpDown);
    const bool permitted = actionFrame >= static_cast<uint32_t>(kAirDashPermitFrame);
    // This character skips the height line and needs only the frame count for its permissions.
    if (std::strcmp(charCode.text, "qr") == 0) {
      if (permitted) Permit({13014, 13015, 13031, 13010});
      return;
    }
    const bool high = (userWord & 0x1) != 0;
    // The threshold is 95 percent of the target, since steps that shrink with the gap approach the
    // line ever more slowly.
    const int32_t target = high ? 230000 : 100000, threshold = high ? 218500 : 95000;
    const int32_t y = GetWorldPosY();
    // Passes a fifth of the remaining gap: on the low line at height 50000 that is 10000. A gap
    // below 5 gives 0.
    if (y < target) Command1007(static_cast<uint32_t>((int64_t(target) - y) / 5));
    if (permitted && y >= threshold) Permit({13014, 13015, 13031, 13010});
  } else if (event == kEventLanded) {
    Request(script_name::CmnActJumpLanding);
  }
}

void OBJ_CCharBase::ActAirFDash(uint32_t event) { AirDash(event, true); }
void OBJ_CCharBase::ActAirBDash(uint32_t event) { AirDash(event, false); }
