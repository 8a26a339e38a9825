// The fighter's gauge queries as the HUD and the common actions read them.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

namespace {

constexpr int32_t kLowHealthRatio = 3000;
constexpr int kAbyssThreeMarks = 22;
constexpr int kAbyssFourMarks = 23;

}  // namespace

int32_t OBJ_CCharBase::GetGaugeValue() const { return altGauge >= 1 ? altGauge : heatGauge; }

int32_t OBJ_CCharBase::GetGaugeMax() const { return altGauge > 0 ? altGaugeMax : GetRatioScale(); }

bool OBJ_CCharBase::IsHealthLow() const { return GetHealthRatio() <= kLowHealthRatio; }

int32_t OBJ_CCharBase::GetBurstMark(uint32_t n) const {
  if (n >= uint32_t(BATTLE_CObjectManager::kBurstMarks)) return 0;
  return BATTLE_CObjectManager::GetInstance()->burstMarks[player & 1][n];
}

uint32_t OBJ_CCharBase::GetBurstMarksInPlay() const {
  if (GAME_GetGameWork().GameMode != kModeAbyss) return 2;
  const AbyssState* abyss = GetAbyssState();
  return abyss->IsItemActive(kAbyssFourMarks) ? 4 : abyss->IsItemActive(kAbyssThreeMarks) ? 3 : 2;
}

int32_t OBJ_CCharBase::CountBurstStock() const {
  int32_t n = 0;
  for (uint32_t k = 0; k < GetBurstMarksInPlay(); ++k) n += GetBurstMark(k) == 1;
  return n;
}
