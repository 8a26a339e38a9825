#include "game/online/network_steps_room.h"

#include "game/online/network_steps_entry.h"

// Until player rooms are built, each room step goes back to PlayerTop.

int GAME_CNetworkModeStep_PlayerRoom::Phase0(uint32_t) {
  GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop();
  return 1;
}
int GAME_CNetworkModeStep_PlayerRoom::Phase1(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerRoom::Phase2(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerRoom::Phase3(uint32_t) { return 1; }

int GAME_CNetworkModeStep_PlayerTrainingWait::Phase0(uint32_t) {
  GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop();
  return 1;
}
int GAME_CNetworkModeStep_PlayerTrainingWait::Phase1(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerTrainingWait::Phase2(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerTrainingWait::Phase3(uint32_t) { return 1; }

int GAME_CNetworkModeStep_PlayerMatchBattle::Phase0(uint32_t) {
  GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop();
  return 1;
}
int GAME_CNetworkModeStep_PlayerMatchBattle::Phase1(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerMatchBattle::Phase2(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerMatchBattle::Phase3(uint32_t) { return 1; }
