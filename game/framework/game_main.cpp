#include "game/framework/game_main.h"

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/core/application.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/refusal_log.h"
#include "game/arcade/jvs_system_manager.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/preload_task.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/steam_system_manager.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/online/achievement_unlocker.h"
#include "game/online/stall_keepalive.h"
#include "game/online/standalone_network_battle.h"
#include "game/ui/etc_manager.h"
#include "host/online/platform.h"

namespace {

VXSTEAM_SystemManager* g_platform = nullptr;
VXJVS_SystemManager* g_arcade = nullptr;

void DeleteManagers() {
  VX_SetSystemManager(nullptr);
  delete g_platform;
  g_platform = nullptr;
  VXJVS_SetSystemManager(nullptr);
  delete g_arcade;
  g_arcade = nullptr;
}

// Runs the first steps in order; answers 0 (after the fatal report) at the first failure.
int RunStartup(int windowed) {
  const uint32_t smallWindow = g_arcade->smallWindow;
  if (!g_platform->InitApplication(&smallWindow)) return VX_FatalError("InitApplication");
  if (!g_platform->InitFileReader()) return VX_FatalError("InitFileReader");
  GAME_CGameWork& work = GAME_GetGameWork();
  if (work.Cabinet.LanguageOverride && GAME_GetLanguageIndex() == 0)
    work.GameSettings[kGameSettingLanguageOverrideApplied] = 1;
  if (!g_arcade->InitCredit()) return VX_FatalError("InitCredit");
  if (!g_platform->InitRenderer(uint32_t(windowed))) return VX_FatalError("InitRenderer");
  if (!g_platform->InitInput()) return VX_FatalError("InitInput");
  if (!g_platform->InitSystemKey()) return VX_FatalError("InitSystemKey");
  if (!g_arcade->InitBattleKey() && !g_platform->InitBattleKey()) return VX_FatalError("InitBattleKey");
  if (!g_platform->InitInputTask()) return VX_FatalError("InitInputTask");
  if (!g_platform->InitNetwork()) return VX_FatalError("InitNetwork");
  return 1;
}

// The records a run leaves behind in the process: the system manager deleted the last scene
// and the mode's tasks without what a mode switch does after them (the story's state closed,
// the front end put at rest: a menu still held the focus, so no key of a later start would
// count); the graphic groups stayed marked loaded over freed files; the fade layers, the
// screen's key context, the main menu's cursor, the achievement queue and the refusals
// already logged lived until exit. A program started again in this process starts as a new
// process does.
void ForgetTheRun() {
  GAME_CAdvModeInfo::GetInstance()->Close();
  GAME_GetGameWork().ResetModeState();
  // Their buffers lay in the freed slots: a group still marked loaded would be read there.
  ResetResidentGroups();
  GetAchievementManager()->Reset();
  *GAME_GetFadeController() = GAME_CFadeState();
  GAME_ForgetMenuKeyContext();
  MainMenu_ResetCursor();
  MainMenu_SetVisited(0);
  // Each run logs a damaged pack once; the next would report none of this run's.
  VX_ForgetRefusals();
}

}  // namespace

int GAME_Startup(int windowed, VX_Factory<VXSTEAM_SystemManager>* platform) {
  g_platform = platform ? platform->Create() : new VXSTEAM_SystemManager;
  VX_SetSystemManager(g_platform);
  g_arcade = new VXJVS_SystemManager;
  VXJVS_SetSystemManager(g_arcade);
  GAME_GetFileSlotTable()->Clear();
  // A standalone network battle fights in the room its tool already joined.
  if (!GAME_IsStandaloneNetworkBattle()) host::online::StartPlatform();
  g_arcade->InitApplication(nullptr);
  if (!RunStartup(windowed)) return 0;
  VX_PreloadTaskFactory preload(&g_platform->application->TaskList());
  g_platform->application->TaskList().AddTask(&preload, VX_PreloadTask::kPriority);
  return 1;
}

void GAME_Shutdown() {
  DeleteManagers();
  AchievementUnlocker::Delete();
  // Nothing may send through the platform once it is down.
  GAME_CStallKeepAlive::Get()->Stop();
  // A standalone network battle's platform belongs to its tool, which fights on after it.
  if (!GAME_IsStandaloneNetworkBattle()) host::online::ShutdownPlatform();
  GAME_CETCManager::GetInstance()->ForgetLoadedFiles();
  GAME_GetFileSlotTable()->FreeAll();
  ForgetTheRun();
}

VXSTEAM_SystemManager* GAME_GetPlatformManager() { return g_platform; }

int GAME_Main(int windowed) { return GAME_Main(windowed, nullptr); }

int GAME_Main(int windowed, VX_Factory<VXSTEAM_SystemManager>* platform) {
  if (!GAME_Startup(windowed, platform)) {
    // What the steps before the failing one brought up is taken down all the same.
    GAME_Shutdown();
    return 1;
  }
  const int result = g_platform->application->MainLoop();
  GAME_Shutdown();
  // Launchers and scripts tell a failure from a quit by the status alone.
  return VX_FatalErrorReported() ? 1 : result;
}
