// The team-battle messages fed into a session in a team room of six, on the host or on a
// member: each record names a sender, a type and the payload bytes. Between messages the
// host records results and advances the match list. Nothing may crash; after every
// dispatch member entries hold no order position beyond the five, the team section names
// only member indices, fighters sit on present records, and the room state and next-match
// order the host would send read as sound on a member.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Scene/Battle/battle_content.h"
#include "engine/core/net_packet_queue.h"
#include "game/online/datagram_check.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/session_room_view.h"
#include "game/online/team_battle.h"

namespace {

VX_NetAddress PeerOf(int n) { return VX_NetAddress::FromId(0x600000000ull + uint64_t(n)); }

struct TeamType {
  uint16_t type;
  uint16_t size;
};
constexpr TeamType kTypes[] = {
    {kNetTeamChoice, 8},       {kNetTeamEntry, 12},      {kNetTeamEntryAnswer, 72}, {kNetTeamOrderPick, 8},
    {kNetTeamOrderAnswer, 70}, {kNetTeamNextReady, 4},   {kNetTeamResult, 16},      {kNetTeamResultAnswer, 4},
    {kNetTeamDone, 4},         {kNetOrderTeamNext, 632}, {kNetOrderTeamSet, 576},   {kNetRoomTeamInfo, 624},
};

void SetTeamRoom(const uint8_t* setup) {
  GAME_CNetworkSession* s = GAME_GetNetworkSession();
  s->Reinitialise();
  s->SeedGenerator(setup[0]);
  const bool onHost = setup[0] & 1;
  s->room.settings.roomFlags = GAME_CNetworkSession::kPlayerMatchRoom;
  s->room.teamMode = uint8_t(1 + (setup[0] >> 1 & 1));
  s->room.memberCount = 6;
  s->room.host = 0;
  s->room.self = onHost ? 0 : 1;
  s->playerId = PeerOf(s->room.self).Id();
  for (int n = 0; n < GAME_CNetworkSession::kMembers; ++n) {
    GAME_CMemberRecord& m = s->room.members[n];
    m.presence = GAME_CMemberRecord::kPresent;
    m.address = PeerOf(n);
    m.profile.playerId = PeerOf(n).Id();
    m.profile.name[0] = char('A' + n);
    m.st.flags = n == 0 ? GAME_CMemberState::kHost : GAME_CMemberState::kMember;
    m.st.state = uint16_t(1 + setup[1 + n] % 15);
    m.st.teamChoice = uint8_t(setup[1 + n] >> 4 & 3);
    GAME_CMemberEntry& e = s->match.entries[n];
    e.fixed = setup[1 + n] >> 6 & 1;
    e.orderPosition = uint8_t(setup[7 + n] % 7 == 6 ? 255 : setup[7 + n] % 7);
    // The host's own entries hold roster fighters, as its room never stores another.
    e.character = uint8_t((setup[7 + n] >> 3) % battle_content::kFighterCount);
  }
}

void CheckSession() {
  const GAME_CNetworkSession* s = GAME_GetNetworkSession();
  for (const GAME_CMemberEntry& e : s->match.entries)
    if (e.orderPosition > 5 && e.orderPosition != 255) abort();
  const GAME_CTeamSection& t = s->match.team;
  for (uint8_t p : t.orderPosition)
    if (p > 6) abort();
  for (uint8_t n : t.deciderMember)
    if (n >= 6 && n != 255) abort();
  for (const GAME_CTeamSection::Match& m : t.matches)
    if ((m.member[0] >= 6 && m.member[0] != 255) || (m.member[1] >= 6 && m.member[1] != 255)) abort();
  for (int side = 0; side < 2; ++side) {
    const int8_t f = s->room.fighter[side];
    if (f >= 0 && (f >= 6 || !s->room.members[f].IsPresent() || !s->room.members[f].IsFighter())) abort();
  }
  const GAME_CMemberRecord* self = s->Self();
  if (!self || !self->Has(GAME_CMemberState::kHost)) return;
  static uint8_t snapshot[GAME_kMaxNetMessage];
  GAME_CRoomSnapshot read;
  for (uint16_t type : {GAME_RoomStateTypeOf(self->st.state), uint16_t(kNetOrderTeamNext)}) {
    const uint32_t size = GAME_WriteRoomSnapshot(*s, type, snapshot);
    if (size && GAME_ReadRoomSnapshot(snapshot, size, &read) != nullptr) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kSetup = 13;
  if (size < kSetup) return 0;
  static VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  static const int ready = queue->Init(0x20000, 0x20000, 0) && queue->InitResend(7, 1024);
  if (!ready) abort();
  static const bool viewed = (GAME_GetNetworkServer()->SetRoomView(GAME_GetSessionRoomView()), true);
  (void)viewed;
  GAME_GetNetSequence()->Reset();
  GAME_GetNetworkServer()->noticesEnabled = 1;
  SetTeamRoom(data);
  size_t at = kSetup;
  static uint8_t message[1024];
  while (at + 2 <= size) {
    const int from = data[at] % 6;
    const TeamType& t = kTypes[data[at + 1] % (sizeof kTypes / sizeof kTypes[0])];
    at += 2;
    std::memset(message, 0, t.size);
    const size_t payload = t.size - 4u < size - at ? t.size - 4u : size - at;
    std::memcpy(message + 4, data + at, payload);
    at += payload;
    message[0] = uint8_t(t.size), message[1] = uint8_t(t.size >> 8);
    message[2] = uint8_t(t.type), message[3] = uint8_t(t.type >> 8);
    queue->PushReceived(message, PeerOf(from));
    GAME_GetNetSequence()->DispatchMessages();
    if (GAME_IsNetBattleActive()) {
      GAME_TeamBattle_SendNextMatch();
      GAME_TeamBattle_AdvanceMatch();
    }
    GAME_TeamBattle_GetResult(kTeam1);
    GAME_TeamBattle_OrderComplete();
    queue->ResendTick();
    queue->FlushSent();
    CheckSession();
  }
  return 0;
}
