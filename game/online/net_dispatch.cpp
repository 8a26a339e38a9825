// The receive side of the sequencer: the per-frame dispatch of received messages, the
// answers that end a member's repeated request, and the host's room-state broadcast.
#include <algorithm>
#include <cstring>

#include "engine/core/net_packet_queue.h"
#include "engine/core/refusal_log.h"
#include "game/online/datagram_check.h"
#include "game/online/room_record_bounds.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/profile_upkeep.h"
#include "game/online/room_internal.h"
#include "game/online/room_membership.h"
#include "game/online/team_battle.h"
#include "game/online/voice_chat_manager.h"

namespace {

// Each frame, DispatchMessages clears the status bits, drains the packet queue through Route,
// polls the server's operations and applies what finished. Route sends a message by its type to
// the voice manager, the server handler or the table that InstallHandlers fills. Handlers and
// polls report through the same bits, which is why ApplyServerResults comes after both. The answer
// handlers here check a copy of the payload, store it in the shared session and only then stop the
// repeated request.
constexpr char kDispatchRefusals[] = "peer messages";

// Keeps table indexes between 1 and kNetLastGameType. The two excluded numbers inside that range
// go to the server handler in Route, like every other non-game type except voice.
bool IsGameType(uint32_t type) { return type >= 1 && type <= kNetLastGameType && type != 0x0A && type != 0x24; }

using room::MemberHearingHost;

void StopRequest(uint16_t requestType) { VX_NetPacketQueue::Get()->StopResend(GAME_CNetSequence::kRequestSlot, requestType); }

// Reads the payload behind the 4-byte header (size, then type) without looking at the size,
// because Route has already checked it.
void OnCharChoiceAnswer(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (!MemberHearingHost(from)) return;
  GAME_CCharChoice choice;
  std::memcpy(&choice, message + 4, sizeof choice);
  // A refused choice returns before the session is touched and before StopRequest, so this handler
  // leaves the request repeating.
  if (const char* bad = GAME_CheckCharChoice(choice)) return room::Refuse(bad, message, from);
  GAME_GetNetworkSession()->match.choice = choice;
  StopRequest(kNetCharChoice);
}

void OnStageChoiceAnswer(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (!MemberHearingHost(from)) return;
  GAME_CMatchSettings settings;
  std::memcpy(&settings, message + 4, sizeof settings);
  if (const char* bad = GAME_CheckMatchSettings(settings)) return room::Refuse(bad, message, from);
  GAME_GetNetworkSession()->match.settings = settings;
  StopRequest(kNetStageChoice);
}

// The host's answer to a member's entry or order pick: the six member entries, taken only
// in the phase that asked for them.
void TakeEntries(const uint8_t* message, const VX_NetAddress& from, uint16_t phase, uint16_t requestType) {
  const GAME_CMemberRecord* self = MemberHearingHost(from);
  // A late or repeated answer that arrives after the member has moved to another phase must not
  // overwrite newer entries.
  if (!self || self->st.state != phase) return;
  GAME_CMemberEntry entries[GAME_CNetworkSession::kMembers];
  std::memcpy(entries, message + 4, sizeof entries);
  if (const char* bad = GAME_CheckMemberEntries(entries)) return room::Refuse(bad, message, from);
  std::memcpy(GAME_GetNetworkSession()->match.entries, entries, sizeof entries);
  StopRequest(requestType);
}

void OnTeamEntryAnswer(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  TakeEntries(message, from, kMemberCharacterSelect, kNetTeamEntry);
}

void OnTeamOrderAnswer(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  TakeEntries(message, from, kMemberTeamOrder, kNetTeamOrderPick);
}

// The payload is ignored; that the host answered at all is what ends the request.
void OnResultAnswer(const uint8_t*, uint32_t, const VX_NetAddress& from) {
  if (MemberHearingHost(from)) StopRequest(kNetResultDone);
}

void ToServer(const uint8_t* message, uint32_t size, const VX_NetAddress& from) {
  GAME_GetNetworkServer()->ReceiveServerMessage(message, size, from);
}

// Done and failed bits of a poll: 0 done, 100 or more failed.
void PollBits(GAME_CNetSequence* q, int answer, uint32_t doneBit, uint32_t failedBit) {
  // Answers that are neither 0 nor at least GAME_kServerFailed raise nothing, so a poll still
  // pending at -100 leaves both bits alone.
  if (answer == 0) q->Raise(doneBit);
  else if (answer >= GAME_kServerFailed) q->Raise(failedBit);
}

}  // namespace

// A type outside the game range is ignored without a report. Setting a type again replaces its
// earlier handler.
void GAME_CNetSequence::SetHandler(uint32_t type, GAME_NetHandler handler) {
  if (IsGameType(type)) handlers_[type] = handler;
}

void GAME_CNetSequence::InstallHandlers() {
  // Starts from an empty table, so installing again leaves no handler from an earlier setup; types
  // nobody claims stay null and are counted in Route.
  std::fill(std::begin(handlers_), std::end(handlers_), nullptr);
  serverHandler_ = ToServer;
  GAME_InstallRoomHandlers(this);
  GAME_InstallTeamHandlers(this);
  GAME_InstallProfileHandlers(this);
  GAME_InstallInputHandlers(this);
  SetHandler(kNetCharChoiceAnswer, OnCharChoiceAnswer);
  SetHandler(kNetStageChoiceAnswer, OnStageChoiceAnswer);
  SetHandler(kNetTeamEntryAnswer, OnTeamEntryAnswer);
  SetHandler(kNetTeamOrderAnswer, OnTeamOrderAnswer);
  SetHandler(kNetResultAnswer, OnResultAnswer);
}

void GAME_CNetSequence::Route(const uint8_t* message, const VX_NetAddress& from) {
  const uint32_t size = VX_NetMessageSize(message), type = VX_NetMessageType(message);
  // Voice leaves before the game-type and size checks, so its receiver is given the size together
  // with the bytes.
  if (type == VXSTEAM_CVoiceChatManager::kMessageType) {
    VXSTEAM_CVoiceChatManager::Get()->Receive(message, size, from.Id());
    return;
  }
  if (!IsGameType(type)) {
    if (serverHandler_)
      serverHandler_(message, size, from);
    else
      ++unhandledMessages;
    return;
  }
  // Our own messages come back without passing the datagram gate: check every one.
  if (const char* reason = GAME_CheckMessageSize(type, size)) {
    // The message is counted, logged and dropped here. Handlers rely on this when they copy
    // fixed-size payloads without checking the size again.
    ++refusedMessages;
    VX_LogRefusal(kDispatchRefusals, "%s (type %#x, %u bytes, from %016llx)", reason, type, size,
                  (unsigned long long)from.Id());
    return;
  }
  // Runs ahead of the handler for these three types, so the handler sees whatever state the entry
  // check leaves.
  if (type == kNetRoomBattle || type == kNetInputs || type == kNetSpectatorInputs) GAME_BattleEntryCheck();
  if (handlers_[type])
    handlers_[type](message, size, from);
  else
    ++unhandledMessages;
}

void GAME_CNetSequence::CompareMemberNames(const GAME_CNetworkSession& session) {
  // Players are told apart by id; a new name under the same id is a change too.
  for (int i = 0; i < GAME_CNetworkSession::kMembers; ++i) {
    const GAME_CMemberRecord& m = session.room.members[i];
    // Zero-filled so that an absent member compares as an empty name with id 0. A member leaving
    // therefore counts as one change, and the next call finds the slot equal and raises nothing.
    char current[kNameBytes] = {};
    uint64_t id = 0;
    if (m.IsPresent()) {
      std::memcpy(current, m.profile.name, sizeof m.profile.name);
      id = m.profile.playerId;
    }
    if (std::memcmp(current, memberNames[i], kNameBytes) == 0 && id == memberIds[i]) continue;
    std::memcpy(memberNames[i], current, kNameBytes);
    memberIds[i] = id;
    Raise(kNetRoomChanged);
  }
}

// Needs an own member record, since self is read without a null check; ApplyServerResults tests it
// before calling.
void GAME_CNetSequence::BroadcastRoomState(const GAME_CNetworkSession& session) {
  const GAME_CMemberRecord* self = session.Self();
  uint8_t snapshot[GAME_kMaxNetMessage];
  const uint32_t size = GAME_WriteRoomSnapshot(session, GAME_RoomStateTypeOf(self->st.state), snapshot);
  if (!size) return;
  for (const GAME_CMemberRecord& m : session.room.members)
    if (m.IsPresent() && &m != self) VX_NetPacketQueue::Get()->Push(snapshot, m.address);
}

void GAME_CNetSequence::SendRoomStateTo(const GAME_CNetworkSession& session, const GAME_CMemberRecord& member,
                                        bool probe) {
  uint8_t snapshot[GAME_kMaxNetMessage];
  const uint32_t size = GAME_WriteRoomSnapshot(session, GAME_RoomStateTypeOf(session.Self()->st.state), snapshot);
  if (!size) return;
  // The probe byte is written after the snapshot is built, so it differs per receiver while the
  // rest is what a broadcast would carry.
  snapshot[GAME_CRoomSnapshot::kProbeAt] = probe ? 1 : 0;
  VX_NetPacketQueue::Get()->Push(snapshot, member.address);
}

void GAME_CNetSequence::PollServer() {
  GAME_CNetworkServer* server = GAME_GetNetworkServer();
  PollBits(this, server->PollSignIn(), kNetSignInDone, kNetSignInFailed);
  PollBits(this, server->PollCreateRoom(), kNetCreateDone, kNetCreateFailed);
  PollBits(this, server->PollCloseRoom(), kNetCloseDone, kNetCloseFailed);
  PollBits(this, server->PollSearchRooms(), kNetSearchDone, kNetSearchFailed);
  PollBits(this, server->PollJoinRoom(), kNetJoinDone, kNetJoinFailed);
  PollBits(this, server->PollJoinInvitedRoom(), kNetJoinInvitedDone, kNetJoinInvitedFailed);
  // Leaving has only a done bit; any answer other than 0 raises nothing.
  if (server->PollLeaveRoom() == 0) Raise(kNetLeaveDone);
  // All members share the same four bits, so a raised bit tells that someone joined or left, not
  // who.
  for (int i = 0; i < GAME_CNetworkSession::kMembers; ++i) {
    PollBits(this, server->TakeMemberJoined(i), kNetMemberJoined, kNetMemberJoinFailed);
    PollBits(this, server->TakeMemberLeft(i), kNetMemberLeft, kNetMemberLeaveFailed);
  }
  PollBits(this, server->PollMarkBattleStarted(), kNetMarkStartedDone, kNetMarkStartedFailed);
  PollBits(this, server->PollNoOpMark(), kNetNoOpMarkDone, kNetNoOpMarkFailed);
  PollBits(this, server->PollNoOperation(), kNetNoOperationDone, kNetNoOperationFailed);
  PollBits(this, server->TakeAcknowledge(), kNetAcknowledgeDone, kNetAcknowledgeFailed);
}

void GAME_CNetSequence::ApplyServerResults() {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  if (Status(kNetSignInDone)) {
    const GAME_CNetworkServer::SignIn& in = GAME_GetNetworkServer()->signIn;
    session->playerId = in.steamId;
    std::memcpy(session->name, in.name, sizeof session->name);
    session->signInWords[0] = in.country;
    session->signInWords[1] = 0;
    session->signInState = GAME_CNetworkSession::kSignedIn;
  }
  if (Status(kNetCreateDone)) GAME_BuildHostRoom();
  if (Status(kNetJoinDone) || Status(kNetJoinInvitedDone)) GAME_TakeOverJoinedRoom();
  // The room is gone or never came to be. Besides resetting it, every slot's repeated messages are
  // stopped, or they would go on for a room that no longer exists.
  if (Status(kNetCreateFailed) || Status(kNetCloseDone) || Status(kNetCloseFailed) || Status(kNetJoinFailed) ||
      Status(kNetLeaveDone)) {
    session->ResetRoom();
    VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
    for (uint32_t slot = 0; slot < queue->SlotCount(); ++slot) queue->StopResend(slot, -1);
  }
  // Looked up only after the steps above, which can build, take over or reset the room.
  const GAME_CMemberRecord* self = session->Self();
  if (Status(kNetRoomChanged) && self && self->Has(GAME_CMemberState::kHost)) {
    // Applied before the broadcast so that the snapshot already holds its effect on the session.
    GAME_TeamBattle_Apply();
    BroadcastRoomState(*session);
  }
}

int GAME_CNetSequence::DispatchMessages() {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  if (GAME_IsNetBattleActive()) {
    // Signals are cleared before the queue is drained, so a value other than -1 afterwards was set
    // during this dispatch or later.
    for (GAME_CMemberRecord& m : session->room.members) m.st.signal = -1;
    uint16_t& flags = session->Self()->st.flags;
    // Cleared and then set from the current device, so the flag follows a microphone being plugged
    // in or removed.
    flags = uint16_t(flags & ~GAME_CMemberState::kVoiceOn);
    if (GAMESTEAM_CVoiceChatManager::Get()->HasCaptureDevice()) flags |= GAME_CMemberState::kVoiceOn;
  }
  // Must precede the drain and the polls: bits last for one dispatch, and clearing later would
  // lose those raised by handlers.
  statusWord = 0;
  framePending = 0;
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  const uint8_t* message;
  VX_NetAddress from;
  while (queue->PopReceived(&message, &from)) {
    // Any message from a peer, even one Route then refuses, proves it is alive and restarts its
    // silence count. Local messages prove nothing about a peer.
    if (!from.IsLocal())
      for (GAME_CMemberRecord& m : session->room.members)
        if (m.address.SamePeer(from)) m.silence = 0;
    Route(message, from);
    session->LogReceived({dispatchCount, uint16_t(VX_NetMessageSize(message)), uint16_t(VX_NetMessageType(message)), from});
  }
  // Comes after the loop because Route and the log still use the message pointer the queue handed
  // out.
  queue->ResetReceived();
  // Runs after the drain, so silence counts already reflect this frame's messages. Outside a
  // battle only a member does this; a host does not.
  if (GAME_IsNetBattleActive())
    GAME_HostKeepAlive(this);
  else if (session->Self() && session->Self()->Has(GAME_CMemberState::kMember))
    GAME_MemberKeepAlive(this);
  GAME_PublishStallKeepAlive();
  GAME_GetNetworkServer()->Service();
  PollServer();
  ++dispatchCount;
  ApplyServerResults();
  GAME_RunProfileUpkeep();
  // Fetched again because ApplyServerResults may have reset or replaced the room; without an own
  // record the state counts as 0.
  const GAME_CMemberRecord* self = session->Self();
  const uint16_t state = self ? self->st.state : 0;
  // The logged state is updated only when a log node exists, so a change made without one is still
  // logged once a node appears, if the state still differs.
  if (state != loggedState_ && session->HasStateLogNode()) {
    session->LogState(state);
    loggedState_ = state;
  }
  return 1;
}
