/*
 * Reports a skip from the first side played by a person that has a key firing; a side without one
 * is passed over, so its keys cannot end a screen.
 */
#include "game/ui/skip_keys.h"

#include "game/framework/game_work.h"
#include "game/ui/etc_manager.h"

uint32_t IsAnyHumanSkipKeyTrigger() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  for (uint32_t side = 0; side < 2; ++side) {
    if (!work.IsPlayerHuman(int(side))) continue;
    if (GAME_CETCManager::IsMenuKeyTrigger0(side) || GAME_CETCManager::IsMenuKeyTrigger1(side) ||
        GAME_CETCManager::IsMenuKeyTrigger2(side) || GAME_CETCManager::IsMenuKeyTrigger3(side) ||
        GAME_CETCManager::IsMenuKeyTrigger4(side) || GAME_CETCManager::IsMenuKeyTriggerBit24(side))
      return 1;
  }
  return 0;
}
