// The achievements a landed hit counts: the mode-1 bomb hit, training's hit word, the
// comeback knock-out and, by the attacking side's fighter, the moves each fighter's
// achievement asks to land. Counters live in the save data, one word per achievement.
#include <initializer_list>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/training_mode_info.h"

namespace {

// A null object simply does not match, so callers need not test for it.
bool Named(const OBJ_CBase* o, const char* name) { return o && o->actionName == KS_Name32(name); }

bool NamedAny(const OBJ_CBase* o, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (Named(o, name)) return true;
  return false;
}

// One move of a set: its bit joins the achievement's word, which queues the achievement
// once it is complete.
struct MoveBit {
  const char* name;
  uint32_t bit;
};

// The word is kept in the save data, so the moves may land in any order and in different battles.
void CollectBits(const OBJ_CBase* o, std::initializer_list<MoveBit> moves, uint32_t id, uint32_t complete) {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  uint32_t bits = 0;
  for (const MoveBit& m : moves)
    if (Named(o, m.name)) bits |= m.bit;
  // A hit by a move outside the set leaves here, so it neither writes the word nor queues an
  // already complete achievement again.
  if (bits == 0) return;
  const uint32_t word = save->GetAchievementStat(id) | bits;
  save->SetAchievementStat(id, word);
  // With 1 and 2 already stored, a move of bit 4 gives 7 and completes a set of three.
  if (word == complete) CSaveDataManager::PushFromSave(id);
}

}  // namespace

void OBJ_CBase::CountHitAchievements(OBJ_CBase* d) {
  GAME_CGameWork& work = GAME_GetGameWork();
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  auto* df = d->isFighter ? static_cast<OBJ_CCharBase*>(d) : nullptr;
  const int side = player & 1;
  // Eligibility is asked for the struck fighter's side here, while the checks further down ask for
  // the attacker's.
  if (df && work.IsSideEligible(df->player & 1, 1, 1) && Named(this, "BombExtend") && work.GameMode == kModeScoreAttack &&
      work.PlayerRecord[work.GetCurrentSide() & 1].AchievementRun != 0)
    save->AddAchievementProgress(6, 1, 1);
  // Stands before the fighter test below, so a hit on an object that is not a fighter also resets
  // the idle count.
  if (work.IsSideEligible(side, 1, 0) && IsTrainingMode()) {
    GetUIInputState()->trainingIdleFrames = 0;
    if (save->GetAchievementStat(7) > 107999) CSaveDataManager::PushFromSave(7);
  }
  if (!df || !work.IsSideEligible(side, 1, 1)) return;
  // Three things must meet on this hit: the combo damage, health of exactly 0, and the mark
  // CheckAchievements sets in word 30.
  if (df->comboDamage >= 2000 && df->health == 0 && save->GetAchievementStat(30) != 0)
    save->AddAchievementProgress(30, 1, 1);
  // Only fighter 11 uses this: a hit by an owned object is matched by its owner's action, not its
  // own.
  const OBJ_CBase* ownerObject = owner ? owner.Get() : this;
  switch (work.BattleSlot[side].Fighter) {
    case 0:
      if (df->comboHitCount >= 90 && df->comboBroken == 0) save->AddAchievementProgress(31, 1, 1);
      break;
    case 1:
      CollectBits(this, {{"ice_shot_ex", 1}, {"AntiAir_D", 2}, {"Assault_D", 4}}, 32, 7);
      break;
    case 3:
      if (NamedAny(this, {"NmlAtk2C", "Flog", "IlmardeStormD", "LightningObjAtk", "LightningObjAtkSub",
                          "LightningObjAtkMini"}))
        save->AddAchievementProgress(34, 1, 15);
      break;
    case 4:
      CollectBits(this, {{"NmlAtkAIR5D", 1}, {"NmlAtkAIR8D", 2}, {"NmlAtkAIR2D", 4}}, 35, 7);
      break;
    case 6:
      if (NamedAny(this, {"RodEnkakuSousaAttack", "RodEnkakuSousaLastAttack"})) save->AddAchievementProgress(37, 1, 6);
      break;
    case 7:
      // The names that differ only in their digit share a bit, so one hit for each of the four
      // letters completes 15.
      CollectBits(this,
                  {{"Warm4A", 1}, {"Warm5A", 1}, {"Warm6A", 1}, {"Warm4B", 2}, {"Warm5B", 2}, {"Warm6B", 2},
                   {"Warm4C", 4}, {"Warm5C", 4}, {"Warm6C", 4}, {"Warm4D", 8}, {"Warm5D", 8}, {"Warm6D", 8}},
                  38, 15);
      break;
    case 9:
      // Bit 1 is missing here because CheckAchievements adds it during the rolling actions; either
      // place can complete the 7.
      CollectBits(this, {{"Throw_Pawn15", 2}, {"multi_bishop", 4}, {"multi_pawn", 4}, {"multi_knight", 4}}, 40, 7);
      break;
    case 10:
      if (df->comboBroken == 0)
        save->SetAchievementProgressMax(41, static_cast<uint32_t>(df->comboDamage < 0 ? 0 : df->comboDamage), 10000);
      break;
    case 11:
      CollectBits(ownerObject,
                  {{"NmlAtk5D", 0x1}, {"NmlAtk5D_2nd", 0x2}, {"NmlAtk2D", 0x4}, {"NmlAtk2D_2nd", 0x8},
                   {"NmlAtk4D", 0x10}, {"NmlAtk4D_2nd", 0x20}, {"NmlAtk6D", 0x40}, {"NmlAtk6D_2nd", 0x80},
                   {"NmlAtkAIR5D", 0x100}, {"NmlAtkAIR5D_2nd", 0x200}, {"NmlAtkAIR2D", 0x400},
                   {"NmlAtkAIR2D_2nd", 0x800}},
                  42, 0xfff);
      break;
    case 12:
      // Both AssaultAir1stEx names carry 0x10, so seven names fill six bits and either variant
      // will do.
      CollectBits(this,
                  {{"AssaultLand1stEx", 0x1}, {"AssaultLand2ndEx", 0x2}, {"AssaultLand3rdEx", 0x4},
                   {"AntiAir_swordEx", 0x8}, {"AssaultAir1stEx", 0x10}, {"AssaultAir1stEx_Shot", 0x10},
                   {"AssaultAir2ndEx", 0x20}},
                  43, 0x3f);
      break;
    case 13:
      CollectBits(this, {{"KamaeA", 1}, {"KamaeB", 2}, {"KamaeC", 4}}, 44, 7);
      break;
    case 15:
      // The moves count only while the operand reads 3; with another value the hit leaves the word
      // untouched.
      if (GetOperandValue(2, 52) == 3)
        CollectBits(this, {{"ShinSyouryu1", 1}, {"ShinSyouryu2", 2}, {"ShinSyouryu3", 4}}, 46, 7);
      break;
    case 16:
      // No move name is asked for: each hit that gets this far adds 1.
      save->AddAchievementProgress(47, 1, 30);
      break;
    default:
      break;
  }
}
