// Hit classification: what a contact of the attacker's hit box with the defender's hurt
// box is, before anything is copied or damaged. The defender's point (invulnerable or
// armour, with its coverage, level, charges and durability), its catch flag, its throw
// link and a fighter's guard state decide between nothing, hit, guard, whiff, armoured
// hit and guard crush.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "game/modes/training_mode_info.h"

namespace {

// Settles a contact in one pass of ordered tests, where the first test to decide returns: the
// defender's point, its catch, its throw links, then its guard. ClassifyHit runs on the attacker
// and compares its attackData with the defence fields that the 22000 commands set on the defender.
// The order matters because the pass also changes the defender: it can spend a point charge, run a
// catch command or turn the guard. Bits are ORed into outFlags, so the caller must initialise it.
// The enum holds word positions in the attack record.
enum : int { kContactWord = 9, kThrowWord = 10, kHeightWord = 20, kCrushWord = 21, kPointWord = 60, kKindDWord = 61 };

// Coverage bits of the point mask.
constexpr uint32_t kCoverStrike = 0x80, kCoverProjectile = 0x100, kCoverFlag20 = 0x20000;
// Either bit keeps the point active without a frame count; Command22007 and Command22009 set them.
constexpr uint32_t kPointActiveBits = 0x2 | 0x4;

constexpr uint32_t kStateDamaged = 0x4;
constexpr uint32_t kStateWhiffedAgainst = 0x10;
constexpr int kSelectorSelf = 23;

constexpr uint32_t kStateCrouchGuard = 0x40000;
constexpr uint32_t kFrameGuardStanding = 0x80, kFrameGuardCrouching = 0x100;
constexpr uint32_t kMissionAutoGuard = 0x20;

// The dummy's guard settings 2 and 3 barrier-guard on their own.
bool IsBarrierDummy(const OBJ_CBase* o) {
  const GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  const int32_t setting = training->guardType[o->player & 1];
  return training->IsDummySide(o->player) && (setting == 2 || setting == 3);
}

// Lessons that guard for the player and the training dummy with its guard switch off turn
// a ground guard to the attack's height.
bool GuardsAtAttackHeight(const OBJ_CBase* o) {
  if (IsTutorialModeGame() || IsChallengeMode()) {
    const GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
    if ((mission->flags & kMissionAutoGuard) && mission->guideWord == 0) return true;
  }
  return IsTrainingMode() && GAME_CTrainingModeInfo::GetInstance()->IsDummySide(o->player) &&
         GetTrainingSettingByName("TRI_GuardSwitch") == 0;
}

void TurnGuardToHeight(OBJ_CCharBase* f, const AttackData& a) {
  // A guard height already marked in frameFlags stands, so a second attack cannot turn the guard
  // again while the mark is there.
  if (f->frameFlags & (kFrameGuardStanding | kFrameGuardCrouching)) return;
  if (a.IsOverheadOnly()) {
    f->frameFlags |= kFrameGuardStanding;
    f->stateFlags &= ~kStateCrouchGuard;
  } else if (a.IsLowOnly()) {
    f->frameFlags |= kFrameGuardCrouching;
    f->stateFlags |= kStateCrouchGuard;
  }
}

bool IsStrike(const AttackData& a) { return a.Byte(kHeightWord, 1) != 0; }
bool IsProjectile(const AttackData& a) { return a.Byte(kHeightWord, 0) != 0; }

}  // namespace

// Returns 1 when the attack carries a property that the point's mask does not cover. Each property
// has its own mask bit, and one uncovered property is enough to bypass the point.
uint32_t OBJ_CBase::IsPointBypassed(const OBJ_CBase* defender, const OBJ_CBase* attacker) {
  const AttackData& a = attacker->attackData;
  const uint32_t mask = defender->defenseFlags;
  if (a.Level8(kHeightWord, 2) > 0 && a.Level8(kHeightWord, 3) > 0 && !(mask & 0x2000)) return 1;
  if (a.Byte(kContactWord, 2) && !(mask & 0x200)) return 1;
  if (a.Byte(kContactWord, 3) && !(mask & 0x8000)) return 1;
  // This exemption comes after the first three tests, so those still bypass the point for a
  // projectile; it spares the projectile the height and byte tests below.
  if ((mask & 0x40000) && IsProjectile(a)) return 0;
  if ((a.IsOverheadOnly() && !(mask & 0x800)) || (a.IsLowOnly() && !(mask & 0x1000)) ||
      (a.IsMidOnly() && !(mask & 0x400)) || (a.IsAirUnblockable() && !(mask & 0x10000)))
    return 1;
  // These four bytes are the ones Command11058 writes, matched with the mask bits Command22019
  // sets, in the same operand order.
  if ((a.Byte(kPointWord, 1) && !(mask & 0x8)) || (a.Byte(kPointWord, 2) && !(mask & 0x10)) ||
      (a.Byte(kPointWord, 3) && !(mask & 0x20)) || (a.Byte(kKindDWord, 0) && !(mask & 0x40)))
    return 1;
  return 0;
}

bool OBJ_CBase::IsAutoBarrierSide() const {
  if (IsHumanControlStyle2()) return true;
  const OBJ_CBase* o = owner ? owner.Get() : this;
  // isFighter is tested before the cast because the owner, or the object itself when it has no
  // owner, need not be a fighter.
  return IsBarrierDummy(o) && o->isFighter && static_cast<const OBJ_CCharBase*>(o)->barrierGauge > 0;
}

int32_t OBJ_CBase::ClassifyHit(OBJ_CBase* d, uint32_t secondaryContact, uint32_t* outFlags, int32_t* outValue) {
  const AttackData& a = attackData;
  // 1. Coverage; a charged point covers every kind.
  uint32_t cover = d->defenseFlags & (kCoverStrike | kCoverProjectile | kCoverFlag20);
  const bool charged = d->pointCharges > 0 && !(d->stateFlags & kStateDamaged);
  if (charged) cover = kCoverStrike | kCoverProjectile | kCoverFlag20;

  // 2. The point.
  bool armourPoint = false, otherPoint = false;
  // A secondary contact counts as an active point even with no frames, bits or charges.
  const bool active = d->invulFrames > 0 || (d->defenseFlags & kPointActiveBits) || charged || secondaryContact;
  // An attack with neither the strike nor the projectile byte set is covered whatever the coverage
  // bits say.
  const bool covered = (!IsStrike(a) && !IsProjectile(a)) || (IsStrike(a) && (cover & kCoverStrike)) ||
                       (IsProjectile(a) && (cover & kCoverProjectile)) ||
                       ((a.words[AttackData::kFlags] & 0x20) && (cover & kCoverFlag20));
  // The point must be at least as high as the attack's level byte: level 1 against byte 2 skips
  // the point, and the contact goes on to the catch, link and guard tests.
  if (d->defenseLevel >= a.Byte(kPointWord, 0) && active && covered) {
    bool pointContact = true;
    if (d->armorDamageLimit != kUnset) {
      *outFlags |= kContactDurability;
      // A value equal to the limit is still held. With a limit of 500, a value of 600 reports 500
      // through outValue and passes the point by.
      if (GetLevelDefault(a, this) > d->armorDamageLimit) {
        *outValue = d->armorDamageLimit;
        pointContact = false;
      }
    }
    if (pointContact) {
      if (charged) {
        // The charge is spent here, so a contact that a later step turns into a whiff, nothing or
        // a plain hit has still cost one.
        if (d->pointCharges > 0) --d->pointCharges;
        armourPoint = true;
      } else if (d->defenseMode == 0) {
        // Mode 0 ends the contact at once: a bypassed point is hit, otherwise the attack whiffs.
        // The catch and link tests are not reached.
        if (IsPointBypassed(d, this)) return kOutcomeHit;
        if (!(d->stateFlags & kStateWhiffedAgainst)) *outFlags |= kContactWhiffSound;
        return kOutcomeWhiff;
      } else if (d->defenseMode == 1) {
        armourPoint = true;
      } else {
        // Other modes skip the guard step as well, so the three values stay at 100.
        otherPoint = true;
      }
    }
  }

  // 3. Catch.
  if (d->statusFlags & kStatusCatch) {
    d->Command23090(kSelectorSelf);
    return kOutcomeWhiff;
  }

  // 4. Throw links.
  if ((d->stateFlags & kStateHeldByLink) && d->lockPartner.Get() != this) return kOutcomeNone;
  // A defender holding a link can be touched only by its partner, and then only if byte 39 of the
  // attack is set.
  if ((d->stateFlags & kStateHoldingLink) && (d->lockPartner.Get() != this || !a.Byte(kContactWord, 3)))
    return kOutcomeNone;

  // 5. Guard values: air, high, low.
  int32_t airV = 100, highV = 100, lowV = 100;
  // Stays false for armour, which shares the three values but must not end as a guard. A value
  // left at 100 is beyond the 0 to 99 that Command11035 to Command11040 can store.
  bool guarded = false;
  if (armourPoint) {
    if (IsPointBypassed(d, this)) return kOutcomeHit;
    *outFlags |= kContactGuarded;
    airV = d->defenseRates[0], highV = d->defenseRates[1], lowV = d->defenseRates[2];
  } else if (!otherPoint && d->isFighter) {
    auto* f = static_cast<OBJ_CCharBase*>(d);
    if ((f->GetGuardState() == 2 || f->GetGuardState() == 3) && GuardsAtAttackHeight(f)) TurnGuardToHeight(f, a);
    // Read again after the possible turn, so that the values below follow the new guard height.
    const int32_t state = f->GetGuardState();
    const bool autoBarrier = (f->IsHumanControlStyle2() || IsBarrierDummy(f)) && f->autoBarrier != 0;
    const bool strong = f->IsGuardFreshOrBarrier() || autoBarrier;
    if (state == 1) {
      airV = (f->IsBarrierGuarding() || autoBarrier) ? 4 : 3;
    } else if (state == 3) {
      // State 3 is weak against high and strong against low, and state 2 is the reverse. For
      // example, a low level of 3 beats a plain state 3 guard (3 >= 3) but not a strong one (3 >=
      // 4 fails).
      highV = strong ? 2 : 1, lowV = strong ? 4 : 3;
    } else if (state == 2) {
      highV = strong ? 4 : 3, lowV = strong ? 2 : 1;
    }
    if (state >= 1 && state <= 3) {
      *outFlags |= kContactGuarded;
      guarded = true;
    }
  }

  // 6. Result: levels reaching a value hit, crush levels reaching one crush.
  if (a.Level8(kCrushWord, 0) >= airV || a.Level8(kHeightWord, 3) >= highV || a.Level8(kHeightWord, 2) >= lowV)
    return kOutcomeHit;
  // Tested after the hit levels, so an attack that reaches both is a hit and not a crush.
  if (a.Level8(kCrushWord, 3) >= airV || a.Level8(kCrushWord, 2) >= highV || a.Level8(kCrushWord, 1) >= lowV)
    return kOutcomeCrush;
  if (guarded) return kOutcomeGuard;
  // Attack flag 0x200 turns contact with armour into nothing at all.
  if (armourPoint) return (a.words[AttackData::kFlags] & 0x200) ? kOutcomeNone : kOutcomeArmour;
  return kOutcomeHit;
}
