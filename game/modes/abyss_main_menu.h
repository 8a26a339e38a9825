// The abyss menu before a run: "shop" opens the shop, "start" begins the descent; cancel
// asks whether to go back to the main menu (warning that purchases are undone when money
// was spent). One global menu; the abyss scene opens it and leaves when it closes.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

class CAbyssUIManager : public CMenuItemManager {
 public:
  static constexpr int32_t kPriority = 905;
  enum : int32_t { kShop, kStart, kItems };

  CAbyssUIManager();
  void BuildMenu();
  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  // The poll: a yes to going back closes the menu.
  int32_t PreUpdate() override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;
  int32_t asked = 0;  // ticket of the back question
};

CAbyssUIManager* GetAbyssMainMenu();
