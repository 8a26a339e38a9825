/*
 * Follows one script object to decide when the stage information screen is over. Start keeps the
 * object's handle, and Step, called once per frame, asks whether it is still alive. After a skip,
 * Step waits for the fade alone and no longer looks for joins or keys.
 */
#include "game/ui/stage_info_state.h"

#include "game/arcade/credit_task.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/ui/etc_manager.h"
#include "game/ui/skip_keys.h"

namespace {

constexpr uint32_t kNoStageInfoObject = 0xFFFFFFFFu;


}  // namespace

void StageInfoState::Start() {
  const GAME_CETCObjParam* main = UiManager()->CreateObjectByName("MainObject", kNoStageInfoObject, GAME_CETCManager::kSceneLayer);
  mainObject = main ? main->handle : kNoStageInfoObject;
  challenger = skipRequested = 0;
  GAME_FadeBackAll(1);
}

uint32_t StageInfoState::End() {
  UiManager()->DeleteObjectByHandle(mainObject);
  GAME_GetGameWork().Flags &= ~GAME_CCreditTask::kCreditGame;
  return 1;
}

uint32_t StageInfoState::Step() {
  GAME_CGameWork& work = GAME_GetGameWork();
  if (skipRequested) return GAME_IsFadeDone(0) ? End() : 0;
  // Tested before the skip key, so a join wins when both come in the same frame.
  if (GAME_CCreditTask::StartPlayer(work.GetCurrentSide() ^ 1, 1)) {
    challenger = 1;
    return End();
  }
  // A join is in progress: neither a skip nor the end of the main object ends the screen.
  if (work.Flags & GAME_CCreditTask::kJoining) return 0;
  if (IsAnyHumanSkipKeyTrigger()) {
    GAME_FadeOut(kSkipFadeFrames);
    // Joining closes as the fade begins, not when it ends.
    work.Flags &= ~GAME_CCreditTask::kCreditGame;
    skipRequested = 1;
    return 0;
  }
  return UiManager()->IsObjectAlive(mainObject) ? 0 : End();
}
