// The command handlers the battle core calls on every object (movement, facing, variable
// words, links, health, flags): a stand-in for the fighters' command set, which replaces
// these handlers.
#include <cstdint>

#include "Scene/Battle/Object/obj_Base.h"
#include "game/framework/game_work.h"

namespace {

// 32-bit wrap of a wide result.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

}  // namespace

void OBJ_CBase::Command23020(uint32_t value) {
  const GAME_CGameWork& work = GAME_GetGameWork();
  const int32_t v = static_cast<int32_t>(value);
  const bool unscaled = (work.GameMode == kModeScoreAttack || work.GameMode == kModeEndless) && work.GetHumanSide() != 2;
  maxHealth = unscaled ? v : Wrap(int64_t(v) * static_cast<int32_t>(work.GameSettings[8]) / 100);
}

void OBJ_CBase::Command23021(uint32_t value) {
  const int32_t v = static_cast<int32_t>(value);
  health = v < 0 ? 0 : v > maxHealth ? maxHealth : v;
}
