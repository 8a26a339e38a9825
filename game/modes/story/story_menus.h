// The four story menus of the story menu scene, each one global menu registered for the
// whole run: the scenario board (CStoryMainMenu), the six save slots (CStoryLoadMenu) and
// the two teaching-scenario menus (CKSVR_TipsMenu, the one the tips category opens, and
// CStoryTipsMenu, built beside it). They rebuild their items from the save data every
// frame, so their badges and slots always show the live save; a decide asks the scene for
// its exit fade, which then reads the menu's cursor.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

class CStoryMainMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kItems = 23;
  static constexpr int32_t kPriority = 1000;

  CStoryMainMenu();
  void BuildItems();
  // Parts 0-5 of a scenario item (2-19, 22): icons, name plate, status badge, percentage.
  static void SetScenarioBadges(CMenuItem* items, int32_t index, int32_t width, const char* colourIcon,
                                const char* monoIcon, const char* namePlate);
  // The same for the two extra items: a badge but never a percentage.
  static void SetExtraBadges(CMenuItem* items, int32_t index, int32_t width, const char* colourIcon,
                             const char* monoIcon, const char* namePlate);
  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  int32_t OnPage(int32_t direction) override;
  int32_t PreUpdate() override;

  CMenuItem rows[kItems];
};

class CStoryLoadMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kItems = 23;
  static constexpr int32_t kSlots = 6;
  static constexpr int32_t kPriority = 1100;

  CStoryLoadMenu();
  void BuildItems();
  static void SetSlotItem(CMenuItem* items, int32_t slot);
  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  // The delete button: a used slot asks before it is cleared.
  int32_t OnButton14() override;
  int32_t OnPage(int32_t direction) override;
  int32_t PreUpdate() override;
  // The delete question's answer: yes clears the slot and asks for the save.
  int32_t IsInputBlocked() override;

  CMenuItem rows[kItems];
};

class CKSVR_TipsMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kItems = 5;
  static constexpr int32_t kPriority = 1100;

  CKSVR_TipsMenu();
  void BuildItems();
  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  int32_t PreUpdate() override;

  CMenuItem rows[kItems];
};

class CStoryTipsMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kItems = 8;
  static constexpr int32_t kPriority = 1100;

  CStoryTipsMenu();
  void BuildItems();
  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  int32_t OnPage(int32_t direction) override;
  int32_t PreUpdate() override;

  CMenuItem rows[kItems];
};

// Title text, title image, hidden state and new badge of teaching item k; which 0 the
// eight-entry menu, 1 the previous edition's.
void SetTipsItem(CMenuItem* items, int32_t k, uint32_t which);

// The menus by the scene's index: 0 board, 1 save slots, 2 teaching, 3 previous edition's.
enum : int32_t { kStoryMainMenu = 0, kStoryLoadMenu = 1, kStoryTipsMenu = 2, kStoryEditionTipsMenu = 3 };
CMenuItemManager* GetStoryMenu(int32_t index);
CStoryMainMenu* GetStoryMainMenu();
CStoryLoadMenu* GetStoryLoadMenu();
CStoryTipsMenu* GetStoryTipsMenu();
CKSVR_TipsMenu* GetKSVRTipsMenu();
// Opens the menu with its window sliding in: kind 1 from the right, 2 from the left.
void OpenStoryMenu(int32_t index, int32_t openKind);

// The shared steps of the four menus.
namespace story_menus {
// Sets one of an item's parts: its kind, names (the cursor item's and the others'),
// offset from the item and alignment.
void SetPart(CMenuItemPart* part, int32_t kind, const char* name, const char* idle, float x, float y,
             int32_t align = 1);
// Centred label, no label text, the two background images.
void SetPlateItemLook(CMenuItem* item);
// Frame style, plate, cursor, close delay, cancel and wrap flags, priority.
void SetPlateWindow(CMenuItemManager* menu, int32_t frameStyle, const char* plate, int32_t priority);
// Closing: the window drops to layer 101 for its close.
int32_t OnStoryMenuClose(CMenuItemManager* menu);
// Cancel: close, the category select on the category, its backdrop, the cancel sound.
int32_t CancelToCategory(CMenuItemManager* menu, uint32_t category);
// A page switch: close this menu, open the other with its slide, the page sound.
int32_t SwitchPage(CMenuItemManager* menu, int32_t target, int32_t direction);
}  // namespace story_menus
