// The game work of the sample battle: a versus battle of roster fighters 2 ("vs") and 4
// ("pk") on stage 0, to fighter 4's music, with no event, lesson or mission.
#pragma once

#include "game/framework/game_work.h"

inline void SetUpSampleBattle() {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeVersus;
  work.StageId = 0;
  work.MusicId = 22;
  work.ArcadeEventOn = work.TutorialOn = work.ChallengeOn = 0;
  work.BattleSlot[0] = GAME_CBattleSlot();
  work.BattleSlot[1] = GAME_CBattleSlot();
  work.BattleSlot[0].Fighter = 2;
  work.BattleSlot[1].Fighter = 4;
}
