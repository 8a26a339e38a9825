#include "Scene/Battle/Object/Char/char_GaugeStandIn.h"

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

namespace {

constexpr int32_t kLowHealthRatio = 3000;
constexpr int kAbyssThreeMarks = 22;
constexpr int kAbyssFourMarks = 23;

CharGaugeStandIn g_standIns[2];

uint32_t SideOf(const OBJ_CCharBase& f) { return uint32_t(f.player) & 1u; }

}  // namespace

CharGaugeStandIn& Char_GaugeStandIn(const OBJ_CCharBase& fighter) { return g_standIns[SideOf(fighter)]; }

void Char_ResetGaugeStandIns() {
  for (CharGaugeStandIn& s : g_standIns) s = CharGaugeStandIn();
}

int32_t Char_GetHeatGauge(const OBJ_CCharBase& f) { return f.heatGauge; }

int32_t Char_GetGaugeValue(const OBJ_CCharBase& f) { return f.altGauge >= 1 ? f.altGauge : f.heatGauge; }

int32_t Char_GetGaugeMax(const OBJ_CCharBase& f) {
  return f.altGauge > 0 ? Char_GaugeStandIn(f).altGaugeMax : GetRatioScale();
}

bool Char_IsBarrierEmpty(const OBJ_CCharBase& f) { return Char_GaugeStandIn(f).barrierGauge < 1; }

bool Char_IsHealthLow(const OBJ_CCharBase& f) { return f.GetHealthRatio() <= kLowHealthRatio; }

int32_t Char_GetBurstMark(const OBJ_CCharBase& f, uint32_t n) {
  if (n >= uint32_t(BATTLE_CObjectManager::kBurstMarks)) return 0;
  return BATTLE_CObjectManager::GetInstance()->burstMarks[SideOf(f)][n];
}

uint32_t Char_GetBurstMarksInPlay(const OBJ_CCharBase&) {
  if (GAME_GetGameWork().GameMode != kModeAbyss) return 2;
  const AbyssState* abyss = GetAbyssState();
  return abyss->IsItemActive(kAbyssFourMarks) ? 4 : abyss->IsItemActive(kAbyssThreeMarks) ? 3 : 2;
}

int32_t Char_CountBurstStock(const OBJ_CCharBase& f) {
  int32_t n = 0;
  for (uint32_t k = 0; k < Char_GetBurstMarksInPlay(f); ++k) n += Char_GetBurstMark(f, k) == 1;
  return n;
}

bool Char_CanBurst(const OBJ_CCharBase& f, int needStock) {
  if (needStock && Char_CountBurstStock(f) == 0) return false;
  return !Char_GaugeStandIn(f).burstBlocked;
}

bool Char_IsFinisherReady(const OBJ_CCharBase& f) { return Char_GaugeStandIn(f).finisherReady != 0; }
