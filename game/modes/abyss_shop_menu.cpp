/*
 * Runs the shop as a list with one row per item slot, trading the save data's money for items of
 * the player's side. A row's index is also its slot number, which AbyssSlotRecord turns into a
 * record of the item table. Labels are copies of the slot states, so BuildList runs again after a
 * purchase, a sale or an answered removal choice. Decide can leave a purchase waiting for that
 * choice in the shared UI state, and PreUpdate picks up the answer on a later poll.
 */
#include "game/modes/abyss_shop_menu.h"

#include <cstdio>

#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_OptionMenuRows.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/system_manager.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_item_ops.h"
#include "game/modes/abyss_sprites.h"
#include "game/modes/abyss_state.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_ui_state.h"

namespace {

constexpr int32_t kShopWindowLeft = 355;
constexpr int32_t kShopWindowTop = 110;
constexpr int32_t kShopWindowWidth = 680;
constexpr uint32_t kShopKeyContext = 11;
constexpr int32_t kShopLabelInset = 40;
constexpr uint32_t kShopIconLayer = 117;  // above the list's labels
constexpr float kShopTitleRise = 30.0f;

const AbyssItemRecord& RecordOfRow(int32_t row) { return GetAbyssItemTable()[AbyssSlotRecord(row)]; }

}  // namespace

CAbyssSHOPManager::CAbyssSHOPManager() {
  MenuWindowLayout::Init(&window);
  Setup("SHOP LIST", rows, kAbyssSlotCount, OptionRowSource(), &window);
  for (int32_t i = 0; i < kAbyssSlotCount; ++i) {
    SetPlainRow(&rows[i], RecordOfRow(i).key, i, kAbyssSlotCount);
    // The price is written once here; BuildList changes labels and leaves the value text alone.
    rows[i].SetFlags(CMenuItem::kOwnValueText);
    std::snprintf(rows[i].valueText.text, sizeof rows[i].valueText.text, "%u", RecordOfRow(i).price);
  }
  window.left = kShopWindowLeft;
  window.width = kShopWindowWidth;
  window.visibleRows = kPageRows;
  window.labelInset = kShopLabelInset;
  // The layout is given its middle, so the wanted top has half the height of ten full rows added
  // to it.
  window.centreY = kShopWindowTop + (window.extraHeight + window.rowHeight * kPageRows) / 2;
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kShopRows);
  priority = kPriority;
}

int32_t CAbyssSHOPManager::DrawWindowExtra() {
  // The window's title sprite above its header (the rows' icons, counts and owned marks are
  // the list layout's shop rows).
  const int32_t shown = window.visibleRows < window.shownCount ? window.visibleRows : window.shownCount;
  // Height follows the rows really shown, so the title stays on top of a list shorter than a page.
  const float height = float(window.extraHeight) + float(window.rowHeight) * float(shown);
  // With kTopEdge set, centreY already is the top edge; otherwise half the height leads up to it.
  const float top = (window.flags & MenuWindowLayout::kTopEdge) ? float(window.centreY) : float(window.centreY) - height / 2.0f;
  // The opening fade goes into the top byte over white: an openAlpha of 0.5 gives 0x7FFFFFFF.
  const uint32_t colour = uint32_t(window.openAlpha * 255.0f) << 24 | 0xFFFFFF;
  DrawAbyssImage("abyss_window_title.hip", float(window.left) + window.openOffset + float(window.width) / 2.0f,
                 top - kShopTitleRise, colour, kShopIconLayer);
  return 0;
}

void CAbyssSHOPManager::BuildMenu() {
  AbyssUIState* ui = GetAbyssUIState();
  for (AbyssUIState::GetRow& row : ui->getRows) row = AbyssUIState::GetRow();
  ui->shopVisited = 0;
  cursor = 0;
  BuildList();
}

void CAbyssSHOPManager::BuildList() {
  const AbyssState* run = GetAbyssState();
  for (int32_t i = 0; i < kAbyssSlotCount; ++i) {
    switch (run->GetItemSlotState(i)) {
      case 0:
        rows[i].label.Assign("ABY_ITEM_UNKNOWN");
        break;
      case 1:
      case 2:
        rows[i].label.Assign(RecordOfRow(i).key);
        break;
      case 3:
        rows[i].label.Assign("ABY_ITEM_BUY");
        break;
      // Other states, such as 5 and 6, keep the label the row already had, at first the item's key
      // from the constructor.
      default:
        break;
    }
  }
}

int32_t CAbyssSHOPManager::OnOpen() {
  GAME_SetMenuKeyContext(kShopKeyContext);
  return 0;
}

int32_t CAbyssSHOPManager::OnClose() {
  CMenuTextRecord::Reset(GetHelpLine());
  return 0;
}

int32_t CAbyssSHOPManager::Decide() {
  if (cursor < 0 || cursor >= kAbyssSlotCount) return 0;
  const uint32_t state = GetAbyssState()->GetItemSlotState(cursor);
  // Just states 1 and 2 can be bought. Another fighter's personal item is refused here too,
  // because GetItemSlotState answers 5 for it.
  if (state != 1 && state != 2) {
    PlayMenuSE_07();
    return 0;
  }
  const int record = AbyssSlotRecord(cursor);
  if (RecordOfRow(cursor).price > CSaveDataManager::GetInstance()->GetMoney()) {
    GAME_CMessageBoxParam request;
    request.Init();
    request.text.Assign("GV_NotEnoughMoney");
    MsgWindow_SetOK(&request);
    MsgWindow_Open(GetMessageWindow(0), request);
    PlayMenuSE_00();
    return 0;
  }
  AbyssUIState* ui = GetAbyssUIState();
  const int slot = EquipConflictsRemove(record, 1);
  // A result of -1 means no slot was settled, so the player is asked which skill to give up.
  if (slot == -1) ui->AskRemoveSkill(record, 1);
  // While that question is open nothing is applied here, and the labels stay as they are until
  // PreUpdate sees the answer.
  if (ui->choiceState == AbyssUIState::kChoiceWaiting) return 0;
  ApplyItemRecord(int(GetAbyssState()->playerSide & 1), record, slot, 1);
  PlayMenuSE_00();
  BuildList();
  return 0;
}

int32_t CAbyssSHOPManager::Cancel() {
  AbyssState* run = GetAbyssState();
  // State 3 marks a row that can be sold back; on other rows cancel just plays a sound.
  if (cursor < 0 || cursor >= kAbyssSlotCount || run->GetItemSlotState(cursor) != 3) {
    PlayMenuSE_07();
    return 0;
  }
  const AbyssItemRecord& item = RecordOfRow(cursor);
  const int side = int(run->playerSide & 1);
  run->RemoveItem(side, item.category, item.value, item.key);
  // Levels are derived from the item counts, so they are worked out again after the removal and
  // before the selection is committed.
  run->ComputeStatLevels(side, run->sides[side].fighter);
  GAME_GetGameWork().CommitSelection(side);
  CSaveDataManager::GetInstance()->AddMoney(item.price);
  // State 2 passes the test in Decide, so the row can be bought again at the same price that was
  // just paid back.
  run->itemSlotStates[cursor] = 2;
  BuildList();
  PlayMenuSE_ChainSnap();
  return 0;
}

int32_t CAbyssSHOPManager::OnPage(int32_t side) {
  const int32_t target = cursor + (side ? kPageRows : -kPageRows);
  // Paging stops at the ends instead of wrapping: from row 4 a page back lands on row 0.
  cursor = target < 0 ? 0 : target >= kAbyssSlotCount ? kAbyssSlotCount - 1 : target;
  return 0;
}

int32_t CAbyssSHOPManager::PreUpdate() {
  AbyssUIState* ui = GetAbyssUIState();
  ui->UpdateRemoveSkill();
  if (ui->choiceState == AbyssUIState::kChoiceDone) {
    BuildList();
    // Going back to idle uses the answer up, so one choice causes one rebuild.
    ui->choiceState = AbyssUIState::kChoiceIdle;
  }
  return 0;
}

CAbyssSHOPManager* GetAbyssShopMenu() {
  static CAbyssSHOPManager menu;
  return &menu;
}
