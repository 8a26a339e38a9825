// The teaching-scenario menus: an entry shows once its scenario is open and carries a new
// badge until it has been played.
#include <cstdio>

#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story/story_category_select.h"
#include "game/modes/story/story_menus.h"
#include "game/modes/story/story_ui_scene.h"

namespace {

enum : uint32_t { kEightEntries = 0, kPreviousEdition = 1 };

// Opening a teaching menu: items, first shown entry, layer and the backdrop's page.
void OpenTips(CMenuItemManager* menu, int32_t page) {
  menu->SelectFirstItem();
  menu->layer = 104;
  MenuBackdrop::SetMode(page);
}

}  // namespace

// Fills row k from the save data. It runs again on every rebuild, so it has to undo what an
// earlier call left behind. The title and image names count from 1, so k = 0 uses number 1.
void SetTipsItem(CMenuItem* items, int32_t k, uint32_t which) {
  CMenuItem* item = &items[k];
  const CSaveDataManager* save = CSaveDataManager::GetInstance();
  const bool edition = which == kPreviousEdition;
  char title[64], image[64];
  std::snprintf(title, sizeof title, edition ? "TIPS_KSVRTipsTitle%d" : "TIPS_TipsTitle%d", k + 1);
  std::snprintf(image, sizeof image, "tips_title_%d.hip", k + 1);
  story_menus::SetPlateItemLook(item);
  // Without this clearing, a new badge set in slot 2 by an earlier call would stay after the entry
  // stopped being new.
  for (CMenuItemPart& part : item->valueSlots) part = CMenuItemPart{};
  story_menus::SetPart(&item->valueSlots[0], CMenuItemPart::kText, title, "", 8.0f, 1.0f, 0);
  story_menus::SetPart(&item->valueSlots[1], CMenuItemPart::kImage, image, "", 37.0f, -12.0f, 1);
  // The edition entries are asked for one by one, while the others open in order: with a count of
  // 3, entries 0 to 2 are shown.
  const bool open = edition ? save->IsEditionTipOpen(k) != 0 : k < save->GetOpenTipCount();
  if (!open) {
    item->ClearFlags(CMenuItem::kShown);
    return;
  }
  if (edition ? save->IsEditionTipNew(k) : save->IsTipNew(k)) {
    story_menus::SetPart(&item->valueSlots[2], CMenuItemPart::kImage, "c_new.hip", "c_new_l.hip", 460.0f, 13.0f, 1);
    item->valueSlots[2].blink = 1;
    item->valueSlots[2].pass = CMenuItemPart::kSecondPass;
  }
}

CKSVR_TipsMenu::CKSVR_TipsMenu() {
  Setup("KSVR_TipsMenu", rows, kItems, GetResidentGroup("gr_storyselect"), nullptr);
  BuildItems();
  openStyle = 1;
}

// Lays the rows out as one column, 73 apart from y 233, so row 2 stands at 379. Up from the first
// row leads to the last and down from the last to the first; there are no sideways links.
void CKSVR_TipsMenu::BuildItems() {
  CResidentPack* group = GetResidentGroup("gr_storyselect");
  for (int32_t k = 0; k < kItems; ++k) {
    char label[32];
    std::snprintf(label, sizeof label, "VRTP_TipsSlot%d", k);
    rows[k].Set(label, 0, 0, 0, k, CMenuItem::kNoLink, CMenuItem::kNoLink, k == 0 ? kItems - 1 : k - 1,
                k == kItems - 1 ? 0 : k + 1, 393, 233 + 73 * k, 499, 34, group, 0);
    SetTipsItem(rows, k, kPreviousEdition);
  }
  story_menus::SetPlateWindow(this, 3, "plate_tips_2.hip", kPriority);
}

int32_t CKSVR_TipsMenu::OnOpen() {
  // The rows come first, because picking the first shown entry depends on the shown flags that
  // BuildItems has just set.
  BuildItems();
  OpenTips(this, 3);
  return 0;
}

int32_t CKSVR_TipsMenu::OnClose() { return story_menus::OnStoryMenuClose(this); }

// Only files the request. The scene reads this menu's cursor when it leaves, after the fade, and
// adds it to 32 to get the scenario, so row order must follow scenario order.
int32_t CKSVR_TipsMenu::Decide() {
  RequestStoryUIExit(StoryUIShared::kEditionTipsDecided, this);
  PlayMenuSE_00();
  return 0;
}

int32_t CKSVR_TipsMenu::Cancel() { return story_menus::CancelToCategory(this, CStoryCategorySelect::kTips); }

int32_t CKSVR_TipsMenu::PreUpdate() {
  // Rebuilding here lets a change in the save data reach the rows while the menu is open.
  BuildItems();
  return 0;
}

CStoryTipsMenu::CStoryTipsMenu() {
  Setup("StoryTipsMenu", rows, kItems, GetResidentGroup("gr_storyselect"), nullptr);
  BuildItems();
  openStyle = 1;
}

void CStoryTipsMenu::BuildItems() {
  CResidentPack* group = GetResidentGroup("gr_storyselect");
  for (int32_t k = 0; k < kItems; ++k) {
    char label[32];
    std::snprintf(label, sizeof label, "STTP_TipsSlot%d", k);
    // Two columns, with even entries on the left and odd ones on the right. Flipping the lowest
    // bit gives the neighbour in the same row, which serves for both left and right.
    const int32_t other = k ^ 1;
    // Up and down move by one row of two and wrap within the column. Entry 5 has 4 beside it, 3
    // above and 7 below, and stands at x 656, y 247 + 87 * 2 = 421. Entry 7 wraps down to 1. The
    // constant 6 ties this to eight entries.
    const int32_t up = k < 2 ? k + 6 : k - 2, down = k >= 6 ? k - 6 : k + 2;
    rows[k].Set(label, 0, 0, 0, k, other, other, up, down, k % 2 ? 656 : 131, 247 + 87 * (k / 2), 499, 34, group, 0);
    SetTipsItem(rows, k, kEightEntries);
  }
  story_menus::SetPlateWindow(this, 3, "plate_tips_1.hip", kPriority);
}

int32_t CStoryTipsMenu::OnOpen() {
  BuildItems();
  OpenTips(this, 2);
  return 0;
}

int32_t CStoryTipsMenu::OnClose() { return story_menus::OnStoryMenuClose(this); }

// As in the edition menu the scene works out the scenario from the cursor on leaving, here
// counting from 24: entry 3 starts scenario 27.
int32_t CStoryTipsMenu::Decide() {
  RequestStoryUIExit(StoryUIShared::kTipsDecided, this);
  PlayMenuSE_00();
  return 0;
}

int32_t CStoryTipsMenu::Cancel() { return story_menus::CancelToCategory(this, CStoryCategorySelect::kTips); }

int32_t CStoryTipsMenu::OnPage(int32_t direction) {
  // Direction 0 turns to the save slots; every other value turns to the edition's teaching menu.
  if (direction == 0) return story_menus::SwitchPage(this, kStoryLoadMenu, direction);
  return story_menus::SwitchPage(this, kStoryEditionTipsMenu, direction);
}

int32_t CStoryTipsMenu::PreUpdate() {
  BuildItems();
  return 0;
}
