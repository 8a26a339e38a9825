// The move condition codes, a move's usability test, the lookups of the move table and
// the small input tests the move check shares with the automatic actions.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/modes/abyss_mode.h"

namespace {

constexpr int kMugenJump = 30;
constexpr int kParamCondition3066 = 71;
constexpr int32_t kEdgeMargin = 50000;
constexpr uint32_t kConditionValue = 43;  // built-in value a condition function leaves
constexpr uint32_t kBuiltInValue = 2;     // operand kind of a built-in value
constexpr int32_t kBarrierEntry = 220;    // guard direction held
constexpr int32_t kBarrierButtonA = 1, kBarrierButtonB = 10;

}  // namespace

// Gives null both for a missing opponent and for one that is not a fighter. Most opponent
// conditions in TestCondition then fail, but 0x3067 is met.
OBJ_CCharBase* OBJ_CCharBase::GetOpponentFighter() const {
  OBJ_CBase* o = opponent.Get();
  return o && o->isFighter ? static_cast<OBJ_CCharBase*>(o) : nullptr;
}

// A nonzero kMugenJump parameter makes the remaining count irrelevant, here and for air dashes.
bool OBJ_CCharBase::HasAirActionLeft() const { return GetGlobalParam(kMugenJump) != 0 || airJumpsLeft > 0; }
bool OBJ_CCharBase::HasAirDashLeft() const { return GetGlobalParam(kMugenJump) != 0 || airDashesLeft > 0; }

bool OBJ_CCharBase::IsBarrierInput() const {
  if (IsHumanControlStyle2()) return false;
  const uint8_t* half = inputTable[inputSide & 1];
  // Entries 1 and 10 are the held entries of the first two button blocks, so both buttons must be
  // down together with the guard direction, read from the half for the current input side.
  return half[kBarrierEntry] && half[kBarrierButtonA] && half[kBarrierButtonB];
}

bool OBJ_CCharBase::IsFreshDashInput(int32_t n) const {
  // A larger n lowers the level needed: n = 0 asks for autoActionLevel 3 or more, n = 2 for 1 or
  // more. The 64-bit subtraction cannot overflow.
  return !IsCPU() && (moveInputFlags & 0x4000) && actionFrame <= 3 && int64_t(autoActionLevel) > 2 - int64_t(n);
}

// Returns the record index, or -1 after the assert when the name is unknown, so callers must test
// the result before indexing the table.
int32_t OBJ_CCharBase::FindSkillByName(const VX_String32& name) {
  int32_t n = 0;
  if (skillTable.nameIndex.Search(name, &n)) return n;
  Assert("Scene/Battle/Object/Char/char_Command", __LINE__, "Skill Search Error\n%s\n登録されていない技を参照しました。",
         name.c_str());
  return -1;
}

namespace {

// Heat of at least amount; in the abyss mode the amount scales with the cost rate.
bool HasHeat(const OBJ_CCharBase* f, int32_t amount) {
  int64_t need = amount;
  // The rate is a percentage: an amount of 5000 at rate 50 needs 2500 heat. The product is formed
  // in 64 bits so that it cannot overflow before the division.
  if (GAME_GetGameWork().GameMode == kModeAbyss) need = need * GetAbyssState()->GetCostRate(f->player) / 100;
  return f->GetHeatGauge() >= need;
}

}  // namespace

// Nonzero means the condition is met. Runs of consecutive codes are handled first by their offset,
// the rest in the switch; an unknown code gives 0, which makes a move that lists it unusable.
uint32_t OBJ_CCharBase::TestCondition(int32_t code) {
  const OBJ_CCharBase* opp = GetOpponentFighter();
  if (code >= 0x3000 && code <= 0x3003) return fighterCounters[code - 0x3000] != 0;
  if (code >= 0x3004 && code <= 0x3007) return fighterCounters[code - 0x3004] == 0;
  // This run tests for the values 1 to 9 and the next one continues with 10 to 20, for example
  // 0x306B for exactly 10.
  if (code >= 0x301D && code <= 0x3025) return fighterCounters[0] == code - 0x301D + 1;
  if (code >= 0x306B && code <= 0x3075) return fighterCounters[0] == code - 0x306B + 10;
  if (code >= 0x3026 && code <= 0x302A) {
    // A record of no segments has no segment to fill.
    const CharCounterRecord& r = counterRecords[code - 0x3026];
    // Met once the value fills at least one segment: a maximum of 100 in 4 segments needs 25.
    return r.segments != 0 && uint32_t(r.maximum) / uint32_t(r.segments) <= uint32_t(r.value);
  }
  if (code >= 0x3034 && code <= 0x3038) return counterRecords[code - 0x3034].value < 1;
  if (code >= 0x3044 && code <= 0x3048) return counterRecords[code - 0x3044].value != 0;
  // Height steps of 50000, from 50000 for 0x302E to 200000 for 0x3031.
  if (code >= 0x302E && code <= 0x3031) return GetWorldPosY() >= (code - 0x302E + 1) * 50000;
  // Heat steps of 1250, from 1250 for 0x304A to 10000 for 0x3051; an altGauge of 1 or more meets
  // all of them regardless of heat.
  if (code >= 0x304A && code <= 0x3051) return HasHeat(this, (code - 0x304A + 1) * 1250) || altGauge >= 1;
  if (code >= 0x3052 && code <= 0x3061) return (scriptBits >> (code - 0x3052)) & 1;
  switch (code) {
    case 0:
      return 1;
    case 0x2000:
      return !IsAirborne();
    case 0x2001:
      return IsAirborne();
    case 0x2002:
      return HasHeat(this, 5000);
    case 0x2003:
      return HasHeat(this, 10000);
    case 0x2004:
      return HasHeat(this, 2500);
    case 0x2006:
      return !IsAirborne() || HasAirActionLeft();
    case 0x2007:
      return HasAirDashLeft();
    case 0x200B:
      return opp && (opp->charStateFlags & 0x200);
    case 0x301C:
      return fighterCounters[0] == 0;
    case 0x3032:
      return (behaviourFlags & 0xC00000) != 0;
    case 0x3033:
      return (behaviourFlags & 0xF00000) != 0;
    case 0x3040:
    case 0x3041: {
      int32_t left, top, right, bottom;
      GetPushExtents(&left, &top, &right, &bottom);
      const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
      // Camera edges are multiplied by 1000 to match object coordinates, so the margin of 50000 is
      // 50 camera units. A box already past the edge also passes.
      if (code == 0x3040) return int64_t(left) - int64_t(camera->visibleLeft) * 1000 < kEdgeMargin;
      return int64_t(camera->visibleRight) * 1000 - right < kEdgeMargin;
    }
    case 0x3042:
      return IsFinisherReady();
    case 0x3043:
      return !(charStateFlags & 0x100000);
    case 0x3049:
      return GetWorldPosY() >= constant18216;
    case 0x3062:
      return GAME_GetGameWork().IsSideActive(player) != 0;
    case 0x3063:
      return GAME_GetGameWork().IsSideActive(player) == 0;
    case 0x3064:
      return BATTLE_CObjectManager::GetInstance()->sequence.phase == BATTLE_CSequence::kFight;
    case 0x3065:
      return !IsBarrierInput();
    case 0x3066:
      return GetGlobalParam(kParamCondition3066) != 0;
    case 0x3067:
      return IsAirborne() || !opp || !(opp->charStateFlags & 0x2);
    case 0x3068:
      return IsStorySideFlagSet();
    case 0x3069:
      return !IsStorySideFlagSet();
    case 0x306A:
      return opp && (opp->charStateFlags & 0x1);
    case 0x3076:
      return opp && (opp->statusFlags & 0x200000);
    case 0x3077:
      return opp && opp->GetCenterPosY() > GetCenterPosY();
    default:
      return 0;
  }
}

// All tests must pass. SelectSkillByInput reaches this twice for one candidate, through CheckSkill
// and directly, so a condition function can run more than once per selection.
bool OBJ_CCharBase::CanUseSkill(int32_t record) {
  if (record < 0 || record >= SkillTable::kRecords) return false;
  const SkillRecord& r = skillTable.records[record];
  for (int32_t code : r.conditions)
    if (!TestCondition(code)) return false;
  // A negative limit means none, and global parameter 47 at 1 switches the test off. The division
  // drops fractions, so with a limit of 35 an opponent at 35.9 percent still passes and one at 36
  // does not. Without an opponent the percentage is 0 and passes.
  if (r.healthLimit >= 0 && GetGlobalParam(47) != 1) {
    const OBJ_CBase* opp = opponent.Get();
    const int64_t percent = opp ? int64_t(opp->GetHealthRatio()) * 100 / GetRatioScale() : 0;
    if (percent > r.healthLimit) return false;
  }
  if (r.conditionFunction.text[0]) {
    // Cleared first so that a function which leaves no answer refuses the move instead of
    // inheriting the answer of an earlier one.
    SetOperandValue(KS_DestOperand{int32_t(kBuiltInValue), int32_t(kConditionValue)}, 0);
    Command10(r.conditionFunction);
    if (GetOperandValue(kBuiltInValue, kConditionValue) == 0) return false;
  }
  return true;
}
