/*
 * Turns room settings into the text values a lobby publishes, and offers the key lookup and number
 * parsing needed to decode them. The name table, the number list and the key enum are parallel, so
 * a key must hold the same place in each.
 */
#include "game/online/lobby_data_keys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const GAMESTEAM_kLobbyKeyNames[GAMESTEAM_kLobbyKeys] = {
    "BTL_ENABLE_UNLIMCHAR", "BTL_POLICY_LEVEL", "BTL_POLICY_VOICECHAT", "BTL_ROUNDS", "BTL_ROUNDTIME",
    "BTL_ROTATIONTYPE",     "BTL_SPECTATOR_MAX", "BTL_SPECTATOR_NOW", "GAME_VERSION", "PLAYER_ID",
    "PLAYER_AREA",          "SEARCH_AREA_FILTER", "SEARCH_INCOMPLETER", "RTT_FILTER", "SEARCH_PSR_MAX",
    "SEARCH_PSR_MIN",       "PLAYER_PSR",        "BTL_CATALOG_VERSION", "SEARCH_INCOMP_FILTER", "MATCH_TYPE",
    "PRIVATE_MAX",          "PRIVATE_NOW",       "MEMBER_MAX",        "HOST_NAME",   "BTL_STARTED",
};

void GAMESTEAM_FillLobbyData(const GAME_CNetworkServer::RoomSettings& s, const char* hostName,
                             char values[GAMESTEAM_kLobbyKeys][GAMESTEAM_kLobbyValueBytes]) {
  using S = GAME_CNetworkServer;
  const uint16_t f = s.flags;
  // The masked field is compared whole, so 0x3000 gives 2 and is not mistaken for 0x2000, which
  // gives 1.
  const uint16_t rotation = f & S::kRotationMask;
  // The zero in the HOST_NAME place is a filler that keeps later keys aligned; the loop below
  // prints the name there instead.
  const long long numbers[GAMESTEAM_kLobbyKeys] = {
      (f & S::kUnlimitedChars) ? 1 : 2,
      (f & S::kLevelPolicy1) ? 1 : (f & S::kLevelPolicy2) ? 2 : 0,
      (f & S::kVoicePolicy1) ? 1 : (f & S::kVoicePolicy2) ? 2 : 0,
      s.rounds,
      s.roundTime,
      rotation == 0x3000 ? 2 : rotation == 0x2000 ? 1 : 0,
      s.spectatorMax,
      0,
      s.gameVersion,
      (long long)s.playerId,
      s.area,
      s.areaFilter,
      (f & S::kIncompleter) ? 1 : 0,
      s.rttFilter,
      s.psrMax,
      s.psrMin,
      s.psr,
      s.catalogVersion,
      s.incompleterFilter,
      (f & S::kRanked) ? 0 : 1,
      s.privateMax,
      0,
      s.memberMax,
      0,
      0,
  };
  for (uint32_t k = 0; k < GAMESTEAM_kLobbyKeys; ++k) {
    // The name is cut to 19 bytes; a 64-bit decimal needs at most 20 characters, so both fit the
    // 32-byte value.
    if (k == kKeyHostName)
      std::snprintf(values[k], GAMESTEAM_kLobbyValueBytes, "%.19s", hostName);
    else
      std::snprintf(values[k], GAMESTEAM_kLobbyValueBytes, "%lld", numbers[k]);
  }
}

int GAMESTEAM_FindLobbyKey(const char* key) {
  for (uint32_t k = 0; k < GAMESTEAM_kLobbyKeys; ++k)
    if (std::strcmp(key, GAMESTEAM_kLobbyKeyNames[k]) == 0) return int(k);
  return -1;
}

int64_t GAMESTEAM_ParseLobbyNumber(const char* text) {
  char* end = nullptr;
  // Parsing stops at the first non-digit, so "12ab" reads as 12, while "ab" consumes nothing and
  // gives 0.
  const long long v = std::strtoll(text, &end, 10);
  if (end == text) return 0;
  return v;
}
