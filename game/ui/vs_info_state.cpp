/*
 * Steps the VS screen and steers the battle's load task running behind it. The load is added with
 * reading off, Start turns reading on, and Step settles how the screen ends: main object gone,
 * skip, challenger or broken network match. The task is looked up afresh by priority each time and
 * no pointer is kept, because it can end between calls.
 */
#include "game/ui/vs_info_state.h"

#include "Scene/Battle/battle_load_task.h"
#include "Scene/Battle/battle_scene.h"
#include "engine/platform/sound_request.h"
#include "game/arcade/credit_task.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/online/network_mode.h"
#include "game/ui/etc_manager.h"
#include "game/ui/skip_keys.h"

namespace {

constexpr uint32_t kNoVsInfoObject = 0xFFFFFFFFu;
constexpr int32_t kSkipFadeFrames = 30;


}  // namespace

BATTLE_CLoadTask* FindBattleLoad() {
  VX_TaskList* tasks = SCENE_CBattle::SceneTasks();
  VX_TaskNode* node = tasks ? tasks->Find(VX_TaskSerchEngine_PriorityEqual(BATTLE_CLoadTask::kPriority)) : nullptr;
  // A task that ended stays in the list until the pass is over.
  if (!node || node->VX_TaskNode::state == VX_TaskNode::kDead) return nullptr;
  return static_cast<BATTLE_CLoadTask*>(node);
}

void StartHeldBackBattleLoad() {
  VX_TaskList* tasks = SCENE_CBattle::SceneTasks();
  if (!tasks) return;
  SCENE_CLoadTask_Factory factory;
  auto* load = static_cast<BATTLE_CLoadTask*>(tasks->AddTask(&factory, BATTLE_CLoadTask::kPriority));
  load->StartLoad(BATTLE_CLoadTask::kStageSet);
  // Keeps the task from reading while the screen queues its own files; Start sets it back to 1.
  load->readEnabled = 0;
}

uint32_t IsBattleLoadListed() {
  const BATTLE_CLoadTask* load = FindBattleLoad();
  return !load || load->state == BATTLE_CLoadTask::kLoading || load->state == BATTLE_CLoadTask::kFailed ? 1 : 0;
}

// The state outlives the scene, so the words of the previous screen are cleared here.
void VSInfoState::Start() {
  const GAME_CETCObjParam* main = UiManager()->CreateObjectByName("MainObject", kNoVsInfoObject, GAME_CETCManager::kSceneLayer);
  mainObject = main ? main->handle : kNoVsInfoObject;
  challenger = skipRequested = finished = networkBreak = 0;
  if (BATTLE_CLoadTask* load = FindBattleLoad()) load->readEnabled = 1;
  GAME_FadeBackAll(1);
}

uint32_t VSInfoState::IsSkipPressed() const {
  const BATTLE_CLoadTask* load = FindBattleLoad();
  // A load that is gone does not block the skip, but one in any state other than done does, a
  // failed one included.
  if (load && load->state != BATTLE_CLoadTask::kDone) return 0;
  const GAME_CGameWork& work = GAME_GetGameWork();
  if (work.GameMode == kModeNetwork) return 0;
  return IsAnyHumanSkipKeyTrigger();
}

uint32_t VSInfoState::End() {
  UiManager()->DeleteObjectByHandle(mainObject);
  GAME_GetGameWork().Flags &= ~GAME_CCreditTask::kCreditGame;
  return 1;
}

// Answers 0 until the screen may close, then End's 1. The order of the branches is the priority: a
// running skip, a challenger, a join in progress, a new skip, and last the main object running
// out.
uint32_t VSInfoState::Step() {
  GAME_CGameWork& work = GAME_GetGameWork();
  if (work.GameMode == kModeNetwork) {
    networkBreak = GAME_GetNetworkModeWork()->exitRequest;
    if (networkBreak) finished = 1;
  }
  // Once finished is set the choice stands, so later calls that only wait for the load do not try
  // to start the player again.
  if (!finished) {
    if (skipRequested) {
      // After a skip only the fade is watched; a challenger can no longer start.
      finished = GAME_IsFadeDone(0) ? 1 : 0;
    } else if (GAME_CCreditTask::StartPlayer(work.GetCurrentSide() ^ 1, 1)) {
      finished = 1;
      challenger = 1;
      work.Flags &= ~GAME_CCreditTask::kCreditGame;
    } else if (work.Flags & GAME_CCreditTask::kJoining) {
      // A join is in progress: neither skip nor end until it is settled.
    } else if (IsSkipPressed()) {
      VX_Sound::FadeAll(0, kSkipFadeFrames);
      GAME_FadeOut(kSkipFadeFrames);
      work.Flags &= ~GAME_CCreditTask::kCreditGame;
      skipRequested = 1;
    } else if (!UiManager()->IsObjectAlive(mainObject)) {
      finished = 1;
    }
  }
  // A normal end or a skip does not wait for the load, which the battle goes on using.
  if (!challenger && !networkBreak) return finished ? End() : 0;
  // A challenger or a broken match: the battle's load ends first.
  if (BATTLE_CLoadTask* load = FindBattleLoad()) {
    // Asked again on each call while the task is still found; Step then answers 0 even though
    // finished is set.
    load->RequestRelease();
    return 0;
  }
  return finished ? End() : 0;
}
