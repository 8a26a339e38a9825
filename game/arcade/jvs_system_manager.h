// The arcade cabinet's system manager and credit task as start-up and the mode controller
// reach them. Stand-ins until the cabinet path exists: no board is ever found, so the
// cabinet's battle keys decline and the PC's are used; the credit task is added on every
// machine and counts nothing.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"
#include "game/framework/system_manager.h"

class GAME_CCreditTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x1002001;
  uint32_t Update() override { return 0; }
  // What a mode switch does to a player's credit state.
  void ResetPlayer(int) {}
};

using GAME_CCreditTaskFactory = VX_TaskNodeFactoryOf<GAME_CCreditTask>;

class VXJVS_SystemManager : public VX_SystemManager {
 public:
  // Looks for a board; answers 1 when one was found.
  int InitApplication(const uint32_t*) override { return boardFound; }
  // Adds the credit task to the platform manager's task list; always 1.
  int InitCredit() override;
  int InitBattleKey() override { return boardFound; }

  // Handed to the platform manager's "InitApplication": 1 selects a 640 x 480 window.
  uint32_t smallWindow = 0;
  uint32_t boardFound = 0;
  GAME_CCreditTask* creditTask = nullptr;
};

// The arcade manager the game main made (null outside the game main's lifetime).
VXJVS_SystemManager* VXJVS_GetSystemManager();
void VXJVS_SetSystemManager(VXJVS_SystemManager* manager);
