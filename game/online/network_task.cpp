#include "game/online/network_task.h"

#include "game/framework/game_work.h"

uint32_t GAME_CNetworkTask::Update() {
  GAME_GetGameWork().RequestedTopMode = 1;
  Kill();
  return 0;
}
