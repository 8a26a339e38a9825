/*
 * Lays out the training menu's rows as constant data and finds where each row's value is stored.
 * Small constexpr makers fill g_rows page by page, leaving rowIndex at -1. The table is writable,
 * and rowIndex must hold the row's real position before TrainingSettingOffset is asked about an
 * ordinary row. Reads by name go through the training object, which finds the row and then its
 * value.
 */
#include "game/modes/training/training_settings.h"

#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/modes/training/training_info.h"

namespace {

using Row = TrainingSettingRow;

// The arguments run minimum, maximum, default, but the struct stores default, maximum, minimum, so
// the initialiser reorders them: Numeric("TRI_CPULevel", 0, 100, 50) becomes defaultValue 50,
// maximum 100, minimum 0.
constexpr Row Make(int32_t kind, uint32_t flags, const char* name, int32_t minimum, int32_t maximum, int32_t def) {
  Row row{kind, flags, def, maximum, minimum, {}, -1};
  // Copies at most 31 characters; the array was zeroed above, so byte 31 stays the terminator. A
  // longer name would be cut without any error.
  for (int i = 0; name[i] && i < 31; ++i) row.name[i] = name[i];
  return row;
}
constexpr Row Top() { return Make(Row::kPageTop, 0, "TRI_PageTop", 0, 0, 0); }
constexpr Row Close() { return Make(Row::kSetting, Row::kAction, "TRI_Close", 0, 0, 0); }
// Pads a page to its ten lines so that the rows after it keep their positions.
constexpr Row Empty() { return Make(Row::kEmpty, 0, "", 0, 0, 0); }
constexpr Row Action(const char* name) { return Make(Row::kSetting, Row::kAction, name, 0, 0, 0); }
constexpr Row Value(const char* name, int32_t maximum, uint32_t flags = 0) {
  return Make(Row::kSetting, flags, name, 0, maximum, 0);
}
constexpr Row Numeric(const char* name, int32_t minimum, int32_t maximum, int32_t def) {
  return Make(Row::kSetting, Row::kNumeric, name, minimum, maximum, def);
}

// Position is meaning here: a row added or dropped inside a page shifts the later ones, and with
// them their pages and save words. A short list still compiles and ends in zeroed rows, which read
// as kPageTop.
Row g_rows[kTrainingSettingCount] = {
    // page 0: actions
    Top(), Action("TRI_CommandList"), Action("TRI_KeyConfig"), Action("TRI_MenuHide"), Action("TRI_SetToDefault"),
    Action("TRI_CharacterSelect"), Action("BTPM_ReturnToMainMenu"), Empty(), Empty(), Close(),
    // page 1: health and gauges
    Top(), Value("TRI_HitPoint", 1), Numeric("TRI_HitPointMax1P", 1, 100, 100), Numeric("TRI_HitPointMax2P", 1, 100, 100),
    Numeric("TRI_HeatGageInitial", 0, 100, 0), Value("TRI_Barrier", 1), Numeric("TRI_BarrierMax", 0, 100, 100),
    Value("TRI_BurstStock", 1), Empty(), Close(),
    // page 2: hits
    Top(), Value("TRI_CounterHit", 1), Numeric("TRI_GuardPrimerMax", 1, 10, 10), Value("TRI_GuardPrimerRecover", 1),
    Value("TRI_GuardCrush", 1), Value("TRI_Negative", 2), Value("TRI_InputInfo", 1), Value("TRI_AttackInfo", 1), Empty(),
    Close(),
    // page 3: the enemy
    Top(), Value("TRI_Enemy", 3), Numeric("TRI_CPULevel", 0, 100, 50), Value("TRI_Posing", 2), Value("TRI_Guard", 4),
    Value("TRI_GuardSwitch", 1), Value("TRI_GuardType", 4), Value("TRI_ThrowReject", 3), Empty(), Close(),
    // page 4: recoveries
    Top(), Value("TRI_AirUkemi", 4), Value("TRI_QuickUkemi", 2), Value("TRI_GetUp", 5), Value("TRI_StaggerRecover", 2),
    Empty(), Empty(), Empty(), Empty(), Close(),
    // page 5: recording slots
    Top(), Value("TRI_ActiveSlot", 3), Value("TRI_RandomPlay", 1), Value("TRI_RandomSlot1", 1), Value("TRI_RandomSlot2", 1),
    Value("TRI_RandomSlot3", 1), Value("TRI_RandomSlot4", 1), Action("TRI_DeleteSlot"), Empty(), Close(),
    // pages 6 to 8: one fighter's own mechanics each
    Top(), Value("TRI_DravansPowerUp", 1), Value("TRI_IlmardesWind", 1), Value("TRI_IlmardesFlog", 1),
    Value("TRI_PurrikasBlink", 1), Value("TRI_GorboldsSpark", 1), Numeric("TRI_QuorrithsCurse", 0, 10, 0),
    Value("TRI_QuorrithsRandomType", 3), Empty(), Close(),
    Top(), Value("TRI_TessiksNail", 1), Numeric("TRI_TessiksNailMax", 0, 20, 12), Value("TRI_TessiksHurinkazan", 2),
    Value("TRI_OstrelsDoll", 1), Value("TRI_ZenkraisPowerUp", 1), Value("TRI_IvrenesGravity", 1),
    Numeric("TRI_MirekosInstall", 0, 5, 0), Value("TRI_MirekosPowerUp", 5), Close(),
    Top(), Value("TRI_GrausholtsWolf", 1, 0x4), Value("TRI_TWItemRecover", 1, 0x8), Value("TRI_TWItemA", 6, 0x10),
    Value("TRI_TWItemB", 6, 0x20), Value("TRI_OndrechtDoll", 1), Empty(), Empty(), Empty(), Close(),
};

}  // namespace

TrainingSettingRow* GetTrainingSettingTable() { return g_rows; }

uint32_t TrainingSettingOffset(const TrainingSettingRow& row) {
  // The first matching flag picks the word: 0x10 is k = 2, so kSaveTrainingKeptApart + 8. A row
  // without these flags and with rowIndex 12 lands at kSaveTrainingSettings + 48.
  for (uint32_t k = 0; k < 4; ++k)
    if (row.flags & TrainingSettingRow::kOwnWordFlags[k]) return kSaveTrainingKeptApart + 4 * k;
  return kSaveTrainingSettings + 4 * static_cast<uint32_t>(row.rowIndex);
}

int32_t GetTrainingSettingByName(const char* name) {
  GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  const TrainingSettingRow* row = training->FindSetting(name);
  // A result of 0 can mean an unknown name or a stored 0; callers cannot tell them apart.
  return row ? training->GetSettingValue(row) : 0;
}

bool IsTrainingMode() { return GAME_GetGameWork().GameMode == kModeTraining; }
