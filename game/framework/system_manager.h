// The system manager's registry of key controllers and input device ids: the part of the
// platform manager that input and the screens reach. The platform manager's start-up
// steps fill it and install it; until then it is empty and every accessor answers null.
#pragma once
#include <cstdint>

class GAME_KeyControler;
class VXWin_CApplication;

class VX_SystemManager {
 public:
  static constexpr int kPads = 4;

  virtual ~VX_SystemManager() = default;

  GAME_KeyControler* GetSystemKeyControler() const { return systemKey; }
  // Controllers of pad 0 to 3; null for any other pad.
  GAME_KeyControler* GetMenuKeyControler(int pad) const;
  GAME_KeyControler* GetBattleKeyControler(int pad) const;
  // Controllers of the pad the game work assigns to side 0 or 1.
  GAME_KeyControler* GetMenuKeyControlerOfSide(int side) const;
  GAME_KeyControler* GetBattleKeyControlerOfSide(int side) const;

  VXWin_CApplication* application = nullptr;
  uint32_t unused = 0;
  GAME_KeyControler* systemKey = nullptr;
  GAME_KeyControler* menuKey[kPads] = {};
  GAME_KeyControler* battleKey[kPads] = {};
  // Index of the keyboard in the input device table; -1 when there is none.
  int32_t keyboardId = -1;
};

// The installed manager (never null: an empty one until the start-up steps install theirs).
VX_SystemManager* VX_GetSystemManager();
void VX_SetSystemManager(VX_SystemManager* manager);

// Slot 5 of the player's menu key controller (loads the menu key layout of the current
// screen); 0 when the controller is missing.
int GAME_ResetMenuKeyLayout(int player);
