// Two fighters' small gimmicks: the summon interrupt that calls one of four summon
// functions every 30 frames in the easy control style, the bat familiar that hovers behind
// its fighter and hides on the fighter's marker box, the easy-style wind request and the
// check with which an object reacts to its owner's wind. Every change goes through a
// command handler, so a routine step and a script step have the same effect.
#include <cstdint>
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_Geometry.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"

using namespace ks_cmd_math;

namespace {

constexpr int kSummonEventIdling = 3;
constexpr int kEventAttackTouched = 10;
constexpr int kSummonEventDamaged = 14;
constexpr int kEventEveryFrame = 16;
constexpr int kEventFrameStep = 44;
constexpr int kEventGuarded = 46;
constexpr uint32_t kSelectOwner = 3;
constexpr uint32_t kStun = OBJ_CBase::kStateHitReaction;


// ----- summons -----
constexpr uint32_t kFeatureByteSequence = 0x80;
constexpr int kReadIndexWord = 3;
constexpr int32_t kCounterHeld = 0x3000;
constexpr uint32_t kSummonPeriod = 30;
constexpr const char* kSummons[4] = {"FuncSummonWarm5A", "FuncSummonWarm5B", "FuncSummonWarm5C",
                                     "FuncSummonWarm5D"};

// ----- bat familiar -----
constexpr int32_t kBehind = 100000;
// The home height lies between the two hover heights, 20000 above the low one and 60000 - 20000 =
// 40000 below the high one, so one home point serves both.
constexpr int32_t kHoverLow = 340000, kHoverHigh = 400000, kHomeHeight = 360000;
constexpr uint32_t kEaseRate = 3;
constexpr uint32_t kLowHover = 0x1;
constexpr uint32_t kShown = 0x2;
constexpr uint32_t kMarkerBox = 13;
constexpr int32_t kMarkerBoxCount = 24;
constexpr int32_t kSnapDistance = 150000;
constexpr int32_t kDashDistance = 270000;
constexpr int32_t kSteep = 80;
constexpr uint32_t kNoPoint = 0xFFFF;  // the 16-bit point operand -1

// ----- wind -----
constexpr int32_t kWindRequest = 62;
constexpr int32_t kWindSide = 48;
constexpr uint32_t kWindWaitFrames = 6;
constexpr int32_t kSegmentFull = 0x3026;
constexpr uint32_t kOpponentAirPosture = 0x20000;
constexpr uint32_t kWithWindLabel = 134, kAgainstWindLabel = 135;

}  // namespace

// Contact events only run Command13042; a frame step first advances the index in the work record
// and then tests for a summon. The random draw comes after all the tests, so a frame without a
// summon consumes no number of the battle generator.
void QR_Intrpt(OBJ_CBase& self, int eventId) {
  if (eventId == kEventAttackTouched || eventId == kSummonEventDamaged || eventId == kEventGuarded) {
    self.Command13042();
    return;
  }
  if (eventId != kEventFrameStep) return;
  if (self.featureFlags & kFeatureByteSequence) {
    // Without its record the routine skips the event.
    uint8_t* record = self.GetExtraWork();
    if (!record) return;
    // Word 3 is bytes 12 to 15 of a plain byte record, hence the memcpy in both directions. The
    // increment is done in 64 bits, so it cannot overflow before Wrap.
    int32_t index = 0;
    std::memcpy(&index, record + 4 * kReadIndexWord, 4);
    index = Wrap(int64_t(index) + 1);
    std::memcpy(record + 4 * kReadIndexWord, &index, 4);
  }
  OBJ_CCharBase* f = AsFighter(self.owner.Get());
  // The period runs on the owner's frame count, not the object's: the summon falls on owner frames
  // 30, 60, 90 and so on, and is skipped, not postponed, when another test fails on that frame.
  if (!f || !f->IsHumanControlStyle2() || !f->TestCondition(kCounterHeld) || (f->stateFlags & kStun) ||
      f->hitStunFrames != 0 || f->frameCount % kSummonPeriod != 0)
    return;
  // The remainder picks the name: a draw of 6 gives 6 % 4 = 2, FuncSummonWarm5C.
  self.Command10(KS_Name32(kSummons[DrawBattle() % 4]));
}

// The frame step only eases the position; the idle event picks one state name. Each later test
// replaces the choice only while the priority is below its own limit: hide 10000, damage 100, turn
// 30, dash 20, neutral 10.
void PipControl(OBJ_CBase& self, int eventId) {
  if (eventId == kEventFrameStep) {
    const int32_t height = (self.userFlags & kLowHover) ? kHoverLow : kHoverHigh;
    self.Command2071(kSelectOwner, Word(-kBehind), Word(height), kEaseRate, 0);
    return;
  }
  if (eventId != kSummonEventIdling) return;
  const OBJ_CBase* owner = self.owner.Get();
  if (!owner) return;
  const char* choice = nullptr;
  int32_t priority = 0;
  if (PrivateValue(self, kMarkerBoxCount) >= 1) {
    int32_t bx = 0, by = 0;
    owner->GetBoxPosition(kMarkerBox, 0, &bx, &by);
    // Only on the first hidden frame: the shown bit is cleared below.
    if ((self.userFlags & kShown) && Distance1000(self.GetWorldPosX(), self.GetWorldPosY(), bx, by) > kSnapDistance)
      self.Command4000(KS_Name32("BatDelete"), kNoPoint);
    self.Command3038(1);
    self.Command1085(kSelectOwner, kMarkerBox, 0);
    self.Command2041(kShown);
    // Priority 10000 is above the limits of the damage, turn and dash tests, so hiding survives
    // them; only the UltimateStorm test at the end, which ignores priority, replaces it.
    choice = "PipHide";
    priority = 10000;
  } else {
    self.Command3038(0);
    self.Command2040(kShown);
    choice = "PipNeutral";
    priority = 10;
  }
  const int32_t ox = owner->GetWorldPosX(), oy = owner->GetWorldPosY();
  // Home is behind the owner whichever way it faces: with the owner at x 500000, facing sign 1
  // gives 400000 and facing sign -1 gives 600000.
  const int32_t hx = Wrap(int64_t(ox) - int64_t(owner->GetFacingSign()) * kBehind);
  const int32_t hy = Wrap(int64_t(oy) + kHomeHeight);
  const int32_t x = self.GetWorldPosX(), y = self.GetWorldPosY();
  const int32_t d = Distance1000(x, y, hx, hy);
  if ((owner->stateFlags & kStun) && priority < 100) {
    choice = "PipPlayerDamage";
    priority = 100;
  }
  const bool facingLeft = self.GetRootFacing() == 1;
  // True when the bat looks away from its owner: left of it and facing left, or right of it and
  // facing right. At equal x neither side holds and no turn is chosen.
  if (((x < ox && facingLeft) || (x > ox && !facingLeft)) && priority < 30) {
    choice = "PipTurn";
    priority = 30;
  }
  // A turn has already raised the priority to 30, so a distant bat that looks the wrong way turns
  // before it dashes.
  if (d > kDashDistance && priority < 20) {
    int64_t across = int64_t(x) - hx;
    if (across < 0) across = -across;
    // Directly above or below home the horizontal distance is 0, which would divide by zero in the
    // slope.
    if (across == 0) across = 1;
    // Slope as a percentage of the horizontal distance: 200000 above home and 200000 across gives
    // 100, over 80, so PipDashDown; 100000 above and 300000 across gives 33, so PipDash.
    const int64_t q = (int64_t(y) - hy) * 100 / across;
    choice = q > kSteep ? "PipDashDown" : q < -kSteep ? "PipDashUp" : "PipDash";
  }
  if (owner->actionName == KS_Name32("UltimateStorm")) choice = "PipStorm";
  self.Command22(KS_Name32(choice));
}

// Work value 62 is the pending request and 0 means none. It stays pending until the frame,
// condition and input tests all pass, then calls one wind function and is cleared, so a request
// fires once; leaving the action drops it.
void IM_EasyModeWind(OBJ_CBase& self, int eventId) {
  if (eventId == OBJ_CBase::kEventActionLeft) {
    SetPrivateValue(self, kWindRequest, 0);
    return;
  }
  if (eventId != kEventEveryFrame) return;
  const int32_t v = PrivateValue(self, kWindRequest);
  OBJ_CCharBase* f = AsFighter(self.owner.Get());
  if (!self.IsHumanControlStyle2() || v == 0 || self.actionFrame <= kWindWaitFrames || !f ||
      !f->TestCondition(kSegmentFull))
    return;
  const bool pressed = (v == 4 || v == 5) ? f->QueryInput(3) != 0 : f->QueryInput(1) != 0 || f->QueryInput(2) != 0;
  if (!pressed) return;
  const bool left = f->facing == 1;
  const OBJ_CCharBase* opp = f->GetOpponentFighter();
  // The default serves every request that no branch below claims, including request 2 against a
  // grounded opponent: FuncWind4 when the fighter faces left, else FuncWind6.
  const char* wind = left ? "FuncWind4" : "FuncWind6";
  if (v == 2 && opp && (opp->IsAirborne() || (opp->charStateFlags & kOpponentAirPosture)))
    wind = "FuncWind8";
  else if (v == 3)
    wind = left ? "FuncWind1" : "FuncWind3";
  else if (v == 5)
    wind = "FuncWind2";
  self.Command10(KS_Name32(wind));
  SetPrivateValue(self, kWindRequest, 0);
}

void IM_FlogWindCheck(OBJ_CBase& self, OBJ_PrivateArgs) {
  const OBJ_CBase* owner = self.owner.Get();
  if (!owner || owner->windFrames == 0) return;
  // Command2006 may change the facing. If it did, the stored side is reset to 0, which matches
  // neither 1 nor 2, so the early return below cannot suppress the reaction to the new direction.
  const uint32_t before = self.facing;
  self.Command2006();
  if (self.facing != before) SetPrivateValue(self, kWindSide, 0);
  // The sign tells whether the wind blows along the object's facing: facing sign -1 with force
  // -3000 gives 3000, side 1 and label 134. A product of 0 counts as side 2.
  const int64_t s = int64_t(self.GetFacingSign()) * owner->windForce;
  const int32_t side = s > 0 ? 1 : 2;
  if (PrivateValue(self, kWindSide) == side) return;
  self.Command2037(0);
  self.Command11(s > 0 ? kWithWindLabel : kAgainstWindLabel);
}
