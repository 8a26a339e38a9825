// The session record: its state at construction and after the resets, the queries about
// self with and without an own record, and the host's seat bookkeeping.
#include "game/online/network_session.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/random.h"
#include "game/framework/game_work.h"

namespace {

using State = GAME_CMemberState;

// Checks the session record by writing its room and match fields directly, calling a query, a
// reset or a seat method, and reading the fields back. The tests share the one object that
// GAME_GetNetworkSession returns, so it is reinitialised both before and after each test;
// otherwise members and flags would carry over. Seat tests build the room in a fixed order: join
// the members, renumber the seats, then fill the fighter seats, since the fill picks members by
// seat position.
class NetworkSession : public ::testing::Test {
 protected:
  void SetUp() override {
    s = GAME_GetNetworkSession();
    s->Reinitialise();
    // A fixed seed makes the side draws repeat from run to run. FighterSidesFollowThePreferences
    // expects both sides to come up, which a varying seed would leave to chance.
    s->SeedGenerator(7);
  }
  void TearDown() override { s->Reinitialise(); }

  // Member i present with these flags, preferred side and seat position.
  GAME_CMemberRecord& Join(int i, uint16_t flags, uint8_t preferredSide = 0) {
    // Only presence, flags and preferred side are written. The own index, the host, the member
    // count, the seat and the fighter pointers stay as they were, so a test that depends on them
    // sets them itself. The returned reference lets the caller set further state on the same line.
    GAME_CMemberRecord& m = s->room.members[i];
    m.presence = GAME_CMemberRecord::kPresent;
    m.st.flags = flags;
    m.profile.preferredSide = preferredSide;
    return m;
  }
  // Sides count from 0 here, and -1 means the member does not fight. The flag is tested first
  // because a side has meaning only for a fighter.
  int SideOf(int i) const {
    const GAME_CMemberRecord& m = s->room.members[i];
    return m.IsFighter() ? m.FighterSide() : -1;
  }

  GAME_CNetworkSession* s = nullptr;
};

TEST_F(NetworkSession, StartsEmptyWithTheInitialMatchValues) {
  EXPECT_EQ(s->signInState, 0u);
  EXPECT_EQ(s->IsInRoom(), 0);
  EXPECT_EQ(s->match.settings.stage1, 512);
  EXPECT_EQ(s->match.settings.stage2, 512);
  EXPECT_EQ(s->match.choice.side[0].character, 0);
  EXPECT_EQ(s->match.choice.side[1].character, 1);
  for (const GAME_CMemberEntry& e : s->match.entries) EXPECT_EQ(e.orderPosition, 255);
  const GAME_CTeamSection& team = s->match.team;
  EXPECT_EQ(team.values[0], 1000u);
  EXPECT_EQ(team.values[1], 1000u);
  EXPECT_EQ(team.orderPosition[0], 1);
  EXPECT_EQ(team.orderPosition[1], 1);
  for (const GAME_CTeamSection::Match& m : team.matches) {
    EXPECT_EQ(m.member[0], 255);
    EXPECT_EQ(m.result[1], 255);
  }
  EXPECT_EQ(team.result, 255u);
  for (int i = 0; i < 6; ++i) {
    const GAME_CMemberRecord& m = s->room.members[i];
    // Even an empty record knows its own slot number, so presence, not the index, tells whether
    // somebody is there.
    EXPECT_EQ(m.index, i);
    EXPECT_EQ(m.presence, 0);
    EXPECT_EQ(m.st.linkWord, 0xFFFF);
    EXPECT_EQ(m.st.signal, -1);
  }
  // The snapshot parts have the sizes the messages carry.
  EXPECT_EQ(sizeof s->match.settings + sizeof s->match.choice + sizeof s->match.entries, 88u + 14u + 66u);
}

// Outside a room every query about self answers its "no record" value.
TEST_F(NetworkSession, QueriesAboutSelfWithoutAnOwnRecord) {
  // The missing answer depends on the kind of query: 0 for yes or no, -1 for a side or team
  // number, nullptr for a record or profile. A caller must test for -1 before using the number as
  // an index.
  EXPECT_EQ(GAME_IsNetBattleActive(), 0);
  EXPECT_EQ(s->IsWatcher(), 0);
  EXPECT_EQ(GAME_GetLocalBattleSide(), -1);
  EXPECT_EQ(s->OwnTeam(), -1);
  EXPECT_EQ(s->IsOwnStageChooser(), 0);
  EXPECT_EQ(s->OppositeFighter(), nullptr);
  EXPECT_EQ(s->SelfProfile(), nullptr);
  EXPECT_EQ(s->FighterProfile(0), nullptr);
  EXPECT_EQ(s->LastFighterProfile(1), nullptr);
  // An own index that names an empty record is no record either.
  s->room.self = 3;
  EXPECT_EQ(s->Self(), nullptr);
  EXPECT_EQ(GAME_GetLocalBattleSide(), -1);
}

TEST_F(NetworkSession, QueriesAboutSelfInARoom) {
  struct Case {
    uint16_t flags;
    uint8_t teamChoice;
    // The local battle side counts from 1: side 0 gives 1, side 1 gives 2, and anyone who does not
    // fight gives 3. The team comes from teamChoice: 2 gives team 1, 3 gives team 2, while 0 and 1
    // give 3, no team.
    int active, watcher, side, team;
  } const cases[] = {
      {State::kHost | State::kFighter, 0, 1, 0, 1, 3},
      {State::kHost | State::kFighter | State::kSide, 2, 1, 0, 2, 1},
      {State::kMember | State::kWatcher, 3, 0, 1, 3, 2},
      {State::kMember | State::kSpectatorSeat, 1, 0, 0, 3, 3},
  };
  for (const Case& c : cases) {
    s->Reinitialise();
    Join(2, c.flags).st.teamChoice = c.teamChoice;
    s->room.self = 2;
    EXPECT_EQ(GAME_IsNetBattleActive(), c.active) << c.flags;
    EXPECT_EQ(s->IsWatcher(), c.watcher) << c.flags;
    EXPECT_EQ(GAME_GetLocalBattleSide(), c.side) << c.flags;
    EXPECT_EQ(s->OwnTeam(), c.team) << c.flags;
    // Profiles lie in an array beside the members and share their index, so member 2 owns
    // profiles[2].
    EXPECT_EQ(s->SelfProfile(), &s->room.profiles[2]);
  }
}

TEST_F(NetworkSession, TheOppositeFighterAndTheStageChooser) {
  Join(0, State::kHost | State::kFighter);
  Join(4, State::kMember | State::kFighter | State::kSide);
  // A fighter is recorded twice: fighter[side] holds the member index, and the member's own flags
  // hold the side. The two must agree, so member 4, which carries kSide, goes into fighter[1].
  s->room.fighter[0] = 0;
  s->room.fighter[1] = 4;
  s->room.self = 4;
  EXPECT_EQ(s->OppositeFighter(), &s->room.members[0]);
  s->room.self = 0;
  EXPECT_EQ(s->OppositeFighter(), &s->room.members[4]);
  EXPECT_EQ(s->IsOwnStageChooser(), 0);
  // The stage chooser mark sits in the match entry with the member's own index, here entry 0 for
  // self 0.
  s->match.entries[0].stageChooser = 1;
  EXPECT_EQ(s->IsOwnStageChooser(), 1);
  Join(1, State::kMember);
  s->room.self = 1;
  EXPECT_EQ(s->OppositeFighter(), nullptr) << "a spectator has no opposite fighter";
}

TEST_F(NetworkSession, TheTeamOrderByteIsRefusedOutsideTheSixEntries) {
  s->match.entries[5].orderPosition = 3;
  // 255 is the stored byte of an entry without a position, while -1 means the index itself was
  // refused. The result therefore has to be kept wider than a byte, or the two would look the
  // same.
  EXPECT_EQ(GAME_GetTeamMemberByte(0), 255);
  EXPECT_EQ(GAME_GetTeamMemberByte(5), 3);
  EXPECT_EQ(GAME_GetTeamMemberByte(6), -1);
  EXPECT_EQ(GAME_GetTeamMemberByte(-1), -1);
}

TEST_F(NetworkSession, WinAndNonWinCountersStopAt999) {
  GAME_CMemberRecord& m = Join(1, State::kMember);
  m.st.wins = 998;
  m.st.nonWins = 999;
  // The first win takes 998 to 999 and the second leaves it there. The non-win counter already
  // stands at the limit and must not move.
  m.CountResult(true);
  m.CountResult(true);
  m.CountResult(false);
  EXPECT_EQ(m.st.wins, 999);
  EXPECT_EQ(m.st.nonWins, 999);
}

TEST_F(NetworkSession, TheMatchLocksOnTheLockBitOrBothReadyBits) {
  struct Case {
    uint8_t flagByte;
    int locked;
  } const cases[] = {{0, 0}, {GAME_CRoomBlock::kSide0Ready, 0}, {GAME_CRoomBlock::kSide1Ready, 0},
                     {GAME_CRoomBlock::kSide0Ready | GAME_CRoomBlock::kSide1Ready, 1}, {GAME_CRoomBlock::kLocked, 1}};
  for (const Case& c : cases) {
    s->room.flagByte = c.flagByte;
    EXPECT_EQ(s->IsMatchLocked(), c.locked) << int(c.flagByte);
  }
}

TEST_F(NetworkSession, RoomKindsFollowTheFlagsAndTheTeamMode) {
  EXPECT_EQ(s->IsTeamRoom(), 0);
  // The mode is set before the room flag to show that it is not enough alone: a team room needs
  // the player-match flag and a nonzero mode.
  s->room.teamMode = 1;
  EXPECT_EQ(s->IsTeamRoom(), 0) << "a team mode outside a player-match room";
  s->room.settings.roomFlags = GAME_CNetworkSession::kPlayerMatchRoom;
  EXPECT_EQ(s->IsPlayerMatchRoom(), 1);
  EXPECT_EQ(s->IsTeamRoom(), 1);
  EXPECT_EQ(s->IsTeamModeTwo(), 0);
  s->room.teamMode = 2;
  EXPECT_EQ(s->IsTeamModeTwo(), 1);
  s->room.state = GAME_CRoomBlock::kClosing;
  // A closing room still counts as being in a room, so code that must not act during the departure
  // has to ask IsLeaving as well.
  EXPECT_EQ(s->IsInRoom(), 1);
  EXPECT_EQ(s->IsLeaving(), 1);
}

TEST_F(NetworkSession, TeamQueriesCountOnlyMembersWhoChoseATeam) {
  std::strncpy(s->match.team.names[0][0], "Anvil", 20);
  std::strncpy(s->match.team.names[0][2], "Brisk", 20);
  std::strncpy(s->match.team.names[1][4], "Corvid", 20);
  // The argument is a teamChoice value, not an array index: 2 counts names[0], 3 counts names[1],
  // and 1, which is no team, counts nothing.
  EXPECT_EQ(s->NamesOnTeam(2), 2);
  EXPECT_EQ(s->NamesOnTeam(3), 1);
  EXPECT_EQ(s->NamesOnTeam(1), 0);
  // Names are filled in but nobody has joined, so the answer comes from the member records and not
  // from the name table.
  EXPECT_EQ(s->FirstTeam1Member(), -1);
  Join(1, State::kMember).st.teamChoice = 3;
  Join(3, State::kMember).st.teamChoice = 2;
  Join(5, State::kMember).st.teamChoice = 2;
  Join(0, State::kHost).st.state = kMemberIdle;  // made no choice: never counted
  // Members 3 and 5 both chose 2 and the lower index wins; member 1 is passed over because it
  // chose 3.
  EXPECT_EQ(s->FirstTeam1Member(), 3);
  for (int i : {1, 3, 5}) s->room.members[i].st.state = kMemberBattleWait;
  EXPECT_EQ(s->AllTeamMembersBattleWait(), 1);
  EXPECT_EQ(s->AllTeamMembersInfoOrWait(), 1);
  EXPECT_EQ(s->AllTeamMembersNextReady(), 0);
  s->room.members[3].st.state = kMemberTeamInfo;
  EXPECT_EQ(s->AllTeamMembersBattleWait(), 0);
  EXPECT_EQ(s->AllTeamMembersInfoOrWait(), 1);
  // Its state still says battle wait, so the check for next-ready below would fail if absent
  // members were counted.
  s->room.members[5].presence = 0;  // a member who left is not waited for
  s->room.members[3].st.state = kMemberTeamNext;
  s->room.members[1].st.state = kMemberTeamNext;
  EXPECT_EQ(s->AllTeamMembersNextReady(), 1);
}

TEST_F(NetworkSession, SeatsAreRenumberedInIndexOrderSkippingSpectatorSeats) {
  Join(1, State::kMember);
  Join(2, State::kMember | State::kSpectatorSeat);
  Join(4, State::kHost);
  Join(5, State::kMember);
  s->RenumberSeats();
  // Members 1, 4 and 5 take seats 0, 1 and 2. The host at index 4 gets no precedence, and the
  // spectator seat and empty records hold 255.
  const uint8_t expected[6] = {255, 0, 255, 255, 1, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s->room.members[i].seat, expected[i]) << i;
}

// Preferred sides: 0 none, 1 side 0, 2 side 1. Equal or absent preferences draw the side of
// the member at position 0; otherwise each preference is honoured.
TEST_F(NetworkSession, FighterSidesFollowThePreferences) {
  struct Case {
    uint8_t first, second;
    // A preference of the second member settles the first one's side too: in {0, 1} the second
    // wants side 0, so the first gets side 1.
    int firstSide;  // -1: drawn
  } const cases[] = {{0, 0, -1}, {1, 1, -1}, {2, 2, -1}, {1, 0, 0}, {2, 0, 1},
                     {0, 1, 1},  {0, 2, 0},  {1, 2, 0},  {2, 1, 1}};
  int drawn[2] = {};
  for (int round = 0; round < 16; ++round) {
    for (const Case& c : cases) {
      s->Reinitialise();
      Join(0, State::kHost, c.first);
      Join(3, State::kMember, c.second);
      // A third member sits at position 2 and must stay out, since only positions 0 and 1 fight.
      Join(4, State::kMember);
      s->room.self = s->room.host = 0;
      s->RenumberSeats();
      s->FillFighterSeatsFromPositions();
      const int side = SideOf(0);
      ASSERT_GE(side, 0);
      EXPECT_EQ(SideOf(3), 1 - side) << int(c.first) << int(c.second);
      EXPECT_EQ(SideOf(4), -1);
      EXPECT_EQ(s->room.fighter[side], 0);
      EXPECT_EQ(s->room.fighter[1 - side], 3);
      if (c.firstSide >= 0)
        EXPECT_EQ(side, c.firstSide) << int(c.first) << int(c.second);
      else
        ++drawn[side];
      // The host fights, so the fighters link directly.
      EXPECT_EQ(s->room.flagByte & 0x60, 0x60);
    }
  }
  EXPECT_GT(drawn[0], 0);
  EXPECT_GT(drawn[1], 0);
}

// Seat draws use the session's own generator: the battle's generators do not move.
TEST_F(NetworkSession, DrawingSidesLeavesTheProgramsGeneratorsAlone) {
  VX_Random::CreateGenerators(2);
  VX_Random::GetTable()[0].Seed(99);
  // The reference starts from the same seed as table entry 0. One draw taken from the table by the
  // seat code would put the two sequences out of step at the final comparison.
  VX_MTRandom reference;
  reference.Seed(99);
  Join(0, State::kHost);
  Join(1, State::kMember);
  s->RenumberSeats();
  // Neither member has a preference, so each of these calls has to draw.
  for (int i = 0; i < 4; ++i) s->FillFighterSeatsFromPositions();
  EXPECT_EQ(VX_Random::GetTable()[0].Next32(), reference.Next32());
}

TEST_F(NetworkSession, FreeFighterSeatsAreTakenByTheMemberAtThePosition) {
  Join(0, State::kHost);
  Join(2, State::kMember);
  Join(3, State::kMember | State::kSpectatorSeat);
  s->room.host = 0;
  s->RenumberSeats();
  s->FillFighterSeatsFromPositions();
  // The side was drawn, so it is read back here and the later expectations are derived from it.
  const int hostSide = SideOf(0);
  // The member at position 1 leaves its seat; the spectator seat never fights.
  GAME_CMemberRecord& leaver = s->room.members[2];
  // Leaving a seat takes two steps, the pointer and the flags. The pointer goes first because
  // SideOf needs the fighter flag that the next line clears.
  s->room.fighter[SideOf(2)] = GAME_CRoomBlock::kNone8;
  leaver.st.flags = State::kMember;
  // Cleared so that the link bits checked below can only come from the following call.
  s->room.flagByte = 0;
  // The argument is a seat position, not a member index: member 2 holds position 1.
  s->FillFighterSeatsFromFreeMembers(1);
  EXPECT_EQ(SideOf(2), 0 == hostSide ? 1 : 0) << "takes the first free pointer";
  EXPECT_EQ(SideOf(3), -1);
  EXPECT_EQ(s->room.flagByte & 0x60, 0x60);
  // A host that does not fight clears the direct link.
  s->room.members[0].st.flags = State::kHost;
  s->room.fighter[hostSide] = GAME_CRoomBlock::kNone8;
  s->FillFighterSeatsFromFreeMembers(0);
  EXPECT_EQ(SideOf(0), hostSide);
  s->room.members[0].st.flags = State::kHost;
  s->room.fighter[hostSide] = GAME_CRoomBlock::kNone8;
  s->room.host = 0;
  // No member holds position 5, so the seat stays open, yet the link bits are still worked out
  // again from the host, who is not fighting.
  s->FillFighterSeatsFromFreeMembers(5);
  EXPECT_EQ(s->room.flagByte & 0x60, 0);
}

TEST_F(NetworkSession, ResetsClearTheRoomAndRestoreTheMatch) {
  Join(1, State::kMember).st.wins = 4;
  s->room.members[1].address = VX_NetAddress::FromId(42);
  s->room.self = s->room.host = 1;
  s->room.memberCount = 1;
  s->room.state = GAME_CRoomBlock::kInRoom;
  s->room.profiles[1].block.bytes[0] = 0xFC;
  s->match.settings.stage1 = 3;
  s->match.entries[2].orderPosition = 1;
  s->ResetRoom();
  s->ResetMatch();
  EXPECT_EQ(s->IsInRoom(), 0);
  EXPECT_EQ(s->room.memberCount, 0);
  EXPECT_EQ(s->Self(), nullptr);
  EXPECT_EQ(s->room.members[1].index, 1) << "records keep their index";
  EXPECT_EQ(s->room.members[1].presence, 0);
  EXPECT_EQ(s->room.members[1].st.wins, 0);
  EXPECT_EQ(s->room.members[1].st.linkWord, 0xFFFF);
  EXPECT_EQ(s->room.members[1].address.Id(), 0u);
  EXPECT_EQ(s->room.profiles[1].block.bytes[0], 0);
  EXPECT_EQ(s->match.settings.stage1, 512);
  EXPECT_EQ(s->match.entries[2].orderPosition, 255);
}

// The current side's pad answers the match's questions (the result's countdown and its offer
// to keep the replay): it is the local pad on either side, whatever side was current before.
TEST_F(NetworkSession, BattlePadsFollowTheOwnFighterSide) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.ControllingPad = 1;
  work.CurrentSide = 0;
  s->AssignBattlePads(work);
  // Without an own fighter each side has the pad of its own number, whichever pad is the local
  // one.
  EXPECT_EQ(work.PadOfSide[0], 0);
  EXPECT_EQ(work.PadOfSide[1], 1);
  EXPECT_EQ(work.GetCurrentSidePad(), 1) << "a watcher's menus";
  Join(0, State::kHost | State::kFighter);
  s->room.self = 0;
  s->AssignBattlePads(work);
  // The local pad 1 goes to the own side 0, and the other side gets the remaining pad.
  EXPECT_EQ(work.PadOfSide[0], 1);
  EXPECT_EQ(work.PadOfSide[1], 0);
  EXPECT_EQ(work.CurrentSide, 0);
  EXPECT_EQ(work.GetCurrentSidePad(), 1);
  s->room.members[0].st.flags |= State::kSide;
  work.ControllingPad = 0;
  s->AssignBattlePads(work);
  EXPECT_EQ(work.PadOfSide[1], 0);
  EXPECT_EQ(work.PadOfSide[0], 1);
  EXPECT_EQ(work.CurrentSide, 1) << "side 1's fighter";
  EXPECT_EQ(work.GetCurrentSidePad(), 0);
  // The game work is shared with other tests and TearDown resets only the session, so the pads and
  // the current side are put back by hand.
  work.CurrentSide = 0;
  work.PadOfSide[0] = 0, work.PadOfSide[1] = 1;
}

TEST_F(NetworkSession, ARoomRecordCopiesItsWordsAndNameAndClearsTheRest) {
  s->playerId = 0x1122334455667788ull;
  // The text is exactly 20 characters and is copied without a terminator, so RecordName has to
  // yield a terminated string even for a full name.
  std::memcpy(s->name, "NamesFillAllTwentyBy", 20);
  GAME_CRoomInfo own = s->OwnRoomInfo();
  // The 64-bit id is split with its low half in words[0] and its high half in words[1].
  EXPECT_EQ(own.words[0], 0x55667788u);
  EXPECT_EQ(own.words[1], 0x11223344u);
  EXPECT_STREQ(own.RecordName(), "NamesFillAllTwentyBy");
  // Source and target get different fill bytes, so zeros after the copy show that the rest was
  // neither copied nor left alone.
  std::memset(own.rest, 0xAB, sizeof own.rest);
  GAME_CRoomInfo copy{};
  copy.words[0] = copy.words[1] = 7;
  std::memset(copy.rest, 0xCD, sizeof copy.rest);
  copy.Copy(own);
  EXPECT_EQ(copy.words[1], 0x11223344u);
  EXPECT_STREQ(copy.RecordName(), "NamesFillAllTwentyBy");
  for (uint8_t b : copy.rest) ASSERT_EQ(b, 0);
}

}  // namespace
