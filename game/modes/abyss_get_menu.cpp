/*
 * Offers five items after a boss and applies the one taken. OnOpen draws the rows, Decide only
 * asks the question, and PreUpdate polls its answer and applies the item or hands over to the
 * choice of a skill to remove. PostUpdate waits for the done state and the end of the flashing
 * before Finish releases the battle. The choice state in the shared UI state links these steps.
 */
#include "game/modes/abyss_get_menu.h"

#include <cstring>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_OptionMenuRows.h"
#include "game/framework/fade_controller.h"
#include "game/framework/menu_key_context.h"
#include "game/modes/abyss_item_ops.h"
#include "game/modes/abyss_state.h"
#include "game/modes/abyss_ui_state.h"

namespace {

constexpr int32_t kGetWindowLeft = 360;
constexpr int32_t kGetWindowTop = 100;
constexpr int32_t kGetWindowWidth = 650;
constexpr int32_t kFadeFrames = 30;

}  // namespace

CAbyssGetManager::CAbyssGetManager() {
  MenuWindowLayout::Init(&window);
  Setup("ITEM LIST", rows, kAbyssGetRows, OptionRowSource(), &window);
  // The label is only a placeholder; OnOpen writes the real ones.
  for (int32_t i = 0; i < kAbyssGetRows; ++i) SetPlainRow(&rows[i], "ABY_ITEM_HP_MAX", i, kAbyssGetRows);
  window.left = kGetWindowLeft;
  window.width = kGetWindowWidth;
  // The layout wants a centre, so half the window's height is added to the wanted top edge.
  window.centreY = kGetWindowTop + (window.extraHeight + window.rowHeight * kAbyssGetRows) / 2;
  flags |= kCancelKeepsOpen;
  priority = kPriority;
}

int32_t CAbyssGetManager::OnOpen() {
  AbyssUIState* ui = GetAbyssUIState();
  // All rows must be cleared before the first pick, since picking avoids categories found in any
  // row and old ones would block new offers.
  for (AbyssUIState::GetRow& row : ui->getRows) row = AbyssUIState::GetRow();
  const AbyssBossRecord& boss = GetAbyssState()->CurrentBoss();
  for (int32_t r = 0; r < kAbyssGetRows; ++r) {
    PickGetRow(r, boss.words[AbyssBossRecord::kTiers + r]);
    rows[r].label.Assign(GetAbyssItemTable()[ui->getRows[r].record].key);
  }
  asked = 0;
  GAME_SetMenuKeyContext(0);
  return 0;
}

int32_t CAbyssGetManager::Decide() {
  const MsgWindow* window = GetMessageWindow(0);
  // While the drop reward message is open, the decide key belongs to it and no question is opened.
  if (window->open && std::strcmp(window->request.text.text, "ABY_MESSAGE_DROPREWARD") == 0) return 0;
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign("ABY_MESSAGE_ITEM");
  MsgWindow_SetYesNo(&request);
  asked = MsgWindow_Open(GetMessageWindow(0), request);
  PlayMenuSE_00();
  return 0;
}

int32_t CAbyssGetManager::PreUpdate() {
  AbyssUIState* ui = GetAbyssUIState();
  // A pending removal choice comes first; no answer is polled until it is over.
  if (ui->choiceState == AbyssUIState::kChoiceWaiting) {
    ui->UpdateRemoveSkill();
    return 0;
  }
  if (!asked) return 0;
  const int32_t answer = MsgWindow_GetResultIf(GetMessageWindow(0), asked);
  // 0 means no answer yet. If the window has closed without one, the ticket is dropped so that the
  // player can ask again.
  if (answer == 0) {
    if (!MsgWindow_IsOpen(GetMessageWindow(0))) asked = 0;
    return 0;
  }
  asked = 0;
  if (answer != 1 || cursor < 0 || cursor >= kAbyssGetRows) return 0;
  const int32_t record = ui->getRows[cursor].record;
  const int slot = EquipConflictsRemove(record, 0);
  // No slot could be settled, so the player may have to give up a skill. If that choice is now
  // waiting, the item is not applied here.
  if (slot == -1) ui->AskRemoveSkill(record, 0);
  if (ui->choiceState == AbyssUIState::kChoiceWaiting) return 0;
  ApplyItemRecord(int(GetAbyssState()->playerSide & 1), record, slot, 0);
  ui->choiceState = AbyssUIState::kChoiceDone;
  return 0;
}

int32_t CAbyssGetManager::PostUpdate() {
  AbyssUIState* ui = GetAbyssUIState();
  if (ui->choiceState != AbyssUIState::kChoiceDone || ui->AnyFlashRunning()) return 0;
  Finish();
  // Back to idle, so that Finish runs once per item taken.
  ui->choiceState = AbyssUIState::kChoiceIdle;
  return 0;
}

void CAbyssGetManager::Finish() {
  AbyssState* run = GetAbyssState();
  run->getDone = 1;
  BATTLE_CSequence& sequence = BATTLE_CObjectManager::GetInstance()->sequence;
  // Moves the battle's sequence to its result phase, which lets the round go on behind the fade.
  sequence.phase = BATTLE_CSequence::kResult;
  sequence.step = 1;
  GAME_FadeOut(kFadeFrames);
  SetActive(0);
  if (run->result == kAbyssSuspended) GetAbyssUIState()->OpenMessage(AbyssUIState::kPromptSaved);
}

CAbyssGetManager* GetAbyssGetMenu() {
  static CAbyssGetManager menu;
  return &menu;
}
