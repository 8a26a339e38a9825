// The arcade cabinet's system manager, made by the game main beside the platform's. Its
// board step (slot 1) opens the JVS board on "COM2" and waits for its first cycle; its
// credit step adds the board task and, on every machine, the credit task, which it keeps;
// its battle-key step makes the cabinet's pads and key controllers when a board with
// devices was found, and otherwise declines so the platform's are made. Its other steps
// leave the work to the platform manager. Deleting it closes the board.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"
#include "game/framework/system_manager.h"

class GAME_CCreditTask;

// Polls the board once a frame (one cycle queued whenever the previous one finished),
// unless global parameter 118 suspends it.
class GAME_JVSSystemCtr : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x1006000;
  uint32_t Update() override;
};

using GAME_JVSSystemCtrFactory = VX_TaskNodeFactoryOf<GAME_JVSSystemCtr>;

class VXJVS_SystemManager : public VX_SystemManager {
 public:
  // Checks for a ready board (and for its first cycle) every 16 ms, up to 120 times.
  static constexpr uint32_t kReadyChecks = 120;
  static constexpr uint32_t kCheckMs = 16;

  ~VXJVS_SystemManager() override;

  // Opens the board; 1 when it is ready with its first cycle done.
  int InitApplication(const uint32_t*) override;
  // The board task (with a board), the players' coin inputs and the credit task; 1.
  int InitCredit() override;
  // The cabinet pads and key controllers; 0 without a board or devices.
  int InitBattleKey() override;

  // Handed to the platform manager's "InitApplication": 1 selects a 640 x 480 window.
  uint32_t smallWindow = 0;
  uint32_t boardOpen = 0;
  GAME_CCreditTask* creditTask = nullptr;

 private:
  // A pad of the node's player with its battle and menu key controllers for `player`.
  int MakePad(int player, int node, int nodePlayer);
};

// The arcade manager the game main made (null outside the game main's lifetime).
VXJVS_SystemManager* VXJVS_GetSystemManager();
void VXJVS_SetSystemManager(VXJVS_SystemManager* manager);
