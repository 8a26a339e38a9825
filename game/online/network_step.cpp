/*
 * Dispatches a step's current phase and supplies the small services that steps share: waiting
 * panels, the error prompt, the scene check, pad vibration and scene starts. A step keeps its
 * place in phase and entry, while the helpers hold no state and act on the shared work, sequence
 * and system objects. Helpers that need the system manager cope with its absence.
 */
#include "game/online/network_step.h"

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "engine/core/application.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/scene_base.h"
#include "game/framework/system_manager.h"
#include "game/online/net_sequence.h"
#include "game/online/networker_steam.h"

void GAME_CNetworkModeStep::RunPhase() {
  // The flag is taken and cleared before the call because GoPhase sets it again inside the phase.
  // Clearing it afterwards would lose the new phase's first-call mark.
  const uint32_t first = entry;
  entry = 0;
  switch (phase) {
    case 0: Phase0(first); break;
    case 1: Phase1(first); break;
    case 2: Phase2(first); break;
    case 3: Phase3(first); break;
    case 4: Phase4(first); break;
    case 5: Phase5(first); break;
    case 6: Phase6(first); break;
    case 7: Phase7(first); break;
    default: break;
  }
}

void GAME_CNetworkModeStep::DrawWaitPanel(const char* key) { DrawInfoPanel(key, 1, 0, 123, -1.0f); }

void GAME_ShowInitializingPanel() { DrawInfoPanel("NTTSK_Initializing", 1, 0, 123, -1.0f); }
void GAME_ShowSearchingPanel() { DrawInfoPanel("NTTSK_Searching", 1, 0, 123, -1.0f); }
void GAME_ShowConnectingPanel() { DrawInfoPanel("NTTSK_Connecting", 1, 0, 123, -1.0f); }

int GAME_CNetworkModeStep::IsLocalMode() { return VXSTEAM_CNetworker::Get()->localMode ? 1 : 0; }

bool GAME_CNetworkModeStep::ErrorAnswered() {
  // Has to be called frame after frame: until the error is closed it is shown again and the caller
  // stays in its phase.
  if (Work()->IsErrorClosed()) return true;
  Work()->ShowError(1);
  return false;
}

bool GAME_CNetworkModeStep::AnySceneAlive() {
  const VX_SystemManager* system = VX_GetSystemManager();
  VXWin_CApplication* application = system ? system->application : nullptr;
  // Without a system or application the result is false, so steps waiting for scenes to end can go
  // on.
  return application && application->TaskList().Find(VX_TaskSerchEngine_PriorityMask(SCENE_CBase::kPriority));
}

void GAME_CNetworkModeStep::StopLocalVibration() {
  const VX_SystemManager* system = VX_GetSystemManager();
  if (!system) return;
  if (GAME_KeyControler* pad = system->GetMenuKeyControler(GAME_GetGameWork().ControllingPad)) {
    pad->feedbackStrength = 0;
    pad->feedbackFrames = 0;
  }
}

void GAME_CNetworkModeStep::StartScene(VX_TaskNodeFactory* factory) {
  const VX_SystemManager* system = VX_GetSystemManager();
  if (system && system->application) system->application->TaskList().AddTask(factory, SCENE_CBase::kPriority);
}

uint32_t GAME_RoomGoneError() {
  return GAME_GetNetSequence()->busyWord ? GAME_CNetworkModeWork::kRoomKicked : GAME_CNetworkModeWork::kRoomBrokenUp;
}
