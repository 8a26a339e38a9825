// Keep-alive and silence limits: a member tells its host it is there every 61st frame and
// leaves a host silent for 301 frames; the host broadcasts its room at least every 61st
// frame and removes a member silent for 301 frames.
// A side that has missed two of the other's keep-alives probes it every 10 frames (a
// keep-alive or a room state with its probe byte set) and the other answers each probe at
// once: with keep-alives 61 frames apart, a cut of 200 frames could otherwise leave 305
// frames without news and drop a peer that is there, and a few keep-alives lost in a row
// would do the same. Each frame the keep-alive is also handed to the stall keep-alive,
// which sends it in this machine's place while one of its frames stalls.
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/room_internal.h"
#include "game/online/room_membership.h"
#include "game/online/stall_keepalive.h"
#include "game/online/voice_chat_manager.h"

using namespace room;

namespace {

constexpr uint8_t kVoiceOn = 1u << 0, kSide0Linked = 1u << 2, kSide1Linked = 1u << 3, kBackFromResult = 1u << 4;

// A peer is probed once this many frames passed without news: two keep-alives missed.
constexpr uint16_t kProbeAfter = 2 * (GAME_kKeepAliveFrames + 1);
constexpr uint16_t kProbeInterval = 10;

bool ProbeDue(uint16_t silence) { return silence > kProbeAfter && (silence - kProbeAfter) % kProbeInterval == 1; }

void CheckStarved(GAME_CNetSequence* q, const GAME_CMemberRecord& self) {
  if (self.st.state == kMemberInBattle && !self.IsFighter() && q->Exchange().consecutiveRequests > GAME_kStarvedRequests)
    q->Raise(kNetInputStarved);
}

Message<GAME_CStallKeepAlive::kMessageBytes> KeepAlive(const GAME_CMemberRecord& self, bool probe) {
  Message<GAME_CStallKeepAlive::kMessageBytes> m(kNetKeepAlive);
  m[GAME_kKeepAliveProbeAt] = probe ? 1 : 0;
  uint8_t bits = GAMESTEAM_CVoiceChatManager::Get()->HasCaptureDevice() ? kVoiceOn : 0;
  if (self.st.state == kMemberBackInRoom && self.requestedState != kMemberBackInRoom) bits |= kBackFromResult;
  if (self.IsFighter() && self.directLink) bits |= self.FighterSide() ? kSide1Linked : kSide0Linked;
  m[4] = bits;
  m.Put16(6, uint16_t(GAME_GetNetworkServer()->LinkWord()));
  return m;
}

void SendKeepAlive(GAME_CMemberRecord& self, bool probe) {
  GAME_CNetworkSession& s = Session();
  const auto m = KeepAlive(self, probe);
  const uint8_t both = GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
  if (self.IsFighter() && (s.room.flagByte & both) != both)
    if (const GAME_CMemberRecord* other = s.OppositeFighter()) Queue().Push(Message<4>(kNetDirectLink).bytes, other->address);
  Queue().Push(m.bytes, s.Host()->address);
  self.silence = 0;
}

}  // namespace

void GAME_MemberKeepAlive(GAME_CNetSequence* q) {
  GAME_CNetworkSession& s = Session();
  GAME_CMemberRecord* self = s.Self();
  GAME_CMemberRecord* host = s.Host() ? &s.room.members[s.room.host] : nullptr;
  if (!self || !host) return;
  ++host->silence;
  ++self->silence;
  if (host->silence <= GAME_kSilenceLimit) {
    if (ProbeDue(host->silence)) SendKeepAlive(*self, true);
    else if (self->silence > GAME_kKeepAliveFrames) SendKeepAlive(*self, false);
    CheckStarved(q, *self);
  } else if (GAME_GetNetworkServer()->noticesEnabled) {
    GAME_StartLeaveRoom();
    q->Raise(kNetHostTimedOut);
  }
}

void GAME_HostKeepAlive(GAME_CNetSequence* q) {
  GAME_CNetworkSession& s = Session();
  GAME_CMemberRecord* self = s.Self();
  if (!self) return;
  if (++self->silence > GAME_kKeepAliveFrames) {
    self->silence = 0;
    q->Raise(kNetRoomChanged);
  }
  if (!GAME_GetNetworkServer()->noticesEnabled) return;
  for (GAME_CMemberRecord& m : s.room.members) {
    if (!m.IsPresent() || m.index == s.room.self) continue;
    if (++m.silence > GAME_kSilenceLimit) {
      GAME_StartRemoveMember(m.index);
      q->Raise(kNetMemberTimedOut);
    } else if (ProbeDue(m.silence)) {
      q->SendRoomStateTo(s, m, true);
    }
  }
  q->CompareMemberNames(s);
  CheckStarved(q, *self);
}

void GAME_AnswerProbe(GAME_CNetSequence* q, const VX_NetAddress& from) {
  GAME_CNetworkSession& s = Session();
  GAME_CMemberRecord* self = s.Self();
  if (!self) return;
  if (!self->Has(GAME_CMemberState::kHost)) {
    if (MemberHearingHost(from)) SendKeepAlive(*self, false);
  } else if (const GAME_CMemberRecord* m = MemberAt(from)) {
    q->SendRoomStateTo(s, *m, false);
  }
}

void GAME_PublishStallKeepAlive() {
  GAME_CNetworkSession& s = Session();
  const GAME_CMemberRecord* self = s.Self();
  const GAME_CMemberRecord* host = s.Host();
  uint64_t peers[GAME_CStallKeepAlive::kPeers];
  int count = 0;
  if (self && host && GAME_GetNetworkServer()->noticesEnabled) {
    if (self != host) {
      if (!host->address.IsLocal()) peers[count++] = host->address.Id();
    } else {
      // A member takes its host's keep-alive as news and otherwise ignores it.
      for (const GAME_CMemberRecord& m : s.room.members)
        if (m.IsPresent() && &m != self && !m.address.IsLocal() && count < GAME_CStallKeepAlive::kPeers)
          peers[count++] = m.address.Id();
    }
  }
  const auto m = self ? KeepAlive(*self, false) : Message<GAME_CStallKeepAlive::kMessageBytes>(kNetKeepAlive);
  GAME_CStallKeepAlive::Get()->Publish(m.bytes, peers, count);
}
