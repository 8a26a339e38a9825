/*
 * Builds and runs two menus as global objects, each handing its base class pointers to its own
 * rows and window in the constructor. The first refills its rows for the current fighter whenever
 * it opens and reports a choice or a cancel through the shared challenge state. The second closes
 * itself and reloads a mission for two of its items; for the other two it puts a yes/no question
 * in message window 0 and stays open, and IsInputBlocked later picks up the answer and requests
 * the new top mode.
 */
#include "game/modes/challenge_menus.h"

#include <cstdio>

#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "game/framework/game_work.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/roster.h"
#include "game/framework/save_sequence.h"
#include "game/framework/system_manager.h"
#include "game/modes/training_mode_info.h"

namespace {

constexpr int32_t kChallengeMenuCloseDelay = 8;
constexpr uint32_t kTopModeCharacterSelect = 8, kTopModeMainMenu = 2;
constexpr const char* kReturnToChallengeMenu = "CMEM_ReturnToChallengeMenuYesNo";
constexpr const char* kReturnToMainMenu = "BTPM_ReturnToMainMenuYesNo";

// The low 16 bits of the battle slot's word name the fighter.
uint32_t BattleFighter() { return uint16_t(GAME_GetGameWork().BattleSlot[0].Fighter); }

// The text key is also the question's identity: IsInputBlocked asks window 0 for a result under
// the same key, so a question opened with another string would match neither test there.
void AskYesNo(const char* question) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(question);
  MsgWindow_SetYesNo(&request);
  MsgWindow_Open(GetMessageWindow(0), request);
}

CChallengeMainMenuManager g_challengeMainMenu;
CChallengeMissionEndMenuManager g_challengeMissionEndMenu;

}  // namespace

// ----- the mission menu -----

CChallengeMainMenuManager::CChallengeMainMenuManager() {
  MenuWindowLayout::Init(&window);
  Setup("ChallengeMainMenu", rows, kChallengeMissionsPerFighter, GetResidentGroup_Johchu(), &window);
  priority = kPriority;
  closeDelay = kChallengeMenuCloseDelay;
  flags |= kButton6Cancels;
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kReverseSlide | MenuWindowLayout::kFocusFade |
                                          MenuWindowLayout::kAlternateScrollBar | MenuWindowLayout::kChallengeMarks);
  for (CMenuItem& row : rows) row.ClearFlags(CMenuItem::kShown);
}

int32_t CChallengeMainMenuManager::OnOpen() {
  window.centreY = 360;
  window.left = 450;
  window.visibleRows = 11;
  window.width = 650;
  window.name.Assign("Mission Select");
  const uint32_t fighter = GetChallengeState()->fighter;
  // The count lies in 0 to 20, so each m below n has a row. With n = 0 all rows take the
  // `continue`, which keeps the `% n` further down from dividing by zero.
  const int32_t n = int32_t(GetChallengeMissionCount(fighter));
  const char* code = fighter < kChallengeFighters ? kRosterCodes[fighter] : "";
  for (int32_t m = 0; m < int32_t(kChallengeMissionsPerFighter); ++m) {
    CMenuItem& row = rows[m];
    // Hidden again on each opening, because the fighter listed before may have had more missions.
    if (m >= n) {
      row.ClearFlags(CMenuItem::kShown);
      continue;
    }
    char label[64];
    std::snprintf(label, sizeof label, "CLMSN_%s_%02d", code, m);
    // The two links wrap round the listed rows: with n = 5, row 0 gets 4 and 1, and row 4 gets 3
    // and 0.
    row.Set(label, 0, 0, 0, m, CMenuItem::kNoLink, CMenuItem::kNoLink, (m + n - 1) % n, (m + 1) % n, 0, 0, 0, 0,
            GetResidentGroup_Johchu(), 0);
  }
  ResetCursor();
  return 0;
}

int32_t CChallengeMainMenuManager::Decide() {
  // A fighter without missions shows no row: there is nothing to start.
  const CMenuItem* row = CurrentItem();
  if (!row || !row->TestFlags(CMenuItem::kShown)) return 0;
  // Only the fact of a choice is stored. The mission number stays in `cursor`, where
  // GetSelectedChallengeMission reads it.
  GetChallengeState()->decided = 1;
  ResetTimer();
  PlayMenuSE_00();
  SetActive(0);
  return 0;
}

int32_t CChallengeMainMenuManager::Cancel() {
  GetChallengeState()->cancelled = 1;
  return 0;
}

CChallengeMainMenuManager* GetChallengeMainMenu() { return &g_challengeMainMenu; }

// ----- the mission-end menu -----

CChallengeMissionEndMenuManager::CChallengeMissionEndMenuManager() {
  MenuWindowLayout::Init(&window);
  Setup("Next", rows, kItems, GetResidentGroup_Johchu(), &window);
  priority = kPriority;
  closeDelay = kChallengeMenuCloseDelay;
  flags |= kCancelKeepsOpen;
  static constexpr const char* kLabels[kItems] = {"CMEM_Next", "CMEM_Select", "CMEM_ChallengeMenu", "CMEM_MainMenu"};
  // The links wrap here too: item 0 gets 3 and 1, item 3 gets 2 and 0. The labels must keep the
  // order of the enum, since Decide switches on the cursor.
  for (int32_t i = 0; i < kItems; ++i) {
    rows[i].Set(kLabels[i], 0, 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + 3) % kItems, (i + 1) % kItems, 0,
                0, 0, 0, GetResidentGroup_Johchu(), 0);
    rows[i].SetFlags(CMenuItem::kTipsForceOK | CMenuItem::kTipsHideBack);
  }
}

int32_t CChallengeMissionEndMenuManager::OnOpen() {
  const GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  const int32_t count = int32_t(GetChallengeMissionCount(BattleFighter()));
  const int32_t number = int32_t(mission->missionNumber);
  // Mission numbers start at 0: with 20 missions, number 18 still offers the next one (19 < 20),
  // while number 19 hides the item.
  if (number + 1 < count)
    rows[kNext].SetFlags(CMenuItem::kShown);
  else
    rows[kNext].ClearFlags(CMenuItem::kShown);
  CMenuItem& select = rows[kSelect];
  select.SetFlags(CMenuItem::kSteps | CMenuItem::kNumbered | CMenuItem::kTipsForceOK | CMenuItem::kTipsForceLR);
  // The chooser starts on the mission just played, so deciding without a step replays it.
  select.value = select.storedValue = number;
  select.min = 0;
  select.max = count - 1;
  ResetCursor();
  CSaveSequence::GetInstance()->RequestAutoSaveCheck();
  GAME_SetMenuKeyContext(0);
  return 0;
}

int32_t CChallengeMissionEndMenuManager::Decide() {
  switch (cursor) {
    case kNext:
      SetActive(0);
      ReloadMissionInPlace(false, 0);
      break;
    case kSelect:
      SetActive(0);
      ReloadMissionInPlace(true, uint32_t(rows[kSelect].value));
      break;
    case kChallengeMenu:
      GAME_CMissionModeInfo::GetInstance()->ClearFirstWords();
      AskYesNo(kReturnToChallengeMenu);
      break;
    case kMainMenu:
      GAME_CMissionModeInfo::GetInstance()->ClearFirstWords();
      AskYesNo(kReturnToMainMenu);
      break;
    default:
      break;
  }
  return 0;
}

// Answers whether keys are held, but also carries out the leave: result 1 for either text writes
// the requested top mode. With no such result it returns 0 and the menu goes on taking keys.
int32_t CChallengeMissionEndMenuManager::IsInputBlocked() {
  const MsgWindow* window0 = GetMessageWindow(0);
  if (MsgWindow_GetResultIfText(window0, kReturnToChallengeMenu) == 1) {
    GAME_GetGameWork().RequestedTopMode = kTopModeCharacterSelect;
    return 1;
  }
  if (MsgWindow_GetResultIfText(window0, kReturnToMainMenu) == 1) {
    GAME_GetGameWork().RequestedTopMode = kTopModeMainMenu;
    return 1;
  }
  return 0;
}

CMenuItemManager* GetChallengeMissionEndMenu() { return &g_challengeMissionEndMenu; }
