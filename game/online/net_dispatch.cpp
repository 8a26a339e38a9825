// The receive side of the sequencer: the per-frame dispatch of received messages, the
// answers that end a member's repeated request, and the host's room-state broadcast.
#include <cstring>

#include "engine/core/net_packet_queue.h"
#include "engine/core/refusal_log.h"
#include "game/online/datagram_check.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"

namespace {

constexpr char kRefusals[] = "peer messages";
constexpr uint8_t kNone = 255;

bool IsGameType(uint32_t type) { return type >= 1 && type <= kNetLastGameType && type != 0x0A && type != 0x24; }

// The own record when this machine is a member (not the host) and the message comes from
// the host's address; else null, and the message is ignored.
GAME_CMemberRecord* MemberHearingHost(const VX_NetAddress& from) {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  GAME_CMemberRecord* self = session->Self();
  const GAME_CMemberRecord* host = session->Host();
  if (!self || self->Has(GAME_CMemberState::kHost) || !host || !host->address.SamePeer(from)) return nullptr;
  return self;
}

void StopRequest(uint16_t requestType) { VX_NetPacketQueue::Get()->StopResend(GAME_CNetSequence::kRequestSlot, requestType); }

bool EntriesSound(const uint8_t* bytes) {
  GAME_CMemberEntry entries[GAME_CNetworkSession::kMembers];
  std::memcpy(entries, bytes, sizeof entries);
  for (const GAME_CMemberEntry& e : entries)
    if (e.orderPosition > GAME_CTeamSection::kMatches && e.orderPosition != kNone) return false;
  return true;
}

void OnCharChoiceAnswer(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (!MemberHearingHost(from)) return;
  std::memcpy(&GAME_GetNetworkSession()->match.choice, message + 4, sizeof(GAME_CCharChoice));
  StopRequest(kNetCharChoice);
}

void OnStageChoiceAnswer(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (!MemberHearingHost(from)) return;
  std::memcpy(&GAME_GetNetworkSession()->match.settings, message + 4, sizeof(GAME_CMatchSettings));
  StopRequest(kNetStageChoice);
}

// The host's answer to a member's entry or order pick: the six member entries, taken only
// in the phase that asked for them.
void TakeEntries(const uint8_t* message, const VX_NetAddress& from, uint16_t phase, uint16_t requestType) {
  const GAME_CMemberRecord* self = MemberHearingHost(from);
  if (!self || self->st.state != phase) return;
  if (!EntriesSound(message + 4)) {
    VX_LogRefusal(kRefusals, "member entries with an order position out of range (type %#x)", VX_NetMessageType(message));
    return;
  }
  std::memcpy(GAME_GetNetworkSession()->match.entries, message + 4, sizeof(GAME_CMatchBlock::entries));
  StopRequest(requestType);
}

void OnTeamEntryAnswer(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  TakeEntries(message, from, kMemberCharacterSelect, kNetTeamEntry);
}

void OnTeamOrderAnswer(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  TakeEntries(message, from, kMemberTeamOrder, kNetTeamOrderPick);
}

void OnResultAnswer(const uint8_t*, uint32_t, const VX_NetAddress& from) {
  if (MemberHearingHost(from)) StopRequest(kNetResultDone);
}

}  // namespace

void GAME_CNetSequence::SetHandler(uint32_t type, GAME_NetHandler handler) {
  if (IsGameType(type)) handlers_[type] = handler;
}

void GAME_CNetSequence::InstallAnswerHandlers() {
  SetHandler(kNetCharChoiceAnswer, OnCharChoiceAnswer);
  SetHandler(kNetStageChoiceAnswer, OnStageChoiceAnswer);
  SetHandler(kNetTeamEntryAnswer, OnTeamEntryAnswer);
  SetHandler(kNetTeamOrderAnswer, OnTeamOrderAnswer);
  SetHandler(kNetResultAnswer, OnResultAnswer);
}

void GAME_CNetSequence::Route(const uint8_t* message, const VX_NetAddress& from) {
  const uint32_t size = VX_NetMessageSize(message), type = VX_NetMessageType(message);
  if (!IsGameType(type)) {
    if (serverHandler_)
      serverHandler_(message, size, from);
    else
      ++unhandledMessages;
    return;
  }
  // Our own messages come back without passing the datagram gate: check every one.
  if (const char* reason = GAME_CheckMessageSize(type, size)) {
    ++refusedMessages;
    VX_LogRefusal(kRefusals, "%s (type %#x, %u bytes, from %016llx)", reason, type, size,
                  (unsigned long long)from.Id());
    return;
  }
  if (handlers_[type])
    handlers_[type](message, size, from);
  else
    ++unhandledMessages;
}

void GAME_CNetSequence::CompareMemberNames(const GAME_CNetworkSession& session) {
  for (int i = 0; i < GAME_CNetworkSession::kMembers; ++i) {
    const GAME_CMemberRecord& m = session.room.members[i];
    char current[kNameBytes] = {};
    if (m.IsPresent()) std::memcpy(current, m.profile.name, sizeof m.profile.name);
    if (std::memcmp(current, memberNames[i], kNameBytes) == 0) continue;
    std::memcpy(memberNames[i], current, kNameBytes);
    Raise(kNetRoomChanged);
  }
}

void GAME_CNetSequence::BroadcastRoomState(const GAME_CNetworkSession& session) {
  const GAME_CMemberRecord* self = session.Self();
  uint8_t snapshot[GAME_kMaxNetMessage];
  const uint32_t size = GAME_WriteRoomSnapshot(session, GAME_RoomStateTypeOf(self->st.state), snapshot);
  if (!size) return;
  for (const GAME_CMemberRecord& m : session.room.members)
    if (m.IsPresent() && &m != self) VX_NetPacketQueue::Get()->Push(snapshot, m.address);
}

int GAME_CNetSequence::DispatchMessages() {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  const bool host = session->Self() && session->Self()->Has(GAME_CMemberState::kHost);
  if (host)
    for (GAME_CMemberRecord& m : session->room.members) m.st.signal = -1;
  statusWord = 0;
  framePending = 0;
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  const uint8_t* message;
  VX_NetAddress from;
  while (queue->PopReceived(&message, &from)) {
    if (!from.IsLocal())
      for (GAME_CMemberRecord& m : session->room.members)
        if (m.address.SamePeer(from)) m.silence = 0;
    Route(message, from);
    session->LogReceived({dispatchCount, uint16_t(VX_NetMessageSize(message)), uint16_t(VX_NetMessageType(message)), from});
  }
  queue->ResetReceived();
  DeliverScripted();
  if (host) CompareMemberNames(*session);
  ++dispatchCount;
  if (host && Status(kNetRoomChanged)) BroadcastRoomState(*session);
  const GAME_CMemberRecord* self = session->Self();
  const uint16_t state = self ? self->st.state : 0;
  if (state != loggedState_ && session->HasStateLogNode()) {
    session->LogState(state);
    loggedState_ = state;
  }
  return 1;
}
