#include "game/online/network_server.h"

VX_CNetworkServer* GAME_GetNetworkServer() {
  static VX_CNetworkServer server;
  return &server;
}
