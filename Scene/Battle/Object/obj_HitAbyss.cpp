// The abyss mode's part of the hit routine: the attacker's heal on a hit, the damage
// modifiers of the players' items and stats, the chip-rate items and the heat stat. Each
// answers the plain value outside the abyss game mode.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "engine/core/det_math.h"
#include "game/framework/game_work.h"
#include "game/hud/cockpit_base.h"
#include "game/modes/abyss_mode.h"

namespace {

bool InAbyss() { return GAME_GetGameWork().GameMode == kModeAbyss; }

bool Item(const OBJ_CBase* o, int item) { return GetAbyssState()->IsItemActive(o->player, item, 1) != 0; }

// The rate of a three-level item family: 150, 130 or 100 by the highest level held; 0 when
// none is held.
int32_t FamilyRate(const OBJ_CBase* o, int first) {
  if (Item(o, first + 2)) return 150;
  if (Item(o, first + 1)) return 130;
  return Item(o, first) ? 100 : 0;
}

// d × rate / 100, then × family / 100, each step truncated.
int64_t Scale(int64_t d, int64_t rate, int64_t family) { return rate * d / 100 * family / 100; }

// A stat's percentage bonus: trunc(d × (1 + level / 100)), in double as the round start
// computes its stat factors (single precision comes out one short now and then).
int32_t StatScaled(int64_t d, int32_t level) {
  const double m = 1.0 + static_cast<double>(level) / 100.0;
  return VX_FloatToInt(static_cast<double>(KS_Clamp32(d)) * m);
}

OBJ_CBase* FighterOf(OBJ_CBase* o) {
  if (o->isFighter) return o;
  OBJ_CBase* owner = o->owner.Get();
  return owner && owner->isFighter ? owner : nullptr;
}

int64_t HealthPercent(const OBJ_CBase* o) {
  return o->GetMaxHealth() > 0 ? int64_t(o->health) * 100 / o->GetMaxHealth() : 0;
}

}  // namespace

void OBJ_CBase::AbyssHealOnHit() {
  if (!InAbyss()) return;
  const int32_t family = FamilyRate(this, 4);
  OBJ_CBase* fighter = FighterOf(this);
  if (family == 0 || !fighter) return;
  const int32_t damage = attackData.words[AttackData::kDamage];
  if (damage >= 0x3fffffff) return;
  const int32_t divisor = GetAbyssState()->parameters[kAbyssDrainDivisor];
  fighter->AddHealth(KS_Clamp32(int64_t(damage) / (divisor == 0 ? 1 : divisor) * family / 100));
}

void OBJ_CBase::AbyssHitReward(OBJ_CBase* d, int32_t damage) {
  AbyssState* abyss = GetAbyssState();
  if (InAbyss() && d->isFighter && d->health > 0 && player == int(abyss->playerSide))
    abyss->AddDepthPoints(damage, static_cast<OBJ_CCharBase*>(d)->comboHitCount);
}

int32_t OBJ_CBase::AbyssDamage(OBJ_CBase* d, int32_t damage) {
  if (!InAbyss() || damage == 0) return damage;
  AbyssState* abyss = GetAbyssState();
  const int32_t* p = abyss->parameters;
  int64_t v = StatScaled(damage, abyss->GetStatLevel(player, 0));
  for (int item = 27; item >= 25; --item) {
    if (!Item(this, item)) continue;
    if (abyss->RollItemChance(player, item)) {
      v = Scale(v, p[kAbyssCriticalRate], FamilyRate(this, 25));
      Cockpit_ShowInfoMessage(static_cast<uint32_t>(player), "LUCKY PUNCH");
    }
    break;
  }
  if (const int32_t family = FamilyRate(this, 34)) v = Scale(v, p[kAbyssBerserkerRate], family);
  const OBJ_CBase* body = parent ? parent.Get() : FighterOf(this);
  if (const int32_t family = FamilyRate(this, 31); family && body && HealthPercent(body) <= p[kAbyssReversalThreshold])
    v = Scale(v, p[kAbyssReversalRate], family);
  const bool projectile = attackData.Byte(20, 0) != 0;
  const bool boosted = ((Item(this, 65) || Item(this, 77)) && projectile) ||
                       (Item(this, 69) && (abyss->QueryFighterValue(player) != 0 || projectile));
  if (boosted) v = v * 150 / 100;
  if (Item(d, 51))
    v = v * 70 / 100;
  else if (Item(d, 50))
    v = v * 80 / 100;
  else if (Item(d, 49))
    v = v * 90 / 100;
  return KS_Clamp32(v);
}

int32_t OBJ_CBase::AbyssChipRate(int32_t rate) const {
  if (!InAbyss() || attackData.words[AttackData::kKind] == 1) return rate;
  const int32_t family = FamilyRate(this, 28);
  if (family == 0) return rate;
  return KS_Clamp32(int64_t(GetAbyssState()->parameters[kAbyssCuttingValue]) * family / 100);
}

int32_t OBJ_CBase::AbyssHeatRate(int32_t rate) const {
  return InAbyss() ? StatScaled(rate, GetAbyssState()->GetStatLevel(player, 2)) : rate;
}
