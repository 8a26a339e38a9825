// Ranked matchmaking's pieces: the rating window by search mode and widening level, the
// search conditions and own room built from it, the choice among the rooms found (recent
// opponents last, ties by search order) and the ring of recent opponents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/game_env.h"
#include "game/online/network_mode.h"
#include "game/online/network_server_steam.h"
#include "game/online/network_session.h"
#include "game/online/ranked_search.h"
#include "game/online/search_results.h"

namespace {

// A ranked room found by a search: its host, the host's rating and the room's filter.
struct RankedRoom : GAME_CSearchResultNode {
  // What the tests do not vary is fixed to an open ranked room for two: one seat taken, no private
  // or spectator seats, and a rating range of 0 to 10000 that shuts nobody out. Host, rating and
  // round-trip filter are left to each test.
  int IsValid() const override { return 1; }
  const char* RoomName() const override { return host.c_str(); }
  uint64_t PlayerId() const override { return 0; }
  const char* HostName() const override { return host.c_str(); }
  int16_t PlayerPsr() const override { return psr; }
  uint16_t PlayerArea() const override { return 0; }
  uint16_t AreaFilter() const override { return 0; }
  uint16_t RttFilter() const override { return rttFilter; }
  int16_t PsrMax() const override { return 10000; }
  int16_t PsrMin() const override { return 0; }
  uint16_t GameVersion() const override { return 4096; }
  int16_t CatalogVersion() const override { return 0; }
  uint16_t Flags() const override { return GAME_CNetworkServer::kRanked; }
  uint8_t MemberMax() const override { return 2; }
  uint8_t MemberCount() const override { return 1; }
  uint8_t PrivateMax() const override { return 0; }
  uint8_t PrivateNow() const override { return 0; }
  uint8_t SpectatorMax() const override { return 0; }
  uint8_t SpectatorNow() const override { return 0; }
  uint8_t Rounds() const override { return 2; }
  uint8_t RoundTime() const override { return 99; }

  std::string host;
  int16_t psr = 0;
  uint16_t rttFilter = 0;
};

class RankedRooms : public GAMESTEAM_CNetworkServer {
 public:
  // The nodes are created through this factory, which is what makes the static_cast in Room valid.
  std::unique_ptr<GAME_CSearchResultNode> CreateSearchResultNode() override { return std::make_unique<RankedRoom>(); }
  RankedRoom& Room(uint32_t n) { return *static_cast<RankedRoom*>(nodes_[n].get()); }
  // Rooms hosted by "h0", "h1", ... with these ratings.
  void Found(const std::vector<int16_t>& ratings) {
    // Each node is first put back to its defaults, so a filter set by an earlier step does not
    // survive. The count must stay within the nodes built in SetUp, here 20.
    for (uint32_t n = 0; n < ratings.size(); ++n) Room(n) = RankedRoom(), Room(n).host = "h" + std::to_string(n), Room(n).psr = ratings[n];
    resultCount_ = uint32_t(ratings.size());
  }
};

class RankedSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rooms.BuildResultNodes(20);
    GAME_GetNetworkSession()->Reinitialise();
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    GAME_GetTextTable()->SetNetDefaults();
    // These three numbers are the basis of the expected windows: 100 either side for the near
    // mode, and 50 plus 50 per level for the widening one.
    search.nearBase = 100, search.quickStart = 50, search.quickAdd = 50;
  }
  void TearDown() override {
    GAME_GetNetworkSession()->Reinitialise();
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    // The conditions and settings belong to the global server, not to the fixture's rooms, so they
    // have to be cleared by hand.
    GAME_GetNetworkServer()->search = GAME_CNetworkServer::SearchConditions();
    GAME_GetNetworkServer()->roomSettings = GAME_CNetworkServer::RoomSettings();
  }
  std::vector<int32_t> Candidates() const { return {search.candidates, search.candidates + search.candidateCount}; }

  RankedRooms rooms;
  GAME_CRankedSearch search;
};

TEST_F(RankedSearchTest, TheWindowFollowsTheSearchModeAndTheWideningLevel) {
  // Mode 2 starts 400 above the own rating and comes down by 100 a level, so 500 gives 900, 800
  // and, at level 3, 600. Mode 3 spans 50 + 50 * level either side: level 9 gives 500, hence 0 to
  // 1000. Clamping turns 9950 + 100 into 10000 and 30 - 100 into 0. Modes 0 and 4 set no limits.
  const struct {
    uint32_t mode;
    int32_t level, own, lower, upper;
  } cases[] = {
      {1, 0, 500, 400, 600},   {1, 7, 500, 400, 600},     // near: the base either side
      {1, 0, 9950, 9850, 10000}, {1, 0, 30, 0, 130},      // clamped to the rating range
      {2, 0, 500, 900, 10000}, {2, 1, 500, 800, 10000},   {2, 3, 500, 600, 10000},
      {2, 4, 500, 500, 10000}, {2, 6, 500, 500, 10000},   // stronger: from own once past level 3
      {3, 0, 500, 450, 550},   {3, 9, 500, 0, 1000},      // widening by level
      {3, 10, 500, 0, 10000},                              // past level 9: no window at all
      {0, 0, 500, 0, 10000},   {4, 2, 500, 0, 10000},
  };
  for (const auto& c : cases) {
    GAME_RankedWindow(search, c.mode, c.level, c.own);
    EXPECT_EQ(search.lower, c.lower) << c.mode << " " << c.level << " " << c.own;
    EXPECT_EQ(search.upper, c.upper) << c.mode << " " << c.level << " " << c.own;
  }
}

// Without a platform the starts are refused, yet the conditions and settings are filled.
TEST_F(RankedSearchTest, TheSearchAndTheOwnRoomCarryTheWindowAndTheFilters) {
  GAME_CNetworkModeWork::RankSearch& settings = GAME_GetNetworkModeWork()->rankSearch;
  settings.mode = 3, settings.areaOnly = 1, settings.rttChoice = 3, settings.incompleterFilter = 1;
  // The first sign-in word is what the search later carries as its area.
  GAME_GetNetworkSession()->signInWords[0] = 0x4A50;
  search.ReadEnvironment();
  // Level 2 of the widening mode gives 50 + 2 * 50 = 150 either side, the distance checked below.
  GAME_StartRankedSearch(search, 2);
  const int32_t own = GAME_GetOwnRankedRating();
  // A reference, not a copy, so the checks after the list search further down read the new window
  // through the same name.
  const GAME_CNetworkServer::SearchConditions& c = GAME_GetNetworkServer()->search;
  EXPECT_EQ(c.matchType, 0);
  EXPECT_EQ(c.gameVersion, GAME_kNetworkVersion);
  EXPECT_EQ(c.psr, own);
  EXPECT_EQ(c.psrMin, std::max(0, own - 150));
  // Compared without a clamp, so this holds only while the own rating is at most 9850.
  EXPECT_EQ(c.psrMax, own + 150);
  EXPECT_EQ(c.area, 0x4A50);
  EXPECT_EQ(c.areaOnly, 1);
  EXPECT_EQ(c.excludeIncompleters, 1);
  EXPECT_EQ(search.rttFilter, 3u);

  // The room takes its limits from the window the search left behind, so it has to be created
  // after the search has started for the two to agree.
  GAME_CreateRankedRoom(search);
  const GAME_CNetworkServer::RoomSettings& r = GAME_GetNetworkServer()->roomSettings;
  EXPECT_EQ(r.flags & GAME_CNetworkServer::kRanked, GAME_CNetworkServer::kRanked);
  EXPECT_EQ(r.memberMax, 2);
  EXPECT_EQ(r.privateMax + r.spectatorMax, 0);
  EXPECT_EQ(r.rounds, 2);
  EXPECT_EQ(r.roundTime, 99);
  EXPECT_EQ(r.psrMin, c.psrMin);
  EXPECT_EQ(r.psrMax, c.psrMax);
  EXPECT_EQ(r.rttFilter, 3);
  EXPECT_EQ(r.areaFilter, 1);
  EXPECT_EQ(r.incompleterFilter, 1);

  // The room list: near is own +- 100, stronger from own + 50.
  settings.mode = 2;
  // The list search takes no level. In mode 2 its window begins 50 above the own rating, not the
  // 400 of level 0 in matchmaking.
  GAME_StartRankedListSearch(search);
  EXPECT_EQ(c.psrMin, own + 50);
  EXPECT_EQ(c.psrMax, 10000);
}

TEST_F(RankedSearchTest, NoResultsAndALoneCandidate) {
  EXPECT_EQ(GAME_ChooseRankedResult(search, rooms, 500), -1);
  rooms.Found({700});
  EXPECT_EQ(GAME_ChooseRankedResult(search, rooms, 500), 0) << "a lone candidate without filters is taken at once";
  // A round-trip filter, the room's or the search's, has the candidate weighed first.
  for (const bool own : {true, false}) {
    // A new search object drops the candidates of the round before; with them kept, the next call
    // would answer at once instead of returning -1.
    search = GAME_CRankedSearch();
    search.rttFilter = own ? 2 : 0;
    rooms.Room(0).rttFilter = own ? 0 : 1;
    // Choosing takes two calls: the first gathers the candidates and returns -1, the second picks
    // among them. Callers must therefore not read -1 as proof that nothing was found.
    EXPECT_EQ(GAME_ChooseRankedResult(search, rooms, 500), -1);
    EXPECT_EQ(GAME_ChooseRankedResult(search, rooms, 500), 0);
  }
}

TEST_F(RankedSearchTest, ARecentOpponentRanksTenThousandWorseAndIsTakenOnlyAlone) {
  GAME_NoteRecentOpponent("h0", 2);
  rooms.Found({500, 5400});  // the recent opponent's rating equals the own
  // Distance decides: room 0 is 0 away but gets 10000 added for the recent opponent, while room 1
  // is 5400 - 500 = 4900 away.
  EXPECT_EQ(GAME_ChooseRankedResult(search, rooms, 500), -1);
  EXPECT_EQ(Candidates(), std::vector<int32_t>({0, 1}));
  EXPECT_EQ(GAME_ChooseRankedResult(search, rooms, 500), 1) << "4900 apart beats 0 + 10000";
  EXPECT_EQ(GAME_ChooseRankedResult(search, rooms, 500), 1) << "until new results clear the list";

  // Only the search is renewed. The recent opponents are kept outside it, so "h0" still counts as
  // recent and is taken because it stands alone.
  search = GAME_CRankedSearch();
  rooms.Found({500});
  EXPECT_EQ(GAME_ChooseRankedResult(search, rooms, 500), 0);
}

TEST_F(RankedSearchTest, ElevenEqualResultsKeepTheFirstTenInOrder) {
  // All are 100 away and the list holds ten, so the eleventh, being no nearer, finds no place.
  // Equal distances then go to the lowest index.
  rooms.Found(std::vector<int16_t>(11, 600));
  EXPECT_EQ(GAME_ChooseRankedResult(search, rooms, 500), -1);
  EXPECT_EQ(Candidates(), std::vector<int32_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(GAME_ChooseRankedResult(search, rooms, 500), 0);

  // A nearer eleventh replaces the first candidate that is farther, and is then taken.
  search = GAME_CRankedSearch();
  std::vector<int16_t> ratings(11, 600);
  // Index 3 is now 300 away, index 10 only 50, and the rest 100. The replaced candidate is the
  // first one farther than 50, which is index 0, and not the farthest one at index 3.
  ratings[3] = 800, ratings[10] = 550;
  rooms.Found(ratings);
  GAME_ChooseRankedResult(search, rooms, 500);
  EXPECT_EQ(Candidates(), std::vector<int32_t>({10, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(GAME_ChooseRankedResult(search, rooms, 500), 10);
}

TEST_F(RankedSearchTest, TheRingKeepsTheLastFiveOpponents) {
  const char* names[] = {"Ada", "Bea", "Cid", "Dan", "Eve", "Fay"};
  // Six names go into five places, so "Ada" is lost and the other five remain.
  for (const char* name : names) GAME_NoteRecentOpponent(name, std::strlen(name));
  EXPECT_EQ(GAME_IsRecentOpponent("Ada"), 0) << "the sixth wrote over the first";
  for (int n = 1; n < 6; ++n) EXPECT_EQ(GAME_IsRecentOpponent(names[n]), 1) << names[n];
  // A member's 20-byte name that fills its field arrives without a zero.
  char full[20];
  std::memset(full, 'z', sizeof full);
  // The length is passed along because the field has no closing zero to stop at. This seventh name
  // takes the place of "Bea", the oldest one left.
  GAME_NoteRecentOpponent(full, sizeof full);
  EXPECT_EQ(GAME_IsRecentOpponent(std::string(20, 'z').c_str()), 1);
  EXPECT_EQ(GAME_IsRecentOpponent("Bea"), 0);
}

TEST_F(RankedSearchTest, RandomTimesComeFromTheSearchsOwnSeededGenerator) {
  GAME_CEnvPac* env = GAME_GetTextTable();
  // Two neighbouring values let 64 draws show both bounds, while equal bounds for the phase count
  // must give 6 each time.
  env->NetNextEventTime_Min = 120, env->NetNextEventTime_Max = 121;
  env->NetPhaseUpCount_Min = 6, env->NetPhaseUpCount_Max = 6;
  GAME_CRankedSearch a, b;
  // Equal seeds must yield equal sequences although the two searches draw in turn; with one shared
  // generator they would take alternate numbers and drift apart.
  a.SeedGenerator(5), b.SeedGenerator(5);
  bool sawMin = false, sawMax = false;
  for (int n = 0; n < 64; ++n) {
    a.ReadEnvironment(), b.ReadEnvironment();
    EXPECT_EQ(a.nextEventTime, b.nextEventTime);
    EXPECT_EQ(a.phaseUpCount, 6);
    sawMin |= a.nextEventTime == 120, sawMax |= a.nextEventTime == 121;
    ASSERT_TRUE(a.nextEventTime == 120 || a.nextEventTime == 121);
  }
  EXPECT_TRUE(sawMin && sawMax) << "both bounds are inclusive";
  // The text table is global and TearDown does not restore it, so the changed bounds are put back
  // here.
  env->SetNetDefaults();
}

}  // namespace
