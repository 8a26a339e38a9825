// Until the story menus exist, the story caption screen's confirm starts the sample
// scenario (scenario 0) from its beginning as the story menus start a scenario.
#include "Scene/Battle/battle_scene.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/scene_init_story_mode.h"

namespace {

constexpr int32_t kSampleScenario = 0;

}  // namespace

void SCENE_CStoryUI::LeaveAfterFade() {
  if (Cancelled()) {
    SCENE_CBackdropStandInScreen::LeaveAfterFade();
    return;
  }
  GAME_CAdvModeInfo& story = *GAME_CAdvModeInfo::GetInstance();
  story.scenario = kSampleScenario;
  story.loadSlot = -1;
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeStory;
  work.CurrentSide = 0;
  GAME_FadeBlackNow();
  if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) {
    SCENE_CInitStoryModeFactory factory;
    tasks->AddTask(&factory, SCENE_CBase::kPriority);
  }
  Kill();
}
