// The techs in the air and on the ground, the land spin with its fall, the vertical spin,
// the air slide and the slides along the floor.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"

using common_action::kEventFrame;
using common_action::kEventLanded;
using common_action::kEventTimer;
using common_action::kNoForcedPose;
using common_action::kPostureAirReaction;
using common_action::kPostureRolling;

namespace {

constexpr uint32_t kEventFalling = 4;
constexpr uint32_t kPostureTech = 0x40000;
constexpr uint32_t kFeatureRolling = 0x20;

}  // namespace

// Direction is 0 for neutral, 1 for forward and 2 for back, unlike GroundTech, which uses a sign.
// The work is done at the start; after that the landing event or the timer ends the action.
void OBJ_CCharBase::AirTech(uint32_t event, int32_t direction) {
  if (event != kEventActionBegun) return;
  Permit({13031});
  charStateFlags |= kPostureTech;
  windRateY = 0;
  flashWhite = 14;
  Command8005(100, 1, 1);
  Command22020(0);
  Command22007(1);
  Command1043();
  // Whichever comes first decides: the landing action on touching the floor, or the normal fall
  // when the timer set to 16 runs out.
  OnEvent(kEventLanded, script_name::CmnActJumpLanding);
  OnEvent(kEventTimer, script_name::CmnActJumpDown);
  Command30(kEventTimer, 16);
  if (direction == 0) {
    SetComboReaction(46);
    Command1019(80);
    Command1024(60);
    // Close to the floor and not already rising faster than 10000, the fighter is given that
    // upward speed, so that a neutral tech does not drop straight onto the ground.
    if (GetWorldPosY() <= 160000 && velocityY <= 10000) {
      Command1020(10000);
      Command1019(60);
    }
    return;
  }
  SetComboReaction(direction == 1 ? 47 : 48);
  Command1019(25);
  // Added to the facing speed left after the call above, not put in its place: with 4000 left,
  // forward gives 16000 and back gives -8000.
  Command1013(static_cast<uint32_t>(int64_t(GetFacingVelocityX()) + (direction == 1 ? 12000 : -12000)));
  Command1024(25);
  Command1021(29000);
}

// Direction 1 or -1 is a roll along the floor that the frame branch runs to its end. Direction 0
// is a short hop that has no frame work and ends on landing.
void OBJ_CCharBase::GroundTech(uint32_t event, int32_t direction) {
  if (event == kEventActionBegun) {
    Permit({13031});
    charStateFlags |= kPostureTech;
    Command22020(0);
    windRateY = 0;
    if (direction != 0) {
      Permit({13021});
      // This flag and the rolling posture below are taken back by the frame branch after frame 17.
      // While the posture is set, ChooseDamageAction may treat a hit as an air one.
      featureFlags |= kFeatureRolling;
      Command2017(0);
      Command1006(0);
      charStateFlags |= kPostureCrouching;
      // The sign of the direction gives the way: 25000 forward or -25000 back.
      Command1013(static_cast<uint32_t>(direction * 25000));
      Command22007(1);
      flashWhite = 14;
      SetComboReaction(44);
      Command8005(100, 1, 1);
      charStateFlags |= kPostureRolling;
    } else {
      Command22007(1);
      flashWhite = 14;
      Command1006(0);
      Command1044();
      // A hop slightly backwards; the landing event registered below leads to
      // ActUkemiLandNLanding.
      Command1013(static_cast<uint32_t>(-3000));
      Command1020(20000);
      OnEvent(kEventLanded, script_name::CmnActUkemiLandNLanding);
      SetComboReaction(45);
      Command4001(KS_Name32("ef_downpassA"), 104);
      Command8005(100, 0, 1);
      Command7000(KS_Name32("ulemi_emergency"));
    }
  } else if (event == kEventFrame && direction != 0) {
    const uint32_t frame = actionFrame;
    // A duration above 199 is replaced so that the sprite runs until frame 25: on frame 8 it
    // becomes 17. The new value is below the threshold, so the same sprite is not changed twice.
    if (spriteDuration > 199) spriteDuration = 25 - static_cast<int32_t>(frame);
    // Starts on frame 4 for the forward roll and on frame 11 for the backward one.
    if (frame > (direction == 1 ? 3u : 10u)) Command22019(0, 0, 0, 1);
    if (frame > 10) Command2017(1);
    // From frame 18 the roll is over: the posture and feature bits go, the speed is braked and
    // moves open, while the action itself runs on to frame 31.
    if (frame > 17) {
      charStateFlags &= ~kPostureRolling;
      Command1019(65);
      Command2017(1);
      featureFlags &= ~kFeatureRolling;
      Permit({13021});
      Command22007(0);
      Permit({13019});
    }
    if (frame > 35) Command22007(0);
    if (frame == 31) Request(script_name::NEUTRAL);
  }
}

void OBJ_CCharBase::ActUkemiAirF(uint32_t event) { AirTech(event, 1); }
void OBJ_CCharBase::ActUkemiAirB(uint32_t event) { AirTech(event, 2); }
void OBJ_CCharBase::ActUkemiAirN(uint32_t event) { AirTech(event, 0); }
void OBJ_CCharBase::ActUkemiLandF(uint32_t event) { GroundTech(event, 1); }
void OBJ_CCharBase::ActUkemiLandB(uint32_t event) { GroundTech(event, -1); }
void OBJ_CCharBase::ActUkemiLandN(uint32_t event) { GroundTech(event, 0); }

// Recovery opens in steps: one permit at the start, most moves on frame 2, and the last two from
// frame 6.
void OBJ_CCharBase::ActUkemiLandNLanding(uint32_t event) {
  if (event == kEventActionBegun) {
    Command22007(1);
    Command8000(100, 1, 1);
    StopMovement(1);
    Permit({13021});
  } else if (event == kEventFrame) {
    if (actionFrame == 2) {
      Command22007(0);
      Permit({13031, 13021, 13019, 13008, 13015, 13014, 13029, 13003, 13006});
    }
    if (actionFrame >= 6) Permit({13002, 13005});
  } else if (event == kEventActionEnded) {
    Request(script_name::CmnActStand);
  }
}

// Serves two cases. Without a forced pose it is a spin that ends in ActLandSpinDown; with one, the
// fighter holds the given sprite for the hit-stun and returns to neutral.
void OBJ_CCharBase::ActLandSpin(uint32_t event) {
  const int32_t pose = receivedAttack.words[kWordForcedPose];
  if (event == kEventActionBegun) {
    if (pose != kNoForcedPose) StopMovement(1);
    BeginHitReaction(0, 0);
    if (pose == kNoForcedPose) {
      Command7011(28);
      hitVoiceCooldown() = 30;
    }
  } else if (event == kEventFrame) {
    const bool over = static_cast<int64_t>(actionFrame) > ReceivedHitWord(kHitStun);
    if (pose == kNoForcedPose) {
      Command1019(94);
      if (over) Request(script_name::CmnActLandSpinDown);
      return;
    }
    // The index comes from the attack, so it is checked against the table; outside the range the
    // current sprite stays. The very long duration leaves the end to the hit-stun and not to the
    // sprite.
    if (actionFrame == 1 && pose >= 0 && pose < kSpriteNames) BeginSprite(spriteNames[pose], 32767);
    if (over) Request(script_name::NEUTRAL);
  }
}

// Falls for 17 frames and then crashes, with no landing event involved.
void OBJ_CCharBase::ActLandSpinDown(uint32_t event) {
  if (event == kEventActionBegun) {
    Command2004(1, 0);
    stateFlags |= OBJ_CBase::kStateHitReaction;
  } else if (event == kEventFrame) {
    Command1019(94);
    if (actionFrame >= 17) Request(script_name::CmnActBDownCrash);
  }
}

void OBJ_CCharBase::ActVertSpin(uint32_t event) {
  if (event == kEventActionBegun) {
    BeginLaunchedReaction();
  } else if (event == kEventFrame) {
    // Tested on each frame because wall contact can come at any point of the flight; the result is
    // not needed, as the request is already made.
    CheckWallBound(0);
  } else if (event == kEventFalling) {
    Request(script_name::CmnActVDownDown);
  }
}

void OBJ_CCharBase::ActSlideAir(uint32_t event) {
  if (event == kEventActionBegun) {
    BeginHitReaction(1, 1);
    Permit({13034});
    stateFlags |= OBJ_CBase::kStateHitReaction;
    charStateFlags |= kPostureAirReaction;
    const VX_String32& next =
        ReceivedHitWord(kSlide) != 0 ? script_name::CmnActSlideKeep : script_name::CmnActVDownCrash;
    // Tested after the hit start has applied the launch. A fighter already on the floor and not
    // rising gets the next action at once instead of waiting for a landing event.
    if (GetWorldPosY() <= 0 && velocityY <= 0)
      Force(next);
    else
      OnEvent(kEventLanded, next);
  } else if (event == kEventFrame) {
    CheckWallBound(0);
  }
}

// Slides along the floor for the hit's slide frames. EnterDownCrash and ActSlideAir lead here when
// that word is not 0, and faceUp decides only which end action follows.
void OBJ_CCharBase::Slide(uint32_t event, bool faceUp) {
  if (event == kEventActionBegun) {
    statusFlags |= 0x200000;
    stateFlags |= OBJ_CBase::kStateHitReaction;
    charStateFlags |= 0x202;
    Permit({13033, 13037});
    Command1020(0);
    Command8004(100, 1, 1);
  } else if (event == kEventFrame) {
    // Runs on frames 3, 8, 13 and so on.
    if (actionFrame % 5 == 3) {
      Command8004(100, 1, 0);
      Command8010(100, 0, 1);
    }
    // Keeps 97 percent of the speed per frame, 10000 to 9700 to 9409, multiplied in 64 bits and
    // rounded towards zero.
    Command1013(static_cast<uint32_t>(int64_t(GetFacingVelocityX()) * 97 / 100));
    if (static_cast<int64_t>(actionFrame) > ReceivedHitWord(kSlide))
      Request(faceUp ? script_name::CmnActAomukeSlideEnd : script_name::CmnActSlideEnd);
  }
}

// Lets the slide run out for 10 frames, then lays the fighter down on the side it slid on. No
// crash action comes between, so the down contact is marked here as in ActStaggerDown.
void OBJ_CCharBase::SlideEnd(uint32_t event, bool faceUp) {
  if (event == kEventActionBegun) {
    stateFlags |= OBJ_CBase::kStateHitReaction;
    charStateFlags |= kPostureAirReaction;
    Command1020(0);
  } else if (event == kEventFrame) {
    Command1019(97);
    if (actionFrame > 9) {
      Request(faceUp ? script_name::CmnActBDownLoop : script_name::CmnActFDownLoop);
      MarkDownContact();
    }
  }
}

void OBJ_CCharBase::ActSlideKeep(uint32_t event) { Slide(event, false); }
void OBJ_CCharBase::ActAomukeSlideKeep(uint32_t event) { Slide(event, true); }
void OBJ_CCharBase::ActSlideEnd(uint32_t event) { SlideEnd(event, false); }
void OBJ_CCharBase::ActAomukeSlideEnd(uint32_t event) { SlideEnd(event, true); }
