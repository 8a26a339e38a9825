/*
 * Clears the profile's fields and, on the finishing step, records that the current side's profile
 * was shown.
 */
#include "game/ui/profile_state.h"

#include "game/framework/game_work.h"

void ProfileState::Init() {
  mainObject = 0;
  storyText = 0;
  storyEntry = 0;
}

uint32_t ProfileState::Wait() {
  if (!Step()) return 0;
  GAME_CGameWork& work = GAME_GetGameWork();
  work.PlayerRecord[work.GetCurrentSide() & 1].ProfileShown = 1;
  return 1;
}
