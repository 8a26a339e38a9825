// The combo record the fighter keeps as the receiving side: its reset at a combo's end
// and at the round start, the combo counter the script raises, and the reaction voices
// after a long combo.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_GaugeConstants.h"
#include "Scene/Battle/Object/Char/char_SystemWords.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/online/network_mode.h"

namespace {

using namespace char_gauge;

constexpr int32_t kReactionWindow = 190;
constexpr int32_t kReactionWait = 150;
constexpr int32_t kFirstReactionVoice = 64;
constexpr uint32_t kStatusEndedByCombo = 0x241400;
constexpr uint32_t kStatusComboMark = 0x80;
constexpr uint32_t kCharEndedByCombo = 0x3200;
constexpr int kWordNoBurst = 24;

}  // namespace

// The return value is 1 only when comboFrames stood at 0, the value TakeDamage leaves after a hit.
// Setting it to 1 here means a second call in a row returns 0, so a combo's end is reported once.
int32_t OBJ_CCharBase::ResetCombo() {
  comboFlagA = comboFlagB = 0;
  comboHitCount = comboCount = 0;
  int32_t wasRunning = 0;
  if (comboFrames == 0) comboFrames = 1, wasRunning = 1;
  comboDamage = damageTaken = 0;
  // 10000 stands for 100 percent: TakeDamage multiplies by this and divides by 10000.
  comboProration = 10000;
  comboGravity = comboStunFrames = comboExtra = 0;
  cannotDie = 0;
  comboStartRate = 100;
  for (VX_String32& name : lastHitNames) name = VX_String32();
  // Empty names mark free places: TakeDamage stores a move in the first empty one, so leftovers
  // here would count as repeated moves in the next combo.
  for (VX_String32& name : comboMoveNames) name = VX_String32();
  hitStats[0] = hitStats[1] = 0;
  statusFlags &= ~kStatusBurstOpened;
  const OBJ_CBase* other = opponent.Get();
  if (other && GAME_GetGameWork().IsSideEligible(other->player & 1, 1, 1))
    CSaveDataManager::GetInstance()->ClearSessionStats();
  return wasRunning;
}

void OBJ_CCharBase::EndCombo() {
  // The opponent's script hears of the break only if a combo was really open, so repeated calls
  // stay silent.
  if (ResetCombo() == 1)
    if (OBJ_CBase* other = opponent.Get()) other->Command10(KS_Name32("OnEnemyComboBreak"));
  stateFlags &= ~kStateHitReaction;
  charStateFlags &= ~kCharEndedByCombo;
  statusFlags &= ~kStatusEndedByCombo;
  workTimers[3] = workTimers[5] = workTimers[6] = 0;
  freezeCount = 0;
  receivedAttack.words[kWordNoBurst] = 0;
  const bool safePrimer = char_rules::Word714();
  // Under switch 714 the primers refill as soon as less than one whole kPrimer is left; without it
  // only at zero or below. The refill gives guardPrimerCount whole primers.
  if ((safePrimer && guardPrimer <= kPrimer - 1) || (!safePrimer && guardPrimer <= 0))
    guardPrimer = KS_Clamp32(int64_t(guardPrimerCount) * kPrimer);
  statusFlags &= ~kStatusComboMark;
  CSaveDataManager::GetInstance()->ClearSessionStats();
}

void OBJ_CCharBase::ClearComboRecord() {
  comboHitCount = comboReaction = comboReactionTimer = 0;
  ResetCombo();
  comboCount = 0;
  // This has to follow ResetCombo, which turns a 0 into 1. With -1 the next ResetCombo returns 0
  // until a hit has set the field to 0.
  comboFrames = -1;
  comboShownFrames = comboDamage = comboDamageShown = 0;
  comboProration = 10000;
  comboBroken = comboFlagA = comboFlagB = 0;
  lastDamage = comboGravity = comboStunFrames = comboExtra = damageBarRatio = 0;
  cannotDie = 0;
  comboStartRate = 100;
  for (VX_String32& name : lastHitNames) name = VX_String32();
  framesSinceDamage = 0;
  comboGapA = comboGapB = comboGapC = 0;
}

// Only comboCount rises; comboHitCount stays with real hits. A count of 3 raised by 2 becomes 5,
// and the attacker's score gets the range 3 to 5. Zero or negative n still sets comboShownFrames.
void OBJ_CCharBase::AddComboHits(int32_t n, OBJ_CBase* attacker) {
  comboShownFrames = 1;
  if (n <= 0) return;
  const int32_t from = comboCount;
  comboCount = KS_Clamp32(int64_t(from) + n);
  if (GAME_CPlayerRecord* record = attacker ? attacker->GetPlayerInfo() : nullptr)
    record->Score.AddComboBonuses(from, comboCount);
}

// The combo is read from this fighter, who received it, but the level goes to the opponent, who
// speaks later through PlayComboReaction. Both limits must hold: 8 hits with 6000 damage miss
// level 3 and give level 2.
void OBJ_CCharBase::SetComboReaction(int32_t voice) {
  int32_t level = 0;
  if (comboHitCount != 0) {
    if (comboCount >= 10 && comboDamage >= 5000)
      level = 3;
    else if (comboCount >= 7 && comboDamage >= 3000)
      level = 2;
    else if (comboCount >= 5 && comboDamage >= 2000)
      level = 1;
  }
  if (OBJ_CCharBase* other = GetOpponentFighter()) {
    other->comboReaction = level;
    other->comboReactionTimer = kReactionWindow;
  }
  PlayCommonVoice(voice, 0);
}

void OBJ_CCharBase::PlayComboReaction() {
  // The timer starts at 190, so the voice is held back until it has come down to 150, and also
  // while an attack of kind 2 or more is set.
  if (comboReactionTimer > kReactionWait || attackData.words[AttackData::kKind] > 1) return;
  // Level 2 plays voice 65. Clearing both fields afterwards keeps the voice from repeating.
  if (comboReaction >= 1 && comboReaction <= 3) PlayCommonVoice(kFirstReactionVoice + comboReaction - 1, 0);
  comboReaction = comboReactionTimer = 0;
}

void OBJ_CCharBase::NoteBurst() {
  if (GAME_GetGameWork().GameMode == kModeNetwork) GAME_GetNetworkModeWork()->sideResults[player & 1].burstStat = 0;
}
