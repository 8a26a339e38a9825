// The fighter's gauges: heat, barrier, burst marks and their queries, as the hit code,
// the common actions, the script and the HUD use them. The per-frame rules are in
// char_GaugeRules.cpp.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_GaugeConstants.h"
#include "Scene/Battle/Object/Char/char_SystemWords.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/training_mode_info.h"

namespace {

using namespace char_gauge;

constexpr int32_t kCooldownSpend = -2500;
constexpr int32_t kBarrierGuardDrain = 130;
constexpr int32_t kBarrierEffectsKept = 10;
constexpr int kAbyssThreeMarks = 22;
constexpr int kAbyssFourMarks = 23;
constexpr int kAbyssFreeBarrier = 19;
constexpr uint32_t kStateHeld = 0x2000;
constexpr uint32_t kStateBarrierGuard = 0x200000;
constexpr uint32_t kStatusNoBurst = 0x20;
constexpr uint32_t kBurstForbidden = 0x8;
constexpr uint32_t kOpponentHealthLow = 0x80000;
constexpr int kAbyssNoFinisher = 62;

// Callers add in 64 bits before clamping, so a large amount saturates at a bound and does not
// wrap.
int32_t Clamp(int64_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : static_cast<int32_t>(v); }

bool IsAbyss() { return GAME_GetGameWork().GameMode == kModeAbyss; }

// Not in stun, not down, no hit-stun or post-stun, alive, no attack running.
bool IsNeutral(const OBJ_CCharBase& f) {
  return !(f.stateFlags & (kStateStun | kStateDown)) && f.hitStunFrames <= 0 && f.postStunFrames <= 0 &&
         !f.IsHealthDepleted() && f.attackData.words[AttackData::kKind] == 0;
}

bool NeutralModes() {
  const uint32_t mode = GAME_GetGameWork().GameMode;
  return mode == kModeTraining || mode == kModeTutorial || mode == kModeChallenge || mode == kModeAbyss;
}

}  // namespace

// While the alternate gauge is at 1 or more it takes the place of heat, and GetGaugeMax switches
// to its maximum under the same condition.
int32_t OBJ_CCharBase::GetGaugeValue() const { return altGauge >= 1 ? altGauge : heatGauge; }

int32_t OBJ_CCharBase::GetGaugeMax() const { return altGauge > 0 ? altGaugeMax : GetRatioScale(); }

bool OBJ_CCharBase::IsHealthLow() const { return GetHealthRatio() <= kLowHealthRatio; }

int32_t OBJ_CCharBase::GetBurstMark(uint32_t n) const {
  // An index past the array reads as 0, which is not stock.
  if (n >= uint32_t(BATTLE_CObjectManager::kBurstMarks)) return 0;
  return BATTLE_CObjectManager::GetInstance()->burstMarks[player & 1][n];
}

uint32_t OBJ_CCharBase::GetBurstMarksInPlay() const {
  if (!IsAbyss()) return 2;
  const AbyssState* abyss = GetAbyssState();
  // The items of this fighter's own player.
  if (abyss->IsItemActive(player, kAbyssFourMarks, 1)) return 4;
  return abyss->IsItemActive(player, kAbyssThreeMarks, 1) ? 3 : 2;
}

int32_t OBJ_CCharBase::CountBurstStock() const {
  int32_t n = 0;
  for (uint32_t k = 0; k < GetBurstMarksInPlay(); ++k) n += GetBurstMark(k) == 1;
  return n;
}

void OBJ_CCharBase::AddHeatGauge(int32_t amount, uint32_t reduce) {
  // Heat neither rises nor falls while the alternate gauge is nonzero.
  if (altGauge != 0) return;
  int64_t heat = heatGauge;
  if (reduce == 0) {
    heat += amount;
  } else if (amount >= 1) {
    // The quarter is an integer division, so under the cooldown a gain of 1 to 3 adds nothing and
    // 10 adds 2.
    heat += heatCooldown > 0 ? amount / 4 : amount;
  } else if (amount < 0) {
    // A single spend of at least 2500 starts the cooldown: -2500 does, -2499 does not. Callers
    // passing reduce as 0 never start it.
    if (amount <= kCooldownSpend) heatCooldown = char_rules::Word717() ? 180 : 120;
    heat += amount;
  }
  heatGauge = Clamp(heat, 0, kGaugeMax);
}

void OBJ_CCharBase::SetHeatGauge(int32_t heat) { heatGauge = Clamp(heat, 0, kGaugeMax); }

void OBJ_CCharBase::AddBarrierGauge(int32_t amount) {
  const int32_t before = barrierGauge;
  barrierGauge = Clamp(int64_t(barrierGauge) + amount, 0, kGaugeMax);
  // Only the step that empties the gauge starts the break; draining an empty barrier does not
  // restart the 600 frames.
  if (barrierGauge < 1 && before > 0) barrierBreakTimer = kBreakFrames;
}

void OBJ_CCharBase::BarrierGuardStep() {
  stateFlags |= kStateBarrierGuard;
  bool effectExisted = false;
  if (char_rules::Word716()) {
    BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
    const VX_String32 name = KS_Name32("EffBarrier");
    int32_t cursor = 0, found = 0;
    while (OBJ_CBase* effect = manager->FindObject(-1, &name, -1, -1, &cursor)) {
      // Objects of the same name that belong to others are skipped. Reaching the fighter's
      // eleventh effect hands that one Command14 and ends the search.
      if (effect->owner.Get() != this) continue;
      effectExisted = true;
      if (++found == kBarrierEffectsKept + 1) {
        effect->Command14();
        break;
      }
    }
  }
  Command4004(KS_Name32("EffBarrier"), 0xFFFF);
  const OBJ_CBase* other = opponent.Get();
  // The search ran before the effect was requested above, so this asks for one from an earlier
  // step. Without Word716 there is no search and the opponent's freeze never spares the gauge.
  const bool frozenByOpponent = other && other->freezeFrames > 0 && effectExisted;
  // Only the drain is skipped; the state bit and the effect have already been dealt with.
  if (frozenByOpponent || (IsAbyss() && GetAbyssState()->IsItemActive(player, kAbyssFreeBarrier, 1))) return;
  const int32_t before = barrierGauge;
  // At 130 a step a full gauge of 10000 lasts 77 steps: 120 is left after the 76th, and the next
  // one empties it and starts the break.
  barrierGauge = Clamp(int64_t(barrierGauge) - kBarrierGuardDrain, 0, kGaugeMax);
  if (barrierGauge < 1 && before > 0) barrierBreakTimer = kBreakFrames;
}

void OBJ_CCharBase::ChangeBurstStock(int32_t n) {
  int32_t* marks = BATTLE_CObjectManager::GetInstance()->burstMarks[player & 1];
  const uint32_t inPlay = GetBurstMarksInPlay();
  auto turn = [&](int32_t from, int32_t to) {
    // Only the first matching mark changes, so one call moves one mark whatever the size of n.
    for (uint32_t k = 0; k < inPlay; ++k)
      if (marks[k] == from) return marks[k] = to, true;
    return false;
  };
  // A spend turns a 1 into 2. A gain turns a 0 into 1; spent marks come back this way only in
  // single battle, and only when no 0 is left.
  if (n < 1) {
    turn(1, 2);
  } else if (!turn(0, 1) && GAME_GetGameWork().GameMode == kModeSingleBattle) {
    turn(2, 1);
  }
}

bool OBJ_CCharBase::CanBurst(int needStock) const {
  const bool inStun = (stateFlags & kStateStun) != 0;
  const OBJ_CBase* other = opponent.Get();
  if (inStun && other && other->attackData.words[AttackData::kKind] >= 3) return false;
  if (stateFlags & kStateHeld) return false;
  // StepUnstoppedTimers clears this word when hit stun runs out.
  if (inStun && receivedAttack.words[24] != 0) return false;
  if (statusFlags & kStatusNoBurst) return false;
  if (needStock && CountBurstStock() == 0) return false;
  return !(burstFlags & kBurstForbidden);
}

bool OBJ_CCharBase::IsFinisherReady() const {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  const BATTLE_CSequence& sequence = manager->sequence;
  const GAME_CGameWork& work = GAME_GetGameWork();
  // With two rounds to win, one win already makes match point. Single battle and training count as
  // match point at all times.
  const bool matchPoint = sequence.roundWins[player & 1] + 1 >= sequence.roundsToWin ||
                          work.GameMode == kModeSingleBattle || IsTrainingMode();
  if (!matchPoint || sequence.phase != BATTLE_CSequence::kFight) return false;
  // The simple control style needs no burst stock for the finisher.
  if (CountBurstStock() <= 0 && !IsHumanControlStyle2()) return false;
  const OBJ_CBase* other = opponent.Get();
  // The opponent's UpdateFrameState keeps this bit, so it does not rise while the opponent is
  // still in stun or down.
  if (!other || !(other->featureFlags & kOpponentHealthLow)) return false;
  if (!IsAbyss()) return heatGauge >= kGaugeMax;
  const AbyssState* abyss = GetAbyssState();
  // The cost rate is a percentage of the full gauge: a rate of 80 needs 8000 heat. The 64-bit
  // product keeps a large rate from overflowing.
  return !abyss->IsItemActive(player, kAbyssNoFinisher, 1) &&
         heatGauge >= int64_t(abyss->GetCostRate(player)) * kGaugeMax / 100;
}

bool OBJ_CCharBase::BothNeutral() const {
  if (!NeutralModes()) return false;
  for (int i = 0; i < 2; ++i) {
    const OBJ_CCharBase* f = BATTLE_CObjectManager::GetInstance()->GetPlayer(i);
    // A missing fighter counts as not neutral, so refills that ask this wait until both exist.
    if (!f || !IsNeutral(*f) || f->IsAirborne()) return false;
  }
  return true;
}

// Without the modes' gate: story mode asks it too.
bool OBJ_CCharBase::OpponentNeutral() const {
  const OBJ_CCharBase* other = GetOpponentFighter();
  return other && IsNeutral(*other) && !other->IsAirborne();
}
