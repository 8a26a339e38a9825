/*
 * Runs a copy of the game frame by frame and lets a test wait on what the frames report. The room
 * functions work on this process's global server and session objects: they fill in the request
 * fields, then start the request. FindAndJoin also runs frames until a status bit says each step
 * is done, while StartHostRoom runs none, so waiting for the room is left to its caller.
 */
#include "game/online/test/room_copies_fixture.h"

#include <cstring>
#include <string>

#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/net_sequence.h"
#include "game/online/search_results.h"
#include "host/online/client.h"
#include "host/online/platform.h"

namespace roomcopies {

bool Copy::Start(uint16_t port, const char* user, const char* dataDir, int framesPerSecond) {
  return peer_.Start("127.0.0.1:" + std::to_string(port), user, dataDir, framesPerSecond);
}

uint64_t Copy::Frame() {
  const uint64_t status = peer_.Frame();
  // UntilTrue drops the returned word, so a bit raised during such a wait can be found only here.
  seen |= status;
  return status;
}

bool Copy::Until(uint32_t bit) {
  // `bit` is a position from 0 to 63, not a mask. The limit of 240 * 30 is 7200 frames, 30
  // seconds' worth at 240 a second.
  for (int n = 0; n < kFrameLimit; ++n)
    if (Frame() >> bit & 1) return true;
  return false;
}

int PresentCount() {
  int n = 0;
  for (const GAME_CMemberRecord& m : GAME_GetNetworkSession()->room.members) n += m.IsPresent();
  return n;
}

const GAME_CMemberRecord* Named(const char* name) {
  for (const GAME_CMemberRecord& m : GAME_GetNetworkSession()->room.members)
    if (m.IsPresent() && std::strncmp(m.profile.name, name, sizeof m.profile.name) == 0) return &m;
  return nullptr;
}

int StartHostRoom() {
  GAME_CNetworkServer::RoomSettings& room = GAME_GetNetworkServer()->roomSettings;
  std::strcpy(room.name, "Two copies");
  room.gameVersion = kVersion;
  room.memberMax = 6, room.privateMax = 2, room.spectatorMax = 2;
  room.rounds = 2, room.roundTime = 30;
  GAME_GetNetworkSession()->sideOption = 1;
  GAME_FillVersionWords(GAME_GetNetworkServer()->join.versions);
  return GAME_StartCreateRoom();
}

int FindAndJoin(Copy& copy, bool watch) {
  GAME_CNetworkServer* server = GAME_GetNetworkServer();
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  // The host's room appears once its lobby data is in.
  server->search.gameVersion = kVersion;
  server->search.matchType = 1;
  bool found = false;
  for (int tries = 0; tries < 200 && !found; ++tries) {
    if (GAME_StartSearchRooms() != 0 || !copy.Until(kNetSearchDone)) return 4;
    // Exactly one room must be listed; none or two both lead to another search, so index 0 below
    // leaves no choice open.
    found = server->ResultCount() == 1;
  }
  if (!found) return 5;
  server->join.resultIndex = 0;
  server->join.wantsPlayerSeat = watch ? 0 : 1;
  server->join.wantsSpectatorSeat = watch ? 1 : 0;
  // Sides count from 1 in the request: 2 asks for side 1.
  server->join.side = 2;
  server->join.playerId = session->playerId;
  std::memcpy(server->join.name, session->name, sizeof server->join.name);
  GAME_FillVersionWords(server->join.versions);
  if (GAME_StartJoinRoom() != 0 || !copy.Until(kNetJoinDone)) return 6;
  // The done bit alone does not prove success, so the room's state decides between 0 and 7.
  return session->room.state == GAME_CRoomBlock::kInRoom ? 0 : 7;
}

void SendWithFaults(uint64_t seed) {
  host::online::FaultConfig faults;
  faults.seed = seed;
  faults.loss = 10;
  faults.duplicate = 5;
  faults.reorder = 5;
  host::online::LanClient()->Peers().ConfigureFaults(faults);
}

void SendWithoutFaults() { host::online::LanClient()->Peers().ConfigureFaults(host::online::FaultConfig()); }

}  // namespace roomcopies
