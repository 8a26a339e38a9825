// Arbitrary messages handed to the dispatcher of a host, a member or a watcher, from the
// host's address or a member's, and to the room snapshot and join reply readers. The
// network server takes its types with the session's room installed, as the program has
// it. Nothing may crash; a snapshot or a join reply that reads as sound holds at most six
// members, and after a dispatch the session holds no order position beyond the five, no
// more members than six records and fighters only on present fighter records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/net_packet_queue.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/join_reply.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/session_room_view.h"

namespace {

const VX_NetAddress kHost = VX_NetAddress::FromId(0x500000001ull);
const VX_NetAddress kMember = VX_NetAddress::FromId(0x500000002ull);

void SetRoom(uint8_t role, uint8_t state) {
  GAME_CNetworkSession* s = GAME_GetNetworkSession();
  s->Reinitialise();
  GAME_CMemberRecord& host = s->room.members[0];
  GAME_CMemberRecord& other = s->room.members[1];
  host.presence = other.presence = GAME_CMemberRecord::kPresent;
  host.address = kHost;
  other.address = kMember;
  host.st.flags = GAME_CMemberState::kHost | GAME_CMemberState::kFighter;
  other.st.flags = GAME_CMemberState::kMember | (role == 2 ? GAME_CMemberState::kWatcher : GAME_CMemberState::kFighter);
  other.st.state = host.st.state = uint16_t(state % 16);
  s->room.host = 0;
  s->room.self = role == 0 ? 0 : 1;
  s->room.memberCount = 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 2 + 0xFFFF) return 0;
  static VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  static const int ready = queue->Init(0x20000, 0x20000, 0) && queue->InitResend(7, 1024);
  if (!ready) abort();
  static const bool viewed = (GAME_GetNetworkServer()->SetRoomView(GAME_GetSessionRoomView()), true);
  (void)viewed;
  GAME_GetNetSequence()->Reset();
  SetRoom(data[0] % 3, data[1]);
  const VX_NetAddress& from = data[0] & 0x80 ? kMember : kHost;
  // The size word is whatever the bytes say (0xFFFF included): the receive buffer takes
  // only what it holds room for, so a message is offered at its real length.
  uint8_t message[0x10000] = {};
  const size_t length = size - 2 < sizeof message ? size - 2 : sizeof message;
  std::memcpy(message, data + 2, length);
  if (length >= 4 && VX_NetMessageSize(message) <= length) queue->PushReceived(message, from);
  GAME_GetNetSequence()->DispatchMessages();
  queue->FlushSent();
  for (const GAME_CMemberEntry& e : GAME_GetNetworkSession()->match.entries)
    if (e.orderPosition > 5 && e.orderPosition != 255) abort();
  const GAME_CNetworkSession* s = GAME_GetNetworkSession();
  if (s->room.memberCount > 6) abort();
  for (int side = 0; side < 2; ++side) {
    const int8_t f = s->room.fighter[side];
    if (f >= 0 && (f >= 6 || !s->room.members[f].IsPresent() || !s->room.members[f].IsFighter())) abort();
  }
  GAME_CJoinReplyRoom reply;
  if (length >= GAME_kJoinAcceptedSize && GAME_ReadJoinReplyRoom(message, &reply) == nullptr && reply.memberCount > 6)
    abort();
  GAME_CRoomSnapshot snapshot;
  if (length >= 4 && GAME_ReadRoomSnapshot(message, uint32_t(length), &snapshot) == nullptr && snapshot.memberCount > 6)
    abort();
  return 0;
}
