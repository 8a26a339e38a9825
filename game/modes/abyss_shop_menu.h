// The abyss shop: the 126 item slots as a list, bought with the save data's money before a
// run. Decide buys the row (a fourth skill asks which held skill to give up), cancel sells
// a row bought in this visit back and closes the shop. One global menu, opened from the
// abyss menu.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "game/modes/abyss_items.h"

class CAbyssSHOPManager : public CMenuItemManager {
 public:
  static constexpr int32_t kPriority = 910;
  static constexpr int32_t kPageRows = 10;

  CAbyssSHOPManager();
  // The rows from the item table, the get rows and the visited flag cleared.
  void BuildMenu();
  // Every row's text from its slot state.
  void BuildList();
  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  int32_t OnPage(int32_t side) override;
  // The poll: the removal choice's answer, then the list rebuilt.
  int32_t PreUpdate() override;
  // The title sprite, and each shown row's item icon before its label (a row still
  // unknown shows none).
  int32_t DrawWindowExtra() override;

  CMenuItem rows[kAbyssSlotCount];
  MenuWindowLayout window;
};

CAbyssSHOPManager* GetAbyssShopMenu();
