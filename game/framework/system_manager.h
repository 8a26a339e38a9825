// The system manager: the engine services of one platform, built in named start-up steps
// (each answers 1 or 0; the caller turns 0 into a fatal error named after the step), and
// afterwards the registry through which the game reaches the application, the file reader
// and the key controllers. The base's steps answer 0 except "InitGameSystem", which it
// implements, and "InitNetwork", which answers 1. Main thread only.
#pragma once
#include <cstdint>

class GAME_KeyControler;
class VXWin_CApplication;
class VX_CFiler;

class VX_SystemManager {
 public:
  static constexpr int kPads = 4;

  virtual ~VX_SystemManager() = default;

  virtual int InitApplication(const uint32_t*) { return 0; }
  virtual int InitCredit() { return 0; }
  virtual int InitRenderer(uint32_t) { return 0; }
  virtual int InitFileReader() { return 0; }
  virtual int InitInput() { return 0; }
  virtual int InitSystemKey() { return 0; }
  virtual int InitBattleKey() { return 0; }
  virtual int InitInputTask() { return 0; }
  virtual int InitSound() { return 0; }
  virtual int InitParticle() { return 0; }
  virtual int InitFade() { return 0; }
  virtual int InitSystemFont() { return 0; }
  // The step after the common packs are in memory: checkpoints, save task, achievements,
  // marks of the start-up resources, event control and the loading indicator.
  virtual int InitGameSystem();
  virtual int InitNetwork() { return 1; }

  virtual VX_CFiler* GetFileReader() const { return nullptr; }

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

// The installed platform manager (never null: an empty one until the game main installs
// its own).
VX_SystemManager* VX_GetSystemManager();
void VX_SetSystemManager(VX_SystemManager* manager);

// Slot 5 of the player's menu key controller (loads the menu key layout of the current
// screen); 0 when the controller is missing.
int GAME_ResetMenuKeyLayout(int player);
