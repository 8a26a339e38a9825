/*
 * Builds one search result from a lobby's published text. Begin must run first, since it clears
 * the node and sets the starting flags; Decode is then called for each key and value pair, in any
 * order of keys, and fills a field or adds flag bits.
 */
#include "game/online/search_result_node.h"

#include <cstdio>
#include <cstring>

#include "game/online/lobby_data_keys.h"

void GAMESTEAM_SearchResultNode::Begin(const char* name, int members) {
  *this = GAMESTEAM_SearchResultNode();
  std::snprintf(roomName, sizeof roomName, "%s", name);
  // Clamped, not cut: -1 becomes 0 and 300 becomes 255, where a plain cast would make 300 into 44.
  memberCount = uint8_t(members < 0 ? 0 : members > 255 ? 255 : members);
  flags = GAME_CNetworkServer::kRanked;
  valid = 1;
}

void GAMESTEAM_SearchResultNode::Decode(const char* key, const char* value) {
  using S = GAME_CNetworkServer;
  // Unknown keys leave before the value is parsed.
  const int k = GAMESTEAM_FindLobbyKey(key);
  if (k < 0) return;
  // The host name is the one text value, so it is handled before the number parse; it is cut to 19
  // characters.
  if (k == kKeyHostName) {
    std::snprintf(hostName, sizeof hostName, "%s", value);
    return;
  }
  const int64_t n = GAMESTEAM_ParseLobbyNumber(value);
  switch (k) {
    case kKeyUnlimChar: if (n == 1) flags |= S::kUnlimitedChars; break;
    case kKeyPolicyLevel: flags |= n == 1 ? S::kLevelPolicy1 : n == 2 ? S::kLevelPolicy2 : 0; break;
    case kKeyPolicyVoice: flags |= n == 1 ? S::kVoicePolicy1 : n == 2 ? S::kVoicePolicy2 : 0; break;
    case kKeyRounds: rounds = uint8_t(n); break;
    case kKeyRoundTime: roundTime = uint8_t(n); break;
    // The rotation is a two-bit field inside flags, and 0x3000 is both bits together. Bits are
    // only ever added, so reusing a node without Begin would mix in the previous lobby's rules.
    case kKeyRotation: flags |= n == 0 ? 0x1000 : n == 1 ? 0x2000 : n == 2 ? 0x3000 : 0; break;
    case kKeySpectatorMax: spectatorMax = uint8_t(n); break;
    case kKeySpectatorNow: spectatorNow = uint8_t(n); break;
    case kKeyGameVersion: gameVersion = uint16_t(n); break;
    case kKeyPlayerId: playerId = uint64_t(n); break;
    case kKeyArea: area = uint16_t(n); break;
    case kKeyAreaFilter: areaFilter = uint16_t(n); break;
    case kKeyIncompleter: if (n == 1) flags |= S::kIncompleter; break;
    case kKeyRttFilter: rttFilter = uint16_t(n); break;
    case kKeyPsrMax: psrMax = int16_t(n); break;
    case kKeyPsrMin: psrMin = int16_t(n); break;
    case kKeyPsr: psr = int16_t(n); break;
    case kKeyCatalog: catalogVersion = int16_t(n); break;
    case kKeyPrivateMax: privateMax = uint8_t(n); break;
    case kKeyPrivateNow: privateNow = uint8_t(n); break;
    case kKeyMemberMax: memberMax = uint8_t(n); break;
    default: break;  // published for the platform's filters only
  }
}
