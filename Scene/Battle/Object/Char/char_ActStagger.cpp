// The freeze with its mash-out, the wall bound and its fall, and the stagger with its
// collapse and its tech.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "engine/core/random.h"
#include "game/modes/training_mode_info.h"

using common_action::kEventFrame;
using common_action::kEventLanded;
using common_action::kEventEveryFrame;
using common_action::kEventTimer;
using common_action::kPostureAirReaction;
using common_action::kPostureStaggered;

namespace {

constexpr uint32_t kEventOpponentCheck = 50;
constexpr uint32_t kAttackWallHold = 0x2000;
constexpr uint32_t kFreezeLink = 12;  // link register holding the freeze's effect object
// Input-table entries of the input side's half: forward and back pressed this frame.
constexpr int32_t kEntryForwardPressed = 123, kEntryBackPressed = 97;
constexpr int32_t kMashStrength = 5, kMashShake = 3000, kFreezeGone = -1000;

// A missing opponent counts as not in stun.
bool OpponentInStun(const OBJ_CBase* self) {
  const OBJ_CBase* other = self->opponent.Get();
  return other && (other->stateFlags & OBJ_CBase::kStateHitReaction);
}

}  // namespace

// Clears both things ActFreeze waits for, the minimum frames and the counter in the user word, so
// the freeze ends by its normal path shortly after.
void OBJ_CCharBase::EndFreezeEarly() {
  resolvedHitParams.Word(HitParams::kFirstWord + kFreezeFrames) = 0;
  Command2042(0);
}

// Answers for one frame whether the fighter struggles. Real input, the CPU's chance and the
// training setting can each say yes, and none of them can take back a yes.
bool OBJ_CCharBase::IsFreezeMash() {
  const uint8_t* half = inputTable[inputSide & 1];
  bool mash = half[kEntryForwardPressed] != 0 || half[kEntryBackPressed] != 0;
  // The random number is drawn for the CPU only, since the test before it cuts the expression
  // short.
  if (IsCPU() && VX_Random::Next(1) % 10 == 0) mash = true;
  GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  if (IsTrainingMode() && training->IsDummySide(player)) {
    // Setting 1 struggles on each call; setting 2 does so only while the low bit of the training
    // random word is set.
    const int32_t setting = GetTrainingSettingByName("TRI_FreezeRecover");
    if (setting == 1 || (setting == 2 && (training->randomWords[0] & 1))) mash = true;
  }
  return mash;
}

// The user word counts down the freeze: 1 each frame, and 5 more on a frame with a mash. From 60,
// steady mashing takes 6 a frame and needs 10 frames. The frame event checks for the end, the
// every-frame event does the counting.
void OBJ_CCharBase::ActFreeze(uint32_t event) {
  if (event == kEventActionBegun) {
    BeginHitReaction(1, 1);
    stateFlags |= OBJ_CBase::kStateHitReaction;
    charStateFlags |= kPostureAirReaction;
    Command4004(KS_Name32("FreezeDamage"), 100);
    Command38(kFreezeLink, 1);
    if (OpponentInStun(this)) EndFreezeEarly();
  } else if (event == kEventFrame) {
    const int64_t frame = actionFrame;
    // Two minimums apply, the hit's own and a fixed one of 2 frames. Even after EndFreezeEarly the
    // fighter stays frozen until frame 3.
    if (frame <= ReceivedHitWord(kFreezeFrames) || frame <= 2) return;
    comboFlagA = 1;
    if (userWord <= 0) {
      // Lets the effect's closing call go out once: the counter is then put at -1000, and the
      // countdown can only lower it further.
      if (userWord > kFreezeGone) {
        Command21007(kFreezeLink, 32);
        Command2042(static_cast<uint32_t>(kFreezeGone));
      }
      Request(script_name::NEUTRAL);
      flashWhiteAlt = 0;
    }
  } else if (event == kEventEveryFrame) {
    if (userFlags != 0 && (frameCount & 1)) Command21007(kFreezeLink, 33);
    flashWhiteAlt = 6;
    // A knocked-out fighter cannot shorten the freeze, but the countdown below still runs.
    if (userWord > 0 && !IsHealthDepleted() && IsFreezeMash()) {
      Command2043(static_cast<uint32_t>(-kMashStrength));
      SetHitShake(kMashShake);
      Command21007(kFreezeLink, 31);
    }
    Command2043(static_cast<uint32_t>(-1));
  } else if (event == kEventLanded) {
    Command1020(0);
    Command1013(0);
    charStateFlags &= ~kPostureAirReaction;
    Command8003(104, 1, 1);
    Command2037(1);
    Command2021(1);
  } else if (event == kEventOpponentCheck) {
    if (OpponentInStun(this)) EndFreezeEarly();
  }
}

void OBJ_CCharBase::ActWallBound(uint32_t event) {
  if (event == kEventActionBegun) {
    // These three calls are paired with 1018, 1023 and 1038 in the leave branch. Pairing them with
    // the leave event covers any exit, not only the one to ActWallBoundDown.
    Command1017();
    Command1022();
    Command1037();
    StopMovement(1);
    // Uses up one bounce. The test keeps a forced wall bound with no bounces left from pushing the
    // count below zero.
    if (ReceivedHitWord(kWallBounces) > 0) --resolvedHitParams.Word(HitParams::kFirstWord + kWallBounces);
    stateFlags |= OBJ_CBase::kStateHitReaction;
    charStateFlags |= kPostureAirReaction;
    Permit({13034});
    Command8008(100, 1, 1);
    Command7013(1, 30);
    Command2006();
    // A value of -1 means the hit has no untechable time for the crash, and the timer already
    // running is kept.
    if (ReceivedHitWord(kCrashUntechable) != -1) workTimers[1] = ReceivedHitWord(kCrashUntechable);
    if (IsRuleSwitch717()) resolvedHitParams.Word(HitParams::kFirstWord + kSlide) = 0;
  } else if (event == kEventFrame) {
    const bool hold = (static_cast<uint32_t>(receivedAttack.words[AttackData::kFlags]) & kAttackWallHold) != 0;
    // At least 7 frames on the wall. An attack with the hold flag also waits until the untechable
    // time has run out.
    if (actionFrame >= 7 && (!hold || workTimers[1] <= 0)) Request(script_name::CmnActWallBoundDown);
  } else if (event == OBJ_CBase::kEventActionLeft) {
    Command1018();
    Command1023();
    Command1038();
  }
}

void OBJ_CCharBase::ActWallBoundDown(uint32_t event) {
  if (event != kEventActionBegun) return;
  stateFlags |= OBJ_CBase::kStateHitReaction;
  const int64_t v = GetFacingVelocityX();
  // Turns the speed around and scales it in percent, in 64 bits: a rebound of 50 with a facing
  // speed of -20000 gives 10000.
  Command1013(static_cast<uint32_t>(-(int64_t(ReceivedHitWord(kWallRebound)) * v) / 100));
  Command1020(20000);
  Command1055();
  OnEvent(kEventLanded, script_name::CmnActFDownCrash);
  charStateFlags |= kPostureAirReaction;
  Permit({13034});
}

void OBJ_CCharBase::ActStaggerLoop(uint32_t event) {
  if (event == kEventActionBegun) {
    // Set before the hit start, which looks at this bit to take the stagger's own untechable time
    // instead of the hit-stun.
    charStateFlags |= kPostureStaggered;
    // The hit start without launch or voice: turn, hit-stop, the stagger's untechable
    // time, shake and push-back.
    BeginHitReaction(0, 0);
    Permit({13035});
    Command7012(52);
  } else if (event == kEventFrame) {
    Command1019(88);
    // Usually the attack's value; for a knock-out on the ground without a reaction of its own,
    // ChooseDamageAction has put 20 here.
    if (static_cast<int64_t>(actionFrame) >= ReceivedHitWord(kStaggerA)) Request(script_name::CmnActStaggerDown);
  }
}

// Ends a stagger that ran its course, and is also where ActStand and ActCrouch send a fighter
// whose health is gone.
void OBJ_CCharBase::ActStaggerDown(uint32_t event) {
  if (event == kEventActionBegun) {
    Command2004(1, 0);
    charStateFlags |= 0x10080;
    stateFlags |= OBJ_CBase::kStateHitReaction;
    Permit({13035});
  } else if (event == kEventFrame && actionFrame >= 25) {
    Command8003(100, 1, 1);
    // Goes straight to lying down without a crash action in between, so the down contact is marked
    // here.
    Request(script_name::CmnActFDownLoop);
    MarkDownContact();
  }
}

void OBJ_CCharBase::ActUkemiStagger(uint32_t event) {
  if (event != kEventActionBegun) return;
  Permit({13031});
  Command8005(100, 1, 1);
  flashWhite = 14;
  Permit({13019, 13030});
  StopMovement(1);
  // The handler has no frame branch, so the timer set on the next line is what brings the fighter
  // back to neutral.
  OnEvent(kEventTimer, script_name::NEUTRAL);
  Command30(kEventTimer, 9);
  SetComboReaction(53);
}
