// The lobby data a host publishes for its room and searchers decode: 25 keys in a fixed
// order, every value a decimal number (HOST_NAME a name) of at most 31 characters.
#pragma once
#include <cstdint>

#include "game/online/network_server.h"

constexpr uint32_t GAMESTEAM_kLobbyKeys = 25, GAMESTEAM_kLobbyValueBytes = 32;
enum GAMESTEAM_LobbyKey : uint32_t {
  kKeyUnlimChar, kKeyPolicyLevel, kKeyPolicyVoice, kKeyRounds, kKeyRoundTime, kKeyRotation, kKeySpectatorMax,
  kKeySpectatorNow, kKeyGameVersion, kKeyPlayerId, kKeyArea, kKeyAreaFilter, kKeyIncompleter, kKeyRttFilter,
  kKeyPsrMax, kKeyPsrMin, kKeyPsr, kKeyCatalog, kKeyIncompFilter, kKeyMatchType, kKeyPrivateMax, kKeyPrivateNow,
  kKeyMemberMax, kKeyHostName, kKeyStarted,
};
extern const char* const GAMESTEAM_kLobbyKeyNames[GAMESTEAM_kLobbyKeys];

// The 25 values in key order, from the room settings and the host's persona name.
void GAMESTEAM_FillLobbyData(const GAME_CNetworkServer::RoomSettings& settings, const char* hostName,
                             char values[GAMESTEAM_kLobbyKeys][GAMESTEAM_kLobbyValueBytes]);
// The key's index, or −1 for a key of no meaning here.
int GAMESTEAM_FindLobbyKey(const char* key);
// A published number: decimal, optional sign; anything else reads as 0. Out-of-range
// values saturate at the 64-bit limits.
int64_t GAMESTEAM_ParseLobbyNumber(const char* text);
