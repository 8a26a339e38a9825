// The two challenge menus. The mission menu ("Mission Select") lists the chosen fighter's
// missions with their clear marks; a decide sets the challenge state's `decided`, a cancel
// its `cancelled`, and its cursor is the mission the battle loads. The mission-end menu
// ("Next") follows a cleared mission in the battle: the next or a chosen mission reloads in
// place, or a yes to a question leaves for the character select or the main menu.
// Both are global menus; SelectChallengeFighter and the battle open them.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "game/modes/challenge_mode.h"

class CChallengeMainMenuManager : public CMenuItemManager {
 public:
  static constexpr int32_t kPriority = 407;

  CChallengeMainMenuManager();
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t Cancel() override;

  CMenuItem rows[kChallengeMissionsPerFighter];
  MenuWindowLayout window;
};

class CChallengeMissionEndMenuManager : public CMenuItemManager {
 public:
  static constexpr int32_t kPriority = 10407;
  enum : int32_t { kNext, kSelect, kChallengeMenu, kMainMenu, kItems };

  CChallengeMissionEndMenuManager();
  int32_t OnOpen() override;
  int32_t Decide() override;
  // An OK to either question changes the top mode and holds the menu's keys that frame.
  int32_t IsInputBlocked() override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;
};

CChallengeMainMenuManager* GetChallengeMainMenu();
