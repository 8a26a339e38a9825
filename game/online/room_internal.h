// Helpers the room's source files share: the session's parts, building and sending a
// message, and finding the member record a message comes from.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/core/net_packet_queue.h"
#include "engine/core/refusal_log.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"

namespace room {

inline GAME_CNetworkSession& Session() { return *GAME_GetNetworkSession(); }
inline VX_NetPacketQueue& Queue() { return *VX_NetPacketQueue::Get(); }
inline GAME_CNetSequence& Sequence() { return *GAME_GetNetSequence(); }

inline bool SelfIsHost() {
  const GAME_CMemberRecord* self = Session().Self();
  return self && self->Has(GAME_CMemberState::kHost);
}

// A message of `size` bytes with its head filled; the payload is the caller's.
template <uint32_t N>
struct Message {
  uint8_t bytes[N] = {};
  explicit Message(uint16_t type) {
    bytes[0] = uint8_t(N), bytes[1] = uint8_t(N >> 8);
    bytes[2] = uint8_t(type), bytes[3] = uint8_t(type >> 8);
  }
  uint8_t& operator[](uint32_t n) { return bytes[n]; }
  void Put16(uint32_t at, uint16_t v) { bytes[at] = uint8_t(v), bytes[at + 1] = uint8_t(v >> 8); }
};

inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// A peer's message refused before anything of it is stored: counted, and logged once
// (the first refusal of a run names the reason).
inline void Refuse(const char* why, const uint8_t* message, const VX_NetAddress& from) {
  ++Sequence().refusedMessages;
  VX_LogRefusal("peer messages", "%s (type %#x, from %016llx)", why, VX_NetMessageType(message),
                (unsigned long long)from.Id());
}

// The present member record (not self) at the sender's address, else null.
inline GAME_CMemberRecord* MemberAt(const VX_NetAddress& from) {
  GAME_CNetworkSession& s = Session();
  for (GAME_CMemberRecord& m : s.room.members)
    if (m.IsPresent() && m.index != s.room.self && m.address.SamePeer(from)) return &m;
  return nullptr;
}

// The host's view of a request's sender: self for a message this machine handed itself,
// else the present member at that address; null when the host should not listen.
inline GAME_CMemberRecord* RequestSender(const VX_NetAddress& from) {
  if (!SelfIsHost()) return nullptr;
  return from.IsLocal() ? Session().Self() : MemberAt(from);
}

// The own record when this machine is a member and the message comes from its host.
inline GAME_CMemberRecord* MemberHearingHost(const VX_NetAddress& from) {
  GAME_CNetworkSession& s = Session();
  GAME_CMemberRecord* self = s.Self();
  const GAME_CMemberRecord* host = s.Host();
  if (!self || self->Has(GAME_CMemberState::kHost) || !host || !host->address.SamePeer(from)) return nullptr;
  return self;
}

// A request to the host: handled at once on the host, else sent (through the request
// slot when `repeat`). 0 without an own record or a host.
template <uint32_t N>
int ToHost(const Message<N>& m, bool repeat) {
  GAME_CNetworkSession& s = Session();
  const GAME_CMemberRecord* host = s.Host();
  if (!s.Self() || !host) return 0;
  if (SelfIsHost()) {
    Sequence().HandleOwn(m.bytes);
    return 1;
  }
  if (repeat) return Queue().SetResend(GAME_CNetSequence::kRequestSlot, GAME_CNetSequence::kResendInterval, m.bytes, host->address);
  return Queue().Push(m.bytes, host->address);
}

// Every watcher holds the profiles of the last match's fighters that are still here.
inline bool WatchersHoldFighterProfiles() {
  const GAME_CNetworkSession& s = Session();
  for (const GAME_CMemberRecord& m : s.room.members) {
    if (!m.IsPresent() || !m.Has(GAME_CMemberState::kWatcher)) continue;
    for (int side = 0; side < 2; ++side)
      if (s.LastFighter(side) && !(m.profileBits & (1u << side))) return false;
  }
  return true;
}

// Characters that cannot take a drawn side get side byte 2 once both sides are fixed.
inline void ApplySpecialCharacters(GAME_CCharChoice& c) {
  constexpr uint8_t kSideByteSpecial = 2;
  for (int i = 0; i < 2; ++i) {
    GAME_CCharChoice::Side& me = c.side[i];
    const uint8_t other = c.side[1 - i].character;
    if (me.character == 13 && (other == 0 || other == 16)) me.sideAssign = kSideByteSpecial;
    if ((me.character == 13 || me.character == 11) && me.option != 0) me.sideAssign = kSideByteSpecial;
  }
}

}  // namespace room
