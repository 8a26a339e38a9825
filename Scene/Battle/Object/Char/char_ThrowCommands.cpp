// The throw and lock set-ups: each command is a fixed sequence of other command handlers
// run on the same object (a fighter runs its own overrides of them) plus a few direct
// field writes. The fighter gives 17000 to 17010, 17013 to 17019 and 18001 their
// sequences (any other object runs nothing); the grip and execution set-ups 17011 and
// 17012 belong to every object and branch on whether it is a fighter.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_CommonAction.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/modes/abyss_mode.h"

using namespace ks_cmd_math;

namespace {

constexpr const char* kObjectSource = "Scene/Battle/Object/obj_Command";
constexpr const char* kFighterSource = "Scene/Battle/Object/Char/char_Command";
constexpr const char* kForbiddenSetUp = "ごめんこのコマンド禁止。InitializeForLandThrow とか";
constexpr uint32_t kTypeThreat = 0x100;        // the object threatens the opponent
constexpr uint32_t kFeatureKeepFacing = 0x8000;  // command 23085
constexpr uint32_t kCancelTurnAllowed = 0x100000;
constexpr uint32_t kPostureAirborne = 0x2;
constexpr uint32_t kPosturePose = 0x18000000;
constexpr int32_t kPrimerUnit = 10000;
// Comes to -5000, half a primer unit, negative because it is added to the heat gauge.
constexpr int32_t kPrimerHeatCost = -(10000 / 2);

// The kind-specific set-up of kinds 1 to 4, on the ground or in the air. A switch rather
// than a table of member pointers, which gcc's sanitizer builds misread as uninitialised.
void RunFighterSetUp(OBJ_CBase* o, uint32_t kind, bool air) {
  // The handlers are called through the object, so a fighter's own versions run. Kind 4 uses 17018
  // and 17017, which extend the kind 3 pair. Another kind does nothing here, whereas
  // RunObjectSetUp stops on it.
  switch (kind) {
    case 1: air ? o->Command17001() : o->Command17000(); break;
    case 2: air ? o->Command17003() : o->Command17002(); break;
    case 3: air ? o->Command17005() : o->Command17004(); break;
    case 4: air ? o->Command17018() : o->Command17017(); break;
    default: break;
  }
}

// Saves the x and y velocities, gravity and x acceleration, then stops the movement.
void SaveAndStop(OBJ_CBase* o, uint32_t withPush) {
  o->Command1017();
  o->Command1022();
  o->Command1037();
  o->Command1032();
  o->Command1084(withPush);
}

// A non-fighter's kind-specific step; another kind is a fatal data error.
void RunObjectSetUp(OBJ_CBase* o, uint32_t kind, const char* what) {
  switch (kind) {
    case 1: o->Command2009(); break;
    case 2: o->Command2010(); break;
    case 3: o->Command2011(); break;
    case 4: o->Command2012(); break;
    // The message is the name of the calling set-up, which tells 17011 and 17012 apart when a
    // script passes a bad kind.
    default: KS_Assert(kObjectSource, __LINE__, "%s", what);
  }
}

}  // namespace

void OBJ_CCharBase::Command17000() {
  // Command2006 is skipped in one case only: the keep-facing feature is on and the previous cancel
  // flags do not allow the turn. The feature bit is left as it was, unlike in 17006.
  if (!(featureFlags & kFeatureKeepFacing) || (prevCancelFlags & kCancelTurnAllowed)) Command2006();
  Command9000();
  Command14077(1);
  Command13024(1);
  Command2018(1, 20);
  Command9001(1);
  typeFlags |= kTypeThreat;
  // Only with rule 717 on; the grip set-up 17011 later issues the same command with 99.
  if (IsRuleSwitch717()) Command11037(3);
  SaveAndStop(this, 0);
  Command14079(1);
  Command28(kEventActionEnded, script_name::NEUTRAL);
  Command13054(2);
  Command23017(1);
}

// Airborne counterpart of 17000. It does not call SaveAndStop, so the jump's movement carries on,
// and it adds a landing event that leads to the landing action.
void OBJ_CCharBase::Command17001() {
  Command9000();
  Command14077(1);
  Command13024(1);
  Command2018(1, 20);
  Command9001(1);
  typeFlags |= kTypeThreat;
  Command11036(2);
  Command14079(1);
  Command28(kEventActionEnded, script_name::NEUTRAL);
  Command28(common_action::kEventLanded, script_name::CmnActJumpLanding);
  Command13054(2);
  Command2057(1);
  Command11058(1, 0, 0, 0);
  Command23017(1);
}

// Kind 2 on the ground. Compared with kind 1 it passes 30 instead of 20 to Command2018 and 2
// instead of 1 to Command9001, and it has no Command2006 step.
void OBJ_CCharBase::Command17002() {
  Command9000();
  Command14077(1);
  Command13024(1);
  Command2018(1, 30);
  Command9001(2);
  Command9020(1);
  Command23001(100, 0);
  typeFlags |= kTypeThreat;
  SaveAndStop(this, 0);
  Command28(kEventActionEnded, script_name::NEUTRAL);
  Command23017(1);
}

// The airborne kind 2 keeps its movement and registers the landing action, the same two
// differences that separate 17001 from 17000.
void OBJ_CCharBase::Command17003() {
  Command9000();
  Command14077(1);
  Command13024(1);
  Command2018(1, 30);
  Command9001(2);
  Command9020(1);
  Command23001(100, 0);
  typeFlags |= kTypeThreat;
  Command28(kEventActionEnded, script_name::NEUTRAL);
  Command28(common_action::kEventLanded, script_name::CmnActJumpLanding);
  Command11058(1, 0, 0, 0);
  Command23017(1);
}

// Kind 3 on the ground, and also the first half of 17017. A change here therefore reaches kind 4
// as well.
void OBJ_CCharBase::Command17004() {
  Command9000();
  Command14077(1);
  Command11044(1);
  Command13024(1);
  Command2018(1, 40);
  Command9001(3);
  Command9020(1);
  Command23001(0, 0);
  typeFlags |= kTypeThreat;
  SaveAndStop(this, 0);
  Command23014();
  Command28(kEventActionEnded, script_name::NEUTRAL);
  Command23017(1);
  Command11091(20);
  Command23083(1);
}

// Kind 3 in the air, reused by 17018: no stop, but a landing event.
void OBJ_CCharBase::Command17005() {
  Command9000();
  Command14077(1);
  Command11044(1);
  Command13024(1);
  Command2018(1, 40);
  Command9001(3);
  Command9020(1);
  Command23001(0, 0);
  typeFlags |= kTypeThreat;
  Command28(kEventActionEnded, script_name::NEUTRAL);
  Command28(common_action::kEventLanded, script_name::CmnActJumpLanding);
  Command11058(1, 0, 0, 0);
  Command23017(1);
  Command23014();
  Command11091(20);
  Command23083(1);
}

void OBJ_CCharBase::Command17006() {
  if (featureFlags & kFeatureKeepFacing) {
    // The keep-facing request is used up here: it suppresses Command2006 for this one set-up
    // unless the cancel flags allow the turn, and the bit is gone afterwards.
    featureFlags &= ~kFeatureKeepFacing;
    if (prevCancelFlags & kCancelTurnAllowed) Command2006();
  } else {
    Command2006();
  }
  Command9000();
  Command14077(1);
  if (IsRuleSwitch717()) Command11037(3);
  Command13024(1);
  Command2018(1, 20);
  Command9001(1);
  typeFlags |= kTypeThreat;
  SaveAndStop(this, 0);
  charStateFlags |= kPostureCrouching;
  Command14079(1);
  // A crouching move returns to the crouch action instead of NEUTRAL, matching the crouching bit
  // set above.
  Command28(kEventActionEnded, script_name::CmnActCrouch);
  Command13054(2);
  Command11058(0, 0, 1, 0);
  Command23017(1);
}

// Forbidden: scripts use the grip and execution set-ups instead.
void OBJ_CCharBase::Command17007() {
  Assert(kFighterSource, __LINE__, "%s", kForbiddenSetUp);
}

void OBJ_CCharBase::Command17008() {
  Assert(kFighterSource, __LINE__, "%s", kForbiddenSetUp);
}

void OBJ_CCharBase::Command17009() {
  charStateFlags |= kPosturePose;
  Command28(kEventActionEnded, script_name::NEUTRAL);
  // The movement is stopped without the four saving commands of SaveAndStop, so this set-up stores
  // no velocities to return to.
  Command1084(1);
  Command23022(1);
  Command2017(0);
  Command23014();
  windFrames = 0;
  Command23001(0, 0);
}

void OBJ_CCharBase::Command17010() {
  hitStunFrames = 0;
  stopFrames = 0;  // directly: a kept hit stop ends here too
  Command9000();
  Command14077(1);
  Command13024(1);
  Command2018(1, 20);
  Command9001(1);
  typeFlags |= kTypeThreat;
  Command9003(0);
  Command9322(9);
  Command9334(9);
  Command14079(0);
  flashWhite = 10;
  primerSetUpCounter = 16;
  SaveAndStop(this, 0);
  Command28(kEventActionEnded, script_name::NEUTRAL);
  // The abyss mode scales the cost by a percentage: a rate of 50 gives 50 * -5000 / 100 = -2500.
  // The product is made in 64 bits so that a large rate cannot overflow before the division.
  const int32_t heat = GAME_GetGameWork().GameMode == kModeAbyss
                           ? Wrap(int64_t(GetAbyssState()->GetCostRate(player)) * kPrimerHeatCost / 100)
                           : kPrimerHeatCost;
  AddHeatGauge(heat, 0);
  Command22008(20);
  Command22020(0);
  primerSetUpFlag = 1;
  Command11064(2);
  Command7011(72);
  Command11058(1, 1, 0, 0);
  Command23017(1);
  Command9274(50);
  // The last primer is never taken. With 3 primers and a gauge of 25000, the gauge drops to 15000
  // and the count to 2.
  if (guardPrimerCount > 1) {
    guardPrimer -= kPrimerUnit;
    guardPrimerCount -= 1;
  }
  // Computed after the count was lowered, so the ceiling belongs to the remaining primers. With 2
  // primers and 12000, the gauge falls to 2000 and the count to 1, then the floor lifts the gauge
  // to 10000, which is also the ceiling.
  const int32_t most = static_cast<int32_t>(int64_t(guardPrimerCount) * kPrimerUnit);
  // Floor first, so that without primers the ceiling (0) wins.
  if (guardPrimer < kPrimerUnit) guardPrimer = kPrimerUnit;
  if (guardPrimer > most) guardPrimer = most;
}

// A reduced ground set-up that does not mark the object as threatening the opponent. 17014 builds
// on it.
void OBJ_CCharBase::Command17013() {
  Command9000();
  Command2018(1, 20);
  SaveAndStop(this, 0);
  Command28(kEventActionEnded, script_name::NEUTRAL);
  Command13054(2);
}

void OBJ_CCharBase::Command17014() {
  Command17013();
  // Only the posture differs from 17013; the move still ends in NEUTRAL, not in the crouch action
  // that 17006 chooses.
  charStateFlags |= kPostureCrouching;
}

void OBJ_CCharBase::Command17015() {
  // The airborne relative of 17013: movement is kept and landing has its own action.
  Command9000();
  Command2018(1, 20);
  Command28(kEventActionEnded, script_name::NEUTRAL);
  Command28(common_action::kEventLanded, script_name::CmnActJumpLanding);
  Command13054(2);
}

void OBJ_CCharBase::Command17016() {
  // The crouching set-up runs first and the commands after it add to it, so changes to 17006 carry
  // over.
  Command17006();
  Command11035(2);
  Command9322(11);
  Command9334(11);
  Command9070(6000);
  Command9082(8000);
  Command9166(40);
  Command9310(3);
  Command9286(60);
  Command9238(6000);
}

namespace {

// What 17017 and 17018 add after the kind-3 set-up.
void LockExecutionTail(OBJ_CBase* o) {
  // Must follow 17004 or 17005: those pass 3 to Command9001 and 1 to Command13024, and the tail
  // issues both again with 4 and 0.
  o->Command9001(4);
  o->Command11086(1);
  o->Command11068(1);
  o->Command11066(1);
  o->Command13024(0);
  o->Command11070(1);
  o->Command11064(1);
  o->Command11066(1);
  o->Command11062(1);
  o->Command11080(1);
  o->Command11095(0);
  o->Command23083(1);
}

}  // namespace

void OBJ_CCharBase::Command17017() {
  Command17004();
  LockExecutionTail(this);
}

void OBJ_CCharBase::Command17018() {
  Command17005();
  LockExecutionTail(this);
}

void OBJ_CCharBase::Command17019() {
  // The reaction and the down state are entered first, then the state bits are set and the
  // movement is saved and stopped. Command1032 from SaveAndStop is not part of this sequence.
  BeginHitReaction(1, 1);
  EnterDownCrash(0, false);
  stateFlags |= OBJ_CBase::kStateHitReaction;
  charStateFlags |= kPostureAirborne;
  Command1017();
  Command1022();
  Command1037();
  Command1084(1);
}

void OBJ_CCharBase::Command18001() { commonActionIndex = -1; }

// Grip set-up. The kind-specific step runs first and the shared commands after it, because many of
// them reissue a command from that step with another value. Moving the kind step down would bring
// its values back.
void OBJ_CBase::Command17011(VX_String32 name, uint32_t kind, uint32_t air, uint32_t) {
  // 1, 2.
  if (!isFighter) {
    RunObjectSetUp(this, kind, "InitializeForLockGrip");
  } else {
    // Only a ground grip saves and stops the movement. The airborne set-ups that RunFighterSetUp
    // picks do not stop it either, so an air grip keeps its momentum.
    if (air == 0) SaveAndStop(this, 1);
    RunFighterSetUp(this, kind, air != 0);
  }
  // 3, 4.
  Command11076(air);
  // Takes back parts of the fighter's attack set-up: Command13024, 14077 and 23017 were given 1
  // there and get 0 here. For kind 1, Command13054 goes from 2 to 1.
  if (isFighter) {
    if (kind == 1) {
      Command13027(1);
      Command13054(1);
    }
    Command13024(0);
    Command14077(0);
    Command14079(0);
    Command23017(0);
    Command2057(1);
  }
  // 5.
  Command11024(1);
  Command11047(name);
  Command11025(1);
  Command11000(0);
  Command11001(0, 0, 0);
  // These three follow the kind step, where 17001 gives Command11036 a 2 and 17000 may give
  // Command11037 a 3.
  Command11035(99);
  Command11036(99);
  Command11037(99);
  // 6, 7.
  const bool rule = OBJ_CCharBase::IsRuleSwitch717() && kind == 1;
  // The rule applies to kind 1 only. Its calls come after the normal ones and repeat them with
  // larger numbers: 100000 after 40000 on the ground, and 280000 after 160000 in the air.
  if (air == 0) {
    Command11032(Word(-1), Word(-1), 130000, 0);
    Command11054(40000);
    Command11045(1);
    if (rule) Command11054(100000);
  } else {
    Command11032(Word(-1), Word(-1), 160000, Word(-60000));
    Command11054(80000);
    Command11046(1);
    if (rule) {
      Command11032(Word(-1), Word(-1), 280000, Word(-60000));
      Command11054(90000);
    }
  }
  // 8.
  Command9003(0);
  Command11044(1);
  // Kind 1 passes 15 here, the other kinds 0.
  Command11002(kind == 1 ? 15 : 0);
  Command11058(0, 0, 0, 1);
  Command11062(1);
  Command11063(1);
  Command11056(0);
  Command11066(1);
  Command9274(100);
  Command9286(100);
}

// Execution set-up, with the same layout as 17011: a kind step first, then commands shared by all
// objects. A nonzero variant selects the airborne handlers for a fighter; other objects do not use
// it.
void OBJ_CBase::Command17012(uint32_t kind, uint32_t variant, uint32_t) {
  // 1, 2.
  if (isFighter) {
    SaveAndStop(this, 1);
    Command23014();
    Command23001(0, 0);
    // The cast is valid because isFighter was just tested. The curve is cleared before the kind
    // step runs.
    OBJ_CCharBase* f = static_cast<OBJ_CCharBase*>(this);
    f->curveFramesLeft = 0;
    f->curvePeak = 0;
    RunFighterSetUp(this, kind, variant != 0);
  } else {
    RunObjectSetUp(this, kind, "InitializeForLockExe");
  }
  // 3, 4.
  if (isFighter) {
    // Both undo values from the kind step, such as the 2 and the 1 that 17000 passes.
    Command13054(0);
    Command23017(0);
  }
  if (OBJ_CCharBase::IsRuleSwitch717()) Command11066(1);
  // 5.
  Command11056(0);
  Command2017(0);
  Command11044(1);
  Command11023(1);
  Command11062(1);
  // Takes the place of the 20, 30 or 40 that the fighter's kind step passed as the second value.
  Command2018(1, 50);
  Command22007(1);
  Command22033(0);
  Command11068(1);
  // Comes after the kind step, where kinds 3 and 4 pass 20 to the same command.
  Command11091(100);
  Command11078(1);
}
