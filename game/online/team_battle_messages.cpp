// The team-battle messages: a member's team choice, fighter and order picks, its readiness
// for the next match and its match report, with the host's answers. A pick names the
// sender's own member index and team, positions stay within the five, and a result word
// is a side or a draw; anything else from a peer is refused and logged.
#include "game/online/room_record_bounds.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/room_internal.h"
#include "game/online/room_membership.h"
#include "game/online/team_battle.h"

using namespace room;

namespace {

constexpr uint8_t kTeamUnsetPosition = 255;
constexpr uint8_t kTeamLastPosition = GAME_CTeamSection::kMatches;
// Indexed by team choice: none gives 0, watching 4, team 1 gives 1 and team 2 gives 2. Zero
// doubles as "refused" in OnTeamChoice.
constexpr uint8_t kTeamFlagOfChoice[4] = {0, 4, 1, 2};
constexpr uint32_t kTeamDrawWord = 2;

bool IsPickerOnTeam(const GAME_CMemberRecord& m) { return m.IsPresent() && (m.st.teamChoice == kTeam1 || m.st.teamChoice == kTeam2); }

// The host's own requests run through the same handlers, and its records are already changed by
// then, so nothing is sent back to itself.
void AnswerTeamSender(const uint8_t* message, const GAME_CMemberRecord& to) {
  if (int(to.index) != Session().room.self) Queue().Push(message, to.address);
}

uint16_t TeamOwnState() { return Session().Self()->st.state; }

// The sender's record when the pick names its own member index, else refused.
GAME_CMemberRecord* TeamPickSender(const uint8_t* message, uint32_t at, const VX_NetAddress& from) {
  GAME_CMemberRecord* m = RequestSender(from);
  if (!m) return nullptr;
  if (message[at] != m->index) {
    Refuse("pick for another member", message, from);
    return nullptr;
  }
  return m;
}

void OnTeamChoice(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* m = RequestSender(from);
  GAME_CNetworkSession& s = Session();
  // A request made under another team mode is dropped, since the modes differ in when a team is
  // full.
  if (!m || message[6] != s.room.teamMode) return;
  const uint8_t choice = message[4];
  // Choices above 3 and a full team both end as 0, which stores no team. With choice 3 and room
  // left, flag 2 is added and the choice becomes 3.
  uint8_t value = choice < 4 ? kTeamFlagOfChoice[choice] : 0;
  if ((choice == kTeam1 || choice == kTeam2) && GAME_TeamBattle_IsTeamFull(choice)) value = 0;
  if (message[5] == 1) {
    m->st.teamChoice = m->st.teamFlags = 0;
  } else {
    m->st.teamFlags |= value;
    m->st.teamChoice = value ? choice : kTeamNone;
  }
  Sequence().Raise(kNetRoomChanged);
}

void OnTeamEntry(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (!SelfIsHost() || TeamOwnState() != kMemberCharacterSelect) return;
  GAME_CMemberRecord* m = TeamPickSender(message, 10, from);
  GAME_CNetworkSession& s = Session();
  // Only the first accepted pick counts: once fixed, a repeated or later message changes nothing
  // and gets no answer.
  if (!m || s.match.entries[m->index].fixed) return;
  if (const char* bad = GAME_CheckFighterPick(message[5], message[6], message[7], message[8], message[9]))
    return Refuse(bad, message, from);
  GAME_CMemberEntry& e = s.match.entries[m->index];
  e.character = message[5], e.colour = message[6], e.option = message[7];
  e.optionFlags = message[8], e.extra = message[9];
  e.side = uint8_t(s.DrawRandom() & 1);
  // 255 means no order pick yet, as against 0, which OnTeamOrderPick takes as a wish for a random
  // place.
  e.orderPosition = kTeamUnsetPosition;
  e.stageChooser = 0;
  e.fixed = 1;
  bool allFixed = true;
  for (const GAME_CMemberRecord& r : s.room.members)
    if (IsPickerOnTeam(r) && !s.match.entries[r.index].fixed) allFixed = false;
  // The last pick moves the phase on before the answer is copied, so the entries sent already
  // carry the stage chooser.
  if (allFixed)
    GAME_TeamBattle_OrderStage();
  else
    Sequence().Raise(kNetRoomChanged);
  Message<72> answer(kNetTeamEntryAnswer);
  std::memcpy(answer.bytes + 4, s.match.entries, sizeof s.match.entries);
  // Byte 70 lies behind the entries and returns byte 4 of the request to its sender.
  answer[70] = message[4];
  AnswerTeamSender(answer.bytes, *m);
}

void OnTeamOrderPick(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  if (!SelfIsHost() || TeamOwnState() != kMemberTeamOrder) return;
  GAME_CMemberRecord* m = TeamPickSender(message, 6, from);
  GAME_CNetworkSession& s = Session();
  if (!m || s.match.entries[m->index].orderPosition != kTeamUnsetPosition) return;
  const uint8_t team = message[4], position = message[5];
  if (team != m->st.teamChoice || !IsPickerOnTeam(*m)) return Refuse("order pick for another team", message, from);
  if (position > kTeamLastPosition) return Refuse("order pick beyond the five", message, from);
  // Position 0 asks for a random one; several members may ask for it.
  bool held = false;
  for (const GAME_CMemberRecord& r : s.room.members)
    held = held || (position != 0 && IsPickerOnTeam(r) && r.index != m->index && r.st.teamChoice == team &&
                    s.match.entries[r.index].orderPosition == position);
  // A position taken by a teammate is not stored: the entry stays 255, the answer shows this to
  // the sender, and another pick is still accepted. The same position on the other team does not
  // matter.
  if (!held) s.match.entries[m->index].orderPosition = position;
  bool allHeld = true;
  for (const GAME_CMemberRecord& r : s.room.members)
    if (IsPickerOnTeam(r) && s.match.entries[r.index].orderPosition == kTeamUnsetPosition) allHeld = false;
  // The draws and name lists must be finished before the set phase is ordered; the answer below
  // then carries the drawn positions instead of the wishes.
  if (allHeld) {
    GAME_TeamBattle_OrderTeams();
    GAME_SendPhaseOrder(kNetOrderTeamSet);
  }
  Message<70> answer(kNetTeamOrderAnswer);
  std::memcpy(answer.bytes + 4, s.match.entries, sizeof s.match.entries);
  AnswerTeamSender(answer.bytes, *m);
}

void OnTeamNextReady(const uint8_t*, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* m = RequestSender(from);
  GAME_CNetworkSession& s = Session();
  if (!m) return;
  // Tested before and after the sender's state is set: the first catches a room already complete,
  // the second the report that completes it.
  if (s.AllTeamMembersNextReady()) return GAME_TeamBattle_SendNextMatch();
  if (from.IsLocal()) {
    m->st.state = kMemberTeamNext;
    Queue().StopResend(GAME_CNetSequence::kRequestSlot, -1);
  } else if (TeamOwnState() == kMemberTeamNext) {
    const uint16_t st = m->st.state;
    if (st < kMemberTeamNext || st == kMemberInBattle || st == kMemberLeavingBattle || st == kMemberTeamMatchDone)
      m->st.state = kMemberTeamNext;
  }
  if (s.AllTeamMembersNextReady()) GAME_TeamBattle_SendNextMatch();
  Sequence().Raise(kNetRoomChanged);
}

void OnTeamResult(const uint8_t* message, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* m = RequestSender(from);
  if (!m) return;
  GAME_CTeamSection& t = Session().match.team;
  const uint8_t result = message[12];
  if (result != 255 && result > kTeamDrawWord) return Refuse("team match result of no side", message, from);
  // Both values are checked before the first write, so a refused report leaves the section
  // untouched. Copying avoids reading unaligned words from the message.
  uint32_t carried[2];
  std::memcpy(carried, message + 4, sizeof carried);
  if (carried[0] > uint32_t(GAME_CNetworkModeWork::kHealthFull) || carried[1] > uint32_t(GAME_CNetworkModeWork::kHealthFull))
    return Refuse("carried health above full", message, from);
  // 255 reports no result and keeps one stored earlier; the health values and the sender's state
  // are taken all the same. GAME_TeamBattle_SendNextMatch later records the stored word and clears
  // it.
  if (result != 255) t.result = result;
  t.values[0] = carried[0], t.values[1] = carried[1];
  m->st.state = kMemberTeamMatchDone;
  AnswerTeamSender(Message<4>(kNetTeamResultAnswer).bytes, *m);
  Sequence().Raise(kNetRoomChanged);
}

void OnTeamResultAnswer(const uint8_t*, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* self = MemberHearingHost(from);
  if (!self) return;
  // An answer that comes late must not pull back a member already in the set or next-match state;
  // the resending stops either way.
  if (self->st.state != kMemberTeamSet && self->st.state != kMemberTeamNext) self->st.state = kMemberTeamMatchDone;
  Queue().StopResend(GAME_CNetSequence::kRequestSlot, kNetTeamResult);
}

void OnTeamDone(const uint8_t*, uint32_t, const VX_NetAddress& from) {
  GAME_CMemberRecord* m = RequestSender(from);
  if (!m) return;
  m->st.state = kMemberTeamMatchDone;
  Sequence().Raise(kNetRoomChanged);
}

}  // namespace

int GAME_SendTeamChoice(uint8_t choice, int cancel) {
  Message<8> m(kNetTeamChoice);
  // Byte 6 carries the sender's view of the mode, which the host compares with its own.
  m[4] = choice, m[5] = cancel ? 1 : 0, m[6] = Session().room.teamMode;
  return ToHost(m, false);
}

int GAME_SendTeamNextReady() { return ToHost(Message<4>(kNetTeamNextReady), true); }

int GAME_SendTeamResult(uint32_t value0, uint32_t value1, uint8_t result) {
  GAME_CMemberRecord* self = Session().Self();
  if (!self) return 0;
  // A member the host announced it removes leaves instead of reporting.
  if (Sequence().busyWord) return GAME_LeaveOrCloseRoom() == 0 ? 1 : 0;
  self->requestedState = kMemberTeamMatchDone;
  Message<16> m(kNetTeamResult);
  // Offsets 4, 8 and 12 must match those read in OnTeamResult.
  std::memcpy(m.bytes + 4, &value0, 4);
  std::memcpy(m.bytes + 8, &value1, 4);
  m[12] = result;
  return ToHost(m, true);
}

int GAME_SendTeamMatchDone() {
  GAME_CNetworkSession& s = Session();
  GAME_CMemberRecord* self = s.Self();
  if (!self) return 0;
  GAME_GetNetworkServer()->noticesEnabled = 1;
  // The host has nobody to report to, so it sets its state directly. A member only raises its
  // requested state here, never lowers it, and the host sets that member's actual state in
  // OnTeamDone.
  if (SelfIsHost()) {
    s.RenumberSeats();
    self->st.state = kMemberTeamMatchDone;
    return 1;
  }
  if (self->requestedState < kMemberTeamMatchDone) self->requestedState = kMemberTeamMatchDone;
  return ToHost(Message<4>(kNetTeamDone), true);
}

void GAME_InstallTeamHandlers(GAME_CNetSequence* q) {
  q->SetHandler(kNetTeamChoice, OnTeamChoice);
  q->SetHandler(kNetTeamEntry, OnTeamEntry);
  q->SetHandler(kNetTeamOrderPick, OnTeamOrderPick);
  q->SetHandler(kNetTeamNextReady, OnTeamNextReady);
  q->SetHandler(kNetTeamResult, OnTeamResult);
  q->SetHandler(kNetTeamResultAnswer, OnTeamResultAnswer);
  q->SetHandler(kNetTeamDone, OnTeamDone);
}
