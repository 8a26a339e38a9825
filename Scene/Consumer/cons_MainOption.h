// The option hub the main menu's Option entry opens: it lists the option areas, opens the
// chosen area's menu on top of itself, sends the main menu to the ranking pages, and when
// it closes asks the save sequence for one automatic-save check if any option, key or
// display setting differs from the snapshot it took when it opened.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "game/framework/game_work.h"

class CMainOptionManager : public CMenuItemManager {
 public:
  static constexpr int32_t kItems = 8;
  static constexpr int32_t kSaveWords = 26;
  static constexpr int32_t kKeyEntries = 20;
  static constexpr int32_t kCloseDelay = 8;
  static constexpr int32_t kPriority = 500;
  static constexpr int32_t kRankingLockout = 70;
  // The save words of the options the areas edit, as word numbers of the save block.
  static const uint32_t kSnapshotWords[kSaveWords];

  CMainOptionManager();

  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t Decide() override;

  uint32_t saveWords[kSaveWords];
  uint32_t keyboardKeys[2][kKeyEntries];
  uint32_t padKeys[2][kKeyEntries];
  GAME_CDisplaySettings display;

 private:
  CMenuItem items_[kItems];
  MenuWindowLayout layout_;
};

CMainOptionManager* GetMainOptionManager();
