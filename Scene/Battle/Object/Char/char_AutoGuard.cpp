// The fighter's guard decision of the frame and the guard start of the automatic-action
// chain. The decision runs once a frame from the frame step, before the hit pass reads
// its bits; the start asks for a guard posture while the decision (or the guard
// direction) holds.
#include <algorithm>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_BattleRandom.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/training_mode_info.h"

namespace {

// Decides each frame whether the fighter guards, how, and with or without the barrier, then turns
// that into a guard action. CheckGuard scans the attacks that can reach the fighter, lets the
// dummy settings, mission, computer or player decide, and writes the result to typeFlags and
// stateFlags. CheckGuardStart reads the guarding bit from typeFlags, so it relies on CheckGuard
// having run first. The held bit in statusFlags and gaugeWork carry the guard and barrier state
// into the next frame.
constexpr int32_t kEntryCrouchHeld = 69, kEntryGuard = 219, kEntryGuardDirection = 220;
constexpr uint32_t kTypeGuarding = 0x800000;          // typeFlags: guarding this frame
constexpr uint32_t kStateGuardBits = 0xA40000;        // stateFlags cleared each frame
constexpr uint32_t kStateGuard = 0x800000, kStateCrouchGuard = 0x40000, kStateBarrier = 0x200000;
constexpr uint32_t kStatusGuardHeld = 0x200;
constexpr uint32_t kCancelGuard = 0x10000, kCancelGuardStart = 0x20000000, kCancelGuardForced = 0x40000000;
constexpr uint32_t kCancelDashGuard = 0x2000000 | 0x200;
constexpr uint32_t kPostureBarrierOnly = 0x800000;  // charStateFlags: guarding needs the barrier
constexpr uint32_t kPostureGuarding = 0x100;
constexpr uint32_t kBurstActive = 0x1;
constexpr uint32_t kMissionGuardAlways = 0x10 | 0x20;
constexpr int32_t kNoThreatDistance = 2000000;
constexpr int32_t kBarrierReach = 200000;
constexpr int32_t kInstantGuardFrames = 20;
constexpr int32_t kBarrierDrain = 15;
constexpr int32_t kBarrierRegenDelay = 240;
constexpr int32_t kAbyssFreeBarrier = 19;
constexpr int32_t kKeepBarrierChance = 990;
constexpr int kEffectEndEvent = 31;
constexpr int kChipRateWord = 14;  // percent of the damage the guard takes

int32_t Draw1000() { return static_cast<int32_t>(VX_Random::Next(kBattleGenerator) % 1000); }

// What the attacks that can still reach the fighter ask of its guard.
struct GuardThreats {
  bool threat = false, low = false, overhead = false, airUnblockable = false;
  // With no threat this stays at 2000000, far beyond kBarrierReach, so the computer's reach test
  // fails by itself.
  int32_t nearest = kNoThreatDistance;
  int64_t averageDamage = 0;
};

// The chip rate of an attack record: unset reads 0 for attack kinds below 2, else 5.
int64_t ChipRate(const AttackData& a) {
  const int32_t rate = a.words[kChipRateWord];
  if (rate != AttackData::kUnset) return rate;
  return a.words[AttackData::kKind] < 2 ? 0 : 5;
}

// Low: must be guarded crouching; overhead: must be guarded standing.
bool IsLowAttack(const AttackData& a) { return a.LowHeight() >= 1 && a.HighHeight() <= 0; }
// An attack with both heights above 0, or neither, is neither low nor overhead and may be guarded
// in both postures.
bool IsOverheadAttack(const AttackData& a) { return a.LowHeight() <= 0 && a.HighHeight() > 0; }

GuardThreats ScanThreats(OBJ_CCharBase* self) {
  GuardThreats t;
  int64_t damage = 0, count = 0;
  const int64_t x = self->GetWorldPosX();
  BATTLE_CObjectManager::GetInstance()->ForEachActive([&](OBJ_CBase* o) {
    // Skips the fighter itself, attacks with no hits left and objects that cannot attack it.
    if (o == self || o->GetRemainingHits() <= 0 || !o->CanAttack(self)) return;
    const AttackData& a = o->attackData;
    t.low |= IsLowAttack(a);
    t.overhead |= IsOverheadAttack(a);
    t.airUnblockable |= a.IsAirUnblockable();
    t.threat = true;
    const int64_t d = std::abs(int64_t(o->GetWorldPosX()) - x);
    if (d < t.nearest) t.nearest = static_cast<int32_t>(d);
    // A base damage of 1000 at a chip rate of 5 adds 50.
    damage += KS_Clamp32(int64_t(OBJ_CBase::GetLevelDefault(a, o)) * ChipRate(a) / 100);
    ++count;
  });
  if (count > 0) t.averageDamage = damage / count;
  return t;
}

void FollowGuard(uint32_t& status, bool guard) {
  if (guard)
    status |= kStatusGuardHeld;
  else
    status &= ~kStatusGuardHeld;
}

}  // namespace

int32_t OBJ_CCharBase::CheckGuard() {
  typeFlags &= ~kTypeGuarding;
  const uint8_t* half = inputTable[inputSide & 1];
  bool guard = half[kEntryGuard] != 0;
  bool crouch = half[kEntryCrouchHeld] != 0;
  stateFlags &= ~kStateGuardBits;
  // Both values from the previous frame must be read before the code below overwrites them.
  const bool prevHold = (statusFlags & kStatusGuardHeld) != 0;
  const bool wasBarrier = gaugeWork != 0;
  autoBarrier = IsAutoBarrierSide() && barrierGauge > 0 ? 1 : 0;
  const GuardThreats t = ScanThreats(this);

  // Who decides.
  const GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  const GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  const bool cpu = IsCPU();
  bool decided = false;
  if (training->IsDummySide(player)) {
    const int32_t setting = GetTrainingSettingByName("TRI_Guard");
    const int32_t side = player & 1;
    // Setting 1 guards throughout, 2 while countdownA runs, 3 once hit stun and countdownB are
    // over, and 4 on half of the draws. If none applies, the side's own input decides further
    // down.
    const bool dummyGuards = setting == 1 || (setting == 2 && training->countdownA[side] > 0) ||
                             (setting == 3 && hitStunFrames < 1 && training->countdownB[side] < 1) ||
                             (setting == 4 && (VX_Random::Next(kBattleGenerator) & 1));
    if (dummyGuards) {
      crouch = GetTrainingSettingByName("TRI_Posing") == 1;
      statusFlags |= kStatusGuardHeld;
      guard = true;
      decided = true;
    }
  } else if ((IsTutorialModeGame() || IsChallengeMode()) && player != GetControlledSide()) {
    if (mission->guardWord != 0) {
      guard = true;
      crouch = t.low;
    }
    if (mission->flags & kMissionGuardAlways) {
      guard = true;
      statusFlags |= kStatusGuardHeld;
    } else {
      FollowGuard(statusFlags, guard);
    }
    decided = true;
  } else if (cpu) {
    if (t.threat) {
      // The draw is 0 to 999 and the test includes the limit, so a rate of 500 guards 501 times in
      // 1000 and a rate of 0 still once.
      guard = Draw1000() <= cpuParams.cpuGuardRate;
      crouch = t.low;
    }
    const int32_t mistake = cpuParams.cpuGuardMistakeKind;
    // The slip happens when the draw is above the rate, so a higher rate makes it rarer: at 900,
    // only draws 901 to 999 cause it.
    if (((mistake == 2 && t.low) || (mistake == 3 && t.overhead)) && !(Draw1000() <= cpuParams.cpuGuardMistakeRate)) {
      guard = false;
      // Picks the wrong posture on purpose: crouching against an overhead, standing against a low.
      crouch = t.overhead && !t.low;
      statusFlags &= ~kStatusGuardHeld;
    }
    decided = true;
  }
  if (!decided) FollowGuard(statusFlags, guard);

  // The instant-guard timer.
  const bool instant = cpu ? Draw1000() <= cpuParams.cpuInstantGuardRate : guard && !prevHold;
  // The window cannot be renewed while the timer still runs, so repeated taps do not extend it.
  if (instant && hitTimerA < 1) {
    framesSinceGuard = 0;
    hitTimerA = kInstantGuardFrames;
  }
  if ((cancelFlags & kCancelGuardForced) || guardTimer > 0) guard = true;
  // Comes after the forced guard so that a fighter with no health left never guards.
  if (IsHealthDepleted()) guard = false;

  // The barrier.
  bool barrier = IsBarrierInput() && barrierGauge > 0;
  if (cpu && barrierGauge > 0) {
    const int64_t step = cpuParams.cpuBarrierStep;
    int64_t c = cpuParams.cpuBarrierRate;
    if (t.airUnblockable && IsAirborne()) c += step;
    // Adds to the chance by the share of health the average chip would take: 50 damage at 1000
    // health is 50 per 1000, so a step of 200 adds 10. The lower bound of 1 avoids dividing by
    // zero.
    c += KS_Clamp32(t.averageDamage * 1000 / std::max<int64_t>(1, health)) * step / 1000;
    if (charStateFlags & kPostureBarrierOnly) c += step;
    // A chance beyond the 32-bit range decides as the range's end does; held there, the
    // product below stays within 64 bits.
    c = KS_Clamp32(c);
    const int64_t g = int64_t(barrierGauge) * 1000 / 10000;
    // Below half a gauge the chance shrinks: at 3000, g is 300 and a chance of 600 drops to 300.
    // At 1000 it reaches 0.
    if (g < 500) c = c + (-(500 - g) * c / 400);
    if (Draw1000() < c && t.nearest < kBarrierReach) barrier = true;
    // A barrier already up is kept 99 times in 100, whatever the distance, so it does not flicker
    // between draws.
    if (wasBarrier && Draw1000() < kKeepBarrierChance) barrier = true;
  }
  // Where only a barrier may guard, a guard without one is dropped, except on an automatic-barrier
  // side not using control style 2.
  if ((charStateFlags & kPostureBarrierOnly) && !barrier && !(!IsHumanControlStyle2() && IsAutoBarrierSide())) guard = false;

  // The guard bits of the frame.
  if (!(burstFlags & kBurstActive) && guard) {
    // This bit is set even without guard permission, as CheckGuardStart takes it as the wish to
    // guard; the stateFlags bits need the permission.
    typeFlags |= kTypeGuarding;
    if (cancelFlags & kCancelGuard) {
      stateFlags |= kStateGuard;
      if (crouch) stateFlags |= kStateCrouchGuard;
      if (IsBarrierInput()) {
        Command14089();
        Command14090();
        Command14091();
      }
      if (barrier) {
        stateFlags |= kStateBarrier;
        // Runs only on the frame the barrier goes up.
        if (!wasBarrier) BarrierGuardStep();
      }
    }
  }
  if (!IsBarrierGuarding()) {
    stateFlags &= ~kStateBarrier;
    const VX_String32 name = KS_Name32("EffBarrier");
    BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
    int32_t cursor = 0;
    // The cursor carries the search onward, so effects owned by others are passed over and the
    // fighter's own first one is ended.
    while (OBJ_CBase* effect = manager->FindObject(-1, &name, -1, -1, &cursor)) {
      if (effect->owner.Get() != this) continue;
      effect->RaiseEvent(kEffectEndEvent);
      break;
    }
  } else {
    stateFlags |= kStateBarrier;
    const OBJ_CBase* other = opponent.Get();
    const bool free = GAME_GetGameWork().GameMode == kModeAbyss && GetAbyssState()->IsItemActive(player, kAbyssFreeBarrier, 1);
    // At 15 a frame, a gauge of 10000 lasts about 667 frames. Nothing is drained while the
    // opponent is frozen or the item is active.
    if ((!other || other->freezeFrames < 1) && !free) AddBarrierGauge(-kBarrierDrain);
    barrierRegenDelay = kBarrierRegenDelay;
  }
  gaugeWork = IsBarrierGuarding() ? 1 : 0;
  return 1;
}

// Mode 1 is the barrier start, tried early in the chain; mode 0 is the plain guard, tried after
// the cancels, burst and skills.
int32_t OBJ_CCharBase::CheckGuardStart(int32_t mode) {
  const uint8_t* half = inputTable[inputSide & 1];
  const bool held = (typeFlags & kTypeGuarding) || half[kEntryGuardDirection];
  if (burstFlags & kBurstActive) return 0;
  uint32_t perms = cancelFlags;
  if (mode == 1) {
    if (!IsBarrierInput()) return 0;
    if ((charStateFlags & kPostureBarrierOnly) && barrierGauge < 1) return 0;
    bool ok = false;
    if (IsFreshDashInput(1)) {
      // A dash begun this recently may still use the permissions held before it. Only the local
      // copy is widened; cancelFlags stays as it was.
      perms |= prevCancelFlags;
      ok = true;
    }
    if (perms & kCancelDashGuard) {
      ok = true;
      perms |= kCancelGuard;
    }
    if (!(cancelFlags & kCancelGuardStart) && !ok) return 0;
  } else {
    if (GAME_CTrainingModeInfo::GetInstance()->IsDummySide(player)) return 0;
    if ((charStateFlags & kPostureBarrierOnly) || !(cancelFlags & kCancelGuardStart)) return 0;
    using namespace script_name;
    static const VX_String32* const kGuardEnds[] = {&CmnActHighGuardEnd,        &CmnActMidGuardEnd,
                                                    &CmnActCrouchGuardEnd,      &CmnActAirGuardEnd,
                                                    &CmnActHighHeavyGuardEnd,   &CmnActMidHeavyGuardEnd,
                                                    &CmnActCrouchHeavyGuardEnd, &CmnActAirHeavyGuardEnd};
    const bool ending = std::any_of(std::begin(kGuardEnds), std::end(kGuardEnds),
                                    [&](const VX_String32* n) { return actionName == *n; });
    // While a guard is ending, only the guard direction itself may restart it, not the guarding
    // bit alone.
    if (ending && !half[kEntryGuardDirection]) return 0;
    if (!IsThreatNear()) return 0;
  }
  if ((charStateFlags & kPostureGuarding) || !held || !(perms & kCancelGuard)) return 0;
  // Airborne is tested before crouching, so a held crouch input in the air still gives the air
  // guard.
  if (IsAirborne()) return RequestActionIfDifferent(script_name::CmnActAirGuardPre);
  if (half[kEntryCrouchHeld]) return RequestActionIfDifferent(script_name::CmnActCrouchGuardPre);
  return RequestActionIfDifferent(script_name::CmnActMidGuardPre);
}
