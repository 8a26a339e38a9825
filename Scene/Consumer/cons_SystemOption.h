// The system option menu of the option hub: the automatic-save switch, a save now, the
// system defaults, and on platforms that have them a storage choice and a reset of the
// whole save data (asked twice). The save itself is the save sequence's work; this menu
// only asks it. Leaving after the environment settings choice changed rebuilds the main
// menu, which switches the environment.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

class CSystemOptionManager : public CMenuItemManager {
 public:
  enum : int32_t { kStorage, kAutoSave, kSave, kSaveInit, kDefault, kExit, kItems };
  static constexpr int32_t kPriority = 3000;
  // Platforms whose menu shows the storage choice and the save-data reset.
  static constexpr int32_t kStoragePlatform = 1;
  static constexpr int32_t kSaveInitPlatform = 3;

  CSystemOptionManager();
  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t Decide() override;
  int32_t OnValueChanged(int32_t itemIndex) override;
  int32_t PreUpdate() override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;
  int32_t platformCode;  // the build's (GAME_GetPlatformCode)

 private:
  void BuildRows();
  void OpenQuestion(const char* text);
};

CSystemOptionManager* GetSystemOptionManager();
