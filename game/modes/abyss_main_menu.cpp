/*
 * Runs the abyss menu's two rows and its way out. Decide either opens the shop or marks the start
 * and closes this menu, while Cancel only opens a question whose answer PreUpdate polls. OnClose
 * then starts the fades and the leaving of the screen.
 */
#include "game/modes/abyss_main_menu.h"

#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_OptionMenuRows.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_music.h"
#include "game/modes/abyss_param_window.h"
#include "game/modes/abyss_shop_menu.h"
#include "game/modes/abyss_state.h"
#include "game/modes/abyss_ui_state.h"

namespace {

constexpr int32_t kMainWindowLeft = 365;
constexpr int32_t kMainWindowTop = 120;
constexpr int32_t kMainWindowWidth = 650;
constexpr int16_t kLeaveFadeFrames = 40;

}  // namespace

CAbyssUIManager::CAbyssUIManager() {
  MenuWindowLayout::Init(&window);
  Setup("ABYSS MAIN MENU", rows, kItems, OptionRowSource(), &window);
  window.left = kMainWindowLeft;
  window.width = kMainWindowWidth;
  // The window is placed by its centre, so half its height (the extra height plus two rows) is
  // added to keep its top at 120.
  window.centreY = kMainWindowTop + (window.extraHeight + window.rowHeight * kItems) / 2;
  BuildMenu();
  flags |= kCancelKeepsOpen;
  priority = kPriority;
}

void CAbyssUIManager::BuildMenu() {
  SetPlainRow(&rows[kShop], "ABY_MM_SHOP", kShop, kItems);
  SetPlainRow(&rows[kStart], "ABY_MM_START", kStart, kItems);
  cursor = 0;
  asked = 0;
}

int32_t CAbyssUIManager::OnOpen() {
  GetAbyssUIState()->mode = AbyssUIState::kModeMenu;
  GAME_SetMenuKeyContext(0);
  return 0;
}

int32_t CAbyssUIManager::OnClose() {
  AbyssUIState* ui = GetAbyssUIState();
  // A leave already marked keeps its own fade. The sound's 30 frames run out before the screen's
  // 40.
  if (!ui->leave) {
    ui->fade.Start(AbyssScreenFade::kOut, kLeaveFadeFrames, 0, kAbyssFadeLayer);
    FadeOutAbyssSound();
  }
  ui->StartLeaving();
  return 0;
}

int32_t CAbyssUIManager::Decide() {
  AbyssUIState* ui = GetAbyssUIState();
  if (cursor == kShop) {
    ui->shopVisited = 1;
    GetAbyssShopMenu()->SetActive(1);
    GetAbyssState()->CheckAllItemsAchievement();
  } else if (cursor == kStart) {
    ui->decided = 1;
    SetActive(0);
  }
  PlayMenuSE_00();
  return 0;
}

int32_t CAbyssUIManager::Cancel() {
  GAME_CMessageBoxParam request;
  request.Init();
  // Any difference counts, but buying and refunding back to the same sum brings the plain
  // question.
  const bool spent = CSaveDataManager::GetInstance()->GetMoney() != GetAbyssUIState()->entryMoney;
  request.text.Assign(spent ? "ABY_MM_RETMAINMENU" : "BTPM_ReturnToMainMenuYesNo");
  MsgWindow_SetYesNo(&request);
  asked = MsgWindow_Open(GetMessageWindow(0), request);
  return 0;
}

int32_t CAbyssUIManager::PreUpdate() {
  if (!asked) return 0;
  const int32_t answer = MsgWindow_GetResultIf(GetMessageWindow(0), asked);
  // Answer 0 with the window still open means no answer yet; with it closed, the ticket is dropped
  // and the menu stays.
  if (answer == 0 && MsgWindow_IsOpen(GetMessageWindow(0))) return 0;
  asked = 0;
  if (answer == 1) SetActive(0);
  return 0;
}

CAbyssUIManager* GetAbyssMainMenu() {
  static CAbyssUIManager menu;
  return &menu;
}
