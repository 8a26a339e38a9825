// The 38-byte room settings a room carries everywhere: in the session, in the join reply
// (0x3A) and in every room snapshot. Both ends read and write this one layout, so its
// offsets are fixed here and checked at compile time.
#pragma once
#include <cstddef>
#include <cstdint>

// The network version every join reply carries in its room settings.
constexpr uint16_t GAME_kNetworkVersion = 4096;

struct GAME_CRoomSettings {
  uint16_t roomFlags = 0;  // bit 0 ranked room, bit 1 player-match room
  char name[20] = {};
  uint16_t gameVersion = 0;
  uint16_t settingsFlags = 0;  // the server's settings flags
  uint8_t memberMax = 0, privateMax = 0, spectatorMax = 0, rounds = 0, roundTime = 0, spare = 0;
  uint16_t area = 0;
  int16_t psr = 0;
  int16_t catalogVersion = 0;
};
static_assert(sizeof(GAME_CRoomSettings) == 38);
static_assert(offsetof(GAME_CRoomSettings, gameVersion) == 22);
