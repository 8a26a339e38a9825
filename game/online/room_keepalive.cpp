// Keep-alive and silence limits: a member tells its host it is there every 61st frame and
// leaves a host silent for 301 frames; the host broadcasts its room at least every 61st
// frame and removes a member silent for 301 frames.
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/room_internal.h"
#include "game/online/room_membership.h"

using namespace room;

namespace {

constexpr uint8_t kVoiceOn = 1u << 0, kSide0Linked = 1u << 2, kSide1Linked = 1u << 3, kBackFromResult = 1u << 4;

void CheckStarved(GAME_CNetSequence* q, const GAME_CMemberRecord& self) {
  if (self.st.state == kMemberInBattle && !self.IsFighter() && q->Exchange().consecutiveRequests > GAME_kStarvedRequests)
    q->Raise(kNetInputStarved);
}

void SendKeepAlive(GAME_CMemberRecord& self) {
  GAME_CNetworkSession& s = Session();
  Message<8> m(kNetKeepAlive);
  uint8_t bits = self.Has(GAME_CMemberState::kVoiceOn) ? kVoiceOn : 0;
  if (self.st.state == kMemberBackInRoom && self.requestedState != kMemberBackInRoom) bits |= kBackFromResult;
  if (self.IsFighter() && self.directLink) bits |= self.FighterSide() ? kSide1Linked : kSide0Linked;
  m[4] = bits;
  m.Put16(6, uint16_t(GAME_GetNetworkServer()->LinkWord()));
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
    if (self->silence > GAME_kKeepAliveFrames) SendKeepAlive(*self);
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
    }
  }
  q->CompareMemberNames(s);
  CheckStarved(q, *self);
}
