// The game option menu of the option hub: computer level, rounds and time of arcade and
// versus, the system voice (only the voices the save data has unlocked, up to the
// environment's maximum) and the special-move music switch. Every step is written to its
// save word at once; leaving with another system voice than the one loaded rebuilds the
// main menu, which loads the voice.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

class CGameOptionManager : public CMenuItemManager {
 public:
  enum : int32_t {
    kCpuLevel,
    kRoundsArcade,
    kRoundsVersus,
    kTimeArcade,
    kTimeVersus,
    kSystemVoice,
    kSpecialMoveMusic,
    kGameType,
    kDefault,
    kExit,
    kItems,
  };
  static constexpr int32_t kPriority = 1000;

  CGameOptionManager();
  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t Decide() override;
  int32_t OnValueChanged(int32_t itemIndex) override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;

 private:
  void ReadValues();
};

CGameOptionManager* GetGameOptionManager();
