// The team bookkeeping: queries, the order lists, the match list with its points, the
// decider and forfeits, and the team application that seats the next pair.
#include "game/online/team_battle.h"

#include <cstring>

#include "game/framework/game_work.h"
#include "game/online/player_profile.h"
#include "game/online/room_internal.h"
#include "game/online/room_membership.h"

using namespace room;

namespace {

constexpr int kTeamMatches = GAME_CTeamSection::kMatches;
constexpr uint8_t kTeamLastColour = 11;
constexpr uint8_t kTeamNoPosition = 255;
constexpr int kTeamWinPoints = 3, kTeamDrawPoints = 1;
constexpr uint8_t kTeamDeciderPosition = 3;
constexpr int kTeamDeciderMatch = 2;
constexpr int kTeamModeEveryPair = 1, kTeamModeWinnerStays = 2;
constexpr int kTeamFullInModeOne = 3;

bool IsTeamChoice(int team) { return team == kTeam1 || team == kTeam2; }
bool IsPresentOnTeam(const GAME_CMemberRecord& m) { return m.IsPresent() && IsTeamChoice(m.st.teamChoice); }

// The present record of member n on a team, else null.
const GAME_CMemberRecord* PresentTeamMember(uint8_t n) {
  if (n >= GAME_CNetworkSession::kMembers) return nullptr;
  const GAME_CMemberRecord& m = Session().room.members[n];
  return IsPresentOnTeam(m) ? &m : nullptr;
}

void ClearTeamFighters(GAME_CNetworkSession& s) {
  for (GAME_CMemberRecord& m : s.room.members) m.st.flags &= uint16_t(~(GAME_CMemberState::kFighter | GAME_CMemberState::kSide));
  s.room.fighter[0] = s.room.fighter[1] = GAME_CRoomBlock::kNone8;
}

// Writes the same fact in two places, the member's flags and the room's slot, which must agree. A
// negative index, FirstOfTeam's answer for an empty team, leaves the slot as ClearTeamFighters set
// it.
void SeatTeamFighter(GAME_CNetworkSession& s, int index, int side) {
  if (index < 0) return;
  GAME_CMemberRecord& m = s.room.members[index];
  m.st.flags = uint16_t((m.st.flags & ~GAME_CMemberState::kSide) | GAME_CMemberState::kFighter |
                        (side ? GAME_CMemberState::kSide : 0));
  s.room.fighter[side] = int8_t(index);
}

int FirstOfTeam(const GAME_CNetworkSession& s, int team) {
  for (const GAME_CMemberRecord& m : s.room.members)
    if (m.IsPresent() && m.st.teamChoice == team) return m.index;
  return -1;
}

// Both fighters' choices from their member entries, with the clash rules of a duel.
void BuildTeamChoice(GAME_CNetworkSession& s, int a, int b) {
  GAME_CCharChoice& c = s.match.choice;
  const int member[2] = {a, b};
  for (int side = 0; side < 2; ++side) {
    const GAME_CMemberEntry& e = s.match.entries[member[side]];
    c.side[side] = {e.fixed, e.character, e.colour, e.optionFlags, e.option, e.extra, e.side};
  }
  GAME_CCharChoice::Side& second = c.side[1];
  const GAME_CCharChoice::Side& first = c.side[0];
  if (first.character == second.character) {
    // Only side 1 gives way, and only when both play the same character: colour 4 against 4
    // becomes 5, and 11 wraps to 0.
    if (first.colour == second.colour) second.colour = second.colour >= kTeamLastColour ? 0 : uint8_t(second.colour + 1);
    if (first.sideAssign == second.sideAssign) second.sideAssign = uint8_t(1 - first.sideAssign);
  }
  ApplySpecialCharacters(c);
}

// Seats the pair that FindMember names and notes both in the current match entry, from which the
// ratings and the decider later read who fought. If either team has no fighter, the seats and the
// entry stay as they were.
void SeatNextTeamPair(GAME_CNetworkSession& s) {
  const uint8_t a = GAME_TeamBattle_FindMember(kTeam1), b = GAME_TeamBattle_FindMember(kTeam2);
  if (a == GAME_kNoTeamMember || b == GAME_kNoTeamMember) return;
  ClearTeamFighters(s);
  SeatTeamFighter(s, a, 0);
  SeatTeamFighter(s, b, 1);
  const int c = GAME_TeamBattle_CurrentMatch();
  if (c < kTeamMatches) s.match.team.matches[c].member[0] = a, s.match.team.matches[c].member[1] = b;
  BuildTeamChoice(s, a, b);
}

// Position 6 is held by nobody, since picks and draws stay within 1 to 5, so FindMember then finds
// no fighter for that team.
void MoveTeamOn(GAME_CTeamSection& team, int which) {
  // Five matches move a team on five times at most: position 6 means "all fought".
  if (team.orderPosition[which] <= kTeamMatches) ++team.orderPosition[which];
}

// The match of entry c is scored without being played: `missing` (0 or 1, the team of
// the list) has no fighter; `other` tells whether the other team has one.
void ForfeitTeamMatch(GAME_CTeamSection& team, GAME_CTeamSection::Match& m, int missing, bool other, int mode) {
  // result[0] is written on both paths, and CurrentMatch tests it for unplayed, so a forfeit takes
  // AdvanceMatch on to a later entry. With missing 0 and other true the entry reads lost, won.
  m.result[missing] = kTeamLost;
  if (other) {
    m.result[1 - missing] = kTeamWon;
    // In winner stays the present fighter keeps its position and meets the next opponent; when
    // every pair fights once, both teams move on.
    MoveTeamOn(team, missing);
    if (mode == kTeamModeEveryPair) MoveTeamOn(team, 1 - missing);
  } else {
    // Replaces the loss set above: with nobody on either side both get a draw, one point each,
    // which leaves the comparison of points unchanged.
    m.result[0] = m.result[1] = kTeamDraw;
    MoveTeamOn(team, 0), MoveTeamOn(team, 1);
  }
}

int TeamPoints(uint8_t result) { return result == kTeamWon ? kTeamWinPoints : result == kTeamDraw ? kTeamDrawPoints : 0; }

bool TeamHoldsPosition(const GAME_CNetworkSession& s, int except, int team, uint8_t position) {
  for (const GAME_CMemberRecord& m : s.room.members)
    if (m.IsPresent() && m.index != except && m.st.teamChoice == team && s.match.entries[m.index].orderPosition == position)
      return true;
  return false;
}

// Gives every member of the team at position 0 a random free position; then the held
// positions must run from 1 without gaps, or the team draws again from scratch. A team
// grown past five members (a peer may change teams at any time) keeps what one draw gave:
// its last members stay at 0 and never fight, rather than drawing for ever.
void FillTeamPositions(GAME_CNetworkSession& s, int team) {
  const bool overfull = GAME_TeamBattle_MembersOf(team) > kTeamMatches;
  for (;;) {
    for (const GAME_CMemberRecord& m : s.room.members) {
      if (!m.IsPresent() || m.st.teamChoice != team || s.match.entries[m.index].orderPosition != 0) continue;
      uint8_t free[kTeamMatches];
      int count = 0;
      // Take picks 1 and 4 with a third member at 0: the draw is among 2, 3 and 5, and whichever
      // comes leaves a gap below 4, so all three are drawn again until they hold 1, 2 and 3.
      for (uint8_t p = 1; p <= kTeamMatches; ++p)
        if (!TeamHoldsPosition(s, m.index, team, p)) free[count++] = p;
      if (count == 0) break;
      s.match.entries[m.index].orderPosition = free[s.DrawRandom() % uint32_t(count)];
    }
    if (overfull) return;
    bool held[kTeamMatches + 1] = {};
    int highest = 0;
    bool sound = true;
    for (const GAME_CMemberRecord& m : s.room.members) {
      if (!m.IsPresent() || m.st.teamChoice != team) continue;
      const uint8_t p = s.match.entries[m.index].orderPosition;
      // Also keeps held[p] within its six entries: an unset 255 counts as unsound and is put back
      // to 0, to be drawn in the next round.
      if (p == 0 || p > kTeamMatches) {
        sound = false;
        continue;
      }
      held[p] = true;
      if (p > highest) highest = p;
    }
    // A gap would cost a match: team positions advance by one, and FindMember would find nobody at
    // the missing number though later members still wait.
    for (int p = 1; p <= highest; ++p) sound = sound && held[p];
    if (sound) return;
    for (const GAME_CMemberRecord& m : s.room.members)
      if (m.IsPresent() && m.st.teamChoice == team) s.match.entries[m.index].orderPosition = 0;
  }
}

}  // namespace

// A decider overrides the order lists and names its two members directly. Otherwise the team's
// current position is matched against the entries of present members, so a fighter who left is not
// found and AdvanceMatch can score the forfeit.
uint8_t GAME_TeamBattle_FindMember(int team) {
  if (!IsTeamChoice(team)) return GAME_kNoTeamMember;
  const GAME_CNetworkSession& s = Session();
  const GAME_CTeamSection& t = s.match.team;
  if (t.decider) {
    const uint8_t n = t.deciderMember[team - kTeam1];
    return n < GAME_CNetworkSession::kMembers && s.room.members[n].IsPresent() ? n : GAME_kNoTeamMember;
  }
  for (const GAME_CMemberRecord& m : s.room.members)
    if (m.IsPresent() && m.st.teamChoice == team && s.match.entries[m.index].orderPosition == t.orderPosition[team - kTeam1])
      return uint8_t(m.index);
  return GAME_kNoTeamMember;
}

// Testing result[0] alone is enough because both results of an entry are written together. In a
// decider entry 2 stays current even once it is settled.
int GAME_TeamBattle_CurrentMatch() {
  const GAME_CTeamSection& t = Session().match.team;
  if (t.decider) return kTeamDeciderMatch;
  for (int c = 0; c < kTeamMatches; ++c)
    if (t.matches[c].result[0] == kTeamUnplayed) return c;
  return kTeamMatches;
}

int GAME_TeamBattle_GetResult(int team) {
  if (!IsTeamChoice(team)) return 0;
  const GAME_CNetworkSession& s = Session();
  const GAME_CTeamSection& t = s.match.team;
  const int own = team - kTeam1;
  // Before the first match this clamps to entry 0, whose unplayed results add 0 points to each
  // side, so the point count is level.
  const int last = GAME_TeamBattle_CurrentMatch() - 1 < 0 ? 0 : GAME_TeamBattle_CurrentMatch() - 1;
  if (s.room.teamMode == kTeamModeWinnerStays) return t.matches[last].result[own];
  // While a decider is pending CurrentMatch is 2, so only entries 0 and 1 count; once it is
  // settled, entry 2 is added. One win each gives 3 to 3, and winning the decider makes it 6 to 3.
  const int through = t.decider && t.deciderSettled ? kTeamDeciderMatch : last;
  int points[2] = {};
  for (int c = 0; c <= through; ++c)
    for (int k = 0; k < 2; ++k) points[k] += TeamPoints(t.matches[c].result[k]);
  return points[own] > points[1 - own] ? 1 : points[own] == points[1 - own] ? 2 : 0;
}

// Walks on from the current entry, writing the members found and scoring each entry that lacks a
// fighter, until a playable pair appears or the list ends. Calling it again on a playable entry
// only rewrites those member fields.
int GAME_TeamBattle_AdvanceMatch() {
  GAME_CNetworkSession& s = Session();
  GAME_CTeamSection& t = s.match.team;
  if (t.decider) return t.deciderSettled ? 0 : 1;
  for (int c = GAME_TeamBattle_CurrentMatch(); c < kTeamMatches; c = GAME_TeamBattle_CurrentMatch()) {
    GAME_CTeamSection::Match& m = t.matches[c];
    m.member[0] = GAME_TeamBattle_FindMember(kTeam1);
    m.member[1] = GAME_TeamBattle_FindMember(kTeam2);
    const bool has[2] = {PresentTeamMember(m.member[0]) != nullptr, PresentTeamMember(m.member[1]) != nullptr};
    if (has[0] && has[1]) return 1;
    ForfeitTeamMatch(t, m, has[0] ? 1 : 0, has[0] || has[1], s.room.teamMode);
  }
  return 0;
}

// Beyond the first test this may write to the match list, since AdvanceMatch scores forfeits on
// the way. The looser test of states applies only when no match remains; members without a team
// choice are passed over, while watchers count.
int GAME_TeamBattle_AllMembersReady() {
  const GAME_CNetworkSession& s = Session();
  if (s.AllTeamMembersInfoOrWait()) return 1;
  // After the last match a member whose own screen saw everyone ready reports back to the
  // room (state 14, then 1) at once; a slower screen (still loading when all were in 8)
  // would otherwise never see them ready and wait for ever.
  if (GAME_TeamBattle_AdvanceMatch()) return 0;
  for (const GAME_CMemberRecord& m : s.room.members) {
    if (!m.IsPresent() || m.st.teamChoice < kTeamWatch || m.st.teamChoice > kTeam2) continue;
    const uint16_t st = m.st.state;
    if (st != kMemberTeamInfo && st != kMemberBattleWait && st != kMemberBackInRoom && st != kMemberIdle) return 0;
  }
  return 1;
}
int GAME_TeamBattle_CountMembers(int team) { return Session().NamesOnTeam(team); }

int GAME_TeamBattle_MembersOf(int team) {
  if (!IsTeamChoice(team)) return 0;
  int n = 0;
  for (const GAME_CMemberRecord& m : Session().room.members) n += m.IsPresent() && m.st.teamChoice == team;
  return n;
}

int GAME_TeamBattle_OwnTeamMembers() {
  const GAME_CMemberRecord* self = Session().Self();
  return self ? GAME_TeamBattle_MembersOf(self->st.teamChoice) : 0;
}

int GAME_TeamBattle_IsTeamFull(int team) {
  return Session().room.teamMode == kTeamModeEveryPair && GAME_TeamBattle_MembersOf(team) >= kTeamFullInModeOne ? 1 : 0;
}

int GAME_TeamBattle_CanStart() {
  const int a = GAME_TeamBattle_MembersOf(kTeam1), b = GAME_TeamBattle_MembersOf(kTeam2);
  switch (Session().room.teamMode) {
    case kTeamModeEveryPair:
      // Equal teams of at least two: 2 against 2 and 3 against 3 pass, 1 against 1 and 3 against 2
      // do not.
      return a == b && a + b >= 4 ? 1 : 0;
    case kTeamModeWinnerStays:
      // Uneven teams are fine here, but one side needs a second member and neither may be empty: 1
      // against 2 passes, 1 against 1 and 3 against 0 do not.
      return a + b >= 3 && ((a >= 1 && b >= 2) || (a >= 2 && b >= 1)) ? 1 : 0;
    default:
      return 0;
  }
}

int GAME_TeamBattle_CharacterSelectComplete() {
  const GAME_CNetworkSession& s = Session();
  for (const GAME_CMemberRecord& m : s.room.members) {
    if (!IsPresentOnTeam(m)) continue;
    if (s.match.entries[m.index].stageChooser || !s.match.entries[m.index].fixed) return 0;
  }
  return 1;
}

// Position 0 counts as an answer, being a request for a random place; only 255 is still open. Once
// GAME_TeamBattle_BuildNameLists has filled in a name this returns 0, so completion is not
// reported again.
int GAME_TeamBattle_OrderComplete() {
  const GAME_CNetworkSession& s = Session();
  for (const GAME_CMemberRecord& m : s.room.members)
    if (IsPresentOnTeam(m) && s.match.entries[m.index].orderPosition == kTeamNoPosition) return 0;
  return s.NamesOnTeam(kTeam1) == 0 && s.NamesOnTeam(kTeam2) == 0 ? 1 : 0;
}

int GAME_TeamBattle_TeamChoiceComplete() {
  GAME_CNetworkSession& s = Session();
  GAME_CMemberRecord* self = s.Self();
  if (s.IsMatchLocked()) return 1;
  int present = 0;
  for (const GAME_CMemberRecord& m : s.room.members) present += m.IsPresent();
  if (present <= 1) {
    if (self) self->st.teamFlags = 0;
    return 0;
  }
  if (!self || self->st.state == kMemberBackInRoom || self->requestedState == kMemberBackInRoom) return 0;
  for (const GAME_CMemberRecord& m : s.room.members)
    if (m.IsPresent() && m.st.teamFlags == 0) return 0;
  return 1;
}

int GAME_TeamBattle_TeamsPopulated() {
  const GAME_CNetworkSession& s = Session();
  const GAME_CMemberRecord* self = s.Self();
  if (!self) return 1;
  const uint16_t st = self->st.state;
  const bool selecting = st == kMemberCharacterSelect || st == kMemberStageSelect || st == kMemberTeamOrder;
  const bool beforeFirst = st == kMemberTeamNext && s.match.team.matches[0].result[0] == kTeamUnplayed;
  if (!selecting && !beforeFirst) return 1;
  return GAME_TeamBattle_MembersOf(kTeam1) > 0 && GAME_TeamBattle_MembersOf(kTeam2) > 0 ? 1 : 0;
}

int GAME_TeamBattle_IsWaiting(int n) {
  const GAME_CNetworkSession& s = Session();
  if (!s.IsTeamRoom() || n < 0 || n >= GAME_CNetworkSession::kMembers) return 0;
  const GAME_CMemberRecord& m = s.room.members[n];
  return m.IsPresent() && m.st.waitingMark ? 1 : 0;
}

void GAME_TeamBattle_AssignPads(GAME_CGameWork& work) {
  const GAME_CMemberRecord* self = Session().Self();
  const int team = self ? self->st.teamChoice : kTeamNone;
  const int local = work.ControllingPad, other = local == 0 ? 1 : 0;
  if (team == kTeam1) {
    work.PadOfSide[0] = local, work.PadOfSide[1] = other;
  } else if (team == kTeam2) {
    work.PadOfSide[1] = local, work.PadOfSide[0] = other;
  } else {
    work.PadOfSide[0] = 0, work.PadOfSide[1] = 1;
  }
}

void GAME_TeamBattle_BuildNameLists() {
  GAME_CNetworkSession& s = Session();
  GAME_CTeamSection& t = s.match.team;
  // Cleared first so that a position nobody holds is left as an empty name, which the counts on
  // these lists rely on. Members at 0 or 255 appear in no list.
  std::memset(t.names, 0, sizeof t.names);
  for (int team = kTeam1; team <= kTeam2; ++team)
    for (uint8_t p = 1; p <= kTeamMatches; ++p)
      for (const GAME_CMemberRecord& m : s.room.members)
        if (m.IsPresent() && m.st.teamChoice == team && s.match.entries[m.index].orderPosition == p) {
          std::memcpy(t.names[team - kTeam1][p - 1], m.profile.name, GAME_CTeamSection::kNameBytes);
          break;
        }
}

void GAME_TeamBattle_OrderTeams() {
  GAME_CNetworkSession& s = Session();
  FillTeamPositions(s, kTeam1);
  FillTeamPositions(s, kTeam2);
  GAME_TeamBattle_BuildNameLists();
}

void GAME_TeamBattle_Apply() {
  GAME_CNetworkSession& s = Session();
  const GAME_CMemberRecord* self = s.Self();
  if (!s.IsTeamRoom() || !self || !s.Host()) return;
  // Remembered by player id so that a new pair can be told from the old one after seating;
  // directLink is rewritten only when a fighter changed.
  const uint64_t before[2] = {s.Fighter(0) ? s.Fighter(0)->profile.playerId : 0,
                              s.Fighter(1) ? s.Fighter(1)->profile.playerId : 0};
  switch (self->st.state) {
    case kMemberIdle:
    case kMemberBackInRoom: {
      int seated = 0;
      int first[2] = {-1, -1};
      for (const GAME_CMemberRecord& m : s.room.members)
        if (m.IsPresent() && seated < 2) first[seated++] = m.index;
      if (seated < 2) break;
      ClearTeamFighters(s);
      SeatTeamFighter(s, first[0], 0);
      SeatTeamFighter(s, first[1], 1);
      break;
    }
    case kMemberCharacterSelect:
    case kMemberStageSelect:
    case kMemberTeamOrder:
    case kMemberTeamSet:
    case kMemberTeamSet + 1:  // unused between the set and the next match, seated alike
      ClearTeamFighters(s);
      SeatTeamFighter(s, FirstOfTeam(s, kTeam1), 0);
      SeatTeamFighter(s, FirstOfTeam(s, kTeam2), 1);
      break;
    case kMemberTeamInfo:
      SeatNextTeamPair(s);
      break;
    default:
      break;
  }
  const uint64_t after[2] = {s.Fighter(0) ? s.Fighter(0)->profile.playerId : 0,
                             s.Fighter(1) ? s.Fighter(1)->profile.playerId : 0};
  if (before[0] != after[0] || before[1] != after[1]) s.Self()->directLink = s.Host()->IsFighter() ? 1 : 0;
}

void GAME_TeamBattle_ResetTeams() {
  GAME_CNetworkSession& s = Session();
  if (!SelfIsHost()) return;
  for (GAME_CMemberRecord& m : s.room.members) m.st.teamChoice = m.st.teamFlags = m.st.waitingMark = 0;
  // Seating comes before the flags: the direct-link bits below depend on whether the host is one
  // of the fighters just seated.
  GAME_TeamBattle_Apply();
  s.RenumberSeats();
  s.room.flagByte &= uint8_t(~(GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1));
  if (s.Host()->IsFighter()) s.room.flagByte |= GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
}

int GAME_TeamBattle_Start() {
  GAME_CNetworkSession& s = Session();
  if (!SelfIsHost() || !WatchersHoldFighterProfiles() || !GAME_TeamBattle_CanStart()) return 0;
  for (const GAME_CMemberRecord& m : s.room.members)
    if (m.IsPresent() && m.st.state != kMemberIdle) return 0;
  s.room.flagByte |= GAME_CRoomBlock::kLocked;
  for (GAME_CMemberRecord& m : s.room.members) {
    if (!m.IsPresent()) continue;
    m.st.flags &= uint16_t(~GAME_CMemberState::kWatcher);
    // Members who chose nothing become watchers, with the same flag 4 that OnTeamChoice stores for
    // that choice, so none enters the match undecided.
    if (m.st.teamChoice == kTeamNone) m.st.teamChoice = kTeamWatch, m.st.teamFlags = 4;
  }
  GAME_SendPhaseOrder(kNetOrderSelect);
  Sequence().Raise(kNetRoomChanged);
  return 1;
}

void GAME_TeamBattle_OrderStage() {
  GAME_CNetworkSession& s = Session();
  const int first = FirstOfTeam(s, kTeam1);
  if (first >= 0) s.match.entries[first].stageChooser = 1;
  GAME_SendPhaseOrder(kNetOrderStage);
}

namespace {

void RecordTeamResult(GAME_CNetworkSession& s) {
  GAME_CTeamSection& t = s.match.team;
  // Taken and cleared before anything else, so one report is recorded at most once even if this
  // returns early. 0 means team 1 won, 1 team 2, 2 a draw.
  const uint32_t word = t.result;
  t.result = kTeamUnplayed;
  const int c = GAME_TeamBattle_CurrentMatch();
  if (word > 2 || c >= kTeamMatches) return;
  GAME_CTeamSection::Match& m = t.matches[c];
  for (int k = 0; k < 2; ++k) {
    const uint8_t n = m.member[k];
    m.rating[k] = n < GAME_CNetworkSession::kMembers
                      ? uint16_t(s.room.profiles[n].block.GetCharacterPSR(s.match.entries[n].character))
                      : 0;
  }
  static constexpr uint8_t kResults[3][2] = {{kTeamWon, kTeamLost}, {kTeamLost, kTeamWon}, {kTeamDraw, kTeamDraw}};
  m.result[0] = kResults[word][0], m.result[1] = kResults[word][1];
  // In winner stays only the loser moves on: word 0 advances team index 1. A draw there, or any
  // result when every pair fights, advances both.
  if (s.room.teamMode == kTeamModeWinnerStays && word != 2) {
    MoveTeamOn(t, word == 0 ? 1 : 0);
  } else {
    MoveTeamOn(t, 0), MoveTeamOn(t, 1);
  }
  if (t.decider) t.deciderSettled = 1;
}

// Two against two in mode 1 has no third pair, so when entries 0 and 1 end with one win each, the
// two winners meet in entry 2. This must run before AdvanceMatch reaches that entry, which would
// score it and the rest as draws and leave no match for a decider.
void ApplyTeamDeciderRule(GAME_CNetworkSession& s) {
  GAME_CTeamSection& t = s.match.team;
  if (s.room.teamMode != kTeamModeEveryPair || GAME_TeamBattle_GetResult(kTeam1) != 2) return;
  if (GAME_TeamBattle_CurrentMatch() != kTeamDeciderMatch) return;
  for (const GAME_CMemberRecord& m : s.room.members)
    if (IsPresentOnTeam(m) && s.match.entries[m.index].orderPosition == kTeamDeciderPosition) return;
  uint8_t a, b;
  // Either team 1 won entry 0 and team 2 entry 1, or the reverse. A level score without a winner
  // in entry 0 comes from two draws and ends here without a decider.
  if (t.matches[0].result[0] == kTeamWon)
    a = t.matches[0].member[0], b = t.matches[1].member[1];
  else if (t.matches[0].result[1] == kTeamWon)
    a = t.matches[1].member[0], b = t.matches[0].member[1];
  else
    return;
  if (!PresentTeamMember(a) || !PresentTeamMember(b)) return;
  // A drawn decider leaves 4 to 4, passes the tests above again and is reopened here for the same
  // two members.
  t.decider = 1, t.deciderSettled = 0;
  t.deciderMember[0] = a, t.deciderMember[1] = b;
}

}  // namespace

// The order matters: the pending result is recorded first, the decider rule judges the updated
// score, and Apply needs both, plus the new own state, to seat the right pair. In kMemberTeamInfo
// the next match is already ordered, so a repeated call does nothing.
void GAME_TeamBattle_SendNextMatch() {
  GAME_CNetworkSession& s = Session();
  GAME_CMemberRecord* self = s.Self();
  if (!SelfIsHost() || self->st.state == kMemberTeamInfo || self->st.state == kMemberIdle) return;
  if (s.match.team.result != kTeamUnplayed) RecordTeamResult(s);
  ApplyTeamDeciderRule(s);
  self->st.state = kMemberTeamInfo;
  GAME_TeamBattle_Apply();
  GAME_SendPhaseOrder(kNetOrderTeamNext);
}
