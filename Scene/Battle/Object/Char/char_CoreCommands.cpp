// The health limits, the backdrop request and the two type-flag switches that the action
// begin also runs.
#include <cstdint>

#include "Scene/Battle/Object/obj_CommandMath.h"
#include "game/framework/game_work.h"

using namespace ks_cmd_math;

void OBJ_CBase::Command23020(uint32_t value) {
  const GAME_CGameWork& work = GAME_GetGameWork();
  const int32_t v = Signed(value);
  const bool unscaled = (work.GameMode == kModeScoreAttack || work.GameMode == kModeEndless) && work.GetHumanSide() != 2;
  // The setting is a percentage: a value of 10000 at 120 gives 12000. Current health is left as it
  // is, even when it lies above the new limit.
  maxHealth = unscaled ? v : Wrap(int64_t(v) * static_cast<int32_t>(work.GameSettings[8]) / 100);
}

// The limit is the current maxHealth, so a script that sets both has to run Command23020 first.
void OBJ_CBase::Command23021(uint32_t value) {
  const int32_t v = Signed(value);
  health = v < 0 ? 0 : v > maxHealth ? maxHealth : v;
}

void OBJ_CBase::Command23024(uint32_t kind) { backdropRequest = Signed(kind); }
void OBJ_CBase::Command23066(uint32_t on) { Switch(typeFlags, 0x2, on); }
void OBJ_CBase::Command23078(uint32_t on) { Switch(typeFlags, 0x2000000, on); }
