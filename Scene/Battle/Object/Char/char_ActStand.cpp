// The neutral postures' handlers: standing and crouching, their turns and the changes
// between them.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"

namespace {
constexpr uint32_t kDrawFront = 10;  // draw priority of the front command (2018)
}  // namespace

// A knocked-out fighter who gets back to standing does not stay up: the frame event sends it into
// the stagger's fall.
void OBJ_CCharBase::ActStand(uint32_t event) {
  if (event == kEventActionBegun) {
    StopMovement(0);
    PermitNeutral();
    charStateFlags |= kPostureNeutral;
    Command2018(crouchConstant, kDrawFront);
    PlayComboReaction();
  } else if (event == common_action::kEventFrame && IsHealthDepleted()) {
    Request(script_name::CmnActStaggerDown);
  }
}

// Has no health test of its own; a knocked-out fighter is caught by ActStand, which follows when
// the turn ends.
void OBJ_CCharBase::ActStandTurn(uint32_t event) {
  if (event == kEventActionBegun) {
    StopMovement(0);
    Permit({13002, 13003, 13005, 13006, 13014, 13015, 13031, 13008, 13021, 13019, 13029});
    charStateFlags |= kPostureNeutral;
  } else if (event == kEventActionEnded) {
    Request(script_name::CmnActStand);
  }
}

void OBJ_CCharBase::ActStand2Crouch(uint32_t event) {
  if (event == kEventActionBegun) {
    StopMovement(0);
    // Set on the first frame and not when the animation is over, so a hit during the change
    // already finds a crouching fighter in ChooseDamageAction.
    charStateFlags |= kPostureCrouching;
    Permit({13014, 13015, 13031, 13008, 13021, 13019, 13029});
    charStateFlags |= kPostureNeutral;
    Command2018(crouchConstant, kDrawFront);
  } else if (event == common_action::kEventFrame && actionFrame >= 2) {
    // These four are held back until frame 2, while the turn and the way up permit them at once.
    Permit({13002, 13003, 13005, 13006});
  } else if (event == kEventActionEnded) {
    Request(script_name::CmnActCrouch);
  }
}

// The crouching counterpart of ActStand, with the same test for empty health. The crouching bit
// set here also makes a hit of the standing kind pick a crouching reaction.
void OBJ_CCharBase::ActCrouch(uint32_t event) {
  if (event == kEventActionBegun) {
    Permit({13000, 13017, 13014, 13015, 13031, 13008, 13021, 13019, 13029, 13028});
    StopMovement(0);
    charStateFlags |= kPostureNeutral | kPostureCrouching;
    Command2018(crouchConstant, kDrawFront);
    PlayComboReaction();
  } else if (event == common_action::kEventFrame && IsHealthDepleted()) {
    Request(script_name::CmnActStaggerDown);
  }
}

void OBJ_CCharBase::ActCrouchTurn(uint32_t event) {
  if (event == kEventActionBegun) {
    Permit({13014, 13015, 13031, 13008, 13021, 13019, 13029});
    // Keeps the crouching bit through the turn, so the choice of hit reaction stays the same as in
    // ActCrouch.
    charStateFlags |= kPostureNeutral | kPostureCrouching;
  } else if (event == kEventActionEnded) {
    Request(script_name::CmnActCrouch);
  }
}

// Permits the same moves as ActStandTurn from its first frame and sets the neutral posture without
// the crouching bit.
void OBJ_CCharBase::ActCrouch2Stand(uint32_t event) {
  if (event == kEventActionBegun) {
    Permit({13002, 13003, 13005, 13006, 13014, 13015, 13031, 13008, 13021, 13019, 13029});
    StopMovement(0);
    charStateFlags |= kPostureNeutral;
  } else if (event == kEventActionEnded) {
    Request(script_name::CmnActStand);
  }
}
