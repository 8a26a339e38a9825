/*
 * Builds the option rows from one table and carries their values to and from the save words.
 * Opening works out which voices can be chosen and then reads the words; each step writes one
 * back, and closing compares the saved voice with the loaded one.
 */
#include "Scene/Consumer/cons_GameOption.h"

#include "Scene/Consumer/cons_OptionMenuRows.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"

namespace {

// The hidden game type (save word 11).
constexpr uint32_t kSaveGameType = 44;

struct GameOptionRow {
  const char* label;
  uint32_t offset;  // 0: no save word
};
// Indexed by the menu's row enum, so both must keep the same order.
constexpr GameOptionRow kGameOptionRows[CGameOptionManager::kItems] = {
    {"MOGO_CPULevel", kSaveFirstOption},
    {"MOGO_RoundNumArcade", kSaveArcadeRounds},
    {"MOGO_RoundNumVersus", kSaveVersusRounds},
    {"MOGO_TimeArcade", kSaveRoundTime},
    {"MOGO_TimeVersus", kSaveVersusRoundTime},
    {"MOGO_SystemVoice", kSaveSystemVoice},
    {"MOGO_AstralHeatBGM", kSaveGameOption88},
    {"MOGO_GameType", kSaveGameType},
    {"MOGO_Default", 0},
    {"MOGO_Exit", 0},
};
// Rows 0 to 6 show and write their words; the game type is kept apart.
constexpr int32_t kEditedRows = CGameOptionManager::kGameType;

}  // namespace

CGameOptionManager::CGameOptionManager() {
  MenuWindowLayout::Init(&window);
  // The window holding the focus veils the screens and windows under it.
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kFocusFade);
  Setup("Game Option", rows, kItems, OptionRowSource(), &window);
  for (int32_t i = 0; i < kItems; ++i) {
    if (kGameOptionRows[i].offset)
      SetOptionWordRow(&rows[i], kGameOptionRows[i].label, kGameOptionRows[i].offset, i, kItems);
    else
      SetPlainRow(&rows[i], kGameOptionRows[i].label, i, kItems);
  }
  rows[kSpecialMoveMusic].SetFlags(CMenuItem::kOnOff);
  // The hidden row keeps its place, so the default and exit rows stay at 8 and 9 as in the table.
  rows[kGameType].ClearFlags(CMenuItem::kShown);
  closeDelay = 8;
  priority = kPriority;
}

void CGameOptionManager::ReadValues() {
  for (int32_t i = 0; i < kEditedRows; ++i) rows[i].value = ShownOptionWord(kGameOptionRows[i].offset);
}

int32_t CGameOptionManager::OnOpen() {
  CMenuItem& voice = rows[kSystemVoice];
  // Refilled at each opening. Entries above voice.max become 0 without asking for availability:
  // with a max of 3, entry 4 and up are closed.
  for (int32_t k = 0; k < CMenuItem::kSelectable; ++k)
    voice.selectable[k] = k <= voice.max && GAME_IsSystemVoiceAvailable(k) ? 1 : 0;
  ReadValues();
  return 0;
}

int32_t CGameOptionManager::OnValueChanged(int32_t itemIndex) {
  // The upper bound keeps out the default and exit rows, whose offset 0 stands for no save word.
  if (itemIndex >= 0 && itemIndex < kEditedRows) WriteOptionWord(kGameOptionRows[itemIndex].offset, rows[itemIndex].value);
  return 0;
}

int32_t CGameOptionManager::Decide() {
  if (cursor == kExit) {
    LeaveOptionMenu(this);
  } else if (cursor == kDefault) {
    // The defaults go to the save data first; without the reading after it the rows would still
    // show the old values.
    CSaveDataManager::GetInstance()->SetGameOptionDefaults();
    ReadValues();
    DefaultsRestored(this);
  }
  return 0;
}

// The voice list is loaded only when the main menu builds itself.
int32_t CGameOptionManager::OnClose() {
  // Compared with the loaded voice, not the one at opening, so stepping away and back to the
  // loaded voice requests no restart.
  const int32_t chosen = CSaveDataManager::GetInstance()->GetOption(kSaveSystemVoice);
  if (GetSoundRouting()->loadedSystemVoice != static_cast<uint32_t>(chosen)) RequestMainMenuRestart();
  return 0;
}

CGameOptionManager* GetGameOptionManager() {
  static CGameOptionManager menu;
  return &menu;
}
