// The recoveries of the automatic-action chain: the throw reject of a held fighter and
// the techs, stagger recovery and get-ups of a launched, staggered or downed one. A
// human presses, the computer draws, the training dummy follows its settings, and a
// debug switch or a mission can force the recovery.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_BattleRandom.h"
#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "engine/core/random.h"
#include "game/framework/shared_services.h"
#include "game/modes/training_mode_info.h"

namespace {

constexpr int32_t kEntryTech = 234;
constexpr uint32_t kStateLocked = 0x10000;
constexpr uint32_t kStateRejected = 0x8000;
constexpr uint32_t kStatusRejectable = 0x10000;
constexpr uint32_t kCancelThrowReject = 0x4000000;
constexpr uint32_t kPostureFaceDown = 0x8000;
constexpr uint32_t kMissionForcedRecovery = 0x40;
constexpr int32_t kTechRange = 1765000;
// cancelFlags2: get-up, ground tech, air tech, stagger recovery, quick tech, tech in place.
constexpr uint32_t kGetUp = 0x1, kGroundTech = 0x2, kAirTech = 0x4, kStaggerRecovery = 0x8, kQuickTech = 0x10,
                   kTechInPlace = 0x20;

// The direction of each "Ukemi" value (0 keeps the input's).
constexpr int32_t kUkemiDirections[6] = {0, 6, 4, 8, 2, 5};

// The computer's tech direction from a draw 0..9: down, neutral, forward, or back while
// the fighter is away from the stage's ends.
int32_t CpuTechDirection(uint32_t r, int32_t x) {
  if (r == 0) return 2;
  if (r <= 3) return 5;
  if (r <= 6) return 6;
  return x >= -kTechRange && x <= kTechRange ? 4 : 5;
}

bool Pressed(const GAME_CTrainingModeInfo* training, int32_t setting, int word) {
  return setting == 2 ? (training->randomWords[word] & 1) != 0 : true;
}

}  // namespace

int32_t OBJ_CCharBase::CheckThrowReject() {
  if (workTimers[2] <= 0 || (stateFlags & kStateLocked)) return 0;
  bool reject = (statusFlags & kStatusRejectable) || techWindow != 0;
  const GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  if (training->IsDummySide(player) && training->throwReject != 0 && GetTrainingSettingByName("TRI_CounterHit") == 0)
    reject = true;
  if (!(cancelFlags & kCancelThrowReject) || !reject) return 0;
  if (OBJ_CBase* partner = lockPartner.Get()) partner->stateFlags |= kStateRejected;
  stateFlags |= kStateRejected;
  SetPositionLink(0);
  Request(IsAirborne() ? script_name::CmnActAirLockReject : script_name::CmnActLockReject);
  return 1;
}

int32_t OBJ_CCharBase::CheckRecovery() {
  bool pressed = inputTable[inputSide & 1][kEntryTech] != 0;
  int32_t dir = GetInputDirection();
  if (IsCPU()) {
    pressed = static_cast<int32_t>(VX_Random::Next(kBattleGenerator) % 1000) < cpuParams.cpuTechRate;
    dir = CpuTechDirection(VX_Random::Next(kBattleGenerator) % 10, GetWorldPosX());
  }
  const int32_t ukemi = GetGlobalParam(GAME_CGlobalParamTable::kUkemi);
  const GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  const bool missionForces = (IsTutorialModeGame() || IsChallengeMode()) && (mission->flags & kMissionForcedRecovery) &&
                             player != GetControlledSide();
  if (ukemi != 0 || missionForces) {
    pressed = true;
    if (ukemi > 0 && ukemi < 6) dir = kUkemiDirections[ukemi];
  }

  const uint32_t c2 = cancelFlags2;
  const bool quick = workTimers[3] > 0 && (c2 & kQuickTech);
  const bool free = workTimers[1] < 1;
  const bool stagger = free && (c2 & kStaggerRecovery);
  const bool ground = free && (c2 & kGroundTech);
  const bool air = free && (c2 & kAirTech) && !(c2 & kQuickTech);
  const bool inPlace = free && (c2 & kTechInPlace);
  const bool getUp = free && (c2 & kGetUp);

  const GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  if (training->IsDummySide(player)) {
    using T = GAME_CTrainingModeInfo;
    if (quick) {
      if (const int32_t s = GetTrainingSettingByName("TRI_QuickUkemi")) pressed = Pressed(training, s, T::kRandomQuickTech);
    }
    if (stagger) {
      if (const int32_t s = GetTrainingSettingByName("TRI_StaggerRecover")) pressed = Pressed(training, s, T::kRandomStagger);
    }
    if (ground || inPlace || getUp) {
      int32_t s = GetTrainingSettingByName("TRI_GetUp");
      if (s == 5) s = static_cast<int32_t>(training->randomWords[T::kRandomGetUp] % 5);
      static constexpr int32_t kGetUpDirections[5] = {0, 6, 4, 2, 5};
      if (s >= 1 && s <= 4) pressed = true, dir = kGetUpDirections[s];
    }
    if (air) {
      int32_t s = GetTrainingSettingByName("TRI_AirUkemi");
      if (s == 4) s = static_cast<int32_t>(training->randomWords[T::kRandomAirTech] % 4);
      static constexpr int32_t kAirDirections[4] = {0, 6, 4, 5};
      if (s >= 1 && s <= 3) pressed = true, dir = kAirDirections[s];
    }
  }

  using namespace script_name;
  const VX_String32* start = nullptr;
  if (quick && pressed) {
    start = &CmnActUkemiLandN;
  } else if (stagger && pressed) {
    start = &CmnActUkemiStagger;
  } else if (ground && pressed && (dir == 1 || dir == 4)) {
    start = &CmnActUkemiLandB;
  } else if (ground && pressed && (dir == 3 || dir == 6)) {
    start = &CmnActUkemiLandF;
  } else if (air && pressed) {
    start = dir == 1 || dir == 4 || dir == 7 ? &CmnActUkemiAirB : dir == 3 || dir == 6 || dir == 9 ? &CmnActUkemiAirF
                                                                                                : &CmnActUkemiAirN;
  } else if (inPlace && pressed && dir != 2) {
    start = &CmnActUkemiLandN;
  } else if (getUp && pressed && dir == 2) {
    start = (charStateFlags & kPostureFaceDown) ? &CmnActFDown2Stand : &CmnActBDown2Stand;
  }
  if (start) {
    Request(*start);
    return 1;
  }
  // An option that was open but not taken marks the escape chance.
  if (quick || stagger || ground || air || inPlace || getUp) comboFlagA = 1;
  return 0;
}
