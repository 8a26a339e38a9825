// The room's message handlers. The host takes requests only from present members (a
// fighter's only from that fighter) and members take orders only from their host; what
// comes from anyone else is dropped and logged.
#include <algorithm>

#include "game/online/room_record_bounds.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/room_internal.h"
#include "game/online/room_membership.h"
#include "game/online/team_battle.h"

using namespace room;

namespace {

// Highest colour index; a colour clash at 11 wraps round to 0 in OnCharChoice.
constexpr uint8_t kLastColour = 11;
// A late watcher's round state: at most five wins and four burst marks a side.
constexpr uint8_t kMostWins = 5, kMostMarks = 4;
// Highest state that a state request or an acknowledgement may name; OnStateRequest and OnStateAck
// refuse anything above it.
constexpr uint16_t kLastHandledState = kMemberTeamMatchDone;
constexpr uint8_t kReadyBit[2] = {GAME_CRoomBlock::kSide0Ready, GAME_CRoomBlock::kSide1Ready};
constexpr uint8_t kOptionBit[2] = {GAME_CRoomBlock::kSide0Option, GAME_CRoomBlock::kSide1Option};

// The host's record of the fighter of `side` that sent this: self for a local message.
GAME_CMemberRecord* FighterSender(const VX_NetAddress& from, int side) {
  GAME_CMemberRecord* m = RequestSender(from);
  // A side of -1 takes a fighter of either side, while 0 or 1 also demands that the sender fights
  // on that side. Null covers an unknown sender, a watcher and the wrong side alike.
  if (!m || !m->IsFighter() || (side >= 0 && m->FighterSide() != side)) return nullptr;
  return m;
}

void Reply(const uint8_t* message, const GAME_CMemberRecord& to) {
  // The host's own requests pass through the same handlers, but it already holds the state an
  // answer would carry, so nothing is queued to itself.
  if (int(to.index) != Session().room.self) Queue().Push(message, to.address);
}

void Acknowledge(uint16_t state) {
  // The state goes at byte 4, where OnStateAck reads it. Host() is used without a test, so call
  // this only once the message has been matched to a host.
  Message<6> ack(kNetStateAck);
  ack.Put16(4, state);
  Queue().Push(ack.bytes, Session().Host()->address);
}

// Member: takes the member list and the parts a snapshot carries.
void TakeSnapshot(const GAME_CRoomSnapshot& snap, const VX_NetAddress& from, bool choice, bool settings, bool entries,
                  bool team) {
  // The four flags let a caller hold back parts even when the snapshot carries them: the select
  // order passes false for all four and so takes only the counts, the flag byte and the member
  // list.
  GAME_CNetworkSession& s = Session();
  s.room.memberCount = uint8_t(snap.memberCount);
  s.room.teamMode = uint8_t(snap.teamMode);
  // Readiness and the sides' marks are the host's to set; members show its copy.
  if (snap.hasFlagByte) s.room.flagByte = snap.flagByte;
  GAME_ApplyMemberList(snap.profiles, snap.states, from);
  if (choice && snap.hasChoice) s.match.choice = snap.choice;
  if (settings && snap.hasSettings) s.match.settings = snap.settings;
  if (entries && snap.hasEntries) std::memcpy(s.match.entries, snap.entries, sizeof s.match.entries);
  // Only the first kSentBytes of the team section travel; whatever lies behind them keeps this
  // machine's own values.
  if (team && snap.hasTeam) std::memcpy(&s.match.team, snap.team, GAME_CTeamSection::kSentBytes);
  GAME_TeamBattle_Apply();
}

// A snapshot names exactly one host and keeps this machine a member, else it is refused.
const char* CheckRoles(const GAME_CRoomSnapshot& snap) {
  int hosts = 0;
  for (int i = 0; i < GAME_CNetworkSession::kMembers; ++i) {
    if (!(snap.states[i].flags & GAME_CMemberState::kHost)) continue;
    ++hosts;
    if (snap.profiles[i].playerId == Session().playerId) return "snapshot naming this machine the host";
  }
  return hosts == 1 ? nullptr : "snapshot without exactly one host";
}

bool ReadFromHost(const uint8_t* message, uint32_t size, const VX_NetAddress& from, GAME_CRoomSnapshot* snap) {
  // The sender is checked before the message is parsed, and the roles only after a clean parse.
  // The snapshot may be used only when this returns true.
  if (!MemberHearingHost(from)) return false;
  const char* bad = GAME_ReadRoomSnapshot(message, size, snap);
  if (!bad) bad = CheckRoles(*snap);
  if (bad) Refuse(bad, message, from);
  return !bad;
}

bool AnyOf(uint16_t v, std::initializer_list<uint16_t> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

bool AcceptsSnapshot(const GAME_CMemberRecord& self, uint16_t type) {
  // Both the state this member has reached and the one last asked of it count, because a snapshot
  // can arrive between the two. One that belongs to another phase is dropped rather than written
  // over newer data: choices are taken in states 1 and 2, but no longer in 3.
  const uint16_t st = self.st.state, req = self.requestedState;
  switch (type) {
    case kNetRoomState:
      // With notices off, the room state is taken only by a member that was asked back to the
      // room. Otherwise a non-watcher takes it in any state, and a watcher only when idle, back in
      // the room or asked back.
      if (!GAME_GetNetworkServer()->noticesEnabled && req != kMemberBackInRoom) return false;
      return !self.Has(GAME_CMemberState::kWatcher) || AnyOf(st, {kMemberIdle, kMemberBackInRoom}) ||
             req == kMemberBackInRoom;
    case kNetRoomChoices:
      return AnyOf(st, {1, 2});
    case kNetRoomStage:
      return AnyOf(st, {2, 3, 9, 11});
    case kNetRoomTeamOrder:
      return AnyOf(st, {3, 4});
    case kNetRoomTeamSet:
      return AnyOf(st, {4, 5, 6, 7, 9, 11, 15}) || req == 15;
    case kNetRoomTeamInfo:
      return AnyOf(st, {5, 7, 8, 9, 11}) || req == 5 || req == 8;
    case kNetRoomBattle:
      return AnyOf(st, {10, 12});
    default:
      return false;
  }
}

void OnRoomSnapshot(const uint8_t* message, uint32_t size, const VX_NetAddress& from) {
  GAME_CRoomSnapshot snap;
  if (!ReadFromHost(message, size, from, &snap)) return;
  // Answered before the state filter, so the host gets its probe answer even when the snapshot
  // itself is dropped.
  if (snap.probe) GAME_AnswerProbe(&Sequence(), from);
  if (!AcceptsSnapshot(*Session().Self(), snap.type)) return;
  TakeSnapshot(snap, from, true, true, true, true);
}

void OnPhaseOrder(const uint8_t* message, uint32_t size, const VX_NetAddress& from) {
  GAME_CRoomSnapshot snap;
  if (!ReadFromHost(message, size, from, &snap)) return;
  const GAME_CMemberRecord& self = *Session().Self();
  const uint16_t st = self.st.state;
  uint8_t request = 0;
  // Each case takes the parts its phase needs and picks the state to request. An order that comes
  // too late for the member returns early, with no snapshot taken and no acknowledgement sent. The
  // new state is only requested here, and the host moves its own record when the acknowledgement
  // arrives.
  switch (snap.type) {
    case kNetOrderSelect:
      TakeSnapshot(snap, from, false, false, false, false);
      // The select order shows that the host has acted on the ready message, so there is no reason
      // to go on sending it.
      Queue().StopResend(GAME_CNetSequence::kRequestSlot, kNetReady);
      request = kMemberCharacterSelect;
      break;
    case kNetOrderStage:
      TakeSnapshot(snap, from, true, false, true, false);
      request = kMemberStageSelect;
      break;
    case kNetOrderTeamOrder:
      // A member already between team set and team info has passed this phase, and a delayed order
      // must not pull it back.
      if (st >= kMemberTeamSet && st <= kMemberTeamInfo) return;
      TakeSnapshot(snap, from, true, true, true, false);
      request = kMemberTeamOrder;
      break;
    case kNetOrderTeamSet:
      if (st == kMemberTeamNext || st == kMemberTeamInfo || self.requestedState == kMemberTeamInfo) return;
      TakeSnapshot(snap, from, true, true, true, false);
      GAME_TeamBattle_BuildNameLists();
      request = kMemberTeamSet;
      break;
    case kNetOrderTeamNext:
      if (st == kMemberTeamInfo || self.requestedState == kMemberTeamMatchDone) return;
      Queue().StopResend(GAME_CNetSequence::kRequestSlot, -1);
      // Cleared before the snapshot is taken, since clearing it afterwards could overwrite part of
      // the team section just copied.
      Session().match.team.result = kTeamUnplayed;
      TakeSnapshot(snap, from, true, true, true, true);
      request = kMemberTeamInfo;
      break;
    case kNetOrderBattleWait:
      TakeSnapshot(snap, from, true, true, false, true);
      request = kMemberBattleWait;
      break;
    default:
      return;
  }
  // Looked up again because TakeSnapshot has applied a new member list, which may no longer hold
  // this machine where it was. The reference taken at the top must not be used past that point.
  GAME_CMemberRecord* own = Session().Self();
  if (!own) return;
  own->requestedState = request;
  Acknowledge(request);
}

void OnStateRequest(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* self = MemberHearingHost(from);
  if (!self) return;
  const uint16_t state = Get16(message + 4);
  if (state > kLastHandledState) return Refuse("state request out of range", message, from);
  // Only the request is recorded here, and the acknowledgement goes out at once rather than when
  // the state is reached.
  self->requestedState = uint8_t(state);
  Acknowledge(state);
}

void OnStateAck(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* m = RequestSender(from);
  if (!m) return;
  const uint16_t s = Get16(message + 4), now = m->st.state;
  if (s > kLastHandledState) return Refuse("acknowledged state out of range", message, from);
  // Decides whether the acknowledgement is still news. Character and stage select only move a
  // member forward, so a copy that arrives late is ignored. Team order and team set also accept a
  // repeat of the current state, and team info can be entered again from match done, which lets
  // the next team match follow.
  bool taken;
  if (s == kMemberTeamOrder || s == kMemberTeamSet)
    taken = now <= s;
  else if (s == kMemberTeamInfo)
    taken = now <= kMemberTeamInfo || now == kMemberTeamMatchDone;
  else if (s == kMemberCharacterSelect || s == kMemberStageSelect)
    taken = now < s;
  else
    taken = true;
  if (!taken) return;
  m->st.state = s;
  // Resending stops only for an acknowledgement that was taken; a stale one returned above and
  // leaves the pending order running.
  Queue().StopResend(m->index, -1);
  Sequence().Raise(kNetRoomChanged);
}

void OnKeepAlive(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (!SelfIsHost()) return;
  GAME_CMemberRecord* m = MemberAt(from);
  if (!m) return;
  // Bit 0x01 is voice on, 0x04 and 0x08 report a direct link for side 0 and side 1, and 0x10 lets
  // a member that is back in the room go idle. The link word follows at byte 6.
  const uint8_t bits = message[4];
  GAME_CRoomBlock& room = Session().room;
  if (bits & 0x04)
    room.flagByte |= GAME_CRoomBlock::kDirectLink0;
  else if (bits & 0x08)
    room.flagByte |= GAME_CRoomBlock::kDirectLink1;
  // A fighter that stopped reporting its link (it was held too long) is relayed from now
  // on; a fighting host is the other fighter, so its room keeps both bits.
  const GAME_CMemberRecord* host = Session().Host();
  if (m->IsFighter() && host && !host->IsFighter()) {
    const int side = m->FighterSide();
    const uint8_t linkBit = side ? GAME_CRoomBlock::kDirectLink1 : GAME_CRoomBlock::kDirectLink0;
    // Example: the side 1 fighter sends 0x01 while kDirectLink1 is set. As 0x08 is missing, the
    // bit is cleared and the room change raised. Later keep-alives find the bit already clear and
    // raise nothing, so a steady state causes no traffic.
    if (!(bits & (side ? 0x08 : 0x04)) && (room.flagByte & linkBit)) {
      room.flagByte &= uint8_t(~linkBit);
      Sequence().Raise(kNetRoomChanged);
    }
  }
  m->st.linkWord = Get16(message + 6);
  if ((bits & 0x10) && m->st.state == kMemberBackInRoom) m->st.state = kMemberIdle;
  m->st.flags = uint16_t((m->st.flags & ~GAME_CMemberState::kVoiceOn) | (bits & 1 ? GAME_CMemberState::kVoiceOn : 0));
  if (message[GAME_kKeepAliveProbeAt]) GAME_AnswerProbe(&Sequence(), from);
}

void OnDirectLink(const uint8_t*, uint32_t, const VX_NetAddress& from) {
  GAME_CNetworkSession& s = Session();
  // The mark is set only when the message came from the opposing fighter's own address; any other
  // origin leaves it as it was.
  const GAME_CMemberRecord* other = s.OppositeFighter();
  if (other && other->address.SamePeer(from)) s.Self()->directLink = 1;
}

bool MatchLocked() { return Session().IsMatchLocked() != 0; }

void OnStepDown(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (!SelfIsHost() || MatchLocked()) return;
  GAME_CNetworkSession& s = Session();
  // A local message is the host's own, so its side byte is not compared; a remote sender must name
  // the side it really fights on.
  if (GAME_CMemberRecord* m = FighterSender(from, from.IsLocal() ? -1 : message[4])) {
    // A fighter that has declared itself ready keeps its seat until it takes the ready mark back.
    if (!(s.room.flagByte & kReadyBit[m->FighterSide()])) {
      m->seat = 6;
      // The seat has to be given up before the refill, which can then hand it to a free member.
      s.UnseatFighter(m->index);
      s.RenumberSeats();
      s.FillFighterSeatsFromFreeMembers(1);
    }
  }
  Sequence().Raise(kNetRoomChanged);
}

void OnReady(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (!SelfIsHost() || MatchLocked() || !WatchersHoldFighterProfiles()) return;
  GAME_CNetworkSession& s = Session();
  // One present member that is not idle, for instance still on its way back from a battle, is
  // enough to ignore the ready message without a reply.
  for (const GAME_CMemberRecord& m : s.room.members)
    if (m.IsPresent() && m.st.state != kMemberIdle) return;
  if (message[4] > 1) return Refuse("ready for no side", message, from);
  GAME_CMemberRecord* m = FighterSender(from, message[4]);
  if (!m) return;
  const uint8_t bit = kReadyBit[m->FighterSide()];
  // The byte is inverted: 0 marks the side ready and any other value takes the mark back.
  // OnSideOption reads its byte in the same sense.
  s.room.flagByte = uint8_t(message[5] == 0 ? s.room.flagByte | bit : s.room.flagByte & ~bit);
  if ((s.room.flagByte & (kReadyBit[0] | kReadyBit[1])) == (kReadyBit[0] | kReadyBit[1])) {
    // The order of steps matters: the reset comes first so that it cannot undo the lock, and the
    // lock and the cleared watcher flags are in place before the select order goes out, since
    // members copy flag byte and member states from what the host sends.
    s.ResetMatch();
    s.room.flagByte |= GAME_CRoomBlock::kLocked;
    for (GAME_CMemberRecord& r : s.room.members)
      if (r.IsPresent()) r.st.flags &= uint16_t(~GAME_CMemberState::kWatcher);
    GAME_SendPhaseOrder(kNetOrderSelect);
  }
  Sequence().Raise(kNetRoomChanged);
}

void OnSideOption(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (!SelfIsHost() || MatchLocked()) return;
  GAME_CMemberRecord* m = FighterSender(from, -1);
  if (!m) return;
  uint8_t& flags = Session().room.flagByte;
  const uint8_t bit = kOptionBit[m->FighterSide()];
  flags = uint8_t(message[4] == 0 ? flags | bit : flags & ~bit);
  Sequence().Raise(kNetRoomChanged);
}

void OnSignal(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (!SelfIsHost()) return;
  GAME_CNetworkSession& s = Session();
  // During a locked match, signals pass only in a team room while the host is in the team order
  // phase.
  if (MatchLocked() && !(s.IsTeamRoom() && s.Self()->st.state == kMemberTeamOrder)) return;
  GAME_CMemberRecord* m = RequestSender(from);
  if (!m) return;
  if (message[4] >= GAME_CMemberState::kChatMessages) return Refuse("signal of no chat message", message, from);
  // The first signal wins: a further one is dropped until the field is back at -1.
  if (m->st.signal == -1) m->st.signal = int8_t(message[4]);
  Sequence().Raise(kNetRoomChanged);
}

void OnRemoved(const uint8_t*, uint32_t, const VX_NetAddress& from) {
  if (!MemberHearingHost(from) || !GAME_GetNetworkServer()->noticesEnabled) return;
  GAME_StartLeaveRoom();
  Sequence().Raise(kNetRemovedByHost);
  Sequence().busyWord = 1;
}

void OnCharPreview(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (message[4] > 1) return Refuse("choice for no side", message, from);
  if (!FighterSender(from, message[4])) return;
  // A preview carries neither colour nor extra, so 0 stands in for both in the shared check.
  if (const char* bad = GAME_CheckFighterPick(message[5], 0, message[6], message[7], 0)) return Refuse(bad, message, from);
  GAME_CCharChoice::Side& side = Session().match.choice.side[message[4]];
  // Once the side is fixed, a late preview must not change the confirmed pick.
  if (!side.fixed) side.character = message[5], side.option = message[6], side.optionFlags = message[7];
  Sequence().Raise(kNetRoomChanged);
}

void OnCharChoice(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (message[4] > 1) return Refuse("choice for no side", message, from);
  GAME_CMemberRecord* sender = FighterSender(from, message[4]);
  GAME_CNetworkSession& s = Session();
  // The host's own state decides whether choices are open, not the sender's.
  if (!sender || s.Self()->st.state != kMemberCharacterSelect) return;
  if (const char* bad = GAME_CheckFighterPick(message[5], message[6], message[7], message[8], message[9]))
    return Refuse(bad, message, from);
  const int n = message[4];
  GAME_CCharChoice::Side& me = s.match.choice.side[n];
  const GAME_CCharChoice::Side& other = s.match.choice.side[1 - n];
  // A repeated confirmation stops here, so it can neither draw the side again nor send the stage
  // order twice.
  if (me.fixed) return;
  me.character = message[5], me.colour = message[6], me.option = message[7];
  me.optionFlags = message[8], me.extra = message[9];
  me.sideAssign = uint8_t(s.DrawRandom() & 1);
  // Two equal characters must differ in colour and side, and the later choice gives way. If both
  // picked colour 4, this one gets 5, and at 11 it wraps to 0. If both drew side 1, this one gets
  // 0.
  if (other.fixed && other.character == me.character) {
    if (other.colour == me.colour) me.colour = me.colour >= kLastColour ? 0 : uint8_t(me.colour + 1);
    if (other.sideAssign == me.sideAssign) me.sideAssign = uint8_t(1 - other.sideAssign);
  }
  me.fixed = 1;
  if (other.fixed) {
    // Runs only when both picks are final, and before the stage order, so that the order can carry
    // the adjusted choice.
    ApplySpecialCharacters(s.match.choice);
    GAME_SendPhaseOrder(kNetOrderStage);
  } else {
    Sequence().Raise(kNetRoomChanged);
  }
  Message<20> answer(kNetCharChoiceAnswer);
  // The choice block starts at byte 4 and the side number sits at 18, so the block may take at
  // most 14 bytes. The sender learns from it the colour and side the host settled on.
  std::memcpy(answer.bytes + 4, &s.match.choice, sizeof s.match.choice);
  answer[18] = uint8_t(n);
  Reply(answer.bytes, *sender);
}

void OnStagePreview(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (!RequestSender(from)) return;
  if (const char* bad = GAME_CheckStageWords(Get16(message + 4), Get16(message + 6))) return Refuse(bad, message, from);
  GAME_CMatchSettings& m = Session().match.settings;
  // After the stage is fixed a preview changes nothing, though the room change is still raised.
  if (!m.fixed) m.stage1 = Get16(message + 4), m.stage2 = Get16(message + 6);
  Sequence().Raise(kNetRoomChanged);
}

void OnStageChoice(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* sender = RequestSender(from);
  GAME_CNetworkSession& s = Session();
  GAME_CMatchSettings& m = s.match.settings;
  // The first valid choice made while the host is in stage select settles the stage; later ones
  // are dropped without an answer.
  if (!sender || s.Self()->st.state != kMemberStageSelect || m.fixed) return;
  if (const char* bad = GAME_CheckStageWords(Get16(message + 4), Get16(message + 6))) return Refuse(bad, message, from);
  m.stage1 = Get16(message + 4), m.stage2 = Get16(message + 6);
  m.fixed = 1;
  // Sent after the settings are marked fixed, so the order goes out with the final stage. Team
  // rooms go on to the team order, other rooms straight to the battle wait.
  GAME_SendPhaseOrder(s.IsTeamRoom() ? kNetOrderTeamOrder : kNetOrderBattleWait);
  Message<92> answer(kNetStageChoiceAnswer);
  // Starts at byte 4 of 92, so the settings may take at most 88 bytes.
  std::memcpy(answer.bytes + 4, &m, sizeof m);
  Reply(answer.bytes, *sender);
}

void OnBattleStart(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* m = RequestSender(from);
  if (!m) return;
  m->st.battleWord = message[4];
  m->st.state = kMemberInBattle;
}

void OnWatcherReady(const uint8_t*, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* m = RequestSender(from);
  // The answer is meant for a remote watcher; a local message would have the host send the round
  // state to itself.
  if (!m || from.IsLocal()) return;
  // The watcher is in the battle from now on, as a fighter is after its 0x25: the room
  // states copy this record over the watcher's own, and a watcher left at 10 would never
  // count as starved for inputs and would wait for ever.
  m->st.state = kMemberInBattle;
  GAME_CNetSequence& q = Sequence();
  const GAME_CNetRoundState& state = q.RoundState();
  Message<16> answer(kNetRoundState);
  answer[4] = q.Exchange().roundId[q.Exchange().slot];
  // Wins go to bytes 6 and 7, marks left to 8 and 9, marks available to 10 and 11, and the flags
  // fill 12 to 15. OnRoundState reads the same offsets, so both must change together.
  const uint8_t bytes[6] = {state.wins[0], state.wins[1], state.marksLeft[0], state.marksLeft[1],
                            state.marksAvailable[0], state.marksAvailable[1]};
  std::memcpy(answer.bytes + 6, bytes, sizeof bytes);
  std::memcpy(answer.bytes + 12, &state.flags, 4);
  Queue().Push(answer.bytes, m->address);
}

void OnRoundState(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* self = MemberHearingHost(from);
  GAME_CNetSequence& q = Sequence();
  // A repeat is ignored once a round state has been received, so it cannot set the round start
  // again.
  if (!self || q.roundStateReceived) return;
  // Any round id may come (255 before the host's first round); the battle resumes only a
  // round of the ten it records.
  if (message[6] > kMostWins || message[7] > kMostWins || *std::max_element(message + 8, message + 12) > kMostMarks)
    return Refuse("round state past the match's wins or marks", message, from);
  // Nothing of the round is touched until the limits hold: a side with 6 wins or 5 marks leaves
  // the request and the round state as they were.
  self->requestedState = kMemberInBattle;
  Queue().StopResend(GAME_CNetSequence::kRequestSlot, -1);
  GAME_CNetRoundState state{};
  state.wins[0] = message[6], state.wins[1] = message[7];
  state.marksLeft[0] = message[8], state.marksLeft[1] = message[9];
  state.marksAvailable[0] = message[10], state.marksAvailable[1] = message[11];
  std::memcpy(&state.flags, message + 12, 4);
  q.TakeRoundStart(message[4], state);
}

void OnStartToPlayers(const uint8_t*, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* self = MemberHearingHost(from);
  if (!self) return;
  // Does for a waiting player what OnRoundState does for a watcher, but with no round data to take
  // over.
  self->requestedState = kMemberInBattle;
  Queue().StopResend(GAME_CNetSequence::kRequestSlot, -1);
}

void OnResultDone(const uint8_t*, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* m = RequestSender(from);
  if (!m) return;
  m->st.state = kMemberBackInRoom;
  // A repeated message sets the same state and is answered again, so a lost answer costs the
  // sender only another try.
  Reply(Message<4>(kNetResultAnswer).bytes, *m);
}

void OnBackToRoom(const uint8_t*, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* m = RequestSender(from);
  if (!m) return;
  // Reaches the same state as OnResultDone, but raises the room change instead of sending an
  // answer.
  m->st.state = kMemberBackInRoom;
  Sequence().Raise(kNetRoomChanged);
}

}  // namespace

void GAME_BattleEntryCheck() {
  GAME_CNetworkSession& s = Session();
  GAME_CMemberRecord* self = s.Self();
  // Watchers and team members marked as waiting do not enter the battle here; a watcher's request
  // is moved on by OnRoundState instead.
  if (!self || self->Has(GAME_CMemberState::kWatcher) || (s.IsTeamRoom() && self->st.waitingMark)) return;
  // Goes on if the member already stands in the battle wait or has been asked to start; either one
  // is enough.
  if (self->st.state != kMemberBattleWait && self->requestedState != kMemberBattleStart) return;
  self->requestedState = kMemberInBattle;
  Queue().StopResend(GAME_CNetSequence::kRequestSlot, -1);
}

void GAME_InstallRoomHandlers(GAME_CNetSequence* q) {
  q->SetHandler(kNetKeepAlive, OnKeepAlive);
  // Relies on the room snapshot types having consecutive values. A type inserted between them also
  // reaches OnRoomSnapshot, where AcceptsSnapshot drops it until it has a case of its own.
  for (uint16_t type = kNetRoomState; type <= kNetRoomBattle; ++type) q->SetHandler(type, OnRoomSnapshot);
  q->SetHandler(kNetDirectLink, OnDirectLink);
  q->SetHandler(kNetStepDown, OnStepDown);
  q->SetHandler(kNetReady, OnReady);
  q->SetHandler(kNetSignal, OnSignal);
  q->SetHandler(kNetSideOption, OnSideOption);
  q->SetHandler(kNetRemoved, OnRemoved);
  // A new order type needs an entry here and a case in OnPhaseOrder, whose default ignores it
  // without an acknowledgement.
  for (uint16_t type :
       {kNetOrderSelect, kNetOrderStage, kNetOrderTeamOrder, kNetOrderTeamSet, kNetOrderTeamNext, kNetOrderBattleWait})
    q->SetHandler(type, OnPhaseOrder);
  q->SetHandler(kNetStateAck, OnStateAck);
  q->SetHandler(kNetStateRequest, OnStateRequest);
  q->SetHandler(kNetCharPreview, OnCharPreview);
  q->SetHandler(kNetCharChoice, OnCharChoice);
  q->SetHandler(kNetStagePreview, OnStagePreview);
  q->SetHandler(kNetStageChoice, OnStageChoice);
  q->SetHandler(kNetBattleStart, OnBattleStart);
  q->SetHandler(kNetWatcherReady, OnWatcherReady);
  q->SetHandler(kNetRoundState, OnRoundState);
  q->SetHandler(kNetStartToPlayers, OnStartToPlayers);
  q->SetHandler(kNetResultDone, OnResultDone);
  q->SetHandler(kNetBackToRoom, OnBackToRoom);
}
