/*
 * Brings the profile of each member present into the room's pair for its seat. The regular run
 * copies the own profile from the status block and steps a storage fetch for the other members; on
 * the host it also pushes the last match's fighters to watchers. The handlers take blocks straight
 * from peers: the host's push, which a watcher acknowledges, and the answer to a profile request.
 * A block accepted from a peer marks the pair received, so no further storage read is needed for
 * that player.
 */
#include "game/online/profile_upkeep.h"

#include <ctime>

#include "engine/core/refusal_log.h"
#include "game/online/network_server.h"
#include "game/online/profile_transfer.h"
#include "game/online/room_internal.h"

using namespace room;

namespace {

// The block fills bytes 8 to 1031, the name has 1032 to 1051, and the index at 1052 with three
// bytes of 255 completes the 1056.
constexpr uint32_t kBlockAt = 8, kNameAt = 1032, kIndexAt = 1052;
constexpr uint32_t kFighterProfileSize = 1056, kFighterAckSize = 24;

bool Holds(const GAME_CProfilePair& pair) { return GAME_GetProfileTransferState(pair) == 0; }

bool SameName(const char* a, const char* b) { return std::memcmp(a, b, GAME_CMemberProfile::kNameBytes) == 0; }

// Host: each watcher gets the blocks of the last match's fighters it lacks.
void SendFighterProfiles(GAME_CNetworkSession& s) {
  for (const GAME_CMemberRecord& w : s.room.members) {
    if (!w.IsPresent() || w.index == s.room.self || !w.Has(GAME_CMemberState::kWatcher)) continue;
    for (int side = 0; side < 2; ++side) {
      const GAME_CMemberRecord* f = s.LastFighter(side);
      // The bit is set by the watcher's acknowledgement, not by sending, so the block goes out
      // again on each run until that arrives.
      if (!f || (w.profileBits & (1u << side))) continue;
      Message<kFighterProfileSize> m(kNetFighterProfile);
      std::memcpy(m.bytes + kBlockAt, s.room.profiles[f->index].block.bytes, GAME_CPlayerProfile::kSize);
      std::memcpy(m.bytes + kNameAt, f->profile.name, GAME_CMemberProfile::kNameBytes);
      m[kIndexAt] = uint8_t(f->index);
      m[kIndexAt + 1] = m[kIndexAt + 2] = m[kIndexAt + 3] = 255;
      Queue().Push(m.bytes, w.address);
    }
  }
}

void OnFighterProfile(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* self = MemberHearingHost(from);
  GAME_CNetworkSession& s = Session();
  const uint8_t index = message[kIndexAt];
  // The index comes from the message and must be checked before it selects a member.
  if (!self || !self->Has(GAME_CMemberState::kWatcher) || index >= GAME_CNetworkSession::kMembers) return;
  const GAME_CMemberRecord& fighter = s.room.members[index];
  const char* name = reinterpret_cast<const char*>(message + kNameAt);
  // The seat may have changed hands since the host sent this, so the name must still match its
  // occupant.
  if (!fighter.IsPresent() || !SameName(name, fighter.profile.name)) return;
  GAME_CProfilePair& pair = s.room.profiles[index];
  if (!pair.block.TakeReceived(message + kBlockAt)) {
    ++Sequence().refusedMessages;
    VX_LogRefusal("peer messages", "fighter profile that does not verify (from %016llx)", (unsigned long long)from.Id());
    return;
  }
  // Sets the key just as GAME_RunProfileUpkeep builds it, so that the next fetch call finds a
  // finished result for this member and starts no read.
  pair.transfer.key.playerId = fighter.profile.playerId;
  std::memcpy(pair.transfer.key.name, fighter.profile.name, sizeof pair.transfer.key.name);
  pair.transfer.key.name[sizeof pair.transfer.key.name - 1] = 0;
  pair.transfer.state = GAME_CProfileTransfer::kReceived;
  // Sent only for an accepted block; after a refusal the host's bit stays clear and the host sends
  // again.
  Message<kFighterAckSize> ack(kNetFighterProfileAck);
  std::memcpy(ack.bytes + 4, fighter.profile.name, GAME_CMemberProfile::kNameBytes);
  Queue().Push(ack.bytes, from);
}

void OnFighterProfileAck(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* w = RequestSender(from);
  if (!w || from.IsLocal()) return;
  const GAME_CNetworkSession& s = Session();
  // Fighters of one name are marked one acknowledgement each.
  for (int side = 0; side < 2; ++side) {
    const GAME_CMemberRecord* f = s.LastFighter(side);
    // The bit test lets a second acknowledgement of the same name reach side 1: the bits go from 0
    // to 1 to 3.
    if (f && !(w->profileBits & (1u << side)) && SameName(reinterpret_cast<const char*>(message + 4), f->profile.name)) {
      w->profileBits |= uint8_t(1u << side);
      return;
    }
  }
}

void OnProfileRequest(const uint8_t*, uint32_t, const VX_NetAddress& from) {
  GAME_CNetworkSession& s = Session();
  if (from.IsLocal() || !(MemberAt(from) || MemberHearingHost(from))) return;
  uint8_t answer[GAME_kProfileAnswerSize];
  GAME_WriteProfileAnswer(*s.OwnProfileBlock(), answer);
  Queue().Push(answer, from);
}

void OnProfile(const uint8_t* message, uint32_t size, const VX_NetAddress& from) {
  GAME_CMemberRecord* m = MemberAt(from);
  // The pair is chosen by the sender's own seat, not by anything in the message, so an answer
  // cannot fill another member's pair.
  if (m && !GAME_TakeProfileAnswer(&Session().room.profiles[m->index], message, size))
    VX_LogRefusal("peer messages", "profile answer not taken (from %016llx)", (unsigned long long)from.Id());
}

}  // namespace

void GAME_RunProfileUpkeep() {
  GAME_CNetworkSession& s = Session();
  const int64_t now = int64_t(std::time(nullptr));
  GAME_CNetworkServer* server = GAME_GetNetworkServer();
  for (GAME_CMemberRecord& m : s.room.members) {
    if (!m.IsPresent()) continue;
    GAME_CProfilePair& pair = s.room.profiles[m.index];
    if (m.index == s.room.self) {
      // GAME_TakeOverProfile does not test the given pair's state; without Holds, an unfinished
      // block would be marked received.
      if (Holds(*s.GetStatusBlock())) GAME_TakeOverProfile(&pair, *s.GetStatusBlock());
      continue;
    }
    GAME_CProfileKey key;
    key.playerId = m.profile.playerId;
    std::memcpy(key.name, m.profile.name, sizeof key.name);
    key.name[sizeof key.name - 1] = 0;
    uint64_t steamId = 0, handle = 0;
    std::memcpy(&steamId, m.profile.block, 8);
    std::memcpy(&handle, m.profile.block + 8, 8);
    // Called on each run: it steps a running fetch, answers at once for a finished one, and starts
    // anew when the seat has another player or name. Members take turns, since one read runs at a
    // time.
    GAME_StartProfileFetch(&pair, key, false, server->ResolveProfileHandle(steamId, handle), now);
  }
  if (SelfIsHost()) SendFighterProfiles(s);
}

// The handlers are local to this file, so a message type left out here would never reach its
// function.
void GAME_InstallProfileHandlers(GAME_CNetSequence* q) {
  q->SetHandler(kNetFighterProfile, OnFighterProfile);
  q->SetHandler(kNetFighterProfileAck, OnFighterProfileAck);
  q->SetHandler(kNetProfileRequest, OnProfileRequest);
  q->SetHandler(kNetProfile, OnProfile);
}
