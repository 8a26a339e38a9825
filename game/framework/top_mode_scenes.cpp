/*
 * Maps a top mode number to the factory of its first scene or network task and adds that to the
 * caller's task list.
 */
#include "game/framework/top_mode_scenes.h"

#include "Scene/Consumer/cons_MainMenu.h"
#include "game/framework/scene_base.h"
#include "game/modes/mode_scenes.h"
#include "game/online/network_task.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/title_loop.h"

namespace {

template <typename Factory>
void Add(VX_TaskList* tasks, uint32_t priority = SCENE_CBase::kPriority) {
  // The factory lives only until Add returns, so the list must not keep its address after AddTask.
  Factory factory;
  tasks->AddTask(&factory, priority);
}

}  // namespace

void GAME_CreateTopModeScene(VX_TaskList* tasks, uint32_t mode) {
  switch (mode) {
    case 1: Add<SCENE_CTitleLoopFactory>(tasks); break;
    case 2: Add<SCENE_CMainMenuFactory>(tasks); break;
    case 3:
    case 8: Add<SCENE_CCharSelectFactory>(tasks); break;
    case 4: Add<SCENE_CStoryUIFactory>(tasks); break;
    // The network task passes its own priority; the other modes take the scene default.
    case 5: Add<GAME_CNetworkTaskFactory>(tasks, GAME_CNetworkTask::kPriority); break;
    case 6: Add<SCENE_CReplayTheaterFactory>(tasks); break;
    case 7: Add<SCENE_CTutorialUIFactory>(tasks); break;
    case 9: Add<SCENE_CLegionFactory>(tasks); break;
    default: break;
  }
}
