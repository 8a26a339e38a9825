#include "game/arcade/jvs_system_manager.h"

#include "engine/core/application.h"

namespace {
VXJVS_SystemManager* g_arcade = nullptr;
}

int VXJVS_SystemManager::InitCredit() {
  VXWin_CApplication* app = VX_GetSystemManager()->application;
  if (!app) return 1;
  GAME_CCreditTaskFactory factory;
  creditTask = static_cast<GAME_CCreditTask*>(app->TaskList().AddTask(&factory, GAME_CCreditTask::kPriority));
  return 1;
}

VXJVS_SystemManager* VXJVS_GetSystemManager() { return g_arcade; }
void VXJVS_SetSystemManager(VXJVS_SystemManager* manager) { g_arcade = manager; }
