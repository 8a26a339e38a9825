#include "game/ui/title_loop.h"

#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_replay_switch.h"
#include "Scene/Battle/battle_scene.h"
#include "engine/render/text_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/match_setup.h"

namespace {

constexpr uint32_t kStartKey = 5;

void DrawLine(const char* text, float y) {
  VX_TextDrawParam param;
  param.layer = SCENE_CStandInScreen::kTextLayer;
  param.flags = kTextAlignCentre;
  param.color = 0xFFC0C0C0u;
  KS_DrawSystemText(text, 640.0f, y, &param);
}

}  // namespace

void SCENE_CCharSelect::Draw() {
  SCENE_CStandInScreen::Draw();
  DrawLine("CONFIRM: PLAYER VS PLAYER    START: CPU VS CPU", 540.0f);
}

void SCENE_CCharSelect::Frame() {
  // This branch skips the base Frame, so it draws the screen itself before moving on.
  if (GAME_IsKeyTrigger(kCurrentSidePlayer, kStartKey, VX_String32{})) {
    computers_ = true;
    Draw();
    NextPhase();
    return;
  }
  SCENE_CStandInScreen::Frame();
}

void SCENE_CCharSelect::Leave() {
  constexpr int32_t kFighters[2] = {2, 4};
  // The mode and the sides' pads are the main menu's.
  GAME_CGameWork& work = GAME_GetGameWork();
  for (int side = 0; side < 2; ++side) {
    if (computers_)
      work.PlayerRecord[side].State = 0;
    else
      work.SetPlayerHuman(side);
    // The slot is reset before the fighter is written, as the assignment would wipe it afterwards.
    work.BattleSlot[side] = GAME_CBattleSlot();
    work.BattleSlot[side].Fighter = kFighters[side];
  }
  work.StageId = 0;
  work.MusicId = GAME_GetPairMusicId(kFighters[0], kFighters[1]);
  if (!BATTLE_ApplyReplaySwitches()) return Kill();
  if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) {
    SCENE_CBattleFactory battle;
    tasks->AddTask(&battle, SCENE_CBase::kPriority);
  }
  Kill();
}
