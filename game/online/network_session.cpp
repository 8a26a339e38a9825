/*
 * Holds the online room and match state in one process-wide object: it resets the blocks to their
 * start values, answers questions about members and teams, and deals out the two fighter seats
 * with their sides. Seat positions come first: RenumberSeats packs them, the fill functions turn
 * positions 0 and 1 into fighters, and LinkFightersDirectly then derives the direct-link bits from
 * the outcome. A fighter is recorded twice, as an index in room.fighter and as flags in the
 * member's own record, and the seating functions change both together.
 */
#include "game/online/network_session.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <random>

#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/online/network_server.h"

namespace {

constexpr uint16_t kNoLink = 0xFFFF;
constexpr uint8_t kNotPlayed = 255;
constexpr uint32_t kNoResult = 255;
constexpr uint32_t kTeamStartValue = 1000;
constexpr int32_t kFullHealthRate = 1000;
constexpr uint16_t kStartStage = 512;

// Looks at the first byte only, so a name that fills its field without a terminator is never read
// past its end.
bool NameSet(const char* name, int bytes) { return bytes > 0 && name[0] != 0; }

}  // namespace

void GAME_CRoomInfo::Copy(const GAME_CRoomInfo& from) {
  words[0] = from.words[0];
  words[1] = from.words[1];
  name = from.name;
  std::memset(rest, 0, sizeof rest);
}

void GAME_CMemberRecord::CountResult(bool won) {
  uint16_t& counter = won ? st.wins : st.nonWins;
  if (counter < kWinCap) ++counter;
}

void GAME_CMemberRecord::Clear() {
  const uint16_t keep = index;
  *this = GAME_CMemberRecord{};
  // The assignment above zeroed the index too, and with it presence, so the record now counts as
  // empty.
  index = keep;
  st.linkWord = kNoLink;
  st.signal = -1;
}

void GAME_CMatchBlock::Reset() {
  *this = GAME_CMatchBlock{};
  settings.stage1 = settings.stage2 = kStartStage;
  choice.side[1].character = 1;
  // Zero would read as a real value in the fields set from here on, so each gets its own "none" or
  // start value after the blanket clear.
  for (GAME_CMemberEntry& entry : entries) entry.orderPosition = 255;
  team.values[0] = team.values[1] = kTeamStartValue;
  team.orderPosition[0] = team.orderPosition[1] = 1;
  for (GAME_CTeamSection::Match& m : team.matches)
    m.member[0] = m.member[1] = m.result[0] = m.result[1] = kNotPlayed;
  team.result = kNoResult;
  healthRate[0] = healthRate[1] = kFullHealthRate;
}

void GAME_CRoomBlock::Reset() {
  *this = GAME_CRoomBlock{};
  for (int i = 0; i < GAME_CNetworkSession::kMembers; ++i) {
    // Must come before Clear, which keeps whatever index it finds.
    members[i].index = uint16_t(i);
    members[i].Clear();
  }
  // Zero is a valid member index, so these cannot stay as the clear left them.
  self = host = fighter[0] = fighter[1] = lastFighter[0] = lastFighter[1] = kNone8;
}

GAME_CNetworkSession::GAME_CNetworkSession() {
  Reinitialise();
  // Seeded here and not in Reinitialise, so a reset does not restart a sequence that SeedGenerator
  // set.
  random_.Seed(std::random_device{}());
}

void GAME_CNetworkSession::ReadSideOption() {
  sideOption = uint8_t(CSaveDataManager::GetInstance()->GetNetworkSide());
}

void GAME_CNetworkSession::Reinitialise() {
  sideOption = 0;
  ownProfile_ = GAME_CProfilePair{};
  std::memset(recentOpponents, 0, sizeof recentOpponents);
  recentNext = 0;
  roundTrip = -1;
  signInState = kSignedOut;
  playerId = 0;
  std::memset(name, 0, sizeof name);
  signInWords[0] = signInWords[1] = 0;
  match.Reset();
  spareMatch.Reset();
  room.Reset();
  spareRoom.Reset();
  // Clearing a vector keeps its capacity, so the nodes from AllocateLogNodes survive a reset.
  receiveLog.clear();
  stateLog.clear();
}

// Capacity is the limit at which LogReceived and LogState stop recording. Since reserve never
// lowers it, the shrink comes first to let a smaller count take effect. Entries already logged are
// lost.
void GAME_CNetworkSession::AllocateLogNodes(uint32_t received, uint32_t states) {
  receiveLog.clear();
  receiveLog.shrink_to_fit();
  receiveLog.reserve(received);
  stateLog.clear();
  stateLog.shrink_to_fit();
  stateLog.reserve(states);
}

const GAME_CMemberRecord* GAME_CNetworkSession::OppositeFighter() const {
  const GAME_CMemberRecord* self = Self();
  if (!self || !self->IsFighter()) return nullptr;
  return Fighter(1 - self->FighterSide());
}

int GAME_CNetworkSession::OwnTeam() const {
  const GAME_CMemberRecord* self = Self();
  if (!self) return -1;
  return self->st.teamChoice == 2 ? 1 : self->st.teamChoice == 3 ? 2 : 3;
}

int GAME_CNetworkSession::IsOwnStageChooser() const {
  const GAME_CMemberRecord* self = Self();
  return self && match.entries[self->index].stageChooser != 0 ? 1 : 0;
}

int GAME_CNetworkSession::IsMatchLocked() const {
  const uint8_t both = GAME_CRoomBlock::kSide0Ready | GAME_CRoomBlock::kSide1Ready;
  // The two ready bits are 4 and 8; with side 0 alone ready the masked value is 4, not 12, so the
  // match stays open unless kLocked is set.
  return (room.flagByte & GAME_CRoomBlock::kLocked) || (room.flagByte & both) == both ? 1 : 0;
}

int GAME_CNetworkSession::NamesOnTeam(int teamChoice) const {
  if (teamChoice != 2 && teamChoice != 3) return 0;
  int count = 0;
  for (const char* n : match.team.names[teamChoice - 2])
    if (NameSet(n, GAME_CTeamSection::kNameBytes)) ++count;
  return count;
}

int GAME_CNetworkSession::FirstTeam1Member() const {
  // Goes by member index, not by seat, so the result need not be the member who joined first.
  for (const GAME_CMemberRecord& m : room.members)
    if (m.IsPresent() && m.st.teamChoice == 2) return m.index;
  return -1;
}

namespace {

// Watching (choice 1) counts as a choice, so a watcher in another state also gives 0. With nobody
// having chosen, the answer is 1.
template <class Test>
int AllChoosers(const GAME_CRoomBlock& room, Test test) {
  for (const GAME_CMemberRecord& m : room.members)
    if (m.IsPresent() && m.st.teamChoice >= 1 && m.st.teamChoice <= 3 && !test(m.st.state)) return 0;
  return 1;
}

}  // namespace

int GAME_CNetworkSession::AllTeamMembersNextReady() const {
  return AllChoosers(room, [](uint16_t s) { return s == kMemberTeamNext; });
}

int GAME_CNetworkSession::AllTeamMembersInfoOrWait() const {
  return AllChoosers(room, [](uint16_t s) { return s == kMemberTeamInfo || s == kMemberBattleWait; });
}

int GAME_CNetworkSession::AllTeamMembersBattleWait() const {
  return AllChoosers(room, [](uint16_t s) { return s == kMemberBattleWait; });
}

int GAME_CNetworkSession::OwnProfileState() {
  GAME_StepProfileFetch(&ownProfile_, int64_t(std::time(nullptr)));
  return GAME_GetProfileTransferState(ownProfile_);
}

int GAME_CNetworkSession::FightersPresent() const {
  if (!GAME_GetNetworkServer()->noticesEnabled) return 1;
  const GAME_CMemberRecord* self = Self();
  if (self && self->IsFighter()) return OppositeFighter() ? 1 : 0;
  return Fighter(0) && Fighter(1) ? 1 : 0;
}

GAME_CRoomInfo GAME_CNetworkSession::OwnRoomInfo() const {
  GAME_CRoomInfo info{};
  // Low half first: an id of 0x0000000500000007 gives words 7 and 5.
  info.words[0] = uint32_t(playerId);
  info.words[1] = uint32_t(playerId >> 32);
  // The extra zero byte terminates a name that uses its whole field.
  char own[sizeof name + 1] = {};
  std::memcpy(own, name, sizeof name);
  info.name = VX_String32::Of(own);
  return info;
}

void GAME_CNetworkSession::AssignBattlePads(GAME_CGameWork& work) const {
  const GAME_CMemberRecord* self = Self();
  const int local = work.ControllingPad, other = local == 0 ? 1 : 0;
  if (self && self->IsFighter()) {
    const int side = self->FighterSide();
    // With local pad 1 and a fighter on side 0, side 0 gets pad 1 and side 1 gets pad 0.
    work.PadOfSide[side] = local;
    work.PadOfSide[side ^ 1] = other;
  } else {
    work.PadOfSide[0] = 0;
    work.PadOfSide[1] = 1;
  }
  const int own = work.GetSideOfPad(local);
  // A negative side leaves CurrentSide as it was.
  if (own >= 0) work.CurrentSide = own;
}

void GAME_CNetworkSession::RenumberSeats() {
  // Consecutive positions in the order the members held (a rotation moves some to the
  // back), ties in index order.
  int order[kMembers], count = 0;
  for (GAME_CMemberRecord& m : room.members) {
    if (m.IsPresent() && !m.Has(GAME_CMemberState::kSpectatorSeat))
      order[count++] = m.index;
    else
      m.seat = GAME_CMemberRecord::kNoSeat;
  }
  std::stable_sort(order, order + count, [this](int a, int b) { return room.members[a].seat < room.members[b].seat; });
  // Members 0, 1 and 2 holding seats 3, 0 and 5 end with seats 1, 0 and 2.
  for (int n = 0; n < count; ++n) room.members[order[n]].seat = uint8_t(n);
}

// Writes only the given side's entry. A member already listed on the other side would stay there
// too, so callers clear both seats first, rewrite both, or pass a member who is not yet a fighter.
void GAME_CNetworkSession::SeatFighter(int index, int side) {
  GAME_CMemberRecord& m = room.members[index];
  m.st.flags = uint16_t((m.st.flags & ~GAME_CMemberState::kSide) | GAME_CMemberState::kFighter |
                        (side ? GAME_CMemberState::kSide : 0));
  room.fighter[side] = int8_t(index);
}

void GAME_CNetworkSession::AssignSides(int first, int second, int tieSide) {
  // Preferences decide unless they agree or are both absent; then the first seat draws.
  const int a = room.members[first].profile.preferredSide;
  // A missing second fighter counts as having no preference, so a lone fighter gets the side it
  // prefers, or a drawn one.
  const int b = second >= 0 ? room.members[second].profile.preferredSide : 0;
  // Preferences 1 and 2 mean sides 0 and 1. With a = 0 and b = 1 the first fighter yields and
  // takes side 1; with a = 2 and b = 1 it takes side 1 by its own wish.
  int sideOfFirst;
  if (a == b)
    sideOfFirst = tieSide >= 0 ? tieSide : int(DrawRandom() & 1);
  else if (a == 1 || a == 2)
    sideOfFirst = a - 1;
  else
    sideOfFirst = b == 1 ? 1 : 0;
  SeatFighter(first, sideOfFirst);
  if (second >= 0) SeatFighter(second, sideOfFirst ^ 1);
}

void GAME_CNetworkSession::LinkFightersDirectly() {
  room.flagByte &= uint8_t(~(GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1));
  const GAME_CMemberRecord* host = Host();
  if (host && host->IsFighter()) room.flagByte |= GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
}

void GAME_CNetworkSession::FillFighterSeatsFromPositions(int tieSide) {
  int atSeat[2] = {-1, -1};
  for (GAME_CMemberRecord& m : room.members) {
    if (!m.IsPresent()) continue;
    m.st.flags &= uint16_t(~(GAME_CMemberState::kFighter | GAME_CMemberState::kSide));
    // Members without a position hold 255 and fail this test. If two members shared a position,
    // the higher index would win.
    if (m.seat < 2) atSeat[m.seat] = m.index;
  }
  // Both entries are emptied because AssignSides fills just one when only one position is taken.
  room.fighter[0] = room.fighter[1] = GAME_CRoomBlock::kNone8;
  if (atSeat[0] >= 0)
    AssignSides(atSeat[0], atSeat[1], tieSide);
  else if (atSeat[1] >= 0)
    AssignSides(atSeat[1], -1);
  LinkFightersDirectly();
}

void GAME_CNetworkSession::FillFighterSeatsFromFreeMembers(int position) {
  for (GAME_CMemberRecord& m : room.members) {
    if (!m.IsPresent() || m.Has(GAME_CMemberState::kSpectatorSeat) || m.seat != position || m.IsFighter()) continue;
    // Fighters already seated keep their sides; a newcomer takes the lowest free one without
    // regard to preference.
    const int side = room.fighter[0] < 0 ? 0 : room.fighter[1] < 0 ? 1 : -1;
    if (side < 0) break;
    SeatFighter(m.index, side);
  }
  LinkFightersDirectly();
}

// Leaves the member's seat position and the direct-link bits unchanged; the functions that fill
// seats recompute those bits.
void GAME_CNetworkSession::UnseatFighter(int index) {
  GAME_CMemberRecord& m = room.members[index];
  m.st.flags &= uint16_t(~(GAME_CMemberState::kFighter | GAME_CMemberState::kSide));
  for (int8_t& f : room.fighter)
    if (f == index) f = GAME_CRoomBlock::kNone8;
}

void GAME_CNetworkSession::SeatNewFighter(int index) {
  const int side = room.fighter[0] < 0 ? 0 : room.fighter[1] < 0 ? 1 : -1;
  if (side < 0) return;
  SeatFighter(index, side);
  if (room.fighter[0] >= 0 && room.fighter[1] >= 0) {
    // The side given above was provisional. Once both seats are taken, the fighter with the lower
    // position goes first into AssignSides, and the one already seated may change sides.
    const int a = room.fighter[0], b = room.fighter[1];
    if (room.members[a].seat <= room.members[b].seat)
      AssignSides(a, b);
    else
      AssignSides(b, a);
  }
  LinkFightersDirectly();
}

GAME_CNetworkSession* GAME_GetNetworkSession() {
  // Built on the first call and owned here, so callers must not delete the pointer.
  static GAME_CNetworkSession session;
  return &session;
}

int GAME_IsNetBattleActive() {
  const GAME_CMemberRecord* self = GAME_GetNetworkSession()->Self();
  // Tests the host flag in the own record, whatever phase the room is in; it does not tell whether
  // a battle is running.
  return self && self->Has(GAME_CMemberState::kHost) ? 1 : 0;
}

int GAME_GetLocalBattleSide() {
  const GAME_CMemberRecord* self = GAME_GetNetworkSession()->Self();
  if (!self) return -1;
  return self->IsFighter() ? 1 + self->FighterSide() : 3;
}

int GAME_GetTeamMemberByte(int n) {
  if (n < 0 || n >= GAME_CNetworkSession::kMembers) return -1;
  // A member without a place in the order gives 255, distinct from the -1 for a bad index.
  return GAME_GetNetworkSession()->match.entries[n].orderPosition;
}
