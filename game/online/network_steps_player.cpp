#include "game/online/network_steps_player.h"

#include "game/online/network_steps_entry.h"

// Until player matches are built, PlayerTop goes back to the top menu and the searches
// and room creation back to PlayerTop.

int GAME_CNetworkModeStep_PlayerTop::Phase0(uint32_t) {
  ChangeStep(IsLocalMode() ? GAME_CNetworkModeWork::kAdhocTopMenu : GAME_CNetworkModeWork::kTopmenu);
  return 1;
}
int GAME_CNetworkModeStep_PlayerTop::Phase1(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerTop::Phase2(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerTop::Phase3(uint32_t) { return 1; }

int GAME_CNetworkModeStep_PlayerQuick::Phase0(uint32_t) {
  GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop();
  return 1;
}
int GAME_CNetworkModeStep_PlayerQuick::Phase1(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerQuick::Phase2(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerQuick::Phase3(uint32_t) { return 1; }

int GAME_CNetworkModeStep_PlayerCustom::Phase0(uint32_t) {
  GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop();
  return 1;
}
int GAME_CNetworkModeStep_PlayerCustom::Phase1(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerCustom::Phase2(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerCustom::Phase3(uint32_t) { return 1; }

int GAME_CNetworkModeStep_PlayerCreate::Phase0(uint32_t) {
  GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop();
  return 1;
}
int GAME_CNetworkModeStep_PlayerCreate::Phase1(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerCreate::Phase2(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerCreate::Phase3(uint32_t) { return 1; }

int GAME_CNetworkModeStep_PlayerRoomSelect::Phase0(uint32_t) {
  GAME_CNetworkModeStep_ReturnPlayerTop::BackToPlayerTop();
  return 1;
}
int GAME_CNetworkModeStep_PlayerRoomSelect::Phase1(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerRoomSelect::Phase2(uint32_t) { return 1; }
int GAME_CNetworkModeStep_PlayerRoomSelect::Phase3(uint32_t) { return 1; }
