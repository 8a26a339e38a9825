/*
 * Keeps one fighter record per side, both present at the start; setting a side's presence, either
 * way, resets its record to defaults.
 */
#include "game/hud/cockpit_fighter.h"

namespace {

Cockpit_FighterStandIn g_fighters[2];
bool g_present[2] = {true, true};

}  // namespace

Cockpit_FighterStandIn* Cockpit_GetFighter(uint32_t side) {
  return side < 2 && g_present[side] ? &g_fighters[side] : nullptr;
}

void Cockpit_SetFighterPresent(uint32_t side, bool present) {
  if (side >= 2) return;
  g_fighters[side] = Cockpit_FighterStandIn();
  g_present[side] = present;
}
