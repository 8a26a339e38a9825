// A member's profile as the session keeps it: the transfer record of its fetch and the
// 1,024-byte block itself.
#pragma once
#include <cstdint>

#include "game/online/player_profile.h"

struct GAME_CProfilePair {
  static constexpr uint32_t kTransferBytes = 200;
  uint8_t transfer[kTransferBytes] = {};
  GAME_CPlayerProfile block;
};
