// The abyss skills that act every frame rather than on a hit: health and heat over time
// from the run's frame counter, the personal skills' heat trickle, and the won round's
// reward and heal counting up while the winner poses. Skills read here hold only while
// the round is being fought, so a knocked-out fighter is never healed back.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/modes/abyss_mode.h"

namespace {

constexpr uint32_t kHeatInterval = 120;
constexpr int32_t kPersonalHeatCondition = 0x3052;

// 150, 130 or 100 by the highest level of a three-level skill family held; 0 for none.
int32_t AbyssFamilyRate(const AbyssState& abyss, int side, int first) {
  if (abyss.IsItemActive(side, first + 2, 0)) return 150;
  if (abyss.IsItemActive(side, first + 1, 0)) return 130;
  return abyss.IsItemActive(side, first, 0) ? 100 : 0;
}

bool IsMultipleOf(uint32_t counter, int32_t period) { return period > 0 && counter % uint32_t(period) == 0; }

}  // namespace

void OBJ_CCharBase::ApplyAbyssFrameRules() {
  AbyssState& abyss = *GetAbyssState();
  abyss.TickFrameCounter();
  const int32_t* p = abyss.parameters;
  const uint32_t counter = abyss.frameCounter;
  if (const int32_t rate = AbyssFamilyRate(abyss, player, 1); rate && IsMultipleOf(counter, p[kAbyssAutoHealInterval])) {
    const int64_t healed = int64_t(health) + int64_t(p[kAbyssAutoHeal]) * rate / 100;
    Command23021(uint32_t(healed > GetMaxHealth() ? GetMaxHealth() : healed));
  }
  if (AbyssFamilyRate(abyss, player, 34) && IsMultipleOf(counter, p[kAbyssBerserkerInterval]) && health > 0) {
    const int64_t changed = int64_t(health) + p[kAbyssBerserkerHealth];
    Command23021(uint32_t(changed < 1 ? 1 : changed));
  }
  if (const int32_t rate = AbyssFamilyRate(abyss, player, 10); rate && counter % kHeatInterval == 0)
    Command2058(uint32_t(rate));
  if (abyss.IsItemActive(player, 69, 0) && !TestCondition(kPersonalHeatCondition)) Command2058(1);
  if (abyss.IsItemActive(player, 73, 0)) Command2058(6);
  StepAbyssWinCountUp(abyss);
}

void OBJ_CCharBase::StepAbyssWinCountUp(AbyssState& abyss) {
  const BATTLE_CSequence& sequence = BATTLE_CObjectManager::GetInstance()->sequence;
  const int side = int(abyss.playerSide);
  if (sequence.phase != BATTLE_CSequence::kResult || sequence.roundWinner != side || player != side || health <= 0)
    return;
  abyss.CountUpMoney();
  abyss.CountUpHeal();
  Command23021(uint32_t(int64_t(GetMaxHealth()) * abyss.sides[side & 1].hpPercent / 100));
}
