// The three value menus that gather a match's conditions before the network task searches
// or creates a lobby: the player-match search conditions, the new room's settings (with
// its name typed in the platform's text entry) and the ranked search conditions. Each
// writes its values into the network-mode work and posts one event under the input lock.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

class CPlayerMatchCustomMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kItems = 8;
  CPlayerMatchCustomMenu();
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t OnStart() override;
  int32_t Cancel() override;
  int32_t IsControlTipsHidden() override;
  // Locks, posts the search and writes the conditions.
  void StartSearch();

  CMenuItem rows[kItems];
  MenuWindowLayout window;
  bool opened = false;

 private:
  void BuildItems(int32_t mode);
};

class CPlayerMatchCreateMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kItems = 13;
  static constexpr int32_t kNameItem = 1;
  static constexpr int32_t kNameLength = 16;
  CPlayerMatchCreateMenu();
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t OnStart() override;
  int32_t Cancel() override;
  int32_t OnValueChanged(int32_t itemIndex) override;
  int32_t PreUpdate() override;
  int32_t IsControlTipsHidden() override;
  void Create();
  // Clamps the changed item, then bounds the spectator and private slots by each other.
  void BoundSlots(int32_t changedItem);
  // The room name: the name item's own text.
  char* RoomName() { return rows[kNameItem].valueText.text; }

  CMenuItem rows[kItems];
  MenuWindowLayout window;
  bool opened = false;
  bool editingName = false;

 private:
  void BuildItems(int32_t mode);
};

class CRankedMatchCustomMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kItems = 5;
  static constexpr int32_t kPriority = 1050;
  CRankedMatchCustomMenu();
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t OnStart() override;
  int32_t IsControlTipsHidden() override;
  void StartSearch();

  CMenuItem rows[kItems];
  MenuWindowLayout window;
  int32_t searchKind = 0;  // 1 custom match, 2 arcade match, 3 training match, 4 custom search

 private:
  void BuildItems(int32_t mode);
};

CPlayerMatchCustomMenu* GetPlayerMatchCustomMenu();
CPlayerMatchCreateMenu* GetPlayerMatchCreateMenu();
CRankedMatchCustomMenu* GetRankedMatchCustomMenu();
// The ranked top menu's custom choices: the kind remembered, the menu opened over it.
void OpenRankedMatchCustomMenu(int32_t kind);
