/*
 * Moves on from the profile, stage information and winner screens: each Leave adds the following
 * scene, where there is one, to the battle scene's tasks and then kills its own.
 */
#include "game/ui/match_screens.h"

#include "Scene/Battle/battle_scene.h"
#include "game/framework/game_work.h"
#include "game/ui/char_select_scene.h"

namespace {

template <typename Factory>
void AddScene() {
  Factory factory;
  if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) tasks->AddTask(&factory, SCENE_CBase::kPriority);
}

}  // namespace

void SCENE_CProfile::Leave() {
  AddScene<SCENE_CStageInfoFactory>();
  Kill();
}

void SCENE_CStageInfo::Leave() {
  AddScene<SCENE_CVSInfoFactory>();
  Kill();
}

void SCENE_CWinner::Leave() {
  if (GAME_GetGameWork().GameMode == kModeVersus) {
    AddScene<SCENE_CCharSelectFactory>();
    return Kill();
  }
  // Outside versus mode no scene is added here; only the requested top mode is left behind.
  GAME_GetGameWork().RequestedTopMode = 2;
  Kill();
}
