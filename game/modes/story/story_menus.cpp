// What the four story menus share: the plate window, the closing layer, cancel back to
// the category select, the page switch; and the four global menus themselves.
#include <cstring>

#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "game/modes/story/story_category_select.h"
#include "game/modes/story/story_menus.h"

namespace {

constexpr int32_t kCloseDelay = 12;
constexpr int32_t kCategoryVariant = 7;

}  // namespace

// Built on first use (the scene builds all four before it opens one), after the graphic
// groups and the menu list they refer to.
CStoryMainMenu* GetStoryMainMenu() {
  static CStoryMainMenu menu;
  return &menu;
}
CStoryLoadMenu* GetStoryLoadMenu() {
  static CStoryLoadMenu menu;
  return &menu;
}
CStoryTipsMenu* GetStoryTipsMenu() {
  static CStoryTipsMenu menu;
  return &menu;
}
CKSVR_TipsMenu* GetKSVRTipsMenu() {
  static CKSVR_TipsMenu menu;
  return &menu;
}

CMenuItemManager* GetStoryMenu(int32_t index) {
  switch (index) {
    case kStoryMainMenu: return GetStoryMainMenu();
    case kStoryLoadMenu: return GetStoryLoadMenu();
    case kStoryTipsMenu: return GetStoryTipsMenu();
    case kStoryEditionTipsMenu: return GetKSVRTipsMenu();
    default: return nullptr;
  }
}

void OpenStoryMenu(int32_t index, int32_t openKind) {
  CMenuItemManager* menu = GetStoryMenu(index);
  if (!menu) return;
  menu->openStyle = openKind;
  menu->SetActive(1);
}

namespace story_menus {

void SetPart(CMenuItemPart* part, int32_t kind, const char* name, const char* idle, float x, float y, int32_t align) {
  part->kind = kind;
  part->name.Assign(name);
  part->nameIdle.Assign(idle);
  part->offsetX = x;
  part->offsetY = y;
  part->align = align;
}

void SetPlateItemLook(CMenuItem* item) {
  item->labelAlign = 1;
  item->SetFlags(CMenuItem::kNoLabel);
  item->backImage.Assign("frame_2.hip");
  item->frontImage.Assign("frame.hip");
}

void SetPlateWindow(CMenuItemManager* menu, int32_t frameStyle, const char* plate, int32_t priority) {
  menu->frameStyle = frameStyle;
  menu->frameImage.Assign(plate);
  // The plate covers the layout space, centred on (640, 384).
  menu->frameRect[0] = 0.0f, menu->frameRect[1] = 0.0f;
  menu->frameRect[2] = 1280.0f, menu->frameRect[3] = 768.0f;
  menu->cursorPad[0] = -25.0f, menu->cursorPad[1] = -22.0f;
  menu->cursorImage.Assign("frame_3.hip");
  menu->cursorOnTop = 1;
  menu->closeDelay = kCloseDelay;
  menu->SetFlags(CMenuItemManager::kCancelKeepsOpen | CMenuItemManager::kRepeatWraps);
  menu->priority = priority;
}

int32_t OnStoryMenuClose(CMenuItemManager* menu) {
  menu->layer = 101;
  return 0;
}

int32_t CancelToCategory(CMenuItemManager* menu, uint32_t category) {
  menu->SetActive(0);
  GetStoryCategorySelect()->Open(category);
  MenuBackdrop::SetVariant(kCategoryVariant);
  PlayMenuSE_01();
  return 0;
}

int32_t SwitchPage(CMenuItemManager* menu, int32_t target, int32_t direction) {
  menu->SetActive(0);
  OpenStoryMenu(target, direction == 0 ? 2 : 1);
  VX_String32 cue;
  cue.Assign("airdash_m.wav");
  PlayMenuSE_Default(cue);
  return 0;
}

}  // namespace story_menus
