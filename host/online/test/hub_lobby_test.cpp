/*
 * Runs two signed-in clients, alba and bram, against one hub and follows lobbies from creation
 * through search, joining, member data and a change of owner to invitations. Requests return a
 * call id and their answers arrive later as events, so the tests wait for the matching event
 * before they look at a result. State that a client's reader thread changes without an event is
 * polled with WaitUntil. Identity rules, taken names and the pinned hub key are tested here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "host/online/test/hub_test_util.h"

namespace {

using namespace hubtest;

class HubLobbyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(hub_.Start(TestHubOptions("hub"), &error)) << error;
    for (const char* name : {"alba", "bram"}) {
      // Held by pointer, so a Client keeps its address while the vector grows; an EventWaiter
      // stores that address.
      auto c = std::make_unique<Client>();
      ASSERT_TRUE(c->Connect(TestClientOptions(hub_.Port(), name), &error)) << error;
      clients_.push_back(std::move(c));
    }
  }

  Client& A() { return *clients_[0]; }
  Client& B() { return *clients_[1]; }

  LobbyId Create(Client& c, const KeyValues& data, uint16_t max = 6) {
    EventWaiter w(&c);
    ClientEvent e;
    const CallId call = c.CreateLobby(2, max);
    EXPECT_TRUE(w.Wait(ClientEvent::LobbyCreated, &e, call));
    EXPECT_EQ(e.result, 1u);
    // One update is awaited for each key set. Without that wait, a search by the other client
    // could reach the hub before the data does and miss the lobby.
    for (const auto& [k, v] : data) c.SetLobbyData(e.lobby, k, v);
    // Data changes come back as updates; wait for the last one.
    for (size_t i = 0; i < data.size(); ++i) EXPECT_TRUE(w.Wait(ClientEvent::LobbyDataUpdate, &e));
    return e.lobby;
  }

  std::vector<LobbyId> Search(Client& c, const std::vector<LobbyFilter>& filters) {
    EventWaiter w(&c);
    ClientEvent e;
    // The request is sent while the arguments are evaluated, before Wait begins. An answer that
    // comes at once is not lost, because it stays in the client's event queue until Wait takes it.
    EXPECT_TRUE(w.Wait(ClientEvent::LobbyList, &e, c.RequestLobbyList(filters)));
    return e.lobbies;
  }

  // Declared before the clients, so it is destroyed after them and they disconnect from a hub that
  // still exists.
  hub::Hub hub_;
  std::vector<std::unique_ptr<Client>> clients_;
};

// The 25 keys a host publishes, with the values of one room.
KeyValues RoomKeys(const std::string& host, int psr, int started) {
  // The search window reaches 200 to either side of the host's own value: psr 1000 publishes a
  // minimum of 800 and a maximum of 1200. With "name" the list holds 26 pairs.
  return {{"name", "room of " + host},      {"BTL_ENABLE_UNLIMCHAR", "2"}, {"BTL_POLICY_LEVEL", "0"},
          {"BTL_POLICY_VOICECHAT", "1"},    {"BTL_ROUNDS", "3"},           {"BTL_ROUNDTIME", "99"},
          {"BTL_ROTATIONTYPE", "0"},        {"BTL_SPECTATOR_MAX", "2"},    {"BTL_SPECTATOR_NOW", "0"},
          {"GAME_VERSION", "4096"},         {"PLAYER_ID", "1234567890123"}, {"PLAYER_AREA", "7"},
          {"SEARCH_AREA_FILTER", "0"},      {"SEARCH_INCOMPLETER", "0"},   {"RTT_FILTER", "0"},
          {"SEARCH_PSR_MAX", std::to_string(psr + 200)}, {"SEARCH_PSR_MIN", std::to_string(psr - 200)},
          {"PLAYER_PSR", std::to_string(psr)}, {"BTL_CATALOG_VERSION", "5"}, {"SEARCH_INCOMP_FILTER", "0"},
          {"MATCH_TYPE", "0"},              {"PRIVATE_MAX", "0"},          {"PRIVATE_NOW", "0"},
          {"MEMBER_MAX", "6"},              {"HOST_NAME", host},           {"BTL_STARTED", std::to_string(started)}};
}

LobbyFilter Num(const std::string& key, int64_t n, int8_t cmp) { return {kFilterNumeric, cmp, key, n, {}}; }

TEST(HubIdentityTest, IdsPassTheValidityRule) {
  // An id is put together from the universe in the top 8 bits, the type in the next 4, the
  // instance in the 20 below and the account in the low 32. Each refused row breaks a rule in one
  // of these parts: MakeUserId(0) has account 0, and the last row has type 11.
  struct Case {
    uint64_t id;
    bool valid;
  } cases[] = {
      {MakeUserId(1), true},          {MakeUserId(0), false},
      {MakeLobbyId(1), true},         {0, false},
      {(1ull << 56) | (1ull << 52) | (5ull << 32) | 1, false},  // instance above 4
      {(5ull << 56) | (1ull << 52) | 1, false},                 // universe 5
      {(1ull << 56) | (7ull << 52) | (1ull << 32) | 1, false},  // type 7 with an instance
      {(1ull << 56) | (3ull << 52), false},                      // type 3, account 0
      {(1ull << 56) | (11ull << 52) | 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidId(c.id), c.valid) << std::hex << c.id;
  EXPECT_EQ(AccountTypeOf(MakeLobbyId(3)), 8u);
  // The top 8 bits must stay zero and 0 itself must not come up. One good handle would say little
  // about the next, so a hundred are made.
  for (int i = 0; i < 100; ++i) {
    const ShareHandle h = NewShareHandle();
    EXPECT_EQ(h >> 56, 0u);
    EXPECT_NE(h, 0u);
  }
}

TEST_F(HubLobbyTest, SignInGivesValidIdsAndRefusesATakenName) {
  EXPECT_TRUE(IsValidId(A().Id()));
  EXPECT_EQ(AccountTypeOf(A().Id()), 1u);
  EXPECT_NE(A().Id(), B().Id());
  EXPECT_EQ(A().Name(), "alba");
  // Another key under a taken name.
  Client other;
  std::string error;
  // The other key folder gives this client a fresh key. The hub ties a name to the key that first
  // used it, so the name alone does not get in.
  EXPECT_FALSE(other.Connect(TestClientOptions(hub_.Port(), "alba", "other-keys"), &error));
  EXPECT_NE(error.find("\"alba\" is taken"), std::string::npos) << error;
  // The same key signs in again as the same user.
  const UserId first = A().Id();
  A().Disconnect();
  ASSERT_TRUE(A().Connect(TestClientOptions(hub_.Port(), "alba"), &error)) << error;
  EXPECT_EQ(A().Id(), first);
  EXPECT_GE(hub_.Counters().refusedSignIns.load(), 1u);
}

TEST_F(HubLobbyTest, AHubWithAnotherKeyAtAPinnedAddressIsRefused) {
  const uint16_t port = hub_.Port();
  // The client remembers a hub's key by address, so the second hub needs the very same port, and
  // the first must let go of it before the second can listen.
  hub_.Stop();
  hub::Hub impostor;
  hub::HubOptions o = TestHubOptions("impostor");
  o.port = port;
  std::string error;
  ASSERT_TRUE(impostor.Start(o, &error)) << error;
  // This client is new and holds nothing in memory; the hub key it compares with comes from the
  // "keys" folder that alba used during SetUp.
  Client c;
  EXPECT_FALSE(c.Connect(TestClientOptions(port, "alba"), &error));
  EXPECT_NE(error.find("different key"), std::string::npos) << error;
}

TEST_F(HubLobbyTest, SearchFiltersByEveryComparisonAndHidesOwnAndStartedLobbies) {
  const LobbyId low = Create(A(), RoomKeys("alba", 1000, 0));
  const LobbyId started = Create(A(), RoomKeys("alba", 1500, 1));
  Create(B(), RoomKeys("bram", 3000, 0));  // B's own, hidden from B by HOST_NAME
  const LobbyId high = Create(A(), RoomKeys("alba", 2000, 0));
  // Leaves out the lobbies whose HOST_NAME is the searcher's own name, the way a player's search
  // skips his own rooms.
  auto hostNot = [](const std::string& me) { return LobbyFilter{kFilterString, kNotEqual, "HOST_NAME", 0, me}; };
  // Matches come back in order of creation, here 1000, 1500, 2000, unless a near filter sorts them
  // by distance. Near 1900 the distances are 100 for high, 400 for started and 900 for low; near
  // 1100 the order turns round. In the ranked window 1600 fits the 1300 to 1700 of the started
  // lobby alone, and BTL_STARTED then removes that one. A lobby without the key a filter names
  // does not match.
  struct Case {
    const char* what;
    std::vector<LobbyFilter> filters;
    std::vector<LobbyId> expected;
  } cases[] = {
      {"equal", {hostNot("bram"), Num("PLAYER_PSR", 1000, kEqual)}, {low}},
      {"not equal", {hostNot("bram"), Num("PLAYER_PSR", 1000, kNotEqual)}, {started, high}},
      {"less", {hostNot("bram"), Num("PLAYER_PSR", 1500, kLess)}, {low}},
      {"equal or less", {hostNot("bram"), Num("PLAYER_PSR", 1500, kEqualOrLess)}, {low, started}},
      {"greater", {hostNot("bram"), Num("PLAYER_PSR", 1500, kGreater)}, {high}},
      {"equal or greater", {hostNot("bram"), Num("PLAYER_PSR", 1500, kEqualOrGreater)}, {started, high}},
      {"not started", {hostNot("bram"), Num("BTL_STARTED", 0, kEqual)}, {low, high}},
      {"near 1900", {hostNot("bram"), {kFilterNear, kEqual, "PLAYER_PSR", 1900, {}}}, {high, started, low}},
      {"near 1100", {hostNot("bram"), {kFilterNear, kEqual, "PLAYER_PSR", 1100, {}}}, {low, started, high}},
      {"ranked window", {hostNot("bram"), Num("SEARCH_PSR_MAX", 1600, kEqualOrGreater),
                         Num("SEARCH_PSR_MIN", 1600, kEqualOrLess), Num("BTL_STARTED", 0, kEqual)}, {}},
      {"missing key", {hostNot("bram"), Num("NO_SUCH_KEY", 0, kEqual)}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Search(B(), c.filters), c.expected) << c.what;
  // The own lobbies never appear.
  const std::vector<LobbyId> mine = Search(A(), {hostNot("alba")});
  ASSERT_EQ(mine.size(), 1u);
  LobbySnapshot s;
  // A has not joined this lobby, yet can read its data once the search has answered.
  ASSERT_TRUE(A().GetLobby(mine[0], &s));
  const auto host = std::find_if(s.data.begin(), s.data.end(), [](auto& p) { return p.first == "HOST_NAME"; });
  ASSERT_NE(host, s.data.end());
  EXPECT_EQ(host->second, "bram");
  EXPECT_EQ(s.data.size(), 26u);  // the 25 keys and "name"
}

TEST_F(HubLobbyTest, SixtyLobbiesGiveFifty) {
  for (int i = 0; i < 60; ++i) Create(A(), {{"GAME_VERSION", "4096"}});
  // All 60 lobbies match the filter, so the 10 that are absent are cut by the limit on results and
  // not by the comparison.
  EXPECT_EQ(Search(B(), {Num("GAME_VERSION", 4096, kEqual)}).size(), 50u);
}

TEST_F(HubLobbyTest, MemberDataReachesTheOthersAndOwnershipPassesOn) {
  const LobbyId lobby = Create(A(), {{"name", "r"}});
  EventWaiter wa(&A()), wb(&B());
  ClientEvent e;
  ASSERT_TRUE(wb.Wait(ClientEvent::LobbyEntered, &e, B().JoinLobby(lobby)));
  EXPECT_EQ(e.result, 1u);
  B().SetMemberData(lobby, "hDCODE", "81985529216486895");
  bool seen = false;
  // Other changes to the lobby raise the same kind of event, so the loop goes on until one names B
  // as the member and the snapshot holds B's data. If no such event comes, Wait times out, the
  // loop ends and seen stays false.
  while (!seen && wa.Wait(ClientEvent::LobbyDataUpdate, &e)) {
    LobbySnapshot s;
    ASSERT_TRUE(A().GetLobby(lobby, &s));
    for (const LobbyMember& m : s.members)
      if (m.user == B().Id() && !m.data.empty()) {
        EXPECT_EQ(m.data[0].second, "81985529216486895");
        seen = e.member == B().Id();
      }
  }
  EXPECT_TRUE(seen);
  // Lobby members are given each other's datagram keys; others are not. A's key reaches B
  // after B's entry, on B's own connection, so B's reader may not have taken it yet.
  EXPECT_TRUE(A().Peers().HasPeer(B().Id()));
  EXPECT_TRUE(WaitUntil([&] { return B().Peers().HasPeer(A().Id()); }));
  // The owner leaves while B is still inside, so the lobby must live on with B as its owner and
  // single member.
  A().LeaveLobby(lobby);
  LobbySnapshot s;
  EXPECT_TRUE(WaitUntil([&] { return B().GetLobby(lobby, &s) && s.owner == B().Id() && s.members.size() == 1; }));
  EXPECT_EQ(s.owner, B().Id());
  EXPECT_EQ(s.members.size(), 1u);
  EXPECT_TRUE(WaitUntil([&] { return !B().Peers().HasPeer(A().Id()); }));
}

TEST_F(HubLobbyTest, FullAndMissingLobbiesRefuseAndAnInvitationArrivesAsAJoinRequest) {
  // The creator counts as a member, so a lobby for one is full from the start.
  const LobbyId one = Create(A(), {}, 1);
  EventWaiter wa(&A()), wb(&B());
  ClientEvent e;
  ASSERT_TRUE(wb.Wait(ClientEvent::LobbyEntered, &e, B().JoinLobby(one)));
  EXPECT_EQ(e.result, 4u);  // full
  ASSERT_TRUE(wb.Wait(ClientEvent::LobbyEntered, &e, B().JoinLobby(MakeLobbyId(999))));
  EXPECT_EQ(e.result, 2u);  // gone
  // The invitation goes by user name and reaches B although the lobby is full. It brings the lobby
  // and the sender, and joining is left to the receiver.
  A().Invite("bram", one);
  ASSERT_TRUE(wb.Wait(ClientEvent::JoinRequested, &e));
  EXPECT_EQ(e.lobby, one);
  EXPECT_EQ(e.member, A().Id());
}

}  // namespace
