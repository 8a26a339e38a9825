// Guarding: the guard reaction of a guarded hit, the block-stun and push-back it starts,
// and the guard pre, loop and end handlers of the four guard kinds (mid, high, crouching,
// air), normal and heavy, with the posture switch between standing and crouching guards.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_SystemWords.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "engine/core/random.h"

using common_action::kEventFrame;
using common_action::kEventLanded;
using common_action::kHighHitHeight;
using common_action::kStateGuarded;

namespace {

// Turns a guarded hit into block-stun and push-back, and runs the guard actions around it.
// ChooseGuardAction forces a guard loop or a guard break from the state bits of the hit; the
// loop's start then finds kStateGuarded, clears it and calls BeginGuardReaction, which fills
// hitStunFrames and extraSpeedX. The loop's frame step reads hitStunFrames to lock actions and to
// decide when the guard may end. A guard raised without a hit comes in through GuardPre and
// reaches the same loop without stun.
constexpr uint32_t kStateGuard = 0x100000, kStateCrush = 0x400000;
constexpr uint32_t kStateInstantGuard = 0x8000000;
constexpr uint32_t kPostureGuarding = 0x100;
constexpr uint32_t kTypeCPUGuard = 0x800000;
// The values index kGuardNames, so its rows must stay in this order.
enum GuardKind : int32_t { kMid = 0, kHigh = 1, kCrouch = 2, kAir = 3 };
// Input-table entries of the input side's half: down held, guard held.
constexpr int32_t kEntryDownHeld = 69, kEntryGuardHeld = 220;

// Push of a guarded hit by row and attack level: the ground and the air table.
constexpr int32_t kGroundPush[3][6] = {{0, 0, 0, 0, 0, 0},
                                       {7000, 7000, 7000, 9000, 10000, 11000},
                                       {8000, 8000, 8000, 10000, 11000, 12000}};
// Columns are attack levels 0 to 5. Row 0 serves an air guard against a grounded attacker, row 1 a
// barrier guard and row 2 a fresh barrier guard.
constexpr int32_t kAirPush[3][6] = {{14000, 14000, 0, 0, 0, 0},
                                    {8000, 8000, 8000, 10000, 11000, 12000},
                                    {9000, 9000, 9000, 11000, 12000, 13000}};

struct GuardNames {
  const VX_String32* loop;
  const VX_String32* heavyLoop;
  const VX_String32* end;
  const VX_String32* heavyEnd;
};
const GuardNames kGuardNames[4] = {
    {&script_name::CmnActMidGuardLoop, &script_name::CmnActMidHeavyGuardLoop, &script_name::CmnActMidGuardEnd,
     &script_name::CmnActMidHeavyGuardEnd},
    {&script_name::CmnActHighGuardLoop, &script_name::CmnActHighHeavyGuardLoop, &script_name::CmnActHighGuardEnd,
     &script_name::CmnActHighHeavyGuardEnd},
    {&script_name::CmnActCrouchGuardLoop, &script_name::CmnActCrouchHeavyGuardLoop,
     &script_name::CmnActCrouchGuardEnd, &script_name::CmnActCrouchHeavyGuardEnd},
    {&script_name::CmnActAirGuardLoop, &script_name::CmnActAirHeavyGuardLoop, &script_name::CmnActAirGuardEnd,
     &script_name::CmnActAirHeavyGuardEnd},
};

// Keeps a level inside the six columns of the push tables: -1 reads column 0, and 7 reads column
// 5.
int32_t LevelIndex(int32_t level) { return level < 0 ? 0 : level > 5 ? 5 : level; }

}  // namespace

// Returns 0 and changes nothing unless both guard bits are set; otherwise it forces an action and
// returns 1. A crush wins over the heavy variant, which starts at attack level 3. Guard state 1 is
// the air guard and 3 the crouching one; the rest stand, and there the hit height chooses between
// high and mid.
int32_t OBJ_CCharBase::ChooseGuardAction() {
  if ((stateFlags & (kStateGuarded | kStateGuard)) != (kStateGuarded | kStateGuard)) return 0;
  const bool heavy = receivedAttack.words[AttackData::kLevel] >= 3;
  const bool crush = (stateFlags & kStateCrush) != 0;
  const int32_t state = GetGuardState();
  if (state == 1)
    Force(crush ? script_name::CmnActGuardBreakAir
                : heavy ? script_name::CmnActAirHeavyGuardLoop : script_name::CmnActAirGuardLoop);
  else if (state == 3)
    Force(crush ? script_name::CmnActGuardBreakCrouch
                : heavy ? script_name::CmnActCrouchHeavyGuardLoop : script_name::CmnActCrouchGuardLoop);
  else if (crush)
    Force(script_name::CmnActGuardBreakStand);
  else if (GetHitHeight() >= kHighHitHeight)
    Force(heavy ? script_name::CmnActHighHeavyGuardLoop : script_name::CmnActHighGuardLoop);
  else
    Force(heavy ? script_name::CmnActMidHeavyGuardLoop : script_name::CmnActMidGuardLoop);
  return 1;
}

// Expects the fighter to face the hit already, because the push direction is taken from the
// facing. Later steps overwrite extraSpeedX, so the numbered order matters; push itself keeps the
// basic value they start from.
void OBJ_CCharBase::BeginGuardReaction(uint32_t air) {
  // 1. Motion stopped; an air guard floats up a little.
  Command1084(1);
  if (air) {
    Command1020(4000);
    Command1055();
    if (GetWorldPosY() <= 1000) Command1006(1000);
  }
  // 2, 3. Block-stun and the stop.
  const int32_t* w = receivedAttack.words;
  hitStunFrames = w[11];
  // An air guard adds word 12 to the ground block-stun: 14 and 3 give 17 frames.
  if (air) hitStunFrames = KS_Clamp32(int64_t(hitStunFrames) + w[12]);
  SetIfHigherPriority(KS_Clamp32(int64_t(w[kWordHitStopC]) + w[kWordHitStopA] + 1), 2);
  Command1013(0);
  Command1045(0);
  // 4, 5.
  OBJ_CBase* attacker = lastAttacker.Get();
  AssignObjectRef(pushPartner, attacker);
  const bool fresh = IsGuardFresh() && hitOutcome == kOutcomeGuard;
  // 6. The push-back against the facing.
  const int32_t level = LevelIndex(w[AttackData::kLevel]);
  // Takes 90 percent of the hit's push, pointing backwards: 20000 becomes -18000, or 18000 when
  // the root facing is 1.
  int32_t push = static_cast<int32_t>(int64_t(ReceivedHitWord(kPushBack)) * -90 / 100);
  if (GetRootFacing() == 1) push = -push;
  extraSpeedX = push;
  const int32_t s = GetRootFacing() == 0 ? 1 : -1;
  // A grounded attacker pushes an air guard further: at level 0 and facing 0, -18000 becomes
  // -32000.
  if (air && attacker && !attacker->IsAirborne())
    extraSpeedX = KS_Clamp32(int64_t(extraSpeedX) - int64_t(s) * kAirPush[0][level]);
  // 7. A barrier guard shares the push with a fighting attacker.
  const bool barrier = IsBarrierGuarding() && attacker;
  if (barrier) {
    if (attacker->isFighter) {
      const int32_t row = fresh ? 2 : 1;
      // Worked example with a push of -18000, facing sign 1, level 3 and both on the ground, not
      // fresh: half is -9000, which the defender keeps, and the attacker gets 9000 + 9000 = 18000
      // the other way. In the air the defender would get -9000 - 10000 = -19000.
      const int32_t half = push / 2;
      const int64_t g = GetFacingSign();
      extraSpeedX = air ? KS_Clamp32(half - g * kAirPush[row][level]) : half;
      const int32_t table = attacker->IsAirborne() ? kAirPush[row][level] : kGroundPush[row][level];
      attacker->extraSpeedX = KS_Clamp32(-int64_t(half) + g * table);
      // The link now runs both ways, since the defender's pushPartner was set to the attacker
      // above.
      AssignObjectRef(attacker->pushPartner, this);
    } else {
      extraSpeedX = push;
    }
    ++hitStunFrames;
  }
  // 8. A fresh guard: half the push without a barrier, and a shorter block-stun.
  if (fresh) {
    // The barrier step has already halved the push against a fighter, so it is not halved again
    // here.
    if (!barrier) extraSpeedX = push / 2;
    // The cut is doubled in the air and leaves at least 1 frame: with a rule word of 3, a stun of
    // 16 becomes 13 on the ground and 10 in the air, and 4 in the air becomes 1. A stun of 0 is
    // skipped, so it is not raised to 1.
    if (hitStunFrames > 1) {
      const int64_t cut = int64_t(char_rules::Word718()) * (air ? 2 : 1);
      const int64_t left = hitStunFrames - cut;
      hitStunFrames = static_cast<int32_t>(left < 1 ? 1 : left);
    }
  }
}

// Follows the down input between standing and crouching by requesting the other guard's pre
// action. The kind tests keep a mid or crouching guard from requesting itself again, and an air
// guard has no posture to switch.
void OBJ_CCharBase::SwitchGuardPosture(int32_t kind) {
  if (kind == kAir) return;
  const bool down = inputTable[inputSide & 1][kEntryDownHeld] != 0;
  if (!(charStateFlags & kPostureCrouching) && down && kind != kCrouch)
    Request(script_name::CmnActCrouchGuardPre);
  else if ((charStateFlags & kPostureCrouching) && !down && kind != kMid)
    Request(script_name::CmnActMidGuardPre);
}

void OBJ_CCharBase::GuardPre(uint32_t event, int32_t kind) {
  if (event == kEventActionBegun) {
    Command2057(1);
    charStateFlags |= kPostureGuarding;
    if (kind == kCrouch) charStateFlags |= kPostureCrouching;
    Permit({13031});
    if (kind != kAir) {
      StopMovement(1);
      Permit({13019, 13021, 13008});
    } else {
      Permit({13019});
      typeFlags |= kTypeAirborne;
      OnEvent(kEventLanded, script_name::CmnActJumpLanding);
    }
    // The pre action leads to the normal loop; the heavy loops are entered through
    // ChooseGuardAction.
    OnEvent(kEventActionEnded, *kGuardNames[kind].loop);
    Permit({13014, 13015, 13031});
  } else if (event == kEventFrame) {
    if (actionFrame == 2) {
      if (kind != kAir)
        Permit({13002, 13003, 13006});
      else
        Permit({13010, 13011, 13012});
    }
    // Refreshed on each frame event, so the three permissions come back once the barrier input is
    // released.
    SetPermissions({13014, 13015, 13008}, IsBarrierInput() ? 0 : 1);
    SwitchGuardPosture(kind);
  }
}

void OBJ_CCharBase::GuardLoop(uint32_t event, int32_t kind, bool heavy) {
  if (event == kEventActionBegun) {
    charStateFlags |= kPostureGuarding;
    if (kind != kAir) Command1020(0);
    Permit({13031, 13019});
    if (kind != kAir) Permit({13021});
    // The bit separates a loop started by a hit from one entered out of the pre action. It is
    // cleared at once so that the next loop without a hit does not start the reaction again, and
    // FaceHitSide must run first because the push uses the facing.
    if (stateFlags & kStateGuarded) {
      FaceHitSide();
      stateFlags &= ~(kStateCrush | kStateGuarded);
      BeginGuardReaction(kind == kAir ? 1 : 0);
      pushVelocity = 0;
      Permit({13021});
      if (stateFlags & kStateInstantGuard) {
        Command7011(VX_Random::Next(1) % 2 == 0 ? 11 : 12);
      } else {
        // Levels 2 and 3 pass 9, levels 4 and 5 pass 10, and the rest pass 8.
        const int32_t level = receivedAttack.words[AttackData::kLevel];
        Command7012((level == 2 || level == 3) ? 9 : (level == 4 || level == 5) ? 10 : 8);
      }
    }
    if (kind == kCrouch) charStateFlags |= kPostureCrouching;
  } else if (event == kEventFrame) {
    const bool stun = hitStunFrames != 0;
    if (stun && actionFrame >= 1) Command1019(88);
    Command13030((slowTimer != 0 || stun) ? 1 : 0);
    SetPermissions({13002, 13003, 13006, 13014, 13015, 13008}, stun ? 0 : 1);
    if (hitStunFrames == 1) Command1013(0);
    // Bound anew on each frame event because the target changes: landing in stun continues as a
    // standing guard, landing after it is a normal landing.
    if (kind == kAir)
      OnEvent(kEventLanded, IsInHitStun() ? script_name::CmnActHighGuardLoop : script_name::CmnActJumpLanding);
    const uint8_t* half = inputTable[inputSide & 1];
    const bool guardHeld = half[kEntryGuardHeld] != 0 || (IsCPU() && (typeFlags & kTypeCPUGuard));
    // Stun holds the guard whatever the input. Without it, both a near threat and a held guard are
    // needed.
    const bool keep = (IsThreatNear() && guardHeld) || stun;
    // Must come after SetPermissions above, which would otherwise hand these three back. A held
    // barrier input also keeps the guard up when keep is false.
    if (IsBarrierInput())
      Forbid({13014, 13015, 13008});
    else if (!keep)
      Request(heavy ? *kGuardNames[kind].heavyEnd : *kGuardNames[kind].end);
    if (!stun) SwitchGuardPosture(kind);
  }
}

// Normal and heavy ends share this body, as the difference lies in the script played. Neutral
// follows the animation, and an air guard can also leave by landing.
void OBJ_CCharBase::GuardEnd(uint32_t event, int32_t kind) {
  if (event != kEventActionBegun) return;
  Permit({13002, 13003, 13006, 13014, 13015, 13031, 13008});
  if (kind != kAir) Command1020(0);
  Permit({13019});
  if (kind == kAir) {
    Permit({13010, 13012, 13011});
    if (charStateFlags & 0xC00) Permit({13022, 13021});
  }
  Permit({13029});
  if (kind == kCrouch) charStateFlags |= kPostureCrouching;
  OnEvent(kEventActionEnded, script_name::NEUTRAL);
  if (kind == kAir) OnEvent(kEventLanded, script_name::CmnActJumpLanding);
}

void OBJ_CCharBase::ActMidGuardPre(uint32_t event) { GuardPre(event, kMid); }
void OBJ_CCharBase::ActHighGuardPre(uint32_t event) { GuardPre(event, kHigh); }
void OBJ_CCharBase::ActCrouchGuardPre(uint32_t event) { GuardPre(event, kCrouch); }
void OBJ_CCharBase::ActAirGuardPre(uint32_t event) { GuardPre(event, kAir); }
void OBJ_CCharBase::ActMidGuardLoop(uint32_t event) { GuardLoop(event, kMid, false); }
void OBJ_CCharBase::ActHighGuardLoop(uint32_t event) { GuardLoop(event, kHigh, false); }
void OBJ_CCharBase::ActCrouchGuardLoop(uint32_t event) { GuardLoop(event, kCrouch, false); }
void OBJ_CCharBase::ActAirGuardLoop(uint32_t event) { GuardLoop(event, kAir, false); }
void OBJ_CCharBase::ActMidHeavyGuardLoop(uint32_t event) { GuardLoop(event, kMid, true); }
void OBJ_CCharBase::ActHighHeavyGuardLoop(uint32_t event) { GuardLoop(event, kHigh, true); }
void OBJ_CCharBase::ActCrouchHeavyGuardLoop(uint32_t event) { GuardLoop(event, kCrouch, true); }
void OBJ_CCharBase::ActAirHeavyGuardLoop(uint32_t event) { GuardLoop(event, kAir, true); }
void OBJ_CCharBase::ActMidGuardEnd(uint32_t event) { GuardEnd(event, kMid); }
void OBJ_CCharBase::ActHighGuardEnd(uint32_t event) { GuardEnd(event, kHigh); }
void OBJ_CCharBase::ActCrouchGuardEnd(uint32_t event) { GuardEnd(event, kCrouch); }
void OBJ_CCharBase::ActAirGuardEnd(uint32_t event) { GuardEnd(event, kAir); }
void OBJ_CCharBase::ActMidHeavyGuardEnd(uint32_t event) { GuardEnd(event, kMid); }
void OBJ_CCharBase::ActHighHeavyGuardEnd(uint32_t event) { GuardEnd(event, kHigh); }
void OBJ_CCharBase::ActCrouchHeavyGuardEnd(uint32_t event) { GuardEnd(event, kCrouch); }
void OBJ_CCharBase::ActAirHeavyGuardEnd(uint32_t event) { GuardEnd(event, kAir); }
