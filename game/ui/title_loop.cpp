/*
 * Two screens of the title flow: one draws the start prompt over its base screen, the other sets
 * up a fixed versus match between two human sides and queues the battle before it ends itself.
 */
#include "game/ui/title_loop.h"

#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_scene.h"
#include "engine/render/text_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/match_setup.h"

void SCENE_CTitleLoop::Draw() {
  SCENE_CStandInScreen::Draw();
  VX_TextDrawParam param;
  param.layer = kTextLayer;
  param.flags = kTextAlignCentre;
  param.color = 0xFFC0C0C0u;
  KS_DrawSystemText("PRESS START", 640.0f, 480.0f, &param);
}

void SCENE_CCharSelect::Leave() {
  constexpr int32_t kFighters[2] = {2, 4};
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeVersus;
  for (int side = 0; side < 2; ++side) {
    work.SetPlayerHuman(side);
    // A fresh slot replaces the old one before the fighter goes in; the other order would wipe it.
    work.BattleSlot[side] = GAME_CBattleSlot();
    work.BattleSlot[side].Fighter = kFighters[side];
  }
  work.StageId = 0;
  work.MusicId = GAME_GetPairMusicId(kFighters[0], kFighters[1]);
  if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) {
    SCENE_CBattleFactory battle;
    tasks->AddTask(&battle, SCENE_CBase::kPriority);
  }
  Kill();
}
