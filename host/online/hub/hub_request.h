// The hub's reader of client frames: one opened frame becomes a request, or is refused
// (wrong length, unknown type, a hub message, a field over its limit). The hub acts only
// on requests this reader accepted.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/online/protocol.h"

namespace host::online::hub {

struct HubRequest {
  Msg type = Msg::SignIn;
  uint32_t id = 0;
  UserId user = 0;  // the user the request speaks for (not in a sign-in)
  // sign-in
  std::string name;
  uint8_t pk[32] = {};
  uint8_t sig[64] = {};
  uint16_t udpPort = 0;
  // lobbies
  uint8_t lobbyType = 0;
  uint16_t maxMembers = 0;
  LobbyId lobby = 0;
  std::string key, value;
  std::vector<LobbyFilter> filters;
  // statistics and storage
  StatSet stats;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  ShareHandle handle = 0;
  // boards (the board is its name)
  uint8_t range = 0;
  int32_t first = 0, last = 0;
  uint8_t method = 0;
  int32_t score = 0;
  std::vector<int32_t> details;
};

bool ReadHubRequest(const uint8_t* frame, size_t size, HubRequest* out);

}  // namespace host::online::hub
