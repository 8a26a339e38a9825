// The room search's results as the menus see them: the list order, connection bars and
// acceptability, the room views, join blocks and player cards.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_PlayerCard.h"
#include "game/framework/game_env.h"
#include "game/online/network_server_steam.h"
#include "game/online/network_session.h"
#include "game/online/room_queries.h"
#include "game/online/search_results.h"

namespace {

// A found room with every value a test may set.
struct FoundRoom : GAME_CSearchResultNode {
  // Getters backed by a field below can differ per room; those returning a literal are the same
  // for every room, so no test can blame a difference on them.
  int IsValid() const override { return valid; }
  const char* RoomName() const override { return name.c_str(); }
  uint64_t PlayerId() const override { return id; }
  const char* HostName() const override { return host.c_str(); }
  int16_t PlayerPsr() const override { return 0; }
  uint16_t PlayerArea() const override { return 0; }
  uint16_t AreaFilter() const override { return 0; }
  uint16_t RttFilter() const override { return rttFilter; }
  int16_t PsrMax() const override { return 0; }
  int16_t PsrMin() const override { return 0; }
  uint16_t GameVersion() const override { return 4096; }
  int16_t CatalogVersion() const override { return 3; }
  uint16_t Flags() const override { return flags; }
  uint8_t MemberMax() const override { return memberMax; }
  uint8_t MemberCount() const override { return members; }
  uint8_t PrivateMax() const override { return privateMax; }
  uint8_t PrivateNow() const override { return privateNow; }
  uint8_t SpectatorMax() const override { return 2; }
  uint8_t SpectatorNow() const override { return 1; }
  uint8_t Rounds() const override { return 3; }
  uint8_t RoundTime() const override { return 60; }
  int32_t RoundTrip() const override { return rtt; }

  // An untouched room is valid, has one of its two seats taken and so one free, and has the round
  // trip -1, which stands for unknown.
  int valid = 1;
  std::string name = "room", host = "host";
  uint64_t id = 0;
  uint16_t rttFilter = 0, flags = 0;
  uint8_t memberMax = 2, members = 1, privateMax = 0, privateNow = 0;
  int32_t rtt = -1;
};

// The platform server with its result nodes made as FoundRoom and a count set by hand.
class FoundRooms : public GAMESTEAM_CNetworkServer {
 public:
  std::unique_ptr<GAME_CSearchResultNode> CreateSearchResultNode() override { return std::make_unique<FoundRoom>(); }
  // The cast holds because this class's factory makes the nodes as FoundRoom. Here n is a search
  // index, not a sorted position, and must be below the number of nodes built.
  FoundRoom& Room(uint32_t n) { return *static_cast<FoundRoom*>(nodes_[n].get()); }
  // Only the count changes. Nodes past it stay built and keep their values, which lets tests ask
  // for positions that have a node but no result.
  void Keep(uint32_t count) { resultCount_ = count; }
};

// Gives each test twenty found rooms and a freshly reset session. A test sets the rooms' values
// and the count, calls the sort or a fill function, then reads the order or the filled row or
// view.
class SearchResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The nodes must exist before Room(n) is used, so a test can address indexes 0 to 19.
    rooms.BuildResultNodes(20);
    session = GAME_GetNetworkSession();
    // The session is shared by the tests in the process, so it is reset before and after each one;
    // otherwise a room or recent opponent set here would reach the next test.
    session->Reinitialise();
  }
  void TearDown() override { session->Reinitialise(); }
  // Rooms with these round trips (and one free seat each).
  void Found(const std::vector<int32_t>& rtts) {
    // The name records the search index, so a row can be traced back to its room after sorting:
    // "r1" is the second room found. Other fields keep what they had.
    for (uint32_t n = 0; n < rtts.size(); ++n) rooms.Room(n).rtt = rtts[n], rooms.Room(n).name = "r" + std::to_string(n);
    rooms.Keep(uint32_t(rtts.size()));
  }
  // Each entry of resultOrder is the search index of the room shown at that position; sorting
  // rearranges these indexes, while the rooms stay in their nodes.
  std::vector<int> Order(uint32_t count) const { return {rooms.resultOrder, rooms.resultOrder + count}; }

  FoundRooms rooms;
  GAME_CNetworkSession* session = nullptr;
};

TEST_F(SearchResultsTest, NoneOrOneResultKeepsTheOrder) {
  for (uint32_t count : {0u, 1u}) {
    rooms.Keep(count);
    rooms.Room(0).rtt = 500;
    GAME_SortSearchResults(rooms);
    EXPECT_EQ(Order(20), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  }
}

TEST_F(SearchResultsTest, RoomsWithFreeSeatsSortByRoundTripUnknownLast) {
  // Rooms 2 and 4 tie at 10 ms, then come 45 (room 3) and 90 (room 0). Room 1 goes last although
  // -1 is the smallest number, so unknown can't be compared as a plain value.
  Found({90, -1, 10, 45, 10});
  GAME_SortSearchResults(rooms);
  // Equal round trips keep their search order; positions past the count stay.
  EXPECT_EQ(Order(6), std::vector<int>({2, 4, 3, 0, 1, 5}));
}

TEST_F(SearchResultsTest, EveryRoundTripUnknownKeepsTheSearchOrder) {
  Found({-1, -1, -1, -1, -1, -1, -1});
  GAME_SortSearchResults(rooms);
  EXPECT_EQ(Order(7), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(SearchResultsTest, FullRoomsGoBehindRoomsWithAFreeSeat) {
  Found({10, 20, 30, 40});
  // Room 0 full; room 2's private seats are all taken, so its last seat is free.
  rooms.Room(0).members = 2;
  // Of four seats two are private, leaving two public; of three members two hold private seats,
  // leaving one in public. That makes 2 - 1 = 1 free seat.
  rooms.Room(2).memberMax = 4, rooms.Room(2).members = 3, rooms.Room(2).privateMax = 2, rooms.Room(2).privateNow = 2;
  GAME_SortSearchResults(rooms);
  // Room 0 has the best round trip, 10 ms, and still ends last: the free seat counts before the
  // round trip.
  EXPECT_EQ(Order(4), std::vector<int>({1, 2, 3, 0}));
}

TEST_F(SearchResultsTest, ConnectionBarsByRoundTrip) {
  const struct {
    int32_t ms;
    int bars;
  } cases[] = {{-1, -1}, {-500, -1}, {0, 4}, {29, 4}, {30, 3}, {59, 3}, {60, 2}, {89, 2},
               {90, 1}, {119, 1}, {120, 0}, {5000, 0}};
  // Each bar covers 30 ms, counting down from 4: 59 ms gives 4 - 59 / 30 = 3, and from 120 ms on
  // it stays at 0. Negative times give -1, which keeps unknown apart from a bad connection. The
  // cases sit on both sides of each limit.
  for (const auto& c : cases) EXPECT_EQ(GAME_RoundTripToBars(c.ms), c.bars) << c.ms;
}

TEST_F(SearchResultsTest, ARoomsRoundTripFilterDecidesWhetherItIsAcceptable) {
  const struct {
    uint16_t filter;
    int32_t rtt;
    int acceptable;
  } cases[] = {
      {0, -1, 1}, {0, 500, 1},  // no filter
      {3, 10, 1}, {3, 40, 1}, {3, 70, 0},  // filter 3: 4 or 3 bars, not 2
      {3, -1, -1},                         // unknown bars
      {5, 10, 0}, {1, 100, 1}, {1, 200, 0},
  };
  // A nonzero filter is the least number of bars wanted: 100 ms is 1 bar and passes filter 1, 200
  // ms is 0 bars and fails it, and filter 5 refuses even 4 bars. With a filter set, an unknown
  // round trip gives -1, neither yes nor no; without one it is accepted.
  for (const auto& c : cases) {
    Found({c.rtt});
    rooms.Room(0).rttFilter = c.filter;
    GAME_CRoomListRow row;
    GAME_FillRoomListRow(rooms, 0, &row);
    EXPECT_EQ(row.acceptable, c.acceptable) << c.filter << " " << c.rtt;
    EXPECT_EQ(row.rttFilter, c.filter);
  }
}

TEST_F(SearchResultsTest, ARowFollowsTheSortedOrderAndIsEmptyPastTheResults) {
  Found({80, 20});
  rooms.Room(1).flags = GAME_CNetworkServer::kIncompleter;
  // Room 1 has 20 ms against 80, so it moves to position 0, and its flag must show up there too.
  GAME_SortSearchResults(rooms);
  GAME_CRoomListRow row;
  GAME_FillRoomListRow(rooms, 0, &row);
  EXPECT_EQ(row.valid, 1);
  EXPECT_STREQ(row.name, "r1");
  EXPECT_EQ(row.bars, 4);
  EXPECT_EQ(row.incompleter, 1);
  // Positions 2 and 19 have a node but lie past the count of 2; 20 and -1 lie outside the nodes.
  // The row still holds "r1" from above, so valid has to be cleared on each call.
  for (int position : {2, 19, 20, -1}) {
    GAME_FillRoomListRow(rooms, position, &row);
    EXPECT_EQ(row.valid, 0) << position;
  }
}

TEST_F(SearchResultsTest, AFoundRoomsViewFillsOnlyTheHostRowAndAPositionPastTheResultsLeavesIt) {
  Found({50});
  FoundRoom& room = rooms.Room(0);
  room.host = "Hana", room.id = 77;
  // The bit 0x1000 selects rotation 1; the other flags each drive one field of the view and must
  // not disturb one another.
  room.flags = 0x1000 | GAME_CNetworkServer::kVoicePolicy2 | GAME_CNetworkServer::kUnlimitedChars |
               GAME_CNetworkServer::kLevelPolicy1;
  GAME_CRoomView view;
  GAME_FillRoomView(rooms, 0, &view);
  EXPECT_EQ(view.valid, 1);
  EXPECT_STREQ(view.name, "r0");
  EXPECT_EQ(view.rotation, 1);
  EXPECT_EQ(view.voicePolicy, 2);
  EXPECT_EQ(view.unlimitedChars, 1);
  EXPECT_EQ(view.levelPolicy, 1);
  EXPECT_EQ(view.bars, 3);
  EXPECT_STREQ(view.members[0].name, "Hana");
  EXPECT_EQ(view.members[0].playerId, 77u);
  for (int n = 1; n < GAME_CRoomView::kMembers; ++n) EXPECT_EQ(view.members[n].present, 0);

  // 42 is a marker: a fill would replace it with the room's 3 rounds. Unlike a list row, a view is
  // not cleared for a position past the results, so a caller may still be holding the previous
  // room's data.
  view.rounds = 42;
  GAME_FillRoomView(rooms, 1, &view);
  EXPECT_EQ(view.rounds, 42);
}

TEST_F(SearchResultsTest, RotationTypeOfEachRotationFlag) {
  Found({50});
  const struct {
    uint16_t flags;
    int rotation;
  } cases[] = {{0x2000, 0}, {0x1000, 1}, {0x3000, 2}, {0, 2}};
  // One bit alone picks its own rotation; both bits together or neither give 2.
  for (const auto& c : cases) {
    rooms.Room(0).flags = c.flags;
    GAME_CRoomView view;
    GAME_FillRoomView(rooms, 0, &view);
    EXPECT_EQ(view.rotation, c.rotation) << c.flags;
  }
}

TEST_F(SearchResultsTest, AnIncompleterFinishedEightyFivePercentOrLessWithTenMatchesOfGrace) {
  const struct {
    int64_t wins, losses, unfinished;
    int incompleter;
  } cases[] = {
      {0, 0, 2, 1},     // 10 x 100 / 12 = 83
      {0, 0, 1, 0},     // 1000 / 11 = 90
      {0, 0, 0, 0},     // 100
      {7, 0, 3, 1},     // 1700 / 20 = 85, the limit itself
      {80, 10, 20, 1},  // 10000 / 120 = 83
      {50, 40, 5, 0},   // 10000 / 105 = 95
  };
  for (const auto& c : cases) {
    const int64_t completed = c.wins + c.losses;
    // The first argument is all matches begun, the second those completed. Ten completed matches
    // are added to both before the whole-number percentage is taken, so a single unfinished match
    // doesn't mark a new player and a player without matches causes no division by zero.
    EXPECT_EQ(GAME_IsIncompleter(completed + c.unfinished, completed), c.incompleter) << c.wins << " " << c.unfinished;
  }
}

TEST_F(SearchResultsTest, RecentOpponentsCompareUpToTheFirstZero) {
  std::strcpy(session->recentOpponents[3], "Rival");
  EXPECT_EQ(GAME_IsRecentOpponent("Rival"), 1);
  EXPECT_EQ(GAME_IsRecentOpponent("Riva"), 0);
  EXPECT_EQ(GAME_IsRecentOpponent("Rivals"), 0);
  // The comparison must also stop after 32 characters, or it would run on into whatever follows
  // the name.
  std::memset(session->recentOpponents[4], 'x', 32);  // a full 32-character name has no zero
  EXPECT_EQ(GAME_IsRecentOpponent(std::string(32, 'x').c_str()), 1);
}

// Adds a room of this machine's own to the session, with members Aki, Bo and Cy in slots 0 to 2
// and ids 100 to 102. This machine is Bo, and the inherited TearDown clears the room again.
class OwnRoomTest : public SearchResultsTest {
 protected:
  // Host on side 0 and a member on side 1, both idle fighters; a watcher in slot 2.
  void SetUp() override {
    // Must come first: it sets the session pointer used below, and its reset would wipe a room
    // filled in earlier.
    SearchResultsTest::SetUp();
    GAME_CRoomBlock& room = session->room;
    room.state = GAME_CRoomBlock::kInRoom;
    std::strcpy(room.settings.name, "Den");
    room.settings.memberMax = 4;
    room.settings.settingsFlags = 0x2000;
    room.memberCount = 3;
    const char* names[] = {"Aki", "Bo", "Cy"};
    const uint16_t flags[] = {State::kHost | State::kFighter, State::kFighter | State::kSide, State::kWatcher};
    for (int n = 0; n < 3; ++n) {
      GAME_CMemberRecord& m = room.members[n];
      m.presence = GAME_CMemberRecord::kPresent;
      std::strcpy(m.profile.name, names[n]);
      m.profile.playerId = 100 + uint64_t(n);
      m.st.state = kMemberIdle;
      m.st.flags = flags[n];
    }
    // The fighter entries hold member slots, indexed by side.
    room.self = 1, room.host = 0, room.fighter[0] = 0, room.fighter[1] = 1;
    room.flagByte = GAME_CRoomBlock::kSide1Ready;
  }
  using State = GAME_CMemberState;
};

TEST_F(OwnRoomTest, FightersShowTheirSidesAndReadyMarksWhileEverybodyIsIdle) {
  GAME_CRoomView view;
  // Position -1 asks for the own room instead of a search result.
  GAME_FillRoomView(rooms, -1, &view);
  EXPECT_STREQ(view.name, "Den");
  EXPECT_EQ(view.memberCount, 3);
  EXPECT_EQ(view.ownStatus, GAME_CMemberRecord::kPresent);
  EXPECT_EQ(view.rotation, 0);
  // Sides are shown one higher than they are stored, so that 0 can mean no side.
  EXPECT_EQ(view.members[0].side, 1);
  EXPECT_EQ(view.members[0].ready, 0);
  EXPECT_EQ(view.members[1].side, 2);
  EXPECT_EQ(view.members[1].ready, 1);
  EXPECT_EQ(view.members[2].side, 0);  // the watcher
  EXPECT_STREQ(view.members[2].name, "Cy");

  // The watcher leaving idle is enough to hide the fighters' sides and ready marks, though the
  // room's ready flag is still set.
  session->room.members[2].st.state = kMemberCharacterSelect;
  GAME_FillRoomView(rooms, -1, &view);
  EXPECT_EQ(view.members[1].side, 0);
  EXPECT_EQ(view.members[1].ready, 0);
}

TEST_F(OwnRoomTest, TeamStylesShowTeamEntries) {
  session->room.teamMode = 1;
  session->room.members[1].st.teamChoice = 3;
  GAME_CRoomView view;
  GAME_FillRoomView(rooms, -1, &view);
  EXPECT_EQ(view.matchStyle, 1);
  EXPECT_EQ(view.members[1].teamEntry, 3);
  // Bo is still the fighter of side 1, but a team style shows the team entry in place of the side.
  EXPECT_EQ(view.members[1].side, 0);
}

TEST_F(OwnRoomTest, PreBattleQueriesReadTheFightersAndTheRoomsMarks) {
  EXPECT_EQ(GAME_GetOwnPairSide(), 1);
  // Each side gets a different mark, so a query reading the wrong side or the wrong kind of mark
  // would fail.
  session->room.flagByte = GAME_CRoomBlock::kSide0Ready | GAME_CRoomBlock::kSide1Option;
  EXPECT_EQ(GAME_GetFirstReadyMark(0), 1);
  EXPECT_EQ(GAME_GetFirstReadyMark(1), 0);
  EXPECT_EQ(GAME_GetSecondReadyMark(0), 0);
  EXPECT_EQ(GAME_GetSecondReadyMark(1), 1);
  EXPECT_EQ(GAME_GetPairMemberStatus(0), GAME_CMemberRecord::kPresent);
  // -1 means nobody holds the side; the status is then 0, and the value must not be used as a
  // member slot.
  session->room.fighter[0] = -1;
  EXPECT_EQ(GAME_GetPairMemberStatus(0), 0);
  // The round trip is unknown after the session's reset; once measured it uses the same bar scale
  // as the found rooms.
  EXPECT_EQ(GAME_GetOwnConnectionBars(), -1);
  session->roundTrip = 119;
  EXPECT_EQ(GAME_GetOwnConnectionBars(), 1);
  session->room.self = 2;
  EXPECT_EQ(GAME_GetOwnPairSide(), 0);  // a watcher
}

TEST_F(OwnRoomTest, APlayerCardSaysLoadingFailedOrFilled) {
  auto card = std::make_unique<PlayerCardData>();
  // The name comes from the member record, so it is there while the profile is still being
  // fetched.
  GAME_FillPlayerCardBySlot(1, card.get());
  EXPECT_STREQ(card->name, "Bo");
  EXPECT_EQ(card->state, PlayerCardData::kFetching);

  GAME_CProfilePair& pair = session->room.profiles[1];
  pair.block.MakeFresh(0);
  pair.block.SetPoints(1234);
  // The summary of the member's last match at byte 128: names at +16 and +48, fighters
  // at +80 and +81; the card shows it as its replay entry.
  std::memcpy(pair.block.bytes + 128 + 16, "Bo", 2);
  std::memcpy(pair.block.bytes + 128 + 48, "Cy", 2);
  pair.block.bytes[128 + 80] = 4, pair.block.bytes[128 + 81] = 9;
  // The card follows the transfer's state: this turns it from fetching to valid.
  pair.transfer.state = GAME_CProfileTransfer::kValid;
  GAME_FillPlayerCardById(101, card.get());
  EXPECT_EQ(card->state, PlayerCardData::kValid);
  EXPECT_EQ(card->profile.GetPoints(), 1234u);
  EXPECT_STREQ(card->replaySummary.names[0], "Bo");
  EXPECT_STREQ(card->replaySummary.names[1], "Cy");
  EXPECT_EQ(card->replaySummary.fighters[1], 9);

  // Slot 4 has no member. The card is reused and still says "Bo", so a failed fill must empty the
  // name as well.
  GAME_FillPlayerCardBySlot(4, card.get());
  EXPECT_EQ(card->state, PlayerCardData::kFailed);
  EXPECT_STREQ(card->name, "");
  GAME_FillPlayerCardById(999, card.get());
  EXPECT_EQ(card->state, PlayerCardData::kFailed);
  // Goes from side 0 through the fighter entry to member slot 0.
  GAME_GetPairPlayerCard(0, card.get());
  EXPECT_STREQ(card->name, "Aki");
}

}  // namespace

namespace {

TEST(SearchJoinTest, AJoinOfAResultThatWasNotKeptIsRefusedAndTheRoomStaysUntouched) {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  session->Reinitialise();
  // This test uses the shared server, so results kept there earlier are dropped first.
  GAME_GetNetworkServer()->ClearResults();
  // With no results even index 0 is out of range. The refusal must come before the join changes
  // the room, whose state therefore stays kNone.
  for (int index : {-1, 0, 19, 20}) {
    EXPECT_EQ(GAME_PrepareJoin(index, 1, 0), GAME_kServerFailed) << index;
    EXPECT_EQ(session->room.state, GAME_CRoomBlock::kNone);
  }
  EXPECT_EQ(GAME_GetSearchResult(0), nullptr);
  EXPECT_EQ(GAME_GetSearchResult(-1), nullptr);
  EXPECT_EQ(GAME_GetSearchResultCount(), 0);
}

}  // namespace
