/*
 * Turns the rows of the system menu into requests to the save data and the save sequence. Which
 * rows show is settled when they are built, from the platform code and from whether saving is
 * blocked. Wiping the save data takes several steps: Decide opens the first question, and
 * PreUpdate follows the answers through the second one to the reset. Both the reset and a changed
 * environment choice ask for a main menu restart.
 */
#include "Scene/Consumer/cons_SystemOption.h"

#include <algorithm>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_OptionMenuRows.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"

namespace {

constexpr const char* kSystemLabels[CSystemOptionManager::kItems] = {"SYOP_Storage", "SYOP_AutoSave", "SYOP_Save",
                                                               "SYOP_SaveInit", "SYOP_Default", "SYOP_Exit"};
// These texts also identify the questions: PreUpdate looks up a result by its text, so the same
// constant must open a question and read its answer.
constexpr const char* kFirstQuestion = "SYOP_SaveInitConfirm";
constexpr const char* kSecondQuestion = "SYOP_SaveInitConfirm2";
constexpr int32_t kYes = 1;

CSaveDataManager* Save() { return CSaveDataManager::GetInstance(); }

}  // namespace

// platformCode is set before the body runs because BuildRows reads it.
CSystemOptionManager::CSystemOptionManager() : platformCode(GAME_GetPlatformCode()) {
  MenuWindowLayout::Init(&window);
  // The window holding the focus veils the screens and windows under it.
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kFocusFade);
  Setup("System Option", rows, kItems, OptionRowSource(), &window);
  BuildRows();
  closeDelay = 8;
  priority = kPriority;
}

void CSystemOptionManager::BuildRows() {
  for (int32_t i = 0; i < kItems; ++i) {
    if (i == kAutoSave)
      SetOptionWordRow(&rows[i], kSystemLabels[i], kSaveAutoSave, i, kItems);
    else
      SetPlainRow(&rows[i], kSystemLabels[i], i, kItems);
  }
  rows[kAutoSave].SetFlags(CMenuItem::kOnOff);
  // Without a save that can be written there is nothing to save or to save automatically.
  const bool saving = Save()->savingBlocked == 0;
  // In enum order. With platformCode 1 and saving blocked, only the storage, default and exit rows
  // show; with 3 and saving possible, all but storage.
  const bool shown[kItems] = {platformCode == kStoragePlatform, saving, saving, platformCode == kSaveInitPlatform,
                              true, true};
  for (int32_t i = 0; i < kItems; ++i)
    if (!shown[i]) rows[i].ClearFlags(CMenuItem::kShown);
}

int32_t CSystemOptionManager::OnOpen() {
  BuildRows();
  rows[kAutoSave].value = ShownOptionWord(kSaveAutoSave);
  return 0;
}

void CSystemOptionManager::OpenQuestion(const char* text) {
  GAME_CMessageBoxParam request;
  MsgWindow_SetYesNo(&request);
  request.text.Assign(text);
  MsgWindow_Open(GetMessageWindow(0), request);
}

int32_t CSystemOptionManager::PreUpdate() {
  // The save sequence may switch automatic saving off while the menu is open.
  rows[kAutoSave].value = ShownOptionWord(kSaveAutoSave);
  const MsgWindow* window = GetMessageWindow(0);
  // A yes to the first question only opens the second; nothing is reset until that one is answered
  // yes too.
  if (MsgWindow_GetResultIfText(window, kFirstQuestion) == kYes) {
    OpenQuestion(kSecondQuestion);
  } else if (MsgWindow_GetResultIfText(window, kSecondQuestion) == kYes) {
    Save()->ResetAndDefaults();
    MainMenu_ResetCursor();
    Save()->resetMarker = 1;
    RequestMainMenuRestart();
    // Taking the larger value keeps a longer lockout that is already running.
    focusLockout = std::max(focusLockout, kMainMenuRestartLockout);
  }
  return 0;
}

int32_t CSystemOptionManager::OnValueChanged(int32_t itemIndex) {
  // The automatic-save row is the only one here that holds a save word.
  if (itemIndex == kAutoSave) WriteOptionWord(kSaveAutoSave, rows[kAutoSave].value);
  return 0;
}

int32_t CSystemOptionManager::Decide() {
  switch (cursor) {
    case kExit: LeaveOptionMenu(this); break;
    case kSave:
      CSaveSequence::GetInstance()->RequestSystemSave();
      ResetTimer();
      PlayMenuSE_00();
      break;
    case kDefault:
      Save()->SetSystemOptionDefaults();
      rows[kAutoSave].value = ShownOptionWord(kSaveAutoSave);
      DefaultsRestored(this);
      break;
    case kSaveInit:
      OpenQuestion(kFirstQuestion);
      ResetTimer();
      PlayMenuSE_00();
      break;
    case kStorage:
      // A refused request (another one pending) leaves the flag set for the next save.
      Save()->RequestDeviceSelect(0);
      CSaveSequence::GetInstance()->SetSystemSaveFlag(1);
      ResetTimer();
      PlayMenuSE_00();
      break;
    default: break;
  }
  return 0;
}

// The environment settings are switched only when the main menu builds itself.
int32_t CSystemOptionManager::OnClose() {
  const GAME_CGameEnv* env = GAME_GetGameEnv();
  // Compared on leaving, so a choice that was changed and put back causes no restart.
  if (env->GetSettingsIndex() != env->GetCurrentIndex()) RequestMainMenuRestart();
  return 0;
}

CSystemOptionManager* GetSystemOptionManager() {
  // Built on the first call, so the constructor reads the save data at that moment and not at
  // program start.
  static CSystemOptionManager menu;
  return &menu;
}
