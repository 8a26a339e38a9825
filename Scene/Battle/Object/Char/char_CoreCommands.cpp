// Command handlers the battle core calls on every object whose own group is still to be
// built (health limits, darkening, two state flags, expiry): stand-ins that the
// fighters' command set replaces.
#include <cstdint>

#include "Scene/Battle/Object/obj_CommandMath.h"
#include "game/framework/game_work.h"

using namespace ks_cmd_math;

namespace {

constexpr int kEventExpired = 53;

}  // namespace

void OBJ_CBase::Command23020(uint32_t value) {
  const GAME_CGameWork& work = GAME_GetGameWork();
  const int32_t v = Signed(value);
  const bool unscaled = (work.GameMode == kModeScoreAttack || work.GameMode == kModeEndless) && work.GetHumanSide() != 2;
  maxHealth = unscaled ? v : Wrap(int64_t(v) * static_cast<int32_t>(work.GameSettings[8]) / 100);
}

void OBJ_CBase::Command23021(uint32_t value) {
  const int32_t v = Signed(value);
  health = v < 0 ? 0 : v > maxHealth ? maxHealth : v;
}

void OBJ_CBase::Command23024(uint32_t kind) { backdropRequest = Signed(kind); }
void OBJ_CBase::Command23066(uint32_t on) { Switch(typeFlags, 0x2, on); }
void OBJ_CBase::Command23078(uint32_t on) { Switch(typeFlags, 0x2000000, on); }

void OBJ_CBase::Command23090(uint32_t selector) {
  OBJ_CBase* target = GetControlObject(selector);
  if (!target || target->breakRecord.breakDone) return;
  // Marked first, so that a handler of event 53 cannot expire the object again.
  target->breakRecord.breakDone = 1;
  target->RaiseEvent(kEventExpired);
}
