#include "game/online/standalone_network_battle.h"

#include <chrono>

#include "engine/core/application.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_base.h"
#include "game/framework/system_manager.h"
#include "game/online/net_sequence.h"
#include "game/online/network_session.h"
#include "game/online/network_task.h"
#include "game/online/replay_data.h"
#include "game/ui/vs_info_scene.h"
#include "host/app/window.h"

namespace {

// The other machines may still miss this one's last words when its battle ends.
constexpr std::chrono::seconds kLinger{3};

bool g_standalone = false;
bool g_ended = false;
int g_status = 0;
std::chrono::steady_clock::time_point g_quitAt;

// In place of the network task: the room's messages each frame, and the quit once the
// battle has ended and the others had their time.
class StandaloneBattleTask : public VX_TaskNode {
 public:
  uint32_t Update() override {
    GAME_GetNetSequence()->DispatchMessages();
    if (g_ended && !quitPosted_ && std::chrono::steady_clock::now() >= g_quitAt) {
      host::PostQuit(g_status);
      quitPosted_ = true;
    }
    return 0;
  }

 private:
  bool quitPosted_ = false;
};

}  // namespace

void GAME_SetStandaloneNetworkBattle(bool standalone) { g_standalone = standalone; }
bool GAME_IsStandaloneNetworkBattle() { return g_standalone; }

void GAME_StartStandaloneNetworkBattle() {
  g_ended = false;
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeNetwork;
  work.SetPlayerHuman(0);
  work.SetPlayerHuman(1);
  work.ControllingPad = 0;
  GAME_GetNetworkSession()->AssignBattlePads(work);
  ReplayData* replay = GetReplayData();
  replay->CaptureSettings();
  replay->ApplySettings();
  VXWin_CApplication* application = VX_GetSystemManager()->application;
  if (!application) return;
  VX_TaskNodeFactoryOf<StandaloneBattleTask> dispatch;
  application->TaskList().AddTask(&dispatch, GAME_CNetworkTask::kPriority);
  SCENE_CVSInfoFactory vs;
  application->TaskList().AddTask(&vs, SCENE_CBase::kPriority);
}

void GAME_EndStandaloneNetworkBattle(uint32_t exitCode) {
  g_ended = true;
  g_status = exitCode ? 1 : 0;
  g_quitAt = std::chrono::steady_clock::now() + kLinger;
}
