/*
 * Turns menu choices into the records the network server works from, then starts a search, a room
 * creation or a name check. Search and creation first reset their record to its defaults, so no
 * choice from an earlier attempt survives. The name check writes only the room name; creation
 * resets that record and copies the name again, so it does not depend on the check having run.
 */
#include "game/online/player_match_setup.h"

#include <cstring>

#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/room_settings.h"
#include "game/online/search_results.h"

namespace {

using Server = GAME_CNetworkServer;

constexpr uint8_t kPlayerMatch = 1;
constexpr int16_t kRatingMax = 10000;

// A value outside the range becomes otherwise, not the nearer bound: a memberLimit of 7 gives a
// memberMax of 2, not 6.
int32_t InRange(int64_t v, int32_t lo, int32_t hi, int32_t otherwise) { return v >= lo && v <= hi ? int32_t(v) : otherwise; }

// Choices sit one above those of CreationRoundTime, because 0 means any here: 45 seconds is choice
// 2 here and choice 1 there.
uint8_t SearchRoundTime(int64_t choice) {
  constexpr uint8_t kSeconds[] = {0, 30, 45, 60, 75, 99};
  return choice >= 1 && choice <= 5 ? kSeconds[choice] : 0;
}

uint8_t CreationRounds(int64_t choice) {
  switch (choice) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    // Choice 1 lands here together with values out of range, so 2 rounds is both a choice and the
    // fallback.
    default: return 2;
  }
}

uint8_t CreationRoundTime(int64_t choice) {
  constexpr uint8_t kSeconds[] = {30, 45, 60, 75};
  return choice >= 0 && choice <= 3 ? kSeconds[choice] : 99;
}

// 0x3000 combines the bits of the two other values; every choice but 0 and 1 gets it.
uint16_t CreationRotation(int64_t choice) { return choice == 0 ? 0x2000 : choice == 1 ? 0x1000 : 0x3000; }

uint16_t OwnArea() { return GAME_GetNetworkSession()->signInWords[0]; }

}  // namespace

int GAME_StartPlayerSearch(const GAME_CNetworkModeWork::PlayerSearch& s) {
  Server* server = GAME_GetNetworkServer();
  Server::SearchConditions& c = server->search;
  c = Server::SearchConditions();
  c.rounds = uint8_t(InRange(s.rounds, 1, 5, 0));
  c.roundTime = SearchRoundTime(s.roundTime);
  c.unlimitedChars = uint8_t(InRange(s.unlimitedChars, 1, 2, 0));
  c.voicePolicy = uint8_t(InRange(s.voiceChat, 1, 2, 0));
  c.levelPolicy = uint8_t(InRange(s.level, 1, 2, 0));
  c.catalogVersion = s.catalogVersion;
  c.gameVersion = GAME_kNetworkVersion;
  c.matchType = kPlayerMatch;
  c.area = OwnArea();
  c.areaOnly = 0;
  c.psr = 0, c.psrMin = 0, c.psrMax = kRatingMax;
  server->ClearResults();
  return GAME_StartSearchRooms();
}

int GAME_CreatePlayerRoom(const GAME_CNetworkModeWork::RoomCreate& s) {
  Server* server = GAME_GetNetworkServer();
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  Server::RoomSettings& r = server->roomSettings;
  r = Server::RoomSettings();
  r.playerId = session->playerId;
  std::memcpy(r.name, s.name, sizeof r.name);
  r.memberMax = uint8_t(InRange(s.memberLimit, 3, 6, 2));
  r.privateMax = uint8_t(InRange(s.privateSeats, 1, 5, 0));
  r.spectatorMax = uint8_t(InRange(s.spectators, 1, 4, 0));
  r.rounds = CreationRounds(s.rounds);
  r.roundTime = CreationRoundTime(s.roundTime);
  uint16_t flags = CreationRotation(s.rotation) | GAME_CNetworkSession::kPlayerMatchRoom;
  // Choice 0 sets this flag, unlike the voice and level tests below, where 0 sets nothing.
  if (s.unlimitedChars == 0) flags |= Server::kUnlimitedChars;
  if (s.voiceChat == 1) flags |= Server::kVoicePolicy1;
  if (s.voiceChat == 2) flags |= Server::kVoicePolicy2;
  if (s.level == 1) flags |= Server::kLevelPolicy1;
  if (s.level == 2) flags |= Server::kLevelPolicy2;
  // The test answers 0 until the status block is valid or received, so a room created before then
  // goes without this flag.
  if (GAME_IsPairLowCompletion(*session->GetStatusBlock())) flags |= Server::kIncompleter;
  r.flags = flags;
  r.rttFilter = s.rttFilter;
  r.catalogVersion = int16_t(s.catalogVersion);
  r.gameVersion = GAME_kNetworkVersion;
  r.area = OwnArea();
  r.areaFilter = 0;
  r.psr = 0, r.psrMin = 0, r.psrMax = kRatingMax;
  // The host checks join requests against its own version words: those this copy sends.
  GAME_FillVersionWords(server->join.versions);
  session->ReadSideOption();
  return GAME_StartCreateRoom();
}

int GAME_StartRoomNameCheck(const GAME_CNetworkModeWork::RoomCreate& s) {
  std::memcpy(GAME_GetNetworkServer()->roomSettings.name, s.name, Server::kNameBytes);
  return GAME_SetAcknowledgeFlag();
}
