// The get menu after a won boss battle: five offered items (abyss_get_rows.h), of which the
// player takes one for free after a yes/no question; a fourth skill asks which held skill
// to give up. Once the item is applied and the parameter boxes stopped flashing, the menu
// lets the battle's round sequence go on (and performs a suspension the player asked for
// during the boss battle). One global menu; the battle opens it.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "game/modes/abyss_get_rows.h"

class CAbyssGetManager : public CMenuItemManager {
 public:
  static constexpr int32_t kPriority = 900;

  CAbyssGetManager();
  int32_t OnOpen() override;
  int32_t Decide() override;
  // The poll: the answer of the question, then the removal choice.
  int32_t PreUpdate() override;
  // Ends the menu once the item is in and the boxes are still.
  int32_t PostUpdate() override;
  void Finish();

  CMenuItem rows[kAbyssGetRows];
  MenuWindowLayout window;
  int32_t asked = 0;  // ticket of the yes/no question, 0 when none
};

CAbyssGetManager* GetAbyssGetMenu();
