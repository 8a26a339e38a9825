// A lobby of a search as the platform variant decodes it from the lobby's published data.
// Decode takes one key and value pair at a time; keys of no meaning are ignored and
// numbers are cut to their field's width, so any lobby data yields a usable node.
#pragma once
#include <cstdint>

#include "game/online/network_server.h"

class GAMESTEAM_SearchResultNode : public GAME_CSearchResultNode {
 public:
  // Empties the node for the lobby with this name and member count.
  void Begin(const char* roomName, int memberCount);
  void Decode(const char* key, const char* value);

  int IsValid() const override { return valid; }
  const char* RoomName() const override { return roomName; }
  uint64_t PlayerId() const override { return playerId; }
  const char* HostName() const override { return hostName; }
  int16_t PlayerPsr() const override { return psr; }
  uint16_t PlayerArea() const override { return area; }
  uint16_t AreaFilter() const override { return areaFilter; }
  uint16_t RttFilter() const override { return rttFilter; }
  int16_t PsrMax() const override { return psrMax; }
  int16_t PsrMin() const override { return psrMin; }
  uint16_t GameVersion() const override { return gameVersion; }
  int16_t CatalogVersion() const override { return catalogVersion; }
  uint16_t Flags() const override { return flags; }
  uint8_t MemberMax() const override { return memberMax; }
  uint8_t MemberCount() const override { return memberCount; }
  uint8_t PrivateMax() const override { return privateMax; }
  uint8_t PrivateNow() const override { return privateNow; }
  uint8_t SpectatorMax() const override { return spectatorMax; }
  uint8_t SpectatorNow() const override { return spectatorNow; }
  uint8_t Rounds() const override { return rounds; }
  uint8_t RoundTime() const override { return roundTime; }

  int valid = 0;
  char roomName[20] = {};
  char hostName[20] = {};
  uint64_t playerId = 0;
  uint16_t area = 0, areaFilter = 0, gameVersion = 0, flags = 0, rttFilter = 0;
  uint8_t memberMax = 0, memberCount = 0, privateMax = 0, privateNow = 0, spectatorMax = 0, spectatorNow = 0,
          rounds = 0, roundTime = 0;
  int16_t psr = 0, psrMax = 0, psrMin = 0, catalogVersion = 0;
};
