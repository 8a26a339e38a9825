// Room life: building and taking over a room, member lists, admitting and removing
// members, phase orders, seat refills, the room menu and the end of a match.
#include "game/online/room_membership.h"

#include <algorithm>

#include "engine/core/refusal_log.h"
#include "game/framework/save_data_manager.h"
#include "game/online/datagram_check.h"
#include "game/online/join_reply.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/room_internal.h"
#include "game/online/team_battle.h"

using namespace room;

namespace {

// These operations work on the session's one room block: the host edits records, counts and seats
// in place, while a member overwrites its copy from the host's lists. A room starts in
// GAME_BuildHostRoom or GAME_TakeOverJoinedRoom. After a battle, GAME_StartMatchResult must save
// the fighters before GAME_RotateSeats reseats them; GAME_SendBackToRoom and GAME_BackInRoom then
// return the room to idle. The server's noticesEnabled is off from the result until that return,
// which suspends the silence limits.
constexpr char kMembershipRefusals[] = "peer messages";
constexpr uint16_t kRotationMask = 0x3000, kWinnerStays = 0x2000, kLoserStays = 0x1000;
constexpr uint8_t kBackSeat = 6, kSecondBackSeat = 5;

GAME_CNetworkServer& RoomServer() { return *GAME_GetNetworkServer(); }

// Fills the first 16 bytes of the profile block, the id at offset 0 and the handle at offset 8,
// both in the machine's byte order.
void PutBlob(GAME_CMemberProfile* profile, uint64_t steamId, uint64_t handle) {
  std::memcpy(profile->block, &steamId, 8);
  std::memcpy(profile->block + 8, &handle, 8);
}

// Compares by player id, not by record index, so a fighter whose record moved still counts as the
// same. Id 0 stands for an empty side and matches only a null record.
bool SameFighter(const GAME_CMemberRecord* a, uint64_t id) { return a ? a->profile.playerId == id : id == 0; }

}  // namespace

void GAME_BuildHostRoom() {
  GAME_CNetworkSession& s = Session();
  GAME_CNetworkServer& server = RoomServer();
  server.noticesEnabled = 1;
  s.ResetRoom();
  const GAME_CNetworkServer::RoomSettings& from = server.roomSettings;
  GAME_CRoomSettings& to = s.room.settings;
  // Every room that is not ranked is a player-match room; the rotation type rides along.
  to.roomFlags = uint16_t(from.flags & GAME_CNetworkServer::kRanked ? from.flags : from.flags | 2);
  std::memcpy(to.name, from.name, sizeof to.name);
  // The source name may fill the whole field, so the last byte is forced to zero.
  to.name[sizeof to.name - 1] = 0;
  to.gameVersion = GAME_kNetworkVersion;
  to.settingsFlags = from.flags;
  to.memberMax = from.memberMax, to.privateMax = from.privateMax, to.spectatorMax = from.spectatorMax;
  to.rounds = from.rounds, to.roundTime = from.roundTime;
  to.area = from.area, to.psr = from.psr, to.catalogVersion = from.catalogVersion;
  s.room.memberCount = 1;
  GAME_CMemberRecord& self = s.room.members[0];
  self.Clear();
  self.presence = GAME_CMemberRecord::kPresent;
  self.profile.playerId = s.playerId;
  std::memcpy(self.profile.name, s.name, sizeof self.profile.name);
  self.st.flags = GAME_CMemberState::kHost;
  // The level has to fit one byte: 300 is stored as 255, a negative level as 0.
  self.profile.joinByte = uint8_t(std::clamp(CSaveDataManager::GetInstance()->GetLevel(), 0, 255));
  self.profile.preferredSide = s.sideOption;
  PutBlob(&self.profile, from.ownSteamId, from.profileHandle);
  self.address = VX_NetAddress::FromId(from.ownSteamId);
  s.room.self = s.room.host = 0;
  // Option 1 gives side 0 and option 2 gives side 1; with another value the low bit of a random
  // draw decides.
  const int side = s.sideOption == 1 ? 0 : s.sideOption == 2 ? 1 : int(s.DrawRandom() & 1);
  self.st.flags |= GAME_CMemberState::kFighter | (side ? GAME_CMemberState::kSide : 0);
  s.room.fighter[side] = 0;
  self.st.state = kMemberIdle;
  // With both link bits set, SendKeepAlive sends no direct-link message to the opposite fighter.
  s.room.flagByte |= GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
  s.RenumberSeats();
  s.room.state = GAME_CRoomBlock::kInRoom;
}

int GAME_TakeOverJoinedRoom() {
  GAME_CNetworkSession& s = Session();
  GAME_CNetworkServer& server = RoomServer();
  GAME_CJoinReplyRoom reply;
  // The reply is read into a local first, so a refused one has changed nothing in the session's
  // room when the leave starts.
  if (const char* bad = GAME_ReadJoinReplyRoom(server.join.reply, &reply)) {
    VX_LogRefusal(kMembershipRefusals, "%s (from %016llx)", bad, (unsigned long long)server.join.host.Id());
    GAME_StartLeaveRoom();
    return 0;
  }
  server.noticesEnabled = 1;
  s.ResetRoom();
  s.room.settings = reply.settings;
  s.room.memberCount = reply.memberCount;
  s.room.playerSeats = reply.playerSeats, s.room.spectatorSeats = reply.spectatorSeats;
  s.room.flagByte = reply.flagByte;
  s.room.teamMode = reply.teamMode, s.room.counter = reply.counter;
  s.match.settings = reply.match;
  s.match.choice = reply.choice;
  GAME_ApplyMemberList(reply.profiles, reply.states, server.join.host);
  GAME_TeamBattle_Apply();
  // Self exists only if the list held this player's id with nonzero flags, and a host only if a
  // listed record carries the host flag. Neither is known until the list has been applied, so the
  // half-built room is reset here before leaving.
  if (!s.Self() || !s.Host()) {
    VX_LogRefusal(kMembershipRefusals, "join reply without this player or a host (from %016llx)",
                  (unsigned long long)server.join.host.Id());
    s.ResetRoom();
    GAME_StartLeaveRoom();
    return 0;
  }
  s.room.state = GAME_CRoomBlock::kInRoom;
  return 1;
}

// Replaces every record with the host's version and rebuilds the self, host and fighter indexes
// from the flags. Addresses are handled apart, because the profiles and states do not supply them
// here.
void GAME_ApplyMemberList(const GAME_CMemberProfile* profiles, const GAME_CMemberState* states,
                          const VX_NetAddress& from) {
  GAME_CNetworkSession& s = Session();
  GAME_CRoomBlock& room = s.room;
  int own = -1;
  // Stays -1 when this player is not listed; room.self then remains empty, which the join path
  // treats as a failure.
  for (int i = 0; i < GAME_CNetworkSession::kMembers; ++i)
    if (states[i].flags != 0 && profiles[i].playerId == s.playerId) own = i;
  VX_NetAddress addresses[GAME_CNetworkSession::kMembers];
  for (int i = 0; i < GAME_CNetworkSession::kMembers; ++i) addresses[i] = room.members[i].address;
  RoomServer().UpdateMemberRecords(profiles, states, own, from, addresses);
  // Taken before the records and fighter indexes are overwritten, for the comparison at the end.
  const uint64_t fighterBefore[2] = {s.Fighter(0) ? s.Fighter(0)->profile.playerId : 0,
                                     s.Fighter(1) ? s.Fighter(1)->profile.playerId : 0};
  // The empty value is negative, and the host test in the loop relies on that to accept only the
  // first record with the host flag.
  room.self = room.host = room.fighter[0] = room.fighter[1] = GAME_CRoomBlock::kNone8;
  for (int i = 0; i < GAME_CNetworkSession::kMembers; ++i) {
    GAME_CMemberRecord& m = room.members[i];
    m.profile = profiles[i];
    m.st = states[i];
    m.address = addresses[i];
    if (m.st.flags == 0) {
      m.presence = 0;
      m.address = VX_NetAddress{};
      continue;
    }
    m.presence = GAME_CMemberRecord::kPresent;
    if (i == own) room.self = int8_t(i);
    if (room.host < 0 && m.Has(GAME_CMemberState::kHost)) {
      room.host = int8_t(i);
      // The list came from the host, so the sender's address replaces whatever was held for the
      // host's record.
      m.address = from;
    }
    if (m.IsFighter()) room.fighter[m.FighterSide()] = int8_t(i);
  }
  // A last fighter who has left must not stay referenced, or a newcomer in that record would pass
  // for them.
  for (int8_t& last : room.lastFighter)
    if (last >= 0 && !room.members[last].IsPresent()) last = GAME_CRoomBlock::kNone8;
  if (room.memberCount < 2)
    room.flagByte &= uint8_t(~(GAME_CRoomBlock::kSide0Ready | GAME_CRoomBlock::kSide1Ready));
  GAME_CMemberRecord* self = s.Self();
  // When a different player holds either side, the old link state no longer applies: it restarts
  // at 1 if the host is one of the fighters, else at 0. Two fighters swapping sides also counts as
  // a change.
  if (self && (!SameFighter(s.Fighter(0), fighterBefore[0]) || !SameFighter(s.Fighter(1), fighterBefore[1]))) {
    const GAME_CMemberRecord* host = s.Host();
    self->directLink = host && host->IsFighter() ? 1 : 0;
  }
}

int GAME_AddRoomMember(const GAME_CNewMember& in) {
  GAME_CNetworkSession& s = Session();
  GAME_CRoomBlock& room = s.room;
  GAME_CMemberRecord* slot = nullptr;
  for (GAME_CMemberRecord& m : room.members)
    if (!m.IsPresent()) {
      // The lowest free record is taken, so an index is reused after a member leaves.
      slot = &m;
      break;
    }
  if (!slot) return -1;
  ++room.memberCount;
  if (in.playerSeat) ++room.playerSeats;
  if (in.spectatorSeat) ++room.spectatorSeats;
  GAME_CMemberRecord& m = *slot;
  m.Clear();
  m.presence = GAME_CMemberRecord::kPresent;
  // A name of full length is stored without a terminator; readers must bound it by the field size.
  std::memcpy(m.profile.name, in.name, std::min<size_t>(sizeof m.profile.name, std::strlen(in.name)));
  m.profile.playerId = in.playerId;
  m.profile.joinByte = in.joinByte;
  m.profile.preferredSide = in.preferredSide <= 2 ? in.preferredSide : 0;
  std::memcpy(m.profile.block, in.blob, std::min<uint32_t>(in.blobLength, sizeof m.profile.block));
  m.address = in.address;
  // The newcomer goes to the end of the order: as third member it gets seat 2.
  m.seat = uint8_t(room.memberCount - 1);
  const bool team = s.IsTeamRoom();
  // In a team room a watcher does not get the watcher flag; the waiting mark stands in for it, and
  // GAME_SendPhaseOrder tests both.
  m.st.flags = uint16_t(GAME_CMemberState::kMember | (in.playerSeat ? GAME_CMemberState::kPlayerSeat : 0) |
                        (in.spectatorSeat ? GAME_CMemberState::kSpectatorSeat : 0) |
                        (in.watcher && !team ? GAME_CMemberState::kWatcher : 0));
  if (in.watcher && team) m.st.waitingMark = 1;
  // The seat flags first, so a spectator seat gets no position.
  s.RenumberSeats();
  // Only the first two positions fight. A player joining a host who is alone starts from seat 1
  // and so normally gets a fighter seat at once.
  if (m.seat < 2 && !in.spectatorSeat) s.SeatNewFighter(m.index);
  m.st.state = in.watcher && !team ? kMemberWatchWait : kMemberIdle;
  return m.index;
}

int GAME_RemoveRoomMember(int n) {
  GAME_CNetworkSession& s = Session();
  GAME_CRoomBlock& room = s.room;
  // An index out of range or an absent member changes nothing, yet n is still returned, so the
  // result does not show whether a removal happened.
  if (n < 0 || n >= GAME_CNetworkSession::kMembers || !room.members[n].IsPresent()) return n;
  GAME_CMemberRecord& m = room.members[n];
  // Saved before Clear wipes the record, since the seat counts below depend on these flags.
  const uint16_t flags = m.st.flags;
  m.Clear();
  GAME_ResetProfilePair(&room.profiles[n]);
  // The counts are unsigned, so each is tested before the decrement to keep it from wrapping below
  // zero.
  if (room.memberCount) --room.memberCount;
  if ((flags & GAME_CMemberState::kPlayerSeat) && room.playerSeats) --room.playerSeats;
  if ((flags & GAME_CMemberState::kSpectatorSeat) && room.spectatorSeats) --room.spectatorSeats;
  for (int8_t& f : room.fighter)
    if (f == n) {
      f = GAME_CRoomBlock::kNone8;
      // Losing one fighter withdraws the ready mark of both sides, as the pairing they agreed to
      // is gone.
      room.flagByte &= uint8_t(~(GAME_CRoomBlock::kSide0Ready | GAME_CRoomBlock::kSide1Ready));
    }
  for (int8_t& f : room.lastFighter)
    if (f == n) f = GAME_CRoomBlock::kNone8;
  if (room.self == n) room.self = GAME_CRoomBlock::kNone8;
  if (room.host == n) room.host = GAME_CRoomBlock::kNone8;
  s.RenumberSeats();
  // While the match is locked the empty side stays empty; GAME_RefillFighterSeats can fill it once
  // everyone is idle.
  if (!s.IsMatchLocked()) s.FillFighterSeatsFromFreeMembers(1);
  // Phase orders repeat in the slot numbered like the member, so the repeat has to end before
  // another member takes this index.
  Queue().StopResend(uint32_t(n), -1);
  return n;
}

int GAME_KickMember(int n) {
  GAME_CNetworkSession& s = Session();
  if (!SelfIsHost() || s.IsMatchLocked() || n < 0 || n >= GAME_CNetworkSession::kMembers || n == s.room.self ||
      !s.room.members[n].IsPresent())
    return 0;
  // Sent before the removal starts, because removing the member clears the record that holds its
  // address.
  Message<4> removed(kNetRemoved);
  Queue().Push(removed.bytes, s.room.members[n].address);
  return GAME_StartRemoveMember(n) == 0 ? 1 : 0;
}

void GAME_SendPhaseOrder(uint16_t type) {
  GAME_CNetworkSession& s = Session();
  if (type == kNetOrderBattleWait) {
    GAME_TeamBattle_Apply();
    const uint32_t timer = Sequence().dispatchCount;
    // The seeds are set before the snapshot is written from the session, so the order is built
    // from the new values. Each seed gets its own draw, mixed with the dispatch count.
    for (uint32_t& seed : s.match.settings.seeds) seed = s.DrawRandom() ^ timer;
  }
  uint8_t order[GAME_kMaxNetMessage];
  if (!GAME_WriteRoomSnapshot(s, type, order)) return;
  // The select order goes to every other present member. The other types skip watchers and, in a
  // team room, members with the waiting mark.
  const bool playersOnly = type != kNetOrderSelect;
  for (const GAME_CMemberRecord& m : s.room.members) {
    if (!m.IsPresent() || m.index == s.room.self) continue;
    if (playersOnly && (m.Has(GAME_CMemberState::kWatcher) || (s.IsTeamRoom() && m.st.waitingMark))) continue;
    Queue().SetResend(m.index, GAME_CNetSequence::kResendInterval, order, m.address);
  }
}

void GAME_RefillFighterSeats() {
  GAME_CNetworkSession& s = Session();
  if (!SelfIsHost() || s.room.memberCount < 2) return;
  // One present member who is not idle blocks the refill, so nobody is reseated while somebody is
  // still coming back.
  for (const GAME_CMemberRecord& m : s.room.members)
    if (m.IsPresent() && m.st.state != kMemberIdle) return;
  const int empty = (s.room.fighter[0] < 0) + (s.room.fighter[1] < 0);
  if (empty == 0) return;
  s.RenumberSeats();
  if (empty == 2)
    s.FillFighterSeatsFromPositions();
  else
    s.FillFighterSeatsFromFreeMembers(1);
}

int GAME_CycleTeamMode(int back) {
  GAME_CNetworkSession& s = Session();
  if (!SelfIsHost() || s.IsMatchLocked()) return 0;
  GAME_CRoomBlock& room = s.room;
  // Adding 2 modulo 3 steps back without going negative: 0 becomes 2, 2 becomes 1.
  room.teamMode = uint8_t(back ? (room.teamMode + 2) % 3 : (room.teamMode + 1) % 3);
  room.flagByte &= uint8_t(~(GAME_CRoomBlock::kSide0Ready | GAME_CRoomBlock::kSide1Ready));
  for (GAME_CMemberRecord& m : room.members) m.st.teamChoice = m.st.teamFlags = 0;
  // Mode 0 needs its fighters seated anew. With two or more members outside spectator seats,
  // everyone is unseated first and both sides are filled by position; a single one goes through
  // the free-member fill instead.
  if (room.teamMode == 0) {
    int seated = 0;
    for (const GAME_CMemberRecord& m : room.members)
      if (m.IsPresent() && !m.Has(GAME_CMemberState::kSpectatorSeat)) ++seated;
    if (seated >= 2) {
      for (const GAME_CMemberRecord& m : room.members)
        if (m.IsPresent()) s.UnseatFighter(m.index);
      s.RenumberSeats();
      s.FillFighterSeatsFromPositions();
    } else if (seated == 1) {
      s.FillFighterSeatsFromFreeMembers(0);
    }
  }
  Sequence().Raise(kNetRoomChanged);
  return 1;
}

void GAME_SetTrainingWaitMark(int on) {
  GAME_CMemberRecord* self = Session().Self();
  if (!self || !SelfIsHost()) return;
  self->st.flags = uint16_t(on ? self->st.flags | GAME_CMemberState::kTrainingWait
                               : self->st.flags & ~GAME_CMemberState::kTrainingWait);
}

int GAME_CycleRoomCounter() {
  GAME_CNetworkSession& s = Session();
  if (!SelfIsHost() || s.IsMatchLocked()) return 0;
  s.room.counter = uint8_t((s.room.counter + 1) % 4);
  Sequence().Raise(kNetRoomChanged);
  return 1;
}

void GAME_StartMatchResult() {
  GAME_CNetworkSession& s = Session();
  // Copied now because the rotation changes room.fighter, while WatchersHoldFighterProfiles still
  // needs to know who fought.
  s.room.lastFighter[0] = s.room.fighter[0];
  s.room.lastFighter[1] = s.room.fighter[1];
  if (SelfIsHost()) s.Self()->st.state = kMemberLeavingBattle;
  // With this off, a silent host is not left and silent members are neither counted nor removed;
  // GAME_SendBackToRoom turns it on again.
  RoomServer().noticesEnabled = 0;
}

// Counts the result first, then orders the members through their seat numbers, empties the fighter
// seats and fills them again in that order. It does nothing unless both sides are occupied, since
// both records are dereferenced.
void GAME_RotateSeats(int winner) {
  GAME_CNetworkSession& s = Session();
  GAME_CRoomBlock& room = s.room;
  if (!SelfIsHost() || room.fighter[0] < 0 || room.fighter[1] < 0) return;
  GAME_CMemberRecord* f[2] = {&room.members[room.fighter[0]], &room.members[room.fighter[1]]};
  // Any value other than 0 or 1 is a draw, and a draw counts as a non-win for both.
  const bool draw = winner != 0 && winner != 1;
  if (draw) {
    f[0]->CountResult(false), f[1]->CountResult(false);
  } else {
    f[winner]->CountResult(true), f[1 - winner]->CountResult(false);
  }
  // With two members there is nobody to rotate in, so only the results are counted.
  if (room.memberCount < 3) return;
  const uint16_t rotation = room.settings.roomFlags & kRotationMask;
  if ((rotation == kWinnerStays || rotation == kLoserStays) && !draw) {
    GAME_CMemberRecord* stays = rotation == kWinnerStays ? f[winner] : f[1 - winner];
    GAME_CMemberRecord* goes = stays == f[0] ? f[1] : f[0];
    // Six records use positions 0 to 5, so 6 lies behind them all. With A, B, C and D at 0 to 3, A
    // beating B and the winner staying, A keeps 0 and B gets 6, giving the order A, C, D, B. The
    // one who stays is unseated too, because both sides are refilled by position.
    stays->seat = 0;
    goes->seat = kBackSeat;
    s.UnseatFighter(goes->index);
    s.UnseatFighter(stays->index);
  } else if (rotation == kWinnerStays || rotation == kLoserStays) {
    // After a draw nobody stays: both fighters go to the back, and a random bit decides which of
    // them is ahead of the other.
    const int first = int(s.DrawRandom() & 1);
    f[first]->seat = kSecondBackSeat;
    f[1 - first]->seat = kBackSeat;
    s.UnseatFighter(f[0]->index), s.UnseatFighter(f[1]->index);
  } else {
    bool taken[GAME_CNetworkSession::kMembers] = {};
    for (GAME_CMemberRecord& m : room.members) {
      if (!m.IsPresent()) {
        m.seat = GAME_CMemberRecord::kNoSeat;
        continue;
      }
      // A taken position moves on to the next free one and wraps: a draw of 5 with 5 taken tries
      // 0. The search ends because there are as many positions as records.
      int position = int(s.DrawRandom() % GAME_CNetworkSession::kMembers);
      while (taken[position]) position = (position + 1) % GAME_CNetworkSession::kMembers;
      taken[position] = true;
      m.seat = uint8_t(position);
      s.UnseatFighter(m.index);
    }
  }
  s.RenumberSeats();
  // The winner who stays takes side 0 unless a preference decides.
  s.FillFighterSeatsFromPositions(rotation == kWinnerStays && !draw ? 0 : -1);
}

int GAME_SendBackToRoom() {
  GAME_CNetworkSession& s = Session();
  GAME_CMemberRecord* self = s.Self();
  if (!self) return 0;
  s.room.flagByte = 0;
  RoomServer().noticesEnabled = 1;
  if (SelfIsHost()) {
    s.RenumberSeats();
    const GAME_CMemberRecord* host = s.Host();
    if (host && host->IsFighter()) s.room.flagByte |= GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
    self->st.state = kMemberBackInRoom;
    return 1;
  }
  // The requested state is only raised, never lowered. Until it is set, a keep-alive sent while
  // the member's state is already back in the room carries the back-from-result bit.
  if (self->requestedState < kMemberBackInRoom) self->requestedState = kMemberBackInRoom;
  // Repeated through the request slot; GAME_BackInRoom stops it.
  return ToHost(Message<4>(kNetBackToRoom), true);
}

void GAME_BackInRoom() {
  GAME_CNetworkSession& s = Session();
  GAME_CMemberRecord* self = s.Self();
  // Only a pending return is cleared; a different requested state is left alone.
  if (self && self->requestedState == kMemberBackInRoom) self->requestedState = 0;
  if (self && SelfIsHost()) self->st.state = kMemberIdle;
  GAME_CNetSequence& q = Sequence();
  q.holdFlag = q.catchUpRequest = q.roundStateReceived = q.busyWord = 0;
  RoomServer().noticesEnabled = 1;
  // The request slot may still be repeating the back-to-room message, which has no purpose once
  // the member is back.
  Queue().StopResend(GAME_CNetSequence::kRequestSlot, -1);
}

// Pointers to member records taken earlier must not be relied on after this, since the block they
// point into is reset.
void GAME_LeaveRoomReset() {
  Session().ResetMatch();
  Session().ResetRoom();
  GAME_InitialiseNetworkServer();
}
