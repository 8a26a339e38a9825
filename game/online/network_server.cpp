/*
 * Tops the search-result node pool up to a count and never shrinks it.
 */
#include "game/online/network_server.h"

GAME_CNetworkServer::~GAME_CNetworkServer() = default;

void GAME_CNetworkServer::BuildResultNodes(uint32_t count) {
  while (nodes_.size() < count) nodes_.push_back(CreateSearchResultNode());
}
