// A damaging hit on the fighter: the combo scaling and prorations of the received
// damage, the health loss with its knock-out rules, and the combo record, score and
// statistics each hit leaves. Products are formed in 64 bits and clamped before stored.
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_GaugeConstants.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"
#include "game/online/network_mode.h"

namespace {

using namespace char_gauge;

// Positions are counted in 32-bit words of the attack data, so the 32-byte name takes words 27 to
// 34.
enum : int {
  kWordAttackName = 27,  // the attack's 32-byte name
  kWordNoBurst = 24,
  kWordKillKind = 65,
  kWordFinishKind = 78,
  kWordSameMove = 95,
  kWordOneTime = 96,
  kWordMinimum = 97,
};
// Resolved hit-parameter words.
enum : int { kHitComboTime = 15, kHitInitialProration = 18, kHitForcedProration = 19 };

constexpr uint32_t kFlagNoConstantScale = 0x40000;
constexpr uint32_t kFlagForcedOnce = 0x1000;
// The same-move and forced marks are kept on the attacking side, the one-time mark on the fighter
// being hit, and the first-hit mark is set on the attacker's fighter but tested on both.
constexpr uint32_t kStatusSameMoveDone = 0x800;
constexpr uint32_t kStatusForcedDone = 0x2000;
constexpr uint32_t kStatusOneTimeDone = 0x1000;
constexpr uint32_t kStatusFirstHit = 0x100;
constexpr uint32_t kStatusNegativeExempt = 0x100000;
constexpr uint32_t kCharKilledOutright = 0x80000;
constexpr uint32_t kCharClearedOnDamage = 0x40000;
constexpr uint32_t kManagerKnockOut = 0x8;
// On the scale where 10000 is 100 percent, this upper limit is 1000 percent.
constexpr int32_t kProrationMax = 100000;
constexpr int32_t kDefaultConstantScale = 90;
constexpr int32_t kLongCombo = 20;
constexpr uint32_t kSelectorOwner = 3;

// An object that is no fighter resolves to its direct owner only; an owner that is itself no
// fighter gives null.
OBJ_CCharBase* SelfOrOwnerFighter(OBJ_CBase* o) {
  if (!o) return nullptr;
  if (o->isFighter) return static_cast<OBJ_CCharBase*>(o);
  OBJ_CBase* owner = o->owner.Get();
  return owner && owner->isFighter ? static_cast<OBJ_CCharBase*>(owner) : nullptr;
}

VX_String32 NameAt(const AttackData& data, int word) {
  VX_String32 name;
  std::memcpy(name.text, &data.words[word], sizeof name.text);
  // The last byte is forced to zero, so a name that fills all 32 bytes is cut to 31 characters and
  // still ends.
  name.text[sizeof name.text - 1] = 0;
  return name;
}

bool IsNamed(const OBJ_CBase* o, const char* name) { return o && o->actionName == KS_Name32(name); }

int32_t Proration(int64_t v) { return v < 0 ? 0 : v > kProrationMax ? kProrationMax : static_cast<int32_t>(v); }

}  // namespace

namespace {

// The statistics of a damaging hit on d: session statistics, the round's first hit, the
// network match's counts and the save data's play counters.
void NoteHitStatistics(OBJ_CCharBase& d, OBJ_CBase* attacker, OBJ_CCharBase* a) {
  GAME_CGameWork& work = GAME_GetGameWork();
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  if (d.comboBroken) save->ClearSessionStats();
  if (!a) return;
  const int32_t side = a->player & 1;
  const bool network = work.GameMode == kModeNetwork;
  // Only the attacker's fighter gets the mark, but both sides are tested, so either side's earlier
  // first hit rules out another one.
  const bool firstOfRound = !(d.statusFlags & kStatusFirstHit) && !(a->statusFlags & kStatusFirstHit);
  if (firstOfRound) a->statusFlags |= kStatusFirstHit;
  if (network && firstOfRound) ++GAME_GetNetworkModeWork()->sideResults[side].firstHits;
  // Testing for equality counts a long combo once, on its twentieth hit; the twenty-first adds
  // nothing. TakeDamage must have raised comboHitCount before this runs.
  if (network && d.comboHitCount == kLongCombo) ++GAME_GetNetworkModeWork()->sideResults[side].longCombos;
  // The mark stays for the whole combo, until ResetCombo clears it.
  if (work.IsSideHumanLocal(side) && d.comboHitCount == 1 && IsNamed(attacker, "BurstObj"))
    d.statusFlags |= kStatusBurstOpened;
  if (!work.IsSideEligible(side, 1, 1)) return;
  if (d.comboHitCount == kLongCombo && !d.comboBroken && d.barrierGauge > 0 && !d.IsNegativePenalty() &&
      !work.IsSideActive(side))
    save->CountPlay(0, 15);
  if (firstOfRound) save->CountPlay(0, 14);
}

}  // namespace

// Works in three stages: scale the attack's damage, take it from health through ApplyDamage, then
// update the combo record. The starting, forced and one-time prorations are applied after the
// damage is dealt, so they weigh on the next hit. The same-move proration comes earlier and
// already reduces this one.
void OBJ_CCharBase::TakeDamage(OBJ_CBase* attacker) {
  OBJ_CCharBase* a = SelfOrOwnerFighter(attacker);
  const int32_t* w = receivedAttack.words;
  const int64_t d0 = w[AttackData::kDamage];
  const bool alive = health >= 1;
  charStateFlags &= ~kCharClearedOnDamage;
  lastHitNames[0] = NameAt(receivedAttack, kWordAttackName);

  int64_t d = d0;
  // An empty barrier and the negative penalty stack: 1000 becomes 1500, then 2250.
  if (barrierGauge <= 0) d = d * 150 / 100;
  if (IsNegativePenalty()) d = d * 150 / 100;
  // A defence rate of 0 would divide by zero: it reads as 100.
  const int64_t rate = defenceRate == 0 ? 100 : defenceRate;
  d = DamageToObject(attacker, KS_Clamp32(d * 100 / rate));
  d = d * comboStartRate / 100;

  // A word of -1 turns the check off. The mark on the attacking object limits it to one check
  // until the mark is cleared, so the later hits of one multi-hit move do not count as repeats of
  // it.
  if (attacker && w[kWordSameMove] != -1 && !(attacker->statusFlags & kStatusSameMoveDone)) {
    bool seen = false;
    for (VX_String32& name : comboMoveNames) {
      // An empty place ends the search: the move is new and is remembered there. When all places
      // are taken by other moves, a new one is neither remembered nor counted as seen.
      if (name.text[0] == 0) {
        name = attacker->actionName;
        break;
      }
      if (name == attacker->actionName) {
        seen = true;
        break;
      }
    }
    if (seen) comboProration = KS_Clamp32(int64_t(w[kWordSameMove]) * comboProration / 100);
    attacker->statusFlags |= kStatusSameMoveDone;
  }

  // The first hit of a combo skips this block. For a later hit with 1000 left at proration 8000,
  // the result is 800, then 720 at the default 90 percent. A minimum of 75 raises it to 750,
  // because the minimum is taken from d0, the damage before any scaling.
  if (comboHitCount != 0) {
    d = int64_t(comboProration) * d / 10000;
    if (!(w[AttackData::kFlags] & kFlagNoConstantScale)) d = (a ? a->constant18259 : kDefaultConstantScale) * d / 100;
    if (w[kWordMinimum] != 0) {
      const int64_t least = int64_t(w[kWordMinimum]) * d0 / 100;
      if (d < least) d = least;
    }
  }
  // This replaces all earlier scaling with the fighter's whole remaining health. ApplyDamage can
  // still leave 1 health if cannotDie is set.
  if (w[kWordKillKind] == 3) {
    d = health;
    if (a) a->charStateFlags |= kCharKilledOutright;
  }
  const int32_t dealt = KS_Clamp32(d);
  ApplyDamage(attacker, dealt);
  damageTaken = KS_Clamp32(int64_t(damageTaken) + dealt);

  if (!(statusFlags & kStatusNegativeExempt)) {
    int32_t counts = negativeState.negativePenalty;
    if (IsTrainingMode()) {
      // In training, setting 1 forces the count on and 2 forces it off; other values keep the
      // fighter's real penalty state.
      const int32_t setting = GetTrainingSettingByName("TRI_Negative");
      if (setting == 1) counts = 1;
      if (setting == 2) counts = 0;
    }
    if (counts) negativeState.negativeDamage = KS_Clamp32(int64_t(negativeState.negativeDamage) + dealt);
  }

  // comboHitCount counts damaging hits only, while comboCount also holds hits added by
  // AddComboHits, so the two can differ.
  ++comboHitCount;
  ++comboCount;
  comboShownFrames = 1;
  lastDamage = dealt;
  GAME_CPlayerRecord* record = a ? a->GetPlayerInfo() : nullptr;
  if (record) record->Score.AddComboBonus(static_cast<uint32_t>(comboCount));
  comboDamage = KS_Clamp32(int64_t(comboDamage) + dealt);
  // A 0 here marks the combo as open, which ResetCombo later turns into its return value of 1.
  comboFrames = 0;
  framesSinceDamage = 0;
  comboDamageShown = comboDamage;

  const int32_t kind = w[AttackData::kKind];
  if (record) {
    // The bits add up: a counter hit of kind 2 gives 3, and a knock-out at comboCount 2 or more
    // adds 8. The knock-out test needs alive from before ApplyDamage, so hits on a fighter already
    // down earn no second bonus.
    uint8_t bits = (counterHitKind != 0 ? 1 : 0) | (kind == 2 ? 2 : 0) | (kind >= 3 ? 4 : 0);
    if (alive && health < 1) {
      if (comboCount >= 2) bits |= 8;
      if (kind == 3) record->Score.AddDistortionKOBonus();
      if (kind == 4) record->Score.AddAstralHeatBonus();
    }
    record->Score.AddHitBonus(kind, dealt, comboCount, bits);
  }

  if (comboHitCount <= 1) comboBroken = comboGapA = comboGapB = comboGapC = 0;
  // comboFlagA is ignored on a combo's first hit, comboFlagB is not. The shift runs from the
  // oldest place: breaks noted at counts 4 and then 7 leave 7 in comboGapA and 4 in comboGapB. The
  // first hit's clearing has to come before this.
  if ((comboFlagA && comboHitCount >= 2) || comboFlagB) {
    comboGapC = comboGapB;
    comboGapB = comboGapA;
    comboGapA = comboCount;
    comboBroken = 1;
  }
  comboFlagA = comboFlagB = 0;
  NoteHitStatistics(*this, attacker, a);

  if (comboHitCount == 1 && comboStartRate == 100) {
    // The parameter is a percentage, so 70 becomes 7000. This replaces the reset value, and the
    // forced proration below then applies on top: 90 percent of 7000 gives 6300.
    comboProration = KS_Clamp32(int64_t(resolvedHitParams.Word(kHitInitialProration)) * 100);
    comboGravity = 100;
  }
  const int64_t forced = resolvedHitParams.Word(kHitForcedProration);
  // With this flag the forced proration is paid once per marked object; without it, on each hit.
  if (w[AttackData::kFlags] & kFlagForcedOnce) {
    // Under switch 717 the once-per-attacker mark is kept on the attacker's owner, so all of
    // a fighter's objects share it.
    OBJ_CBase* payer = attacker;
    if (payer && IsRuleSwitch717())
      if (OBJ_CBase* o = payer->GetControlObject(kSelectorOwner)) payer = o;
    if (payer && !(payer->statusFlags & kStatusForcedDone)) {
      payer->statusFlags |= kStatusForcedDone;
      comboProration = KS_Clamp32(forced * comboProration / 100);
    }
  } else {
    comboProration = KS_Clamp32(forced * comboProration / 100);
  }
  // This mark sits on the fighter being hit, so once one attack has applied its one-time
  // proration, other attacks cannot add theirs until the mark is cleared. A word of -1 opts out.
  if (w[kWordOneTime] != -1 && !(statusFlags & kStatusOneTimeDone)) {
    statusFlags |= kStatusOneTimeDone;
    comboProration = KS_Clamp32(int64_t(comboProration) * w[kWordOneTime] / 100);
  }
  comboGravity = KS_Clamp32(int64_t(comboGravity) + resolvedHitParams.Word(kHitComboTime));
  if (health <= 0) BATTLE_CObjectManager::GetInstance()->flags |= kManagerKnockOut;
  // Once, at the end: the steps before may leave the range and come back into it.
  comboProration = Proration(comboProration);
}


// Everything after the health change runs only for the hit that takes health from at least 1 to
// below 1. Hits that leave the fighter standing, or strike one already at 0, return early.
void OBJ_CCharBase::ApplyDamage(OBJ_CBase* attacker, int32_t damage) {
  const bool alive = health >= 1;
  AddHealth(KS_Clamp32(-int64_t(damage)));
  const int32_t killKind = receivedAttack.words[kWordKillKind];
  // Kill kinds 1 and 2 and cannotDie bring health back to 1, so the next line returns and no
  // finish is recorded.
  if (alive && health < 1 && (cannotDie || killKind == 1 || killKind == 2)) Command23021(1);
  if (!alive || health >= 1) return;

  const int32_t kind = receivedAttack.words[AttackData::kKind];
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  if (attacker) story->battle.finishAction = attacker->actionName;
  int32_t finish = receivedAttack.words[kWordFinishKind];
  // A finish kind given by the attack wins. Otherwise it comes from the attack kind: 3 gives 2, 4
  // gives 3, the rest give 1. The two story marks are set only on this derived path.
  if (finish == 0) {
    finish = kind == 3 ? 2 : kind == 4 ? 3 : 1;
    if (kind == 3) story->battle.finishKind3 = 1;
    if (kind == 4) story->battle.finishKind4 = 1;
  }
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  // Both values only rise here, so a weaker finish recorded later does not replace a stronger one.
  if (finish > manager->finishKind) manager->finishKind = finish;
  if (kind > manager->finishMoveKind) manager->finishMoveKind = kind;

  const OBJ_CCharBase* a = SelfOrOwnerFighter(attacker);
  if (!a || !attacker) return;
  const GAME_CGameWork& work = GAME_GetGameWork();
  const int32_t side = a->player & 1;
  if (!work.IsSideEligible(side, 1, 1)) return;
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  auto saveByte = [&](uint32_t offset) { return save->GetOption(offset) & 0xFF; };
  // Progress depends on which fighter the attacking side plays, but the action tested is that of
  // the attacking object itself, which may be something the fighter owns.
  switch (work.BattleSlot[side].Fighter) {
    case 2:
      if (IsNamed(attacker, "maju") && attacker->actionFrame > 200) save->AddAchievementProgress(33, 1, 1);
      break;
    case 5:
      if (IsNamed(attacker, "GETBDrop") && saveByte(232093) == 1) save->AddAchievementProgress(36, 1, 1);
      break;
    case 18:
      if (saveByte(232106) == 0) save->AddAchievementProgress(49, 1, 1);
      break;
    default:
      break;
  }
}
