// Team battles on the host with hand-made members' messages: team choice, fighter and
// order picks, the match list with its points, the decider, winner stays, forfeits, and
// the refusals of picks that name another member, another team or no position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/net_packet_queue.h"
#include "game/framework/game_work.h"
#include "game/online/char_select_link.h"
#include "game/online/datagram_check.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/room_membership.h"
#include "game/online/session_room_view.h"
#include "game/online/team_battle.h"

namespace {

VX_NetAddress TeamPeer(int n) { return VX_NetAddress::FromId(0x2300000000ull + uint64_t(n)); }

std::vector<uint8_t> TeamMsg(uint16_t type, std::vector<uint8_t> payload = {}) {
  const uint16_t size = uint16_t(4 + payload.size());
  std::vector<uint8_t> m = {uint8_t(size), uint8_t(size >> 8), uint8_t(type), uint8_t(type >> 8)};
  m.insert(m.end(), payload.begin(), payload.end());
  return m;
}

class TeamBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    queue = VX_NetPacketQueue::Get();
    ASSERT_TRUE(queue->Init(0x20000, 0x20000, 0));
    ASSERT_TRUE(queue->InitResend(7, 1024));
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    session->SeedGenerator(11);
    net = GAME_GetNetSequence();
    net->Reset();
    server = GAME_GetNetworkServer();
    server->Initialise();
    server->noticesEnabled = 1;
    server->SetRoomView(GAME_GetSessionRoomView());
  }
  void TearDown() override {
    server->SetRoomView(nullptr);
    server->roomSettings = GAME_CNetworkServer::RoomSettings();
    net->Reset();
    session->Reinitialise();
    VX_NetPacketQueue::Free();
  }
  // The host and `members` more in a team room of this mode.
  void Room(int members, uint8_t mode) {
    session->playerId = TeamPeer(0).Id();
    std::strcpy(session->name, "Host");
    server->roomSettings.ownSteamId = session->playerId;
    GAME_BuildHostRoom();
    for (int n = 1; n <= members; ++n) {
      GAME_JoinRequest r;
      r.playerId = r.steamId = TeamPeer(n).Id();
      std::snprintf(r.name, sizeof r.name, "M%d", n);
      ASSERT_EQ(GAME_GetSessionRoomView()->AddMember(r, GAME_CServerRoomView::kFlagPlayerSeat, TeamPeer(n)), n);
    }
    session->room.teamMode = mode;
    ASSERT_TRUE(session->IsTeamRoom());
  }
  // Teams, fixed fighters and order positions set straight, the series about to start.
  void Teams(std::vector<std::pair<uint8_t, uint8_t>> choiceAndPosition) {
    for (size_t n = 0; n < choiceAndPosition.size(); ++n) {
      Rec(int(n)).st.teamChoice = choiceAndPosition[n].first;
      GAME_CMemberEntry& e = session->match.entries[n];
      e.fixed = 1, e.character = uint8_t(n), e.orderPosition = choiceAndPosition[n].second;
    }
    session->room.flagByte |= GAME_CRoomBlock::kLocked;
    GAME_TeamBattle_BuildNameLists();
    AllIn(kMemberTeamSet);
  }
  void AllIn(uint16_t state) {
    for (GAME_CMemberRecord& m : session->room.members)
      if (m.IsPresent()) m.st.state = state;
  }
  void Receive(const std::vector<uint8_t>& m, int from) { ASSERT_TRUE(queue->PushReceived(m.data(), TeamPeer(from))); }
  void Dispatch() { net->DispatchMessages(); }
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Drain() {
    queue->ResendTick();
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> out;
    const uint8_t* m;
    VX_NetAddress to;
    while (uint32_t n = queue->PopSend(&m, &to)) out.push_back({uint16_t(VX_NetMessageType(m)), {m, m + n}});
    queue->FlushSent();
    return out;
  }
  static int Count(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& sent, uint16_t type) {
    return int(std::count_if(sent.begin(), sent.end(), [&](const auto& s) { return s.first == type; }));
  }
  // Everyone else is ready for the next match; the last member's 0x23 completes it.
  void NextMatch(int last) {
    for (GAME_CMemberRecord& m : session->room.members)
      if (m.IsPresent()) m.st.state = m.index == last ? kMemberTeamMatchDone : kMemberTeamNext;
    Receive(TeamMsg(kNetTeamNextReady), last);
    Dispatch();
  }
  // A member reports the match (0 team 1's fighter won, 1 team 2's, 2 a draw).
  void Report(int from, uint8_t word) {
    Receive(TeamMsg(kNetTeamResult, {0xE8, 3, 0, 0, 0xE8, 3, 0, 0, word, 0, 0, 0}), from);
    Dispatch();
  }
  GAME_CMemberRecord& Rec(int i) { return session->room.members[i]; }
  const GAME_CTeamSection& Team() const { return session->match.team; }
  int Fighter(int side) const { return session->room.fighter[side]; }

  VX_NetPacketQueue* queue = nullptr;
  GAME_CNetworkSession* session = nullptr;
  GAME_CNetSequence* net = nullptr;
  GAME_CNetworkServer* server = nullptr;
};

TEST_F(TeamBattleTest, TeamChoiceTakesTheTeamUntilItIsFullInModeOne) {
  Room(4, 1);
  GAME_SendTeamChoice(kTeam1, 0);
  Receive(TeamMsg(kNetTeamChoice, {kTeam1, 0, 1, 0}), 1);
  Receive(TeamMsg(kNetTeamChoice, {kTeam1, 0, 2, 0}), 2);  // another team mode: ignored
  Receive(TeamMsg(kNetTeamChoice, {kTeamWatch, 0, 1, 0}), 3);
  Dispatch();
  EXPECT_EQ(Rec(0).st.teamChoice, kTeam1);
  EXPECT_EQ(Rec(0).st.teamFlags, 1);
  EXPECT_EQ(Rec(1).st.teamChoice, kTeam1);
  EXPECT_EQ(Rec(2).st.teamChoice, kTeamNone);
  EXPECT_EQ(Rec(3).st.teamChoice, kTeamWatch);
  EXPECT_EQ(Rec(3).st.teamFlags, 4);
  Receive(TeamMsg(kNetTeamChoice, {kTeam1, 0, 1, 0}), 2);
  Receive(TeamMsg(kNetTeamChoice, {kTeam1, 0, 1, 0}), 4);  // a fourth member: team 1 is full
  Receive(TeamMsg(kNetTeamChoice, {9, 0, 1, 0}), 3);        // no such team
  Dispatch();
  EXPECT_EQ(Rec(2).st.teamChoice, kTeam1);
  EXPECT_EQ(Rec(4).st.teamChoice, kTeamNone);
  EXPECT_EQ(Rec(4).st.teamFlags, 0);
  EXPECT_EQ(Rec(3).st.teamChoice, kTeamNone);
  Receive(TeamMsg(kNetTeamChoice, {kTeam1, 1, 1, 0}), 2);  // cancel
  Dispatch();
  EXPECT_EQ(Rec(2).st.teamChoice, kTeamNone);
  EXPECT_EQ(Rec(2).st.teamFlags, 0);
  session->room.teamMode = 2;
  Receive(TeamMsg(kNetTeamChoice, {kTeam1, 0, 2, 0}), 4);
  Dispatch();
  EXPECT_EQ(Rec(4).st.teamChoice, kTeam1) << "winner stays has no team limit";
}

TEST_F(TeamBattleTest, StartChecksByTeamMode) {
  struct Case {
    uint8_t mode;
    int team1, team2, canStart;
  };
  for (const Case c : {Case{1, 2, 2, 1}, Case{1, 1, 1, 0}, Case{1, 3, 2, 0}, Case{1, 3, 3, 1}, Case{2, 1, 2, 1},
                       Case{2, 2, 1, 1}, Case{2, 3, 0, 0}, Case{2, 1, 1, 0}}) {
    SetUp();
    Room(c.team1 + c.team2 - 1, c.mode);
    for (int n = 0; n < c.team1 + c.team2; ++n) Rec(n).st.teamChoice = n < c.team1 ? kTeam1 : kTeam2;
    EXPECT_EQ(GAME_TeamBattle_CanStart(), c.canStart) << int(c.mode) << ": " << c.team1 << " v " << c.team2;
    TearDown();
  }
  SetUp();
}

// Two against two in team mode 1, from the team choice to the decider: positions 1 and 2
// each play once, the teams are level, nobody holds position 3, so team 1's first fighter
// (team 1 won the first match) meets team 2's second.
TEST_F(TeamBattleTest, TwoAgainstTwoEveryPairOnceThenADecider) {
  Room(3, 1);
  Receive(TeamMsg(kNetTeamChoice, {kTeam1, 0, 1, 0}), 1);
  Receive(TeamMsg(kNetTeamChoice, {kTeam2, 0, 1, 0}), 2);
  Receive(TeamMsg(kNetTeamChoice, {kTeam2, 0, 1, 0}), 3);
  GAME_SendTeamChoice(kTeam1, 0);
  Dispatch();
  ASSERT_EQ(GAME_TeamBattle_Start(), 1);
  EXPECT_TRUE(session->IsMatchLocked());
  EXPECT_EQ(Count(Drain(), kNetOrderSelect), 3);

  // Fighter picks; a pick naming another member's index is refused.
  AllIn(kMemberCharacterSelect);
  GAME_SendTeamSelection(0, 4, 2, 0, 0, 0, 0);
  Receive(TeamMsg(kNetTeamEntry, {7, 4, 2, 0, 0, 0, 3, 0}), 2);
  Receive(TeamMsg(kNetTeamEntry, {7, 6, 1, 0, 0, 0, 1, 0}), 1);
  Receive(TeamMsg(kNetTeamEntry, {8, 6, 1, 0, 0, 0, 2, 0}), 2);
  Dispatch();
  EXPECT_FALSE(session->match.entries[3].fixed);
  EXPECT_EQ(net->refusedMessages, 1u);
  auto sent = Drain();
  EXPECT_EQ(Count(sent, kNetTeamEntryAnswer), 2);
  EXPECT_EQ(Count(sent, kNetOrderStage), 0) << "member 3 has not picked";
  for (const auto& s : sent) {
    if (s.first != kNetTeamEntryAnswer) continue;
    EXPECT_TRUE(s.second[70] == 7 || s.second[70] == 8) << "the echo byte";
  }
  Receive(TeamMsg(kNetTeamEntry, {9, 8, 0, 0, 0, 0, 3, 0}), 3);
  Dispatch();
  sent = Drain();
  EXPECT_EQ(Count(sent, kNetOrderStage), 3) << "everyone fixed: stage selection";
  EXPECT_EQ(session->match.entries[0].stageChooser, 1) << "the first member of team 1 chooses the stage";
  for (int n = 0; n < 4; ++n) EXPECT_EQ(session->match.entries[n].orderPosition, 255);

  // Order picks: a held position, another team's pick and one beyond five are not taken.
  AllIn(kMemberTeamOrder);
  GAME_SendTeamOrder(kTeam1, 2);
  Receive(TeamMsg(kNetTeamOrderPick, {kTeam1, 2, 1, 0}), 1);
  Receive(TeamMsg(kNetTeamOrderPick, {kTeam1, 1, 2, 0}), 2);
  Receive(TeamMsg(kNetTeamOrderPick, {kTeam2, 9, 2, 0}), 2);
  Dispatch();
  EXPECT_EQ(session->match.entries[0].orderPosition, 2);
  EXPECT_EQ(session->match.entries[1].orderPosition, 255);
  EXPECT_EQ(session->match.entries[2].orderPosition, 255);
  Receive(TeamMsg(kNetTeamOrderPick, {kTeam1, 0, 1, 0}), 1);  // random
  Receive(TeamMsg(kNetTeamOrderPick, {kTeam2, 0, 2, 0}), 2);
  Receive(TeamMsg(kNetTeamOrderPick, {kTeam2, 0, 3, 0}), 3);  // both of team 2 random
  Dispatch();
  EXPECT_EQ(Count(Drain(), kNetOrderTeamSet), 3);
  // A drawn position that leaves a gap makes the whole team draw again.
  EXPECT_EQ((std::set<int>{session->match.entries[0].orderPosition, session->match.entries[1].orderPosition}),
            (std::set<int>{1, 2}));
  EXPECT_EQ((std::set<int>{session->match.entries[2].orderPosition, session->match.entries[3].orderPosition}),
            (std::set<int>{1, 2}));
  const int team1First = session->match.entries[0].orderPosition == 1 ? 0 : 1;
  const int team1Second = 1 - team1First;
  EXPECT_STREQ(Team().names[0][0], Rec(team1First).profile.name);
  EXPECT_STREQ(Team().names[0][1], Rec(team1Second).profile.name);
  EXPECT_EQ(GAME_TeamBattle_CountMembers(kTeam2), 2);
  const int team2First = session->match.entries[2].orderPosition == 1 ? 2 : 3;
  const int team2Second = 5 - team2First;

  // First match: position 1 against position 1; team 1 wins.
  AllIn(kMemberTeamSet);
  GAME_SendTeamNextReady();
  EXPECT_EQ(Rec(0).st.state, kMemberTeamNext);
  NextMatch(3);
  EXPECT_EQ(Rec(0).st.state, kMemberTeamInfo);
  EXPECT_EQ(Count(Drain(), kNetOrderTeamNext), 3);
  EXPECT_EQ(Fighter(0), team1First);
  EXPECT_EQ(Fighter(1), team2First);
  EXPECT_EQ(Team().matches[0].member[0], team1First);
  EXPECT_EQ(Team().matches[0].member[1], team2First);
  EXPECT_EQ(session->match.choice.side[0].character, session->match.entries[team1First].character);
  Report(1, 0);
  EXPECT_EQ(Rec(1).st.state, kMemberTeamMatchDone);
  EXPECT_EQ(Count(Drain(), kNetTeamResultAnswer), 1);

  // Second match: position 2 against position 2; team 2 wins: level on points.
  NextMatch(2);
  EXPECT_EQ(Team().matches[0].result[0], kTeamWon);
  EXPECT_EQ(Team().matches[0].result[1], kTeamLost);
  EXPECT_EQ(Fighter(0), team1Second);
  EXPECT_EQ(Fighter(1), team2Second);
  Report(1, 1);
  NextMatch(2);
  EXPECT_EQ(GAME_TeamBattle_GetResult(kTeam1), 2);
  ASSERT_EQ(Team().decider, 1) << "level, nobody at position 3: a decider";
  EXPECT_EQ(Team().deciderMember[0], team1First) << "team 1 won the first match with its first fighter";
  EXPECT_EQ(Team().deciderMember[1], team2Second) << "against team 2's fighter of the second match";
  EXPECT_EQ(Fighter(0), team1First);
  EXPECT_EQ(Fighter(1), team2Second);
  EXPECT_EQ(Team().matches[2].member[0], team1First);
  EXPECT_EQ(GAME_TeamBattle_CurrentMatch(), 2);
  EXPECT_EQ(GAME_TeamBattle_AdvanceMatch(), 1);
  Report(1, 1);
  NextMatch(2);
  EXPECT_EQ(Team().deciderSettled, 1);
  EXPECT_EQ(GAME_TeamBattle_GetResult(kTeam2), 1);
  EXPECT_EQ(GAME_TeamBattle_GetResult(kTeam1), 0);
  EXPECT_EQ(GAME_TeamBattle_AdvanceMatch(), 0) << "the series is over";
}

// Winner stays: only the loser moves on, and the last match decides even when the points
// are level. Team 1: members 0 and 1; team 2: members 2, 3 and 4.
TEST_F(TeamBattleTest, WinnerStaysAndTheLastMatchDecides) {
  Room(4, 2);
  Teams({{kTeam1, 1}, {kTeam1, 2}, {kTeam2, 1}, {kTeam2, 2}, {kTeam2, 3}});
  NextMatch(4);
  const int expected[4][2] = {{0, 2}, {0, 3}, {0, 4}, {1, 4}};
  const uint8_t words[4] = {0, 0, 1, 1};
  for (int match = 0; match < 4; ++match) {
    EXPECT_EQ(Fighter(0), expected[match][0]) << "match " << match;
    EXPECT_EQ(Fighter(1), expected[match][1]) << "match " << match;
    Report(1, words[match]);
    NextMatch(4);
  }
  EXPECT_EQ(GAME_TeamBattle_GetResult(kTeam2), 1) << "team 2 won the last match";
  EXPECT_EQ(GAME_TeamBattle_GetResult(kTeam1), 0);
  session->room.teamMode = 1;
  EXPECT_EQ(GAME_TeamBattle_GetResult(kTeam1), 2) << "on points the teams are level";
  session->room.teamMode = 2;
  EXPECT_EQ(GAME_TeamBattle_AdvanceMatch(), 0) << "team 1 has nobody left";
  EXPECT_EQ(Team().matches[4].result[1], kTeamWon);
}

// Points over the played entries (win 3, draw 1), by mode.
TEST_F(TeamBattleTest, PointsAndTheLastResultByMode) {
  struct Case {
    uint8_t mode;
    uint8_t results[3][2];
    int team1;
  };
  const Case cases[] = {
      {1, {{1, 0}, {2, 2}, {255, 255}}, 1},  // 4 : 1
      {1, {{1, 0}, {0, 1}, {255, 255}}, 2},  // 3 : 3
      {1, {{2, 2}, {0, 1}, {2, 2}}, 0},      // 2 : 5
      {2, {{1, 0}, {2, 2}, {255, 255}}, 2},  // the draw is the last
      {2, {{0, 1}, {1, 0}, {255, 255}}, 1},
  };
  Room(3, 1);
  for (const Case& c : cases) {
    session->room.teamMode = c.mode;
    for (int m = 0; m < 3; ++m) std::memcpy(session->match.team.matches[m].result, c.results[m], 2);
    EXPECT_EQ(GAME_TeamBattle_GetResult(kTeam1), c.team1) << int(c.mode) << " " << int(c.results[0][0]);
  }
}

// A fighter that left before its match loses it unplayed; with both gone it is a draw.
TEST_F(TeamBattleTest, AMemberWhoLeftForfeitsItsMatch) {
  struct Case {
    std::vector<int> leaving;
    uint8_t result[2];
  };
  for (const Case& c : {Case{{3}, {kTeamWon, kTeamLost}}, Case{{1}, {kTeamLost, kTeamWon}}, Case{{1, 3}, {kTeamDraw, kTeamDraw}}}) {
    SetUp();
    Room(3, 1);
    Teams({{kTeam1, 1}, {kTeam1, 2}, {kTeam2, 1}, {kTeam2, 2}});
    NextMatch(3);
    Report(2, 0);
    for (int n : c.leaving) GAME_GetSessionRoomView()->RemoveMember(n);
    NextMatch(2);
    EXPECT_EQ(GAME_TeamBattle_AdvanceMatch(), 0);
    EXPECT_EQ(Team().matches[1].result[0], c.result[0]);
    EXPECT_EQ(Team().matches[1].result[1], c.result[1]);
    EXPECT_EQ(Team().decider, 0);
    TearDown();
  }
  SetUp();
}

TEST_F(TeamBattleTest, OrderingFillsRandomPositionsAndDrawsAgainOverAGap) {
  struct Case {
    std::vector<uint8_t> positions;
    std::set<int> expected;
  };
  for (const Case& c : {Case{{3, 1}, {1, 2}}, Case{{0, 0, 2}, {1, 2, 3}}, Case{{2, 0}, {1, 2}}}) {
    SetUp();
    Room(int(c.positions.size()), 2);
    std::vector<std::pair<uint8_t, uint8_t>> teams;
    for (uint8_t p : c.positions) teams.push_back({kTeam1, p});
    teams.push_back({kTeam2, 1});
    Teams(teams);
    GAME_TeamBattle_OrderTeams();
    std::set<int> got;
    for (size_t n = 0; n < c.positions.size(); ++n) got.insert(session->match.entries[n].orderPosition);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(GAME_TeamBattle_CountMembers(kTeam1), int(c.positions.size()));
    TearDown();
  }
  SetUp();
}

TEST_F(TeamBattleTest, OrderingASixMemberTeamEndsWithOneLeftOut) {
  Room(5, 2);
  Teams({{kTeam1, 0}, {kTeam1, 0}, {kTeam1, 0}, {kTeam1, 0}, {kTeam1, 0}, {kTeam1, 0}});
  GAME_TeamBattle_OrderTeams();
  std::set<int> got;
  for (const GAME_CMemberEntry& e : session->match.entries) got.insert(e.orderPosition);
  EXPECT_EQ(got, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(TeamBattleTest, TheNextPairKeepsApartInColourAndSide) {
  Room(1, 1);
  Teams({{kTeam1, 1}, {kTeam2, 1}});
  for (GAME_CMemberEntry& e : session->match.entries) e.character = 5, e.colour = 11, e.side = 1;
  NextMatch(1);
  EXPECT_EQ(session->match.choice.side[0].colour, 11);
  EXPECT_EQ(session->match.choice.side[1].colour, 0);
  EXPECT_EQ(session->match.choice.side[1].sideAssign, 0);
  // The host's next-match order reads as sound on a member.
  const auto sent = Drain();
  ASSERT_EQ(Count(sent, kNetOrderTeamNext), 1);
  for (const auto& [type, bytes] : sent) {
    if (type != kNetOrderTeamNext) continue;
    GAME_CRoomSnapshot snap;
    const char* bad = GAME_ReadRoomSnapshot(bytes.data(), VX_NetMessageSize(bytes.data()), &snap);
    EXPECT_EQ(bad, nullptr) << (bad ? bad : "");
  }
}

TEST_F(TeamBattleTest, AResultWordOfNoSideIsRefused) {
  Room(1, 1);
  Teams({{kTeam1, 1}, {kTeam2, 1}});
  Report(1, 7);
  EXPECT_EQ(Team().result, 255u);
  EXPECT_EQ(net->refusedMessages, 1u);
  Report(1, 255);
  EXPECT_EQ(Team().result, 255u) << "a watcher's report stores no result";
  EXPECT_EQ(Rec(1).st.state, kMemberTeamMatchDone);
}

// The same room seen from member 1: the host's orders and answers from its address.
TEST_F(TeamBattleTest, AMemberTakesTheNextMatchOrderAndReportsItsMatch) {
  Room(3, 1);
  Teams({{kTeam1, 1}, {kTeam1, 2}, {kTeam2, 1}, {kTeam2, 2}});
  session->match.team.values[0] = 640;
  uint8_t next[GAME_kMaxNetMessage], teamSet[GAME_kMaxNetMessage];
  ASSERT_TRUE(GAME_WriteRoomSnapshot(*session, kNetOrderTeamNext, next));
  ASSERT_TRUE(GAME_WriteRoomSnapshot(*session, kNetOrderTeamSet, teamSet));
  session->room.self = 1;
  session->playerId = TeamPeer(1).Id();
  std::memset(session->match.team.names, 0, sizeof session->match.team.names);
  session->match.team.values[0] = 0;
  Drain();

  // 0x14 rebuilds the order lists from the member entries.
  Rec(1).st.state = kMemberTeamOrder;
  ASSERT_TRUE(queue->PushReceived(teamSet, TeamPeer(0)));
  Dispatch();
  EXPECT_STREQ(Team().names[0][1], "M1");
  EXPECT_STREQ(Team().names[1][0], "M2");
  EXPECT_EQ(Rec(1).requestedState, kMemberTeamSet);
  Drain();

  // 0x15 is ignored while the member's own match report is pending.
  Rec(1).st.state = kMemberTeamNext;
  Rec(1).requestedState = kMemberTeamMatchDone;
  session->match.team.result = 1;
  ASSERT_TRUE(queue->PushReceived(next, TeamPeer(0)));
  Dispatch();
  EXPECT_EQ(Team().values[0], 0u);
  Rec(1).requestedState = 0;
  ASSERT_TRUE(queue->PushReceived(next, TeamPeer(0)));
  Dispatch();
  EXPECT_EQ(Team().values[0], 640u) << "the team section is taken";
  EXPECT_EQ(Team().result, 255u);
  EXPECT_EQ(Rec(1).requestedState, kMemberTeamInfo);
  auto sent = Drain();
  ASSERT_EQ(Count(sent, kNetStateAck), 1);
  for (const auto& [type, bytes] : sent) {
    if (type != kNetStateAck) continue;
    EXPECT_EQ(bytes[4], kMemberTeamInfo);
  }

  // The match report goes through the request slot until the host answers it.
  Rec(1).st.state = kMemberInBattle;
  EXPECT_EQ(GAME_SendTeamResult(1000, 1000, 0), 1);
  EXPECT_EQ(Rec(1).requestedState, kMemberTeamMatchDone);
  EXPECT_TRUE(queue->IsResending(GAME_CNetSequence::kRequestSlot));
  ASSERT_TRUE(queue->PushReceived(TeamMsg(kNetTeamResultAnswer).data(), TeamPeer(2)));  // not the host
  Dispatch();
  EXPECT_TRUE(queue->IsResending(GAME_CNetSequence::kRequestSlot));
  ASSERT_TRUE(queue->PushReceived(TeamMsg(kNetTeamResultAnswer).data(), TeamPeer(0)));
  Dispatch();
  EXPECT_FALSE(queue->IsResending(GAME_CNetSequence::kRequestSlot));
  EXPECT_EQ(Rec(1).st.state, kMemberTeamMatchDone);
}

TEST_F(TeamBattleTest, TeamsPopulatedAndTeamChoiceCompleteFollowTheMembers) {
  Room(2, 1);
  EXPECT_EQ(GAME_TeamBattle_TeamChoiceComplete(), 0) << "nobody chose yet";
  Rec(0).st.teamFlags = 1, Rec(1).st.teamFlags = 2, Rec(2).st.teamFlags = 4;
  EXPECT_EQ(GAME_TeamBattle_TeamChoiceComplete(), 1);
  Rec(0).st.state = kMemberBackInRoom;
  EXPECT_EQ(GAME_TeamBattle_TeamChoiceComplete(), 0) << "back in the room after a match";
  Rec(0).st.teamChoice = kTeam1, Rec(1).st.teamChoice = kTeam2, Rec(2).st.teamChoice = kTeamWatch;
  Rec(0).st.state = kMemberTeamOrder;
  EXPECT_EQ(GAME_TeamBattle_TeamsPopulated(), 1);
  GAME_GetSessionRoomView()->RemoveMember(1);
  EXPECT_EQ(GAME_TeamBattle_TeamsPopulated(), 0) << "team 2 lost its only member";
  Rec(0).st.state = kMemberInBattle;
  EXPECT_EQ(GAME_TeamBattle_TeamsPopulated(), 1) << "only checked while selecting";
}

TEST_F(TeamBattleTest, PadsFollowTheOwnTeam) {
  struct Case {
    uint8_t choice;
    int local, side0, side1;
  };
  Room(1, 1);
  GAME_CGameWork work;
  for (const Case c : {Case{kTeam1, 1, 1, 0}, Case{kTeam2, 1, 0, 1}, Case{kTeam2, 0, 1, 0}, Case{kTeamWatch, 1, 0, 1}}) {
    Rec(0).st.teamChoice = c.choice;
    work.ControllingPad = c.local;
    GAME_TeamBattle_AssignPads(work);
    EXPECT_EQ(work.PadOfSide[0], c.side0) << int(c.choice) << " " << c.local;
    EXPECT_EQ(work.PadOfSide[1], c.side1) << int(c.choice) << " " << c.local;
  }
}

}  // namespace

namespace {

// Team mode 1 after the first two matches, written from the decider rule: a decider
// follows only when the teams are level on points, somebody won the first match, nobody
// holds position 3 and both chosen fighters are still there. Team 1: members 0 (position
// 1) and 1 (position 2); team 2: members 2 (position 1) and 3 (position 2); member 4, when
// present, is team 1's third and member 5 team 2's third. Words: 0 team 1 won, 1 team 2
// won, 2 a draw.
TEST_F(TeamBattleTest, ADeciderFollowsOnlyLevelTeamsWithNobodyAtPositionThree) {
  struct Case {
    const char* what;
    bool thirds;
    std::vector<uint8_t> words;
    std::vector<int> leaving;  // before the match after the last word
    bool decider;
    uint8_t deciderMember[2];
    int team1Result;  // GAME_TeamBattle_GetResult(2) after the last word
  };
  const Case cases[] = {
      {"team 1 won the first: its first fighter meets team 2's second", false, {0, 1}, {}, true, {0, 3}, 2},
      {"team 2 won the first: team 1's second meets team 2's first", false, {1, 0}, {}, true, {1, 2}, 2},
      {"team 1 won both: no decider", false, {0, 0}, {}, false, {}, 1},
      {"two draws: level but nobody won the first match", false, {2, 2}, {}, false, {}, 2},
      {"level with a third pair to come", true, {0, 1}, {}, false, {}, 2},
      {"a chosen fighter has left", false, {0, 1}, {3}, false, {}, 2},
      {"the decider decides", false, {0, 1, 1}, {}, true, {0, 3}, 0},
      {"a drawn decider leaves the teams level: it is played again", false, {0, 1, 2}, {}, true, {0, 3}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Room(c.thirds ? 5 : 3, 1);
    std::vector<std::pair<uint8_t, uint8_t>> teams = {{kTeam1, 1}, {kTeam1, 2}, {kTeam2, 1}, {kTeam2, 2}};
    if (c.thirds) teams.push_back({kTeam1, 3}), teams.push_back({kTeam2, 3});
    Teams(teams);
    NextMatch(2);
    for (size_t w = 0; w < c.words.size(); ++w) {
      Report(1, c.words[w]);
      if (w + 1 == c.words.size())
        for (int n : c.leaving) GAME_GetSessionRoomView()->RemoveMember(n);
      NextMatch(2);
    }
    // Positions 1 and 2 each played once, in order.
    EXPECT_EQ(Team().matches[0].member[0], 0);
    EXPECT_EQ(Team().matches[0].member[1], 2);
    EXPECT_EQ(Team().matches[1].member[0], 1);
    EXPECT_EQ(Team().matches[1].member[1], 3);
    EXPECT_EQ(Team().decider, c.decider ? 1 : 0);
    if (c.decider) {
      EXPECT_EQ(Team().deciderMember[0], c.deciderMember[0]);
      EXPECT_EQ(Team().deciderMember[1], c.deciderMember[1]);
      EXPECT_EQ(Team().matches[2].member[0], c.deciderMember[0]);
      EXPECT_EQ(Team().matches[2].member[1], c.deciderMember[1]);
    }
    const bool settled = c.decider && c.words.size() == 3 && c.words[2] != kTeamDraw;
    EXPECT_EQ(Team().deciderSettled, settled ? 1 : 0);
    EXPECT_EQ(GAME_TeamBattle_GetResult(kTeam1), c.team1Result);
    const bool more = c.thirds || (c.decider && !settled);
    EXPECT_EQ(GAME_TeamBattle_AdvanceMatch(), more ? 1 : 0);
    if (c.thirds) {
      EXPECT_EQ(Fighter(0), 4);
      EXPECT_EQ(Fighter(1), 5);
    }
    if (!more && !c.decider)
      for (int e = 2; e < GAME_CTeamSection::kMatches; ++e) {
        EXPECT_EQ(Team().matches[e].member[0], GAME_kNoTeamMember) << "entry " << e << " has nobody to pair";
        EXPECT_EQ(Team().matches[e].member[1], GAME_kNoTeamMember) << "entry " << e;
      }
    TearDown();
  }
  SetUp();
}

// A team-1 fighter leaves before its match: team 2 wins it unplayed. Every pair once moves
// both teams on, so team 2's second fighter has had its match; winner stays keeps team 2's
// fighter on. Team 1: members 0, 1, 4 at positions 1, 2, 3; team 2: members 2, 3, 5 at
// positions 1, 2, 3. Team 2 wins the first match.
TEST_F(TeamBattleTest, AForfeitMovesTheTeamsOnByTheTeamMode) {
  struct Case {
    uint8_t mode;
    int nextTeam2;
  };
  for (const Case c : {Case{1, 5}, Case{2, 2}}) {
    SCOPED_TRACE(int(c.mode));
    SetUp();
    Room(5, c.mode);
    Teams({{kTeam1, 1}, {kTeam1, 2}, {kTeam2, 1}, {kTeam2, 2}, {kTeam1, 3}, {kTeam2, 3}});
    NextMatch(4);
    Report(2, 1);
    GAME_GetSessionRoomView()->RemoveMember(1);
    NextMatch(2);
    EXPECT_EQ(Team().matches[0].result[1], kTeamWon);
    EXPECT_EQ(GAME_TeamBattle_AdvanceMatch(), 1);
    EXPECT_EQ(Team().matches[1].result[0], kTeamLost);
    EXPECT_EQ(Team().matches[1].result[1], kTeamWon);
    EXPECT_EQ(GAME_TeamBattle_CurrentMatch(), 2);
    EXPECT_EQ(Team().matches[2].member[0], 4);
    EXPECT_EQ(Team().matches[2].member[1], c.nextTeam2);
    // The next room-state broadcast seats the pair the forfeit left.
    GAME_TeamBattle_Apply();
    EXPECT_EQ(Fighter(0), 4);
    EXPECT_EQ(Fighter(1), c.nextTeam2);
    TearDown();
  }
  SetUp();
}

}  // namespace
