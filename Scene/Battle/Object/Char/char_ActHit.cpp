// The damage reaction of the frame and the grounded hit reactions: the choice among the
// reaction kinds of the received attack, the hit start every damage handler shares, the
// wall-bound test and the crash choice of the down families.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

using common_action::kEventFrame;
using common_action::kEventLanded;
using common_action::kHighHitHeight;
using common_action::kNoForcedPose;
using common_action::kPostureAirReaction;
using common_action::kPostureRolling;
using common_action::kPostureStaggered;
using common_action::kStateGuarded;

namespace {

// ChooseDamageAction starts from this bit, and BeginHitReaction tests it again before hit-stop,
// voice, timer and launch, so both have to agree on it within the frame.
constexpr uint32_t kStateHitArrived = 0x2;
constexpr uint32_t kAttackForcesAir = 0x4000, kAttackWallBoundUnder717 = 0x80000;
constexpr int32_t kAbyssNoFreeze = 64;

// Kinds of the reaction table.
enum Kind : int32_t {
  kStanding = 0, kBDown = 1, kStagger = 2, kCrouchHit = 3, kStandHit = 4, kStandLowHit = 5, kLandSpin = 6,
  kBreakStand = 7, kBreakCrouch = 8, kBDownAlt = 9, kVDown = 10, kFDown = 11, kBlowoff = 12, kKirimomi = 13,
  kSkeleton = 14, kBreakAir = 16, kSlideAir = 17, kVertSpin = 18, kBlowoffFar = 19, kNamed = 20,
};

// Indexed by the result of LevelOfStun, which can be 0 to 4, so this table and the two below need
// five entries.
const VX_String32* const kCrouchLevels[] = {&script_name::CmnActHitCrouchLv1, &script_name::CmnActHitCrouchLv2,
                                            &script_name::CmnActHitCrouchLv3, &script_name::CmnActHitCrouchLv4,
                                            &script_name::CmnActHitCrouchLv5};
const VX_String32* const kStandLevels[] = {&script_name::CmnActHitStandLv1, &script_name::CmnActHitStandLv2,
                                           &script_name::CmnActHitStandLv3, &script_name::CmnActHitStandLv4,
                                           &script_name::CmnActHitStandLv5};
const VX_String32* const kStandLowLevels[] = {
    &script_name::CmnActHitStandLowLv1, &script_name::CmnActHitStandLowLv2, &script_name::CmnActHitStandLowLv3,
    &script_name::CmnActHitStandLowLv4, &script_name::CmnActHitStandLowLv5};

// The level (0..4) the hit-stun selects: crouching from 14, 16, 19, 21; standing from 12,
// 14, 17, 19.
int32_t LevelOfStun(int32_t stun, bool crouching) {
  static constexpr int32_t kCrouch[4] = {14, 16, 19, 21}, kStand[4] = {12, 14, 17, 19};
  const int32_t* bounds = crouching ? kCrouch : kStand;
  // The level test comes first in the loop condition, so bounds[4] is not read. A stun of 17
  // passes 14 and 16 but not 19 when crouching, giving level 2; standing it passes 12, 14 and 17,
  // giving level 3.
  int32_t level = 0;
  while (level < 4 && stun >= bounds[level]) ++level;
  return level;
}

}  // namespace

// Reads the working copy of the hit's values. ChooseDamageAction, EndFreezeEarly and ActWallBound
// write to the same words, so a later read sees their changes and not the values the attack came
// with.
int32_t OBJ_CCharBase::ReceivedHitWord(int32_t k) const {
  return resolvedHitParams.Word(HitParams::kFirstWord + k);
}

void OBJ_CCharBase::Force(const VX_String32& name) { RequestActionForced(name); }

void OBJ_CCharBase::OnEvent(uint32_t event, const VX_String32& name) { Command28(event, name); }

// Relative to the current position of the fighter, so the result changes as soon as the fighter is
// moved.
float OBJ_CCharBase::GetHitHeight() const { return contactPointY - static_cast<float>(GetWorldPosY()); }

// The guard choice is tried when the damage choice returns 0, which means no hit this frame or a
// reaction kind without a case in its switch.
int OBJ_CCharBase::AfterAttack() {
  if (ChooseDamageAction() == 0) ChooseGuardAction();
  return 1;
}

// Posture 0 is crouching, 1 standing, and any other value the low standing set. Only posture 0
// uses the crouching bounds; both standing sets share the other row.
void OBJ_CCharBase::ChooseHitLevelAction(int32_t posture) {
  const int32_t stun = ReceivedHitWord(kHitStun);
  const int32_t level = LevelOfStun(stun, posture == 0);
  const VX_String32* const* names = posture == 0 ? kCrouchLevels : posture == 1 ? kStandLevels : kStandLowLevels;
  Force(*names[level]);
}

// Picks the one action that answers the hit. A result of 1 means the hit is dealt with, even when
// no action was requested; 0 lets AfterAttack go on to the guard. The tests run from the most to
// the least binding: no reaction asked, freeze, forced pose, then the reaction kind.
int32_t OBJ_CCharBase::ChooseDamageAction() {
  // 1. The hit of the frame; a guarded hit that empties the health counts as one.
  bool hit = (stateFlags & kStateHitArrived) != 0;
  if (IsHealthDepleted() && (stateFlags & kStateGuarded)) {
    // The bit is written back and not just kept in the local, because BeginHitReaction reads it
    // from stateFlags and returns early without it.
    stateFlags |= kStateHitArrived;
    hit = true;
  }
  if (!hit) return 0;
  // The height where the hit landed, before a grounded reaction puts the fighter on the floor.
  const float hitHeight = GetHitHeight();
  // 2, 3. The input side, and whether the reaction is an air one.
  inputSide = GetRootFacing();
  const uint32_t attackFlags = static_cast<uint32_t>(receivedAttack.words[AttackData::kFlags]);
  const int32_t airKind = ReceivedHitWord(kAirReactionKind);
  // The order of the tests matters. The attack flag wins outright; next, air kinds 0 and 2 to 8
  // give a grounded reaction even to an airborne fighter; then a knocked-out croucher counts as
  // airborne; only the remaining cases look at the fighter's own state. Status bit 0x1 is read
  // here and cleared right after, so it counts for one choice.
  bool air;
  if (attackFlags & kAttackForcesAir)
    air = true;
  else if (airKind == 0 || (airKind >= 2 && airKind <= 8))
    air = false;
  else if (IsHealthDepleted() && (charStateFlags & kPostureCrouching))
    air = true;
  else
    air = IsAirborne() || (charStateFlags & (kPostureAirReaction | kPostureRolling)) || (statusFlags & 0x1);
  // 4, 5.
  statusFlags &= ~0x1u;
  stateFlags &= ~0x400000u;
  // A grounded reaction can be chosen for a fighter who is in the air, so height, vertical speed
  // and the air posture are reset before the action starts.
  if (!air) {
    Command1006(0);
    Command1020(0);
    charStateFlags &= ~kPostureAirReaction;
  }
  // 6. A knock-out on the ground without a reaction of its own staggers.
  if (IsHealthDepleted() && !air && ReceivedHitWord(kGroundReactionKind) == 0) {
    // Written into the hit's own words so that later readers follow: the kind read below becomes
    // the stagger, ActStaggerLoop takes 20 frames from kStaggerA, and BeginHitReaction takes 20
    // for the timer from kStaggerB.
    resolvedHitParams.Word(HitParams::kFirstWord + kGroundReactionKind) = kStagger;
    resolvedHitParams.Word(HitParams::kFirstWord + kStaggerA) = 20;
    resolvedHitParams.Word(HitParams::kFirstWord + kStaggerB) = 20;
  }
  // 7. No reaction asked.
  if (receivedAttack.Byte(10, 0) != 0) return 1;
  // 8. Freeze, a limited number of times.
  if (ReceivedHitWord(kFreezeLimit) > freezeCount) {
    const bool abyssBlocks = GAME_GetGameWork().GameMode == kModeAbyss &&
                             GetAbyssState()->IsItemActive(AbyssState::IsPlayerSide(player), kAbyssNoFreeze, 1);
    // The limit belongs to the hit, the count to the fighter. With a limit of 2 and a count of 1
    // the hit freezes and the count becomes 2; the next hit with a limit of 2 falls through to the
    // ordinary reaction.
    if (!abyssBlocks) ++freezeCount;
    // Returns before the forced pose and the reaction kind are looked at, so a freeze replaces
    // both.
    Force(script_name::CmnActFreeze);
    return 1;
  }
  // 9, 10. The reaction kind.
  const int32_t kind = air ? airKind : ReceivedHitWord(kGroundReactionKind);
  // On the floor with a downward launch there is no flight to show, so the down families below go
  // straight to a crash action.
  const bool low = GetWorldPosY() <= 0 && ReceivedHitWord(kLaunchY) < 0;
  // A forced pose overrides the kind. ActLandSpin reads the same word again and then shows the
  // pose in place of the spin.
  if (receivedAttack.words[kWordForcedPose] != kNoForcedPose) {
    Force(script_name::CmnActLandSpin);
    return 1;
  }
  switch (kind) {
    case kStanding:
      // This kind follows the fighter's posture, and for a standing fighter the height saved
      // before the grounding above; the three level kinds further down fix the posture themselves.
      if (charStateFlags & kPostureCrouching)
        ChooseHitLevelAction(0);
      else
        ChooseHitLevelAction(hitHeight >= kHighHitHeight ? 1 : 2);
      break;
    case kBDown:
    case kBDownAlt:
      Force(low ? script_name::CmnActBDownCrash : script_name::CmnActBDownUpper);
      break;
    case kStagger:
      Force(script_name::CmnActStaggerLoop);
      break;
    case kCrouchHit:
    case kStandHit:
    case kStandLowHit:
      // Kinds 3, 4 and 5 become postures 0, 1 and 2, so the three enumerators must stay
      // consecutive and in this order.
      ChooseHitLevelAction(kind - kCrouchHit);
      break;
    case kLandSpin:
      Force(script_name::CmnActLandSpin);
      break;
    case kBreakStand:
    case kBreakCrouch:
    case kBreakAir:
      Force(kind == kBreakStand    ? script_name::CmnActGuardBreakStand
            : kind == kBreakCrouch ? script_name::CmnActGuardBreakCrouch
                                   : script_name::CmnActGuardBreakAir);
      pendingRequest.flags |= 0x2000;
      break;
    case kVDown:
      Force(low ? script_name::CmnActFDownCrash : script_name::CmnActVDownUpper);
      break;
    case kFDown:
      Force(low ? script_name::CmnActFDownCrash : script_name::CmnActFDownUpper);
      break;
    case kBlowoff:
    case kBlowoffFar:
      if (low) {
        Force(script_name::CmnActBDownCrash);
      } else {
        Force(script_name::CmnActBlowoff);
        // Both kinds run the same action and differ in this bit alone. The plain one clears it, or
        // a far blowoff earlier on would still mark the new hit.
        if (kind == kBlowoffFar)
          statusFlags |= 0x400000;
        else
          statusFlags &= ~0x400000u;
      }
      break;
    case kKirimomi:
      Force(low ? script_name::CmnActBDownCrash : script_name::CmnActKirimomiUpper);
      break;
    case kSkeleton:
      Force(script_name::CmnActSkeleton);
      break;
    case kSlideAir:
      Force(script_name::CmnActSlideAir);
      break;
    case kVertSpin:
      Force(low ? script_name::CmnActVDownCrash : script_name::CmnActVertSpin);
      break;
    case kNamed: {
      VX_String32 name;
      // The name is packed four characters to a word from word 103 on: character 5 is byte 1 of
      // word 104, and character 31 is byte 3 of word 110.
      for (int i = 0; i < 32; ++i) name.text[i] = static_cast<char>(receivedAttack.Byte(103 + i / 4, i % 4));
      // Gives up the last character so that a name filling all 32 bytes still ends in a zero.
      name.text[31] = 0;
      Force(name);
      break;
    }
    // Covers kinds without a case, such as 15. Nothing is requested, and the 0 sends AfterAttack
    // on to the guard choice.
    default:
      return 0;
  }
  return 1;
}

// Called by the reaction handlers when their action begins. A nonzero launch selects the air
// untechable time and applies the launch speeds; a nonzero voice plays a voice. The reaction bit
// is set and the push speed cleared even without a new hit, so an action entered by other means
// still counts as a reaction.
void OBJ_CCharBase::BeginHitReaction(uint32_t launch, uint32_t voice) {
  // 1.
  stateFlags |= OBJ_CBase::kStateHitReaction;
  pushVelocity = 0;
  // 2. The rest only for a hit of this frame.
  if (!(stateFlags & kStateHitArrived)) return;
  FaceHitSide();
  const int32_t* w = receivedAttack.words;
  // Common part plus one of two variable parts plus 1, summed in 64 bits so that large words
  // cannot overflow. With 2 in the common word and 10 in the A word, a counter kind below 2 gives
  // 13; from 2 on the B word takes the place of the 10.
  const int64_t stop = int64_t(w[kWordHitStopC]) + (counterHitKind >= 2 ? w[kWordHitStopB] : w[kWordHitStopA]) + 1;
  SetIfHigherPriority(static_cast<int32_t>(stop), 2);
  // 3. The voice.
  if (voice) {
    const int32_t level = w[AttackData::kLevel];
    // Levels 2 and 3 give groups 1 and 2, levels 4 and 5 share group 3, and any other level falls
    // back to group 0.
    const uint32_t group = level == 2 ? 1 : level == 3 ? 2 : (level == 4 || level == 5) ? 3 : 0;
    // The first match wins: the two attack bytes come before the action names, and the voice group
    // is used only when none of them applies.
    if (receivedAttack.Byte(9, 1)) {
      Command7011(41);
      Command7000(KS_Name32("spsys_c_assault"));
    } else if (receivedAttack.Byte(9, 2)) {
      Command7011(42);
    } else if (actionName == script_name::CmnActSkeleton) {
      Command7013(1, 35);
    } else if (actionName == script_name::CmnActBlowoff) {
      Command7013(1, 29);
    } else if (actionName == script_name::CmnActKirimomiUpper || actionName == script_name::CmnActVertSpin) {
      Command7013(1, 32);
    } else {
      Command7008(1, group);
    }
  }
  // 4. The untechable time.
  if (charStateFlags & kPostureStaggered)
    workTimers[1] = ReceivedHitWord(kStaggerB);
  else
    workTimers[1] = launch ? ReceivedHitWord(kAirUntechable) : ReceivedHitWord(kHitStun);
  // 5, 6.
  SetHitShakeByLevel(w[AttackData::kLevel], 1, static_cast<uint32_t>(counterHitKind));
  // Positive speeds run forward, as in ActJumpUpper, so the negated launch X carries the fighter
  // backwards. FaceHitSide has to come before this, since it settles which way that is.
  if (launch) {
    Command1020(static_cast<uint32_t>(ReceivedHitWord(kLaunchY)));
    Command1013(ks_cmd_math::Negate(ReceivedHitWord(kLaunchX)));
    Command1035(static_cast<uint32_t>(ReceivedHitWord(kLaunchGravity)));
  }
  // 7. The knock-back.
  if (statusFlags & 0x20) launch = 0;
  // Launch may have been cleared just above by status bit 0x20. That comes this late because the
  // untechable time and the launch speeds still need the caller's value.
  ResetPushMotion(launch);
}

// Requests the wall bound when the fighter touches a wall in its direction of travel, and returns
// 1 if it did. Force stands in for a bounce left in the hit. The count is not lowered here;
// ActWallBound does that when it begins.
uint32_t OBJ_CCharBase::CheckWallBound(uint32_t force) {
  const int32_t count = ReceivedHitWord(kWallBounces);
  if (IsRuleSwitch717()) {
    // Comes before the refusals below, so these two speeds are cleared even on a frame that ends
    // without a bounce.
    if (count > 0 || force) extraSpeedX = pushBackY = 0;
    const uint32_t attackFlags = static_cast<uint32_t>(receivedAttack.words[AttackData::kFlags]);
    if (framesSinceDamage < 5 && !(attackFlags & kAttackWallBoundUnder717)) return 0;
  }
  if (count < 1 && !force) return 0;
  const bool kind0 = ReceivedHitWord(kWallKind) == 0;
  // The wall kind picks one of two pairs of contact bits, and the sign of the speed picks the bit
  // within the pair. Kind 1 with a speed of -500 needs 0x400000; at speed 0 either bit of the pair
  // will do.
  const uint32_t positive = kind0 ? 0x200000u : 0x800000u, negative = kind0 ? 0x100000u : 0x400000u;
  bool bound;
  if (velocityX > 0)
    bound = (behaviourFlags & positive) != 0;
  else if (velocityX < 0)
    bound = (behaviourFlags & negative) != 0;
  else
    bound = (behaviourFlags & (positive | negative)) != 0;
  if (!bound) return 0;
  Request(script_name::CmnActWallBound);
  return 1;
}

// A hit with slide frames leads to a slide instead of a crash, face up for family 0 and the other
// way for the rest. Family 0 crashes as BDown, 1 as FDown, and any other value as VDown. Without
// now, the action waits for the landing event.
void OBJ_CCharBase::EnterDownCrash(int32_t family, bool now) {
  const VX_String32* name;
  if (ReceivedHitWord(kSlide) != 0)
    name = family == 0 ? &script_name::CmnActAomukeSlideKeep : &script_name::CmnActSlideKeep;
  else
    name = family == 0   ? &script_name::CmnActBDownCrash
           : family == 1 ? &script_name::CmnActFDownCrash
                         : &script_name::CmnActVDownCrash;
  if (now)
    Force(*name);
  else
    OnEvent(kEventLanded, *name);
}

// Shared body of the standing and crouching level reactions. It lasts as long as the hit-stun and
// then goes back to the matching neutral posture.
void OBJ_CCharBase::HitLevelReaction(uint32_t event, int32_t level, bool crouching) {
  if (event == kEventActionBegun) {
    const uint32_t attackFlags = static_cast<uint32_t>(receivedAttack.words[AttackData::kFlags]);
    BeginHitReaction((attackFlags & kAttackForcesAir) ? 1 : 0, 1);
    if (crouching) charStateFlags |= kPostureCrouching;
  } else if (event == kEventFrame) {
    Command1019(88);
    // Crouching reactions last two frames longer than the stun word says.
    const int32_t n = ReceivedHitWord(kHitStun) + (crouching ? 2 : 0);
    // The user word marks the stretch as done, so it happens once although sprite 2 stays up for
    // several frames.
    if (spriteCount == 2 && userWord == 0) {
      Command2042(1);
      // Stretches the second sprite to fill the stun, leaving 2 * level + 2 frames for the rest of
      // the animation. With n = 17 and level 3 it is 17 - 8 - 1 = 8 frames; at 0 or below the
      // sprite keeps its own duration.
      const int32_t t = n - (2 * level + 2) - 1;
      if (t > 0) spriteDuration = t;
    }
    // Strictly greater, so a stun of 17 releases on frame 18. An airborne fighter stays in the
    // reaction past that.
    if (static_cast<int64_t>(actionFrame) > n && !IsAirborne())
      Request(crouching ? script_name::CmnActCrouch : script_name::CmnActStand);
  }
}

void OBJ_CCharBase::ActHitStand(uint32_t event, int32_t level) { HitLevelReaction(event, level, false); }
void OBJ_CCharBase::ActHitCrouch(uint32_t event, int32_t level) { HitLevelReaction(event, level, true); }
