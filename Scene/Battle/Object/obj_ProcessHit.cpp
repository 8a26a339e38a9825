// The hit routine: one contact of the attacker's hit box with the defender, classified,
// recorded in both objects and applied in a fixed order: the received copy, script
// events and hooks, heat, guard stun, armour, hit stop, throws, damage, chip, guard
// primers and barrier, effects, the negative gauge and the attacker's lifetime. Every
// product of damage and rates is formed in 64 bits and kept in the 32-bit range.
#include <cstring>
#include <initializer_list>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/hud/cockpit_base.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/training_mode_info.h"

namespace {

// Word indexes into AttackData. Counter mode, throw, contact and primer hits are read from an
// object's own attackData; the others are read from the defender's received copy and are valid
// only after ReceiveAttack has run.
enum : int {
  kWordExtraGuardStop = 4,
  kWordExtraHitStop = 5,
  kWordHitStop = 7,
  kWordContact = 9,
  kWordThrow = 10,
  kWordGuardStun = 11,
  kWordChipRate = 14,
  kWordCounterMode = 22,
  kWordHeatRate = 23,
  kWordAttraction = 56,
  kWordFinishKind = 65,
  kWordHitMove = 79,
  kWordHitMoveX = 80,
  kWordHitMoveY = 81,
  kWordPoisonTime = 90,
  kWordPoisonAmount = 91,
  kWordPrimerDamage = 93,
  kWordPrimerHits = 94,
  kWordGuardDrain = 101,
};

constexpr uint32_t kStateDamaged = 0x4;
constexpr uint32_t kStateGuardedBit = 0x100;
constexpr uint32_t kStateGuard = 0x100000;
// Contains kStateGuard (0x100000) as well as 0x400000, so a crushed defender also passes a test
// for the guard bit.
constexpr uint32_t kStateCrush = 0x500000;
constexpr uint32_t kStateJustGuard = 0x08000000;
constexpr uint32_t kStateWhiffedAgainst = 0x10;
constexpr uint32_t kStateStopOnGuard = 0x80000000;
constexpr uint32_t kStatusEndsAttack = 0x4000;
constexpr uint32_t kSuperFlashRequest = 0x10000000;
// One guard primer is stored as 10000 units of guardPrimer.
constexpr int32_t kPrimer = 10000;
constexpr int32_t kRefOwn = 101, kRefContact = 102;

// Global parameters: heat shares on a hit and on a guard, attacker and defender.
constexpr int kParamHeatHitA = 357, kParamHeatHitD = 358, kParamHeatGuardA = 359, kParamHeatGuardD = 360;

using ks_cmd_math::AsFighter;

// The fighter an object belongs to: itself or its owner.
OBJ_CCharBase* OwnerFighter(OBJ_CBase* o) {
  if (!o) return nullptr;
  if (o->isFighter) return static_cast<OBJ_CCharBase*>(o);
  return AsFighter(o->owner.Get());
}

// Selects between two sets of rules: the heat formula, what blocks chip damage, relinking in
// MoveOnHit and the armour flash all depend on it.
bool RuleSetOn() { return GAME_CGameEnv::GetEtcFunction(GAME_GetCurrentSystemSettings()) != 0; }

bool InMission() { return IsTutorialModeGame() || IsChallengeMode(); }

// An abyss item in effect for the object's player.
bool AbyssItem(const OBJ_CBase* o, int item) {
  // The mode test comes first, so the abyss state is only queried during an abyss run.
  return GAME_GetGameWork().GameMode == kModeAbyss && GetAbyssState()->IsItemActive(o->player, item, 1);
}

constexpr int kAbyssFreeBarrier = 19;
constexpr int kAbyssKeepPrimers = 20;
constexpr int kAbyssStunBonus = 37;
constexpr uint32_t kMissionCounterHits = 0x100;

// Reaches the player's active objects as well as the struck one, so that a companion can react to
// a hit on its fighter.
void RaiseOnPlayer(int32_t player, int event) {
  BATTLE_CObjectManager::GetInstance()->ForEachActive([&](OBJ_CBase* o) {
    if (o->player == player) o->RaiseEvent(event);
  });
}

}  // namespace

// Works in tenths of a point so that successive percentages lose less to truncation: damage 15 at
// 50 percent is 75 tenths, then at a projectile rate of 70 it is 52 tenths, answering 5, where
// whole points would give 7 and then 4. An attacker without a fighter, itself or its owner, counts
// as 100 percent.
int32_t OBJ_CBase::DamageToObject(const OBJ_CBase* attacker, int32_t damage) const {
  const OBJ_CCharBase* fighter = attacker && attacker->isFighter ? static_cast<const OBJ_CCharBase*>(attacker)
                                 : attacker && attacker->owner && attacker->owner->isFighter
                                     ? static_cast<const OBJ_CCharBase*>(attacker->owner.Get())
                                     : nullptr;
  int64_t d = int64_t(damage) * (fighter ? fighter->damageRateA : 100) * 10 / 100;
  if (attacker && attacker->attackData.Byte(20, 0)) d = d * projectileDamageRate / 100;
  // Relies on hitOutcome of the current contact, which ProcessHit stores before any damage is
  // computed. The defense word is the percentage let through, so 0 means no damage.
  if (hitOutcome == kOutcomeArmour) d = d * defenseWord / 100;
  return KS_Clamp32(d / 10);
}

// Only answers the new state; ApplyHitDamage writes the flag. Since kStatusTumble is itself one of
// the tests, an object already tumbling keeps doing so unless the hit kind rules it out.
bool OBJ_CBase::UpdateTumbleFlag() const {
  if (receivedAttack.words[AttackData::kFlags] & 0x4000) return true;
  const int32_t kind = resolvedHitParams.Word(22);
  // Kinds 0 and 2 to 8 end here; only kind 1 and values outside 0 to 8 reach the posture tests.
  if (kind == 0 || (kind >= 2 && kind <= 8)) return false;
  const uint32_t state = isFighter ? static_cast<const OBJ_CCharBase*>(this)->charStateFlags : 0;
  if (IsHealthDepleted() && (state & 0x1)) return true;
  // When the last term is reached 0x20000 is known to be clear, so it amounts to bit 0x2 being
  // set. A non-fighter has state 0 and depends on being airborne or already tumbling.
  return IsAirborne() || (state & 0x20000) || (statusFlags & kStatusTumble) ||
         (((state & 0x2) != 0) != ((state & 0x20000) != 0));
}

void OBJ_CBase::SpawnDrain(OBJ_CBase* target, int32_t amount) {
  Command4004(KS_Name32("drain_base"), kRefOwn);
  // The new object is reached only through lastCreated, so the amount has to be stored before
  // anything else is created.
  if (OBJ_CBase* drain = lastCreated.Get()) drain->workValues[0] = amount;
  if (OBJ_CCharBase* f = AsFighter(target)) {
    f->drainTotals[0] = KS_Clamp32(int64_t(f->drainTotals[0]) + amount);
    f->drainTotals[1] = KS_Clamp32(int64_t(f->drainTotals[1]) + amount);
  }
}

// Runs on the defender after its received copy is filled. It first adjusts one operand as the
// attack's words ask, then applies the effects that depend on the attacker's fighter, and these
// are skipped if there is none.
void OBJ_CBase::ApplyContactOperands(int32_t outcome, OBJ_CBase* attacker) {
  const int32_t* w = receivedAttack.words;
  const uint32_t mask = static_cast<uint32_t>(w[85]) & 0xFF;
  // The mask selects the outcomes: 0x1 hit, 0x2 guard, 0x8 armour; 0x4 also admits defenders that
  // are not fighters. A crush matches no bit and changes nothing here.
  const bool byOutcome = (outcome == kOutcomeHit && (mask & 0x1)) || (outcome == kOutcomeGuard && (mask & 0x2)) ||
                         (outcome == kOutcomeArmour && (mask & 0x8));
  if (byOutcome && (isFighter || (mask & 0x4)) && w[84] != 0) {
    if (OBJ_CBase* target = GetControlObject(static_cast<uint32_t>(w[84]))) {
      const int64_t v = int64_t(target->GetOperandValue(static_cast<uint32_t>(w[86]), w[87])) + w[83];
      // Word 88 is the upper limit and word 89 the lower: a value of 90 with 20 added and limits 0
      // to 100 is stored as 100. The sum is 64-bit, so it cannot overflow before the limits apply.
      const int64_t clamped = v > w[88] ? w[88] : v < w[89] ? w[89] : v;
      target->SetOperandValue(w[86], w[87], KS_Clamp32(clamped));
    }
  }
  OBJ_CCharBase* owner = OwnerFighter(attacker);
  if (!owner) return;
  // While this counter is non-zero the branch replaces Command23149 for both outcomes: a hit on a
  // fighter sets the cursed flag, and a guard does nothing here.
  if (std::strcmp(owner->charCode.text, "qr") == 0 && owner->fighterCounters[0]) {
    if (outcome == kOutcomeHit && isFighter) statusFlags |= kStatusCursed;
  } else if (isFighter && outcome == kOutcomeHit) {
    owner->Command23149(static_cast<uint32_t>(w[98]));
  } else if (isFighter && outcome == kOutcomeGuard) {
    owner->Command23149(static_cast<uint32_t>(w[99]));
  }
  if (outcome == kOutcomeHit && isFighter && w[100] != 0) {
    auto* self = static_cast<OBJ_CCharBase*>(this);
    // The table is read at 0 to 15 while the count keeps rising, so hits after the sixteenth reuse
    // the last entry. An entry of 200 with word 100 at 50 drains 100.
    const int32_t index = self->drainCount < 0 ? 0 : self->drainCount > 15 ? 15 : self->drainCount;
    attacker->SpawnDrain(this, KS_Clamp32(int64_t(owner->drainTable[index]) * w[100] / 100));
    self->drainCount = KS_Clamp32(int64_t(self->drainCount) + 1);
  }
}

// A guard is just if the guard age is 0 to 7 frames, if the bonus counter is above 35999, or if a
// training dummy is set to guard type 1 or 3. The tests run in that order and the later ones are
// skipped once one holds.
void OBJ_CBase::MarkJustGuard(OBJ_CCharBase* d) {
  bool just = d->framesSinceGuard < 8;
  if (!just && d->guardBonusCounter > 35999) {
    just = true;
    // The status bit keeps the message from being shown again on every later guard while the bonus
    // lasts.
    if (!(d->statusFlags & kStatusGuardBonusShown)) {
      d->statusFlags |= kStatusGuardBonusShown;
      Cockpit_ShowInfoMessage(static_cast<uint32_t>(d->player), "Guard Bonus");
    }
  }
  const GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  if (!just && training->IsDummySide(d->player)) {
    const int32_t setting = training->guardType[d->player & 1];
    just = setting == 1 || setting == 3;
  }
  // Written before the early return, so an ordinary guard also resets the mission's mark to 0.
  if (InMission()) GAME_CMissionModeInfo::GetInstance()->justDefence = just ? 1 : 0;
  if (!just) return;
  d->stateFlags |= kStateJustGuard;
  d->hitTimerB = 14;
  d->guardCounter = 0;
  // Putting the guard age at its cap closes the window, so the same guard does not count as fresh
  // for the next contact.
  d->framesSinceGuard = OBJ_CCharBase::kGuardAgeCap;
  d->AddHeatGauge(300, 1);
  if (GAME_CPlayerRecord* record = d->GetPlayerInfo()) record->Score.AddJustGuardBonus();
}

// Grades the contact in d->counterHitKind: 2 for a fresh counter hit, 1 for a hit that inherits
// one, 0 for none. It must run before ReceiveAttack, because it looks at the previous attack still
// held in the defender's received copy.
void OBJ_CBase::DecideCounterHit(OBJ_CBase* d, int32_t outcome) {
  d->counterHitKind = 0;
  OBJ_CCharBase* f = AsFighter(d);
  if (!f) return;
  const int32_t* w = attackData.words;
  if (outcome == kOutcomeHit) {
    const int32_t mode = w[kWordCounterMode];
    const bool dummyCounter = GAME_CTrainingModeInfo::GetInstance()->IsDummySide(f->player) &&
                              GetTrainingSettingByName("TRI_CounterHit") != 0;
    const bool missionCounter = InMission() && (GAME_CMissionModeInfo::GetInstance()->flags & kMissionCounterHits);
    const bool counterState = f->counterState != 0 || dummyCounter || missionCounter;
    // Mode 0 needs a counter state and a defender not already in damage, mode 2 counts regardless
    // of both, and other modes do not count.
    const bool counts = (mode == 0 && counterState && !(d->stateFlags & kStateDamaged)) || mode == 2;
    // The carry lasts only while the previous received attack had flag 0x8000. A counter hit with
    // that flag gives kind 2 and sets the carry; the attacker's next hit, if not a counter itself,
    // then gets kind 1.
    if (!(d->receivedAttack.words[AttackData::kFlags] & 0x8000)) statusFlags &= ~kStatusCounterCarry;
    if (counts) {
      d->counterHitKind = 2;
      if (w[AttackData::kFlags] & 0x8000) statusFlags |= kStatusCounterCarry;
    } else if (statusFlags & kStatusCounterCarry) {
      d->counterHitKind = 1;
    }
  }
  const AttackData& own = d->attackData;
  // Describes the defender's own move: a throw of kind 1, within its first 16 frames, in a counter
  // state and with no reject penalty. The flag is rewritten on each contact with a fighter,
  // whatever the outcome, so it does not go stale.
  const bool rejectable = f->rejectPenalty == 0 && own.Byte(kWordThrow, 0) && own.words[AttackData::kKind] == 1 &&
                          f->counterState != 0 && d->actionFrame <= 16;
  if (rejectable)
    d->statusFlags |= kStatusThrowRejectable;
  else
    d->statusFlags &= ~kStatusThrowRejectable;
  // A throw that meets a rejectable throw loses its counter hit, and with it the stun bonus below.
  if (attackData.Byte(kWordThrow, 0) && (d->statusFlags & kStatusThrowRejectable)) d->counterHitKind = 0;
  if (d->counterHitKind == 0) return;
  // Outside the abyss only flag 0x800 grants the bonus. In the abyss the item grants it too, but
  // an attacker in the action BurstObj gets none, even with the flag.
  const bool stunBonus = GAME_GetGameWork().GameMode != kModeAbyss
                             ? (w[AttackData::kFlags] & 0x800) != 0
                             : !(actionName == KS_Name32("BurstObj")) &&
                                   (AbyssItem(this, kAbyssStunBonus) || (w[AttackData::kFlags] & 0x800));
  if (stunBonus) d->statusFlags |= kStatusStunBonus;
}

void OBJ_CBase::MoveOnHit(OBJ_CBase* d) {
  const int32_t* w = d->receivedAttack.words;
  // The link is taken off while the position is written and put back afterwards, so the new
  // coordinates are not set on a linked fighter.
  const bool relink = RuleSetOn() && d->isFighter && (d->stateFlags & kStateLinkRelative);
  if (relink) d->SetPositionLink(0);
  const int64_t g = GetFacingSign();
  // Mode 1 places the defender relative to the attacker, 2 at fixed coordinates, 3 relative to its
  // own position. Modes 1 and 3 mirror x by the attacker's facing: in mode 1 an attacker at 200000
  // with sign -1 and an x word of 50000 gives 150000.
  switch (w[kWordHitMove]) {
    case 1:
      d->SetWorldPosX(KS_Clamp32(GetWorldPosX() + g * w[kWordHitMoveX]));
      d->SetWorldPosY(KS_Clamp32(int64_t(GetWorldPosY()) + w[kWordHitMoveY]));
      break;
    case 2:
      d->SetWorldPosX(w[kWordHitMoveX]);
      d->SetWorldPosY(w[kWordHitMoveY]);
      break;
    case 3:
      d->SetWorldPosX(KS_Clamp32(d->GetWorldPosX() + g * w[kWordHitMoveX]));
      d->SetWorldPosY(KS_Clamp32(int64_t(d->GetWorldPosY()) + w[kWordHitMoveY]));
      break;
    default:
      break;
  }
  if (relink) d->SetPositionLink(1);
}

// Uses the received damage before the armour deduction and the abyss modifiers, which ProcessHit
// applies later. A side without a fighter gains nothing, and its rates count as 100 in the other
// side's product.
void OBJ_CBase::AddContactHeat(OBJ_CBase* d, int32_t outcome) {
  OBJ_CCharBase* a = OwnerFighter(this);
  OBJ_CCharBase* df = OwnerFighter(d);
  const int64_t dmg = d->receivedAttack.words[AttackData::kDamage];
  const int64_t h = d->receivedAttack.words[kWordHeatRate];
  const bool hit = outcome == kOutcomeHit;
  const int64_t rateA = AbyssHeatRate(GetGlobalParam(hit ? kParamHeatHitA : kParamHeatGuardA));
  const int64_t rateD = GetGlobalParam(hit ? kParamHeatHitD : kParamHeatGuardD);
  const int64_t s = a ? a->heatGiven : 100;
  const int64_t ga = a ? a->heatGain : 100, gd = df ? df->heatGain : 100;
  int64_t gainA, gainD;
  if (!RuleSetOn()) {
    // The two formulas truncate at different points and must keep their order of operations.
    // Damage 3, heat rate 50 and share 150 with the other rates at 100 give 1 here (3 to 1 to 1)
    // but 2 under the rule set (22500 / 10000).
    gainA = dmg * h / 100 * rateA / 100 * s / 100 * ga / 100;
    gainD = dmg * h / 100 * rateD / 100 * s / 100 * gd / 100;
  } else {
    // Under the rule set the defender's gain treats a heat rate below 100, or any attack of kind
    // 3, as 100; the attacker's gain keeps the real rate.
    const int64_t h2 = (d->receivedAttack.words[AttackData::kKind] == 3 || h < 100) ? 100 : h;
    gainA = (dmg * h * rateA / 10000) * ga * s / 10000;
    gainD = (h2 * rateD * dmg / 10000) * gd * s / 10000;
    if (df && hit) df->heatGivenTally = KS_Clamp32(df->heatGivenTally + gainA);
  }
  if (a) a->AddHeatGauge(KS_Clamp32(gainA), 1);
  if (df) df->AddHeatGauge(KS_Clamp32(gainD), 1);
}

void OBJ_CBase::SetContactHitStop(OBJ_CBase* d, int32_t outcome) {
  const int32_t* w = d->receivedAttack.words;
  bool attackerStopped = false, defenderStopped = false;
  if (outcome == kOutcomeArmour) {
    d->RaiseEvent(51);
    d->RaiseEvent(41);
    // In defensePair, entry 0 is for the defender and entry 1 for the attacker; -1 means no
    // override, and the ordinary stop below then applies. For the defender -2 means the attack's
    // hit stop plus its extra guard stop.
    if (d->defensePair[1] != -1 && isFighter) {
      SetIfHigherPriority(d->defensePair[1], 1);
      attackerStopped = true;
    }
    if (d->defensePair[0] != -1) {
      const int32_t stop = d->defensePair[0] == -2 ? KS_Clamp32(int64_t(w[kWordHitStop]) + w[kWordExtraGuardStop])
                                                   : d->defensePair[0];
      d->SetIfHigherPriority(stop, 1);
      defenderStopped = true;
    }
  }
  if (d->counterHitKind == 2) {
    // Raises the flash to 10 but does not shorten a longer one already running.
    if (d->flashRed < 10) d->flashRed = 10;
    const int32_t level = w[AttackData::kLevel];
    // Level 2 passes 0 and each level above adds 10000, so level 4 passes 20000.
    if (level >= 2) d->Command3028(KS_Word(int64_t(level - 2) * 10000), 0);
  }
  if (!attackerStopped) {
    // The attacker stops for one frame more than the attack's hit stop word: 10 gives 11. An
    // object with the keep flag passes the same stop on to its parent.
    const int32_t stop = KS_Clamp32(int64_t(w[kWordHitStop]) + 1);
    SetIfHigherPriority(stop, 1);
    if ((typeFlags & kStateKeepHitStop) && parent) parent->SetIfHigherPriority(stop, 1);
  }
  if (!defenderStopped) d->SetIfHigherPriority(0, 2);
}

void OBJ_CBase::ApplyHitDamage(OBJ_CBase* d) {
  int32_t* w = d->receivedAttack.words;
  // A fighter's loss goes through TakeDamage, which is given the attacker; any other object loses
  // the scaled damage directly.
  if (OBJ_CCharBase* f = AsFighter(d)) {
    f->reactionWords[1] = 0;
    f->TakeDamage(this);
  } else {
    d->AddHealth(-DamageToObject(this, w[AttackData::kDamage]));
  }
  // Evaluated after the damage, because one of its tests asks whether health is depleted.
  if (d->UpdateTumbleFlag())
    d->statusFlags |= kStatusTumble;
  else
    d->statusFlags &= ~kStatusTumble;
  // A new poison replaces the running one instead of adding to it, and an attack with time 0
  // leaves the running one alone.
  if (w[kWordPoisonTime] != 0 && d->isFighter) {
    d->poisonTimer = w[kWordPoisonTime];
    d->poisonDamage = w[kWordPoisonAmount];
  }
  d->stateFlags |= 0x2;
  d->typeFlags &= ~0x8u;
  d->burnTimer = 100;
  // A new hit ends any throw link of either side.
  if (d->stateFlags & kStateHoldingLink)
    if (OBJ_CBase* partner = d->lockPartner.Get()) partner->stateFlags &= ~kStateHeldByLink;
  // Comes after the partner was freed, since this loop clears the holding flag and the link
  // through which the partner is found.
  for (OBJ_CBase* o : {static_cast<OBJ_CBase*>(this), d}) {
    o->stateFlags &= ~(kStateHeldByLink | kStateHoldingLink);
    if (o->lockPartner) o->Command4007(0);
  }
}

// Answers 1 if chip or drain took health, else 0. It writes *crushed only when the guard breaks,
// so the caller must set it to 0 first. A defender that is not a fighter loses nothing here.
uint32_t OBJ_CBase::ApplyGuardDamage(OBJ_CBase* d, uint32_t* crushed) {
  OBJ_CCharBase* f = AsFighter(d);
  if (!f) return 0;
  const int32_t* w = d->receivedAttack.words;
  const int64_t dmg = w[AttackData::kDamage];
  const int64_t rate = AbyssChipRate(w[kWordChipRate]);
  int64_t chip = rate * dmg / 100;
  // Truncation must not erase a chip rate: damage 10 at 5 percent gives 0 and is raised to 1. A
  // rate or damage of 0 still gives none.
  if (chip < 1 && dmg > 0 && rate > 0) chip = 1;
  uint32_t chipOrDrain = 0;
  const bool shielded = RuleSetOn() ? f->IsBarrierGuarding() : f->IsGuardFreshOrBarrier();
  OBJ_CCharBase* owner = OwnerFighter(this);
  if (!shielded && chip > 0) {
    f->ApplyDamage(this, KS_Clamp32(chip));
    chipOrDrain = 1;
  }
  // The drain ignores the shield test above, so a barrier does not stop it.
  if (w[kWordGuardDrain] != 0) {
    f->ApplyDamage(this, w[kWordGuardDrain]);
    SpawnDrain(d, w[kWordGuardDrain]);
    chipOrDrain = 1;
  }
  if (chipOrDrain && owner)
    if (GAME_CPlayerRecord* record = owner->GetPlayerInfo()) record->Score.AddKezuriBonus();
  if (f->IsBarrierGuarding() && !AbyssItem(f, kAbyssFreeBarrier)) {
    // The cost follows the damage up to 1000: damage 1500 takes 500 of the gauge, or 200 in the
    // second human control style.
    const int64_t base = dmg < 1000 ? dmg : 1000;
    f->AddBarrierGauge(KS_Clamp32(-(base * (f->IsHumanControlStyle2() ? 20 : 50) / 100)));
  }

  // Guard primers: each guarded hit of the attack that may still remove primers, unless
  // training switches guard crushes off.
  const bool noCrush = IsTrainingMode() && GetTrainingSettingByName("TRI_GuardCrush") == 1;
  if (!noCrush && attackData.words[kWordPrimerHits] > 0) {
    // The allowance is spent in the attacker's own data, not in the received copy, so it is shared
    // by all the contacts of the attack.
    --attackData.words[kWordPrimerHits];
    if (f->guardPrimer < 4 * kPrimer) f->flashBlue = 10;
    const int32_t before = f->guardPrimer;
    // A partly filled primer is dropped before whole ones are removed: 25000 becomes 20000, and
    // one primer of damage leaves 10000.
    int64_t primer = int64_t(f->guardPrimer) / kPrimer * kPrimer;
    if (!AbyssItem(f, kAbyssKeepPrimers)) primer -= int64_t(w[kWordPrimerDamage]) * kPrimer;
    f->guardPrimer = KS_Clamp32(primer < 0 ? 0 : primer);
    // A barrier turns a crush into a cost: 2000 of the gauge, with one primer left. This must
    // precede the zero test below, which then sees 10000 and does not crush.
    if (f->guardPrimer == 0 && f->IsBarrierGuarding()) {
      if (!AbyssItem(f, kAbyssFreeBarrier)) f->AddBarrierGauge(-2000);
      f->guardPrimer = kPrimer;
    }
    if (f->guardPrimer == 0) {
      d->stateFlags |= kStateCrush;
      if (w[kWordFinishKind] == 2) f->specialDown = 1;
      f->crushDamageRate = GAME_CGameEnv::GetGuardCrushDamageRate(GAME_GetCurrentSystemSettings());
      *crushed = 1;
      if (owner)
        if (GAME_CPlayerRecord* record = owner->GetPlayerInfo()) record->Score.AddGuardCrashBonus();
    } else if (f->guardPrimer < before) {
      d->Command4004(KS_Name32("cmn_digitalcrush"), kRefContact);
    }
  }
  return chipOrDrain;
}

// Runs on the attacker and answers 0 on every path; the result of the contact is left in
// d->hitOutcome. The steps depend on their order, since later ones read flags and the received
// damage that earlier ones have changed.
int OBJ_CBase::ProcessHit(OBJ_CBase* d, uint32_t secondaryContact) {
  // 1. Classification.
  d->stateFlags &= ~kStateJustGuard;
  uint32_t outFlags = 0;
  int32_t outValue = 0;
  int32_t outcome = ClassifyHit(d, secondaryContact, &outFlags, &outValue);
  // A defender with this defense flag ignores secondary contacts that would hit; its other
  // outcomes stand.
  if (outcome == kOutcomeHit && secondaryContact && (d->defenseFlags & 0x4000)) outcome = kOutcomeNone, outFlags = 0;
  d->hitOutcome = outcome;
  if (outcome == kOutcomeNone) return 0;
  OBJ_CCharBase* df = AsFighter(d);

  // 2. Automatic barrier.
  if (outcome == kOutcomeGuard && df && df->IsAutoBarrierSide() && df->autoBarrier) {
    // The barrier is raised before ApplyGuardDamage, so that the chip, gauge and primer rules see
    // it for this same contact.
    if (!df->IsBarrierGuarding()) df->BarrierGuardStep();
    df->easyBarrierTimer = 20;
  }
  // 3. Whiff.
  if (outcome == kOutcomeWhiff) {
    // The timer limits the effect to one per 30 units of whiffSoundTimer. A whiff returns before
    // hitsDone is raised, so it uses up none of the attack's hits.
    if ((outFlags & kContactWhiffSound) && d->whiffSoundTimer < 1) {
      Command4004(KS_Name32("cmn_tekitou_w"), kRefOwn);
      d->whiffSoundTimer = 30;
    }
    d->stateFlags |= kStateWhiffedAgainst;
    return 0;
  }
  // 4. Contact marks.
  frameFlags |= 0x1;
  d->frameFlags |= 0x2;
  const bool guardLike = outcome == kOutcomeGuard || outcome == kOutcomeArmour || outcome == kOutcomeCrush;
  if (guardLike) d->stateFlags |= kStateGuardedBit;
  if (outcome == kOutcomeGuard) d->stateFlags |= kStateGuard;
  if (outcome == kOutcomeCrush) d->stateFlags |= kStateCrush;
  // 5. Just guard.
  if (outcome == kOutcomeGuard && df) MarkJustGuard(df);
  // 6. The touch.
  if (hitsDone >= 0 && hitsDone < kHitTargetCount) AssignObjectRef(hitTargets[hitsDone], d);
  // Counts even when the target list is full; further targets are then kept only in lastHitTarget.
  ++hitsDone;
  AssignObjectRef(lastHitTarget, d);
  // Such a defender uses up all the remaining hits of the attack at once.
  if (d->statusFlags & kStatusEndsAttack) hitsDone = maxHits;
  // 7. A hit on the training dummy draws the training runtime's random words again.
  if (df && IsTrainingMode() && GAME_CTrainingModeInfo::GetInstance()->IsDummySide(df->player))
    GAME_CTrainingModeInfo::GetInstance()->DrawRandomWords();

  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  // 8. A hit stops the defender's own plans.
  if (outcome == kOutcomeHit) {
    if (df) {
      df->stateFlags &= ~(0x800000u | 0x40000u);
      df->reactionWords[0] = df->reactionWords[1] = 0;
    }
    stateFlags |= 0x40;
    RaiseEvent(12);
    d->typeFlags &= ~0x100000u;
    d->flashRequestFlags &= ~kSuperFlashRequest;
    d->freezeFrames = 0;
    d->backdropRequest = 0;
    if (manager->superFlashOwner.Get() == d) ReleaseObjectRef(manager->superFlashOwner);
    d->windFrames = 0;
  }
  // 9. Update priority and the owner's marks.
  manager->contactCounter = KS_WrapAdd(manager->contactCounter, 1);
  // The counter is shared by all objects, so a later contact gets a higher priority number until
  // it wraps.
  updatePriority = static_cast<uint32_t>(manager->contactCounter);
  stateFlags |= 0x21;
  // The owner is marked only while it is still in the action the object was created under; a
  // projectile that outlives its move no longer marks the owner's next one.
  if ((typeFlags & 0x2) && owner && inheritedActionSerial == owner->actionSerial) {
    owner->typeFlags |= 0x20;
    if (outcome == kOutcomeHit && df) owner->typeFlags |= 0x40;
  }
  // 10. Script hooks.
  if (df) RaiseEvent(11);
  // The events and script functions run before the copy of step 12, so a script that reads the
  // defender's received attack here still sees the previous one.
  RaiseEvent(10);
  CallFunction(script_name::OnAttackCollision);
  initCountdown = d->initCountdown = 13;
  if (outcome == kOutcomeHit) {
    d->RaiseEvent(14);
    d->CallFunction(script_name::OnDamage);
    if (df) df->lastHitAction = actionName;
    RaiseOnPlayer(d->player, 43);
  } else if (outcome == kOutcomeGuard || outcome == kOutcomeCrush) {
    d->RaiseEvent(48);
    d->CallFunction(script_name::OnGuard);
    RaiseOnPlayer(d->player, 46);
  } else if (outcome == kOutcomeArmour) {
    d->RaiseEvent(49);
    d->CallFunction(script_name::OnArmor);
  }
  // 11, 12. Counter hit and the received copy.
  DecideCounterHit(d, outcome);
  d->ReceiveAttack(this);
  d->ApplyContactOperands(outcome, this);
  // This points into the defender's copy. Steps 17 and 23 rewrite its damage word, and the damage,
  // guard and gauge steps after them use the changed value, while the attacker's own data keeps
  // the original.
  int32_t* w = d->receivedAttack.words;
  const bool throwing = attackData.Byte(kWordThrow, 0) != 0;
  const bool throwBreak = attackData.Byte(kWordContact, 3) != 0;

  // 13, 14. The abyss heal, wind, the hit move and the throw-break bonus.
  if (outcome == kOutcomeHit) AbyssHealOnHit();
  if ((outcome == kOutcomeHit || outcome == kOutcomeGuard || outcome == kOutcomeArmour) &&
      !(w[AttackData::kFlags] & 0x8))
    d->Command23014();
  if (outcome == kOutcomeHit) {
    // Fighters are moved on every hit; other objects only with a settings index below 2 and the
    // rule set off.
    if (df || (GAME_GetGameEnv()->GetSettingsIndex() < 2 && !RuleSetOn())) MoveOnHit(d);
    if (throwBreak)
      if (GAME_CPlayerRecord* record = GetPlayerInfo()) record->Score.AddThrowoutBonus();
  }
  // 15. Heat; 16. guard stun.
  if (outcome == kOutcomeHit || outcome == kOutcomeGuard || outcome == kOutcomeArmour) AddContactHeat(d, outcome);
  // Four frames longer than the attack's guard stun: 12 gives 16.
  if (outcome == kOutcomeGuard && df) df->guardRecoveryFrames = KS_Clamp32(int64_t(w[kWordGuardStun]) + 4);
  // 17. Armour durability.
  if (outFlags & kContactDurability) {
    // Durability is charged with the full damage before the damage is reduced, so these steps
    // cannot be swapped. With a limit of 500, damage 800 and outValue 500, the limit falls to 0
    // and 300 damage goes on.
    const int64_t left = int64_t(d->armorDamageLimit) - w[AttackData::kDamage];
    d->armorDamageLimit = KS_Clamp32(left < 0 ? 0 : left);
    w[AttackData::kDamage] = KS_Clamp32(int64_t(w[AttackData::kDamage]) - outValue);
  }
  // 18 to 20. Armour stops, the counter flash and hit stop.
  SetContactHitStop(d, outcome);
  // 21. Throws.
  const bool throwLands = outcome == kOutcomeHit && throwing && df;
  // Any other contact with a fighter removes its position link, so a guarded or armoured throw
  // leaves it unlinked.
  if (throwLands)
    ApplyThrowRules(df);
  else if (df)
    df->SetPositionLink(0);
  // 22. Special down, the computer's move records, the guard stop.
  if (outcome == kOutcomeHit) {
    if (df && w[kWordFinishKind] == 2) df->specialDown = 1;
    // The move being performed keeps the computer's two waits: B after being hit out of
    // it, A until it hits.
    if (df && df->IsCPU())
      if (SkillRecord* move = df->PerformedMove()) move->cpuHoldB = 300;
    OBJ_CCharBase* af = AsFighter(this);
    if (af && af->IsCPU())
      if (SkillRecord* move = af->PerformedMove()) move->cpuHoldA = 0;
  } else if ((outcome == kOutcomeGuard || outcome == kOutcomeArmour) && (d->stateFlags & kStateStopOnGuard)) {
    d->SetIfHigherPriority(KS_Clamp32(int64_t(w[kWordExtraHitStop]) + w[kWordHitStop]), 2);
  }
  // The abyss run's depth points take the hit's damage before the abyss modifiers.
  if (outcome == kOutcomeHit) AbyssHitReward(d, w[AttackData::kDamage]);
  // 23. The abyss damage modifiers.
  w[AttackData::kDamage] = AbyssDamage(d, w[AttackData::kDamage]);
  // 24. Damage; 25, 26. guard damage and primers.
  uint32_t crushed = 0, chipOrDrain = 0;
  if (outcome == kOutcomeHit) {
    ApplyHitDamage(d);
    // Must follow ApplyHitDamage, which clears the throw links of both sides and would undo a link
    // taken earlier.
    if (throwLands) TakeThrowLink(d);
  }
  if (outcome == kOutcomeGuard) chipOrDrain = ApplyGuardDamage(d, &crushed);
  // 27. The computer's guard learning, after every contact that got this far.
  if (df && df->IsCPU()) {
    constexpr int32_t kSteps[4] = {60, 10, -60, -60};
    // Each contact moves the four values by fixed steps. If the guard state switched between 2 and
    // 3 since the last contact, the fourth falls by 60 more, 120 in all.
    for (int i = 0; i < 4; ++i) df->guardLearning[i] = KS_Clamp32(int64_t(df->guardLearning[i]) + kSteps[i]);
    const int32_t state = df->GetGuardState();
    const bool heightChanged = (state == 2 && df->lastGuardState == 3) || (state == 3 && df->lastGuardState == 2);
    if (heightChanged) df->guardLearning[3] = KS_Clamp32(int64_t(df->guardLearning[3]) - 60);
    df->lastGuardState = state;
  }
  // 28. Armour damage.
  if (outcome == kOutcomeArmour) {
    // The armour outcome is already stored in d, so this includes the defense word: 1000 damage at
    // a word of 50, with the attacker's rate at 100, costs 500.
    const int32_t loss = d->DamageToObject(this, w[AttackData::kDamage]);
    d->AddHealth(-loss);
    if (RuleSetOn() && d->defenseWord != 0 && loss > 0) d->flashWhite = 16, d->flashWhiteAlt = 8;
  }
  // 29. Guard effects.
  if (guardLike) d->PlayGuardEffect(crushed, chipOrDrain);
  // 30. Attraction.
  if (df) {
    const int64_t t = int64_t(df->magnetFrames) + w[kWordAttraction];
    // Kept within 0 to 960: 900 plus 100 stays at 960, and a negative word can shorten it no
    // further than 0.
    df->magnetFrames = static_cast<int32_t>(t < 0 ? 0 : t > 960 ? 960 : t);
  }
  // 31. The negative gauge.
  const int32_t dmg = w[AttackData::kDamage];
  // An attack by a projectile counts for the fighter that owns it. The last argument is true for
  // guard, armour and crush alike.
  if (OBJ_CCharBase* af = OwnerFighter(this)) af->AddNegative(dmg, 1, outcome != kOutcomeHit);
  if (df) df->AddNegative(dmg, 0, outcome != kOutcomeHit);
  // 32. The attacker's lifetime.
  if (breakRecord.breakDone == 0) {
    // Armour and crush on a fighter use the guard amount; only a clean hit uses breakOnHit.
    // CheckLifetime follows at once, so it judges the sum that includes this contact.
    const int32_t amount = !df                        ? breakRecord.breakOnObject
                           : outcome == kOutcomeHit ? breakRecord.breakOnHit
                                                    : breakRecord.breakOnGuard;
    breakRecord.breakValue = KS_WrapAdd(breakRecord.breakValue, amount);
    CheckLifetime();
  }
  // 33. Low health.
  if (d->GetHealthRatio() < 1) d->RaiseEvent(19);
  if (outcome != kOutcomeHit) return 0;
  // 34. Achievements.
  CountHitAchievements(d);
  // Throws and throw breaks skip the ordinary hit effect but still get the contact marks.
  if (!throwing && !throwBreak) d->PlayHitEffect();
  ShowContactMarks(d, outFlags);
  return 0;
}
