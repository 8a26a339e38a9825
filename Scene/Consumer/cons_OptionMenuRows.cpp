/*
 * Links menu rows to save words through the save-data manager, which supplies each word's range
 * and default. Reading clamps only the returned value, so a stored word outside its range stays as
 * it is until a write. The remaining helpers end a menu, confirm restored defaults and schedule
 * the main menu's rebuild.
 */
#include "Scene/Consumer/cons_OptionMenuRows.h"

#include <algorithm>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MainOption.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "game/framework/save_data_manager.h"

CResidentPack* OptionRowSource() { return GetResidentGroup("gr_mainmenu"); }

void SetOptionWordRow(CMenuItem* item, const char* label, uint32_t offset, int32_t i, int32_t count) {
  int32_t def = 0, max = 0, min = 0;
  CSaveDataManager::GetInstance()->GetDefaultMaxMin(offset, &def, &max, &min);
  // Adding count before the modulo keeps the up link from going negative: of 4 rows, row 0 links
  // up to 3 and row 3 down to 0.
  item->Set(label, def, max, min, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + count - 1) % count, (i + 1) % count, 0,
            0, 0, 0, OptionRowSource(), 0);
  item->SetFlags(CMenuItem::kSteps);
}

void SetPlainRow(CMenuItem* item, const char* label, int32_t i, int32_t count) {
  item->Set(label, 0, 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + count - 1) % count, (i + 1) % count, 0, 0,
            0, 0, OptionRowSource(), 0);
}

int32_t ShownOptionWord(uint32_t offset) {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  int32_t max = 0, min = 0;
  save->GetDefaultMaxMin(offset, nullptr, &max, &min);
  // std::clamp needs its upper bound no lower than its lower one; with max below min the result is
  // min.
  return std::clamp(save->GetOption(offset), min, std::max(min, max));
}

void WriteOptionWord(uint32_t offset, int32_t value) {
  CSaveDataBlock& live = CSaveDataManager::GetInstance()->Live();
  if (live.GetI32(offset) != value) live.SetU32(offset, static_cast<uint32_t>(value));
}

void LeaveOptionMenu(CMenuItemManager* menu) {
  menu->SetActive(0);
  menu->ResetTimer();
  PlayMenuSE_00();
}

void DefaultsRestored(CMenuItemManager* menu) {
  menu->ResetTimer();
  PlayMenuSE_07();
}

void RequestMainMenuRestart() {
  MainMenuWork* menu = GetMainMenuWork();
  menu->decisionDelay = MainMenuWork::kDecisionDelay;
  menu->restart = 1;
  CMainOptionManager* hub = GetMainOptionManager();
  // A longer lockout already running is kept: 120 stays 120, 10 becomes 90.
  hub->focusLockout = std::max(hub->focusLockout, kMainMenuRestartLockout);
}
