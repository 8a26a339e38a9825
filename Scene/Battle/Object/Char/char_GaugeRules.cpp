// The gauges' per-frame rules in the fight (heat bonus, low-health heat, guard primer,
// barrier regeneration and break) and the overrides of missions, training and story
// mode that the frame state applies before them.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_GaugeConstants.h"
#include "Scene/Battle/Object/Char/char_SystemWords.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/hud/cockpit_base.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"

namespace {

using namespace char_gauge;

constexpr int kParamLowHealthHeat = 361;
constexpr uint32_t kHeatBonusGiven = 0x40000;
constexpr int32_t kPrimerDelay = 120;
constexpr int32_t kPrimerRegen = 16;
constexpr int32_t kBarrierRegen = 16;
constexpr int32_t kBarrierRefill = 5000;
constexpr int32_t kMissionRegen = 150;
constexpr int32_t kStunTimer = 30;
constexpr uint32_t kMissionRegenFlag = 0x400;
constexpr uint32_t kMissionBurstFlag = 0x800;
constexpr uint32_t kMissionHeatFlag = 0x1000;

bool InMission() { return IsTutorialModeGame() || IsChallengeMode(); }

// The product is taken in 64 bits and the division drops the fraction. The two arguments are
// interchangeable, and some callers pass the percentage first.
int32_t Percent(int32_t of, int32_t percent) { return KS_Clamp32(int64_t(of) * percent / 100); }

}  // namespace

void OBJ_CCharBase::UpdateGaugeRules() {
  if (BATTLE_CObjectManager::GetInstance()->sequence.phase != BATTLE_CSequence::kFight) return;
  const uint32_t mode = GAME_GetGameWork().GameMode;
  const OBJ_CBase* other = opponent.Get();
  // The flag limits the bonus to one grant until it is cleared elsewhere. Passing 0 for the second
  // argument of AddHeatGauge skips the cooldown reduction, so the gauge fills completely unless
  // the alternate gauge is in use.
  if (actionFrame == 5 && other && other->IsCPU() && !(featureFlags & kHeatBonusGiven) && mode != kModeScoreAttack &&
      mode != kModeEndless && mode != kModeAbyss && actionName == KS_Name32("NmlAtkExcite")) {
    featureFlags |= kHeatBonusGiven;
    AddHeatGauge(kGaugeMax, 0);
    Cockpit_ShowInfoMessage(static_cast<uint32_t>(player), "VS COM Heat Bonus");
  }

  if (GetHealthRatio() <= kLowHealthRatio)
    heatRegenAccum = KS_Clamp32(int64_t(heatRegenAccum) + GetGlobalParam(kParamLowHealthHeat));
  // The accumulator holds thousandths of a heat point: 900 plus a parameter of 250 makes 1150,
  // which pays out 1 and keeps 150 for the next frame.
  const int32_t whole = heatRegenAccum / 1000;
  heatRegenAccum -= whole * 1000;
  AddHeatGauge(whole, 1);

  // The reload and the countdown share a frame, so the delay stands at 119 after the last stun
  // frame and the primer first regains on the 120th frame after it.
  if (hitStunFrames > 0 || (stateFlags & kStateStun)) guardPrimerDelay = kPrimerDelay;
  const int32_t primerMax = KS_Clamp32(int64_t(guardPrimerCount) * kPrimer);
  // Under Word714 a primer that has fallen to 0 stays there; otherwise it gains 16 a frame up to
  // 10000 for each unit the fighter has.
  if (guardPrimerDelay != 0) {
    --guardPrimerDelay;
  } else if (!(char_rules::Word714() && guardPrimer == 0)) {
    guardPrimer = KS_Clamp32(int64_t(guardPrimer) + kPrimerRegen);
    if (guardPrimer > primerMax) guardPrimer = primerMax;
  }
  if (IsTrainingMode()) {
    const int32_t cap = KS_Clamp32(int64_t(GetTrainingSettingByName("TRI_GuardPrimerMax")) * kPrimer);
    if (guardPrimer > cap) guardPrimer = cap;
  }

  const bool regenAllowed = CountBurstStock() > 0 || InMission() || char_rules::Word715();
  if (barrierRegenDelay > 0) --barrierRegenDelay;
  // The gain comes on every tenth frame count only, and not at all while the break timer runs.
  if (barrierRegenDelay <= 0 && regenAllowed && barrierBreakTimer <= 0 && frameCount % 10 == 0)
    AddBarrierGauge(kBarrierRegen);

  if (IsTrainingMode()) {
    const int32_t setting = GetTrainingSettingByName("TRI_BarrierMax");
    // A setting of 50 caps the gauge at 5000. A setting of 0 reloads the break timer each frame
    // before the countdown below, which therefore never gets past 599 to the refill.
    const int32_t cap = Percent(setting, kGaugeMax);
    if (barrierGauge > cap) barrierGauge = cap;
    if (setting == 0) barrierBreakTimer = kBreakFrames;
  }

  // The end of the break returns half the gauge in one go; from then on the regeneration above may
  // run again.
  if (barrierBreakTimer > 0 && --barrierBreakTimer <= 0) AddBarrierGauge(kBarrierRefill);
}

void OBJ_CCharBase::ApplyMissionGaugeRules() {
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  const bool stun = (stateFlags & kStateStun) != 0;
  const bool neutral = !stun && !(stateFlags & kStateDown) && hitStunFrames < 1 && postStunFrames < 1;
  // Player 1 gets no regeneration in the later tutorial classes. The health cap comes afterwards,
  // so regeneration cannot exceed the mission's percentage.
  if ((mission->flags & kMissionRegenFlag) && neutral && health >= 1 && !(player == 1 && IsTutorialClassDOrLater()))
    Command21000(kMissionRegen);
  const int32_t cap = Percent(maxHealth, mission->hpPercent);
  if (health > cap) health = cap;
  // The heat is set to the mission's value, not just raised to it, so a higher gauge comes down as
  // well.
  if ((mission->flags & kMissionHeatFlag) && BothNeutral() && altGauge < 1)
    heatGauge = Percent(kGaugeMax, mission->heatPercent);
  // The timer is held at 30 during stun and then runs out over the next 30 frames.
  int32_t& recent = mission->recentStunTimer[player & 1];
  if (stun)
    recent = kStunTimer;
  else
    KS_CountDown(recent);
  // Unlike StepUnstoppedTimers, this also overwrites marks that are 0. Only a mark of 1 counts as
  // burst stock.
  if (!IsStopped()) {
    const int32_t mark = (mission->flags & kMissionBurstFlag) ? 1 : 2;
    int32_t* marks = BATTLE_CObjectManager::GetInstance()->burstMarks[player & 1];
    for (uint32_t k = 0; k < GetBurstMarksInPlay(); ++k) marks[k] = mark;
  }
}

void OBJ_CCharBase::ApplyTrainingGaugeRules() {
  const bool stun = (stateFlags & kStateStun) != 0;
  const bool neutral = !stun && !(stateFlags & kStateDown) && hitStunFrames < 1 && postStunFrames < 1;
  const bool both = BothNeutral();
  const int32_t healthPercent = GetTrainingSettingByName((player & 1) ? "TRI_HitPointMax2P" : "TRI_HitPointMax1P");
  const int32_t healthCap = Percent(maxHealth, healthPercent);
  // Recovery is immediate, not gradual, and needs only this fighter to be neutral; the heat,
  // barrier and primer refills below need both fighters neutral.
  if (GetTrainingSettingByName("TRI_HitPoint") != 0 && neutral && health >= 1) health = healthCap;
  if (health > healthCap) health = healthCap;
  const int32_t heat = Percent(kGaugeMax, GetTrainingSettingByName("TRI_HeatGageInitial"));
  // The heat is only ever raised here; a gauge above the setting is kept.
  if (both && heatGauge < heat && altGauge < 1) SetHeatGauge(heat);
  // The fill goes to the full gauge and relies on the cap that follows to bring it down to the
  // setting. An empty barrier is not refilled here.
  if (GetTrainingSettingByName("TRI_Barrier") != 0 && both && !IsBarrierEmpty()) AddBarrierGauge(kGaugeMax);
  const int32_t barrierCap = Percent(GetTrainingSettingByName("TRI_BarrierMax"), kGaugeMax);
  if (barrierGauge > barrierCap) barrierGauge = barrierCap;
  if (GetTrainingSettingByName("TRI_GuardPrimerRecover") != 0 && both)
    guardPrimer = KS_Clamp32(int64_t(guardPrimerCount) * kPrimer);
  const int32_t primerCap = KS_Clamp32(int64_t(GetTrainingSettingByName("TRI_GuardPrimerMax")) * kPrimer);
  if (guardPrimer > primerCap) guardPrimer = primerCap;
  GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  int32_t& countdownA = training->countdownA[player & 1];
  int32_t& countdownB = training->countdownB[player & 1];
  // Countdown A is held through stun and hit stun, countdown B through hit stun only, so B can
  // already be running while the stun state lasts.
  if (stun || hitStunFrames > 0)
    countdownA = kStunTimer;
  else
    KS_CountDown(countdownA);
  if (hitStunFrames > 0)
    countdownB = kStunTimer;
  else
    KS_CountDown(countdownB);
  if (training->IsDummySide(player)) training->UpdateGuardType(player);
  // Turning every mark in play to 1 each frame gives a spent burst back on the next pass.
  if (GetTrainingSettingByName("TRI_BurstStock") == 1) {
    int32_t* marks = BATTLE_CObjectManager::GetInstance()->burstMarks[player & 1];
    for (uint32_t k = 0; k < GetBurstMarksInPlay(); ++k) marks[k] = 1;
  }
}

void OBJ_CCharBase::ApplyStoryHeatRule() {
  // Only the opponent has to be neutral; the fighter's own state does not matter.
  if (GAME_CAdvModeInfo::GetInstance()->battle.heatRecover[player & 1] && OpponentNeutral() && heatGauge < kGaugeMax)
    heatGauge = kGaugeMax;
}
