// The network server as start-up and the class generator reach it. A stand-in until
// online play exists: it only keeps the definition count start-up gives it.
#pragma once
#include <cstdint>

class VX_CNetworkServer {
 public:
  virtual ~VX_CNetworkServer() = default;
  void SetDefinitions(uint32_t count) { definitions = count; }

  uint32_t definitions = 0;
};

VX_CNetworkServer* GAME_GetNetworkServer();
