// A joiner's side: searching lobbies a peer publishes, and the seat handshake against a
// host played by hand on loopback.
#include "game/online/test/server_lobby_fixture.h"
#include "host/online/voice_capture.h"

#include <algorithm>

namespace {

using namespace serverlobby;

using Data = std::vector<std::pair<std::string, std::string>>;

// Drives server_ as the joiner while bram_ plays the host by hand. The helpers build on each
// other: a lobby must be complete in the hub before a search, the search must have filled the
// result list before a join by index, and the request must have reached bram before he answers it.
class ServerJoinTest : public ServerLobbyTest {
 protected:
  // Bram opens a lobby with this data (and room for this many) and waits until the hub
  // holds all of it.
  uint64_t BramLobby(const Data& data, uint16_t members = 6) {
    EventWaiter bw(&bram_);
    ClientEvent e;
    EXPECT_TRUE(bw.Wait(ClientEvent::LobbyCreated, &e, bram_.CreateLobby(2, members)));
    for (const auto& [k, v] : data) bram_.SetLobbyData(e.lobby, k, v);
    // The keys are set one call at a time. Waiting for the exact number of entries keeps a search
    // from meeting a lobby with half its data and filtering it wrongly.
    EXPECT_TRUE(WaitUntil([&] {
      LobbySnapshot snap;
      return bram_.GetLobby(e.lobby, &snap) && snap.data.size() == data.size();
    }));
    return e.lobby;
  }
  static Data PlayerMatch(const char* name, Data more = {}) {
    Data d = {{"name", name}, {"GAME_VERSION", "4096"}, {"MATCH_TYPE", "1"}, {"HOST_NAME", "bram"}};
    // The extra pairs are appended, not merged: repeating one of the four base keys would add a
    // second entry instead of replacing the first.
    d.insert(d.end(), more.begin(), more.end());
    return d;
  }
  std::vector<std::string> Search(GAME_CNetworkServer* server) {
    EXPECT_EQ(server->StartSearchRooms(), 0);
    // One search at a time: a second start is turned away as busy and the first goes on.
    // IsSearching stays 1 until a poll has returned the final result, so a caller has to keep
    // polling to end the search.
    EXPECT_EQ(server->StartSearchRooms(), GAME_kServerBusy);
    EXPECT_EQ(server->IsSearching(), 1);
    EXPECT_EQ(PollUntilDone([&] { return server->PollSearchRooms(); }), 0);
    EXPECT_EQ(server->IsSearching(), 0) << "the search's end has been polled";
    std::vector<std::string> names;
    while (const GAME_CSearchResultNode* n = server->NextResult()) names.push_back(n->RoomName());
    return names;
  }
  // Enters bram's lobby through the search and runs until the request went out; its bytes.
  std::vector<uint8_t> JoinUntilRequested() {
    server_->search.gameVersion = 4096, server_->search.matchType = 1;
    // Exactly one lobby may match, because index 0 is joined without looking at its name. A test
    // that loops must have bram leave his old lobby before the next round.
    EXPECT_EQ(Search(server_.get()).size(), 1u);
    server_->join.resultIndex = 0, server_->join.wantsPlayerSeat = 1, server_->join.side = 2;
    server_->join.playerId = AlbaId();
    std::strcpy(server_->join.name, "alba");
    EXPECT_EQ(server_->StartJoinRoom(), 0);
    EXPECT_EQ(server_->StartJoinRoom(), GAME_kServerBusy);
    EXPECT_TRUE(WaitUntil([&] {
      Frame();
      EXPECT_EQ(server_->PollJoinRoom(), GAME_kServerPending);
      return server_->GetJoinState() == GAMESTEAM_CNetworkServer::kRequested;
    }));
    std::vector<uint8_t> request;
    uint8_t buf[2048];
    size_t n = 0;
    host::online::UserId from = 0;
    WaitUntil([&] {
      Frame();
      // Three bytes come before the message itself, so its size is compared with 3 added and the
      // copy starts at buf + 3. A message of another size is skipped.
      if (bram_.Peers().Receive(buf, sizeof buf, &n, &from) && n == 3 + GAME_kJoinRequestSize)
        request.assign(buf + 3, buf + n);
      return !request.empty();
    });
    return request;
  }
  std::vector<uint8_t> Accepted(uint16_t version) {
    std::vector<uint8_t> m(GAME_kJoinAcceptedSize);
    GAME_WriteJoinAcceptedHead(m.data());
    // The fill starts at 4 to keep the head and comes before the version, which it would
    // overwrite. Version 4096 is written as 0x00 at offset 26 and 0x10 at 27.
    std::fill(m.begin() + 4, m.end(), 0x11);
    m[26] = uint8_t(version), m[27] = uint8_t(version >> 8);
    return m;
  }
};

TEST_F(ServerJoinTest, APlayerMatchSearchShowsMatchingLobbiesOfOthersDecoded) {
  BramLobby(PlayerMatch("First", {{"BTL_ROUNDS", "3"}, {"PLAYER_PSR", "-12"}, {"BTL_ROTATIONTYPE", "2"},
                                  {"BTL_POLICY_VOICECHAT", "1"}, {"MEMBER_MAX", "6"}, {"PRIVATE_NOW", "1"},
                                  {"SEARCH_AREA_FILTER", "1"}, {"PLAYER_AREA", "3"}, {"PLAYER_ID", "123456789012"},
                                  {"UNKNOWN_KEY", "9"}, {"BTL_ROUNDTIME", "not a number"}}));
  BramLobby(PlayerMatch("Second"));
  BramLobby(PlayerMatch("Third", {{"BTL_ROUNDS", "5"}}));                              // filtered by rounds
  BramLobby(PlayerMatch("Far", {{"BTL_ROUNDS", "3"}, {"SEARCH_AREA_FILTER", "1"}, {"PLAYER_AREA", "8"}}));
  BramLobby({{"name", "Old"}, {"GAME_VERSION", "4000"}, {"MATCH_TYPE", "1"}, {"HOST_NAME", "bram"}});
  // Alba's own room, which would match but for its host's name.
  GAMESTEAM_CNetworkServer own;
  own.roomSettings.gameVersion = 4096, own.roomSettings.rounds = 3, own.roomSettings.memberMax = 4;
  ASSERT_EQ(own.StartCreateRoom(), 0);
  ASSERT_EQ(PollUntilDone([&] { return own.PollCreateRoom(); }), 0);
  GAME_CNetworkServer::SearchConditions& c = server_->search;
  c.gameVersion = 4096, c.matchType = 1, c.rounds = 3, c.area = 3;
  std::vector<std::string> names = Search(server_.get());
  // "Second" has no rounds, so a search for 3 rounds leaves it out too.
  ASSERT_EQ(names, (std::vector<std::string>{"First"}));
  const GAME_CSearchResultNode* n = server_->Result(0);
  EXPECT_EQ(n->Rounds(), 3);
  // The round time "not a number" reads as 0 and does not cost the lobby its place among the
  // results.
  EXPECT_EQ(n->RoundTime(), 0);
  EXPECT_EQ(n->PlayerPsr(), -12);
  EXPECT_EQ(n->Flags(), GAME_CNetworkServer::kRanked | 0x3000 | GAME_CNetworkServer::kVoicePolicy1);
  EXPECT_EQ(n->MemberMax(), 6);
  EXPECT_EQ(n->MemberCount(), 1);
  EXPECT_EQ(n->PrivateNow(), 1);
  EXPECT_EQ(n->PlayerId(), 123456789012u);
  EXPECT_STREQ(n->HostName(), "bram");

  c.rounds = 0;
  // Rounds 0 switches that filter off, so First, Second and Third are found. Far still fails on
  // its area, Old on version 4000 and alba's own room on its host.
  EXPECT_EQ(Search(server_.get()).size(), 3u);
  GAMESTEAM_CNetworkServer small;
  // Only two result nodes are built, so the third match is left out instead of running past the
  // list.
  small.BuildResultNodes(2);
  small.search = c;
  EXPECT_EQ(Search(&small).size(), 2u);
}

// The searcher has a rating of 1500 and looks for 1350 to 1650. Open fits at 1500, which also lies
// in the lobby's own window of 1400 to 1600. Strong, at 1700, is above the limit. Started differs
// from Open only in its mark, so the mark alone hides it.
TEST_F(ServerJoinTest, ARankedSearchKeepsTheRatingWindowAndHidesStartedBattles) {
  auto ranked = [](const char* name, const char* psr, const char* started) {
    return Data{{"name", name},           {"GAME_VERSION", "4096"},  {"MATCH_TYPE", "0"},
                {"HOST_NAME", "bram"},    {"PLAYER_PSR", psr},       {"SEARCH_PSR_MAX", "1600"},
                {"SEARCH_PSR_MIN", "1400"}, {"BTL_STARTED", started}};
  };
  BramLobby(ranked("Open", "1500", "0"));
  BramLobby(ranked("Started", "1500", "1"));
  BramLobby(ranked("Strong", "1700", "0"));
  GAME_CNetworkServer::SearchConditions& c = server_->search;
  c.gameVersion = 4096, c.matchType = 0, c.psr = 1500, c.psrMax = 1650, c.psrMin = 1350;
  EXPECT_EQ(Search(server_.get()), (std::vector<std::string>{"Open"}));
}

TEST_F(ServerJoinTest, AnAcceptedRequestJoinsAndLeavingTellsTheHost) {
  BramLobby(PlayerMatch("Room"));
  const std::vector<uint8_t> request = JoinUntilRequested();
  ASSERT_EQ(request.size(), GAME_kJoinRequestSize);
  // The request's fields at the offsets a host reads them.
  auto u16 = [&](size_t o) { return request[o] | request[o + 1] << 8; };
  uint64_t player, steam;
  std::memcpy(&player, &request[8], 8);
  std::memcpy(&steam, &request[48], 8);
  EXPECT_EQ(u16(0), 64);
  EXPECT_EQ(u16(2), 0x38);
  EXPECT_EQ(player, AlbaId());
  EXPECT_STREQ(reinterpret_cast<const char*>(&request[16]), "alba");
  EXPECT_EQ(u16(36), 0);  // no level on the search path
  // Seat and side come from wantsPlayerSeat = 1 and side = 2 in JoinUntilRequested; 3 and 5 are
  // the two version words a host checks.
  EXPECT_EQ(u16(38), 0x1000);
  EXPECT_EQ(u16(40), 2);
  EXPECT_EQ(u16(42), 3);
  EXPECT_EQ(u16(44), 5);
  EXPECT_EQ(steam, AlbaId());
  // The request is sent again until an answer comes, so the slot must be resending now and must
  // have stopped once the accept has been handled.
  EXPECT_TRUE(queue()->IsResending(GAMESTEAM_CNetworkServer::kJoinSlot));

  BramSend(Accepted(GAME_kNetworkVersion));
  EXPECT_EQ(PollUntilDone([&] { return server_->PollJoinRoom(); }), 0);
  EXPECT_FALSE(queue()->IsResending(GAMESTEAM_CNetworkServer::kJoinSlot));
  EXPECT_EQ(server_->join.host.Id(), bram_.Id());
  EXPECT_EQ(server_->join.reply[551], 0x11);
  EXPECT_EQ(server_->PollJoinRoom(), GAME_kServerIdle);
  // The owner's answer to a repeat of the request, late: expected, not refused.
  const uint32_t dropped = server_->DroppedMessages(), late = server_->LateNotices();
  BramSend(Accepted(GAME_kNetworkVersion));
  ASSERT_TRUE(WaitUntil([&] {
    Frame();
    return server_->LateNotices() == late + 1;
  }));
  EXPECT_EQ(server_->DroppedMessages(), dropped);
  EXPECT_EQ(server_->PollJoinRoom(), GAME_kServerIdle);

  ASSERT_EQ(server_->StartLeaveRoom(), 0);
  // Polled before the frame's send (the network task's order), the lobby is kept until
  // the notices have gone out.
  EXPECT_EQ(server_->PollLeaveRoom(), GAME_kServerPending);
  EXPECT_NE(server_->EnteredLobby(), 0u);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(BramAwait(GAME_kMsgLeaveNotice).size(), GAME_kNoticeSize);
  EXPECT_EQ(server_->PollLeaveRoom(), 0);
  EXPECT_EQ(server_->PollLeaveRoom(), GAME_kServerIdle);
  EXPECT_EQ(server_->EnteredLobby(), 0u);
}

// The two failures arise on different sides. In the first the host refuses and its reason is
// passed on; in the second the host accepts, but its reply carries version 4095 instead of 4096
// and the joiner itself gives up with GAME_kRefusedBadVersion.
TEST_F(ServerJoinTest, ARefusalOrAWrongNetworkVersionEndsTheJoinWithItsReason) {
  const std::pair<std::vector<uint8_t>, uint32_t> replies[] = {
      {[] {
         std::vector<uint8_t> m(GAME_kJoinRefusedSize);
         GAME_WriteJoinRefused(GAME_kRefusedNoPlayerSeat, m.data());
         return m;
       }(),
       GAME_kRefusedNoPlayerSeat},
      {Accepted(4095), GAME_kRefusedBadVersion},
  };
  for (const auto& [reply, reason] : replies) {
    SCOPED_TRACE(reason);
    const uint64_t lobby = BramLobby(PlayerMatch("Room"));
    ASSERT_EQ(JoinUntilRequested().size(), GAME_kJoinRequestSize);
    BramSend(reply);
    // Polled as the dispatcher polls, both kinds of join each frame: the end shows as this
    // join's, never as an invitation's.
    EXPECT_EQ(PollUntilDone([&] {
                const int r = server_->PollJoinRoom();
                EXPECT_EQ(server_->PollJoinInvitedRoom(), GAME_kServerIdle);
                return r;
              }),
              GAME_kServerFailed);
    EXPECT_EQ(server_->lastReason, reason);
    EXPECT_EQ(server_->EnteredLobby(), 0u);
    EXPECT_FALSE(queue()->IsResending(GAMESTEAM_CNetworkServer::kJoinSlot));
    // The next round's search expects a single match, so this lobby has to go first.
    bram_.LeaveLobby(lobby);
  }
}

// Voice starts with the enter request; an enter that came to no lobby (the platform
// refused one that filled after the search, or the player gave up) leaves the microphone
// off again.
TEST_F(ServerJoinTest, AJoinThatEntersNoLobbyStopsTheVoiceItStarted) {
  // Takes the place of a microphone, so that capturing does not depend on the machine. The script
  // is cleared again at the end of the test.
  host::online::SetScriptedVoice(std::vector<int16_t>(1100, 1000));
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort);
    const uint64_t lobby = BramLobby(PlayerMatch("Full"), 2);
    server_->search.gameVersion = 4096, server_->search.matchType = 1;
    ASSERT_EQ(Search(server_.get()).size(), 1u);
    Client cato;
    if (!abort) {  // cato takes the lobby's last place after alba's search
      std::string error;
      ASSERT_TRUE(cato.Connect(TestClientOptions(hub_.Port(), "cato", "keys-cato"), &error)) << error;
      EventWaiter cw(&cato);
      ClientEvent e;
      ASSERT_TRUE(cw.Wait(ClientEvent::LobbyEntered, &e, cato.JoinLobby(lobby)));
      ASSERT_EQ(e.result, 1u);
    }
    server_->join.resultIndex = 0, server_->join.wantsPlayerSeat = 1;
    ASSERT_EQ(server_->StartJoinRoom(), 0);
    // Voice is on as soon as StartJoinRoom returns, before it is known whether the lobby lets the
    // player in, so both ways out below have to undo it.
    EXPECT_TRUE(VXSTEAM_CVoiceChatManager::Get()->IsActive());
    EXPECT_TRUE(host::online::Capturing());
    if (abort) {
      server_->AbortAll();
    } else {
      EXPECT_GE(PollUntilDone([&] { return server_->PollJoinRoom(); }), GAME_kServerFailed);
      EXPECT_EQ(server_->EnteredLobby(), 0u);
    }
    EXPECT_FALSE(VXSTEAM_CVoiceChatManager::Get()->IsActive());
    EXPECT_FALSE(host::online::Capturing());
    bram_.LeaveLobby(lobby);
  }
  host::online::SetScriptedVoice({});
}

// The limit is counted in polls: the loop below never calls Frame, so the 1,800 frames pass
// without waiting for real time.
TEST_F(ServerJoinTest, AnUnansweredRequestGivesUpAfter1800Frames) {
  BramLobby(PlayerMatch("Silent"));
  ASSERT_EQ(JoinUntilRequested().size(), GAME_kJoinRequestSize);
  // Polled once per frame: the request may go unanswered for 1,800 frames, not one more.
  for (int frame = 1; frame <= 1800; ++frame) ASSERT_EQ(server_->PollJoinRoom(), GAME_kServerPending) << frame;
  // Poll 1,800 leaves the request still being resent. Poll 1,801 stops that but answers pending
  // once more, and poll 1,802 reports the failure, so a caller has to keep polling past the limit.
  EXPECT_TRUE(queue()->IsResending(GAMESTEAM_CNetworkServer::kJoinSlot));
  EXPECT_EQ(server_->PollJoinRoom(), GAME_kServerPending);
  EXPECT_FALSE(queue()->IsResending(GAMESTEAM_CNetworkServer::kJoinSlot));
  EXPECT_EQ(server_->PollJoinRoom(), GAME_kServerFailed);
  EXPECT_EQ(server_->EnteredLobby(), 0u);
}

TEST_F(ServerJoinTest, OnlyTheOwnerClosesTheRoomAndAnInvitationAsksForAPlayerSeat) {
  const uint64_t lobby = BramLobby(PlayerMatch("Invited"));
  // No search comes first: an invited join takes its lobby from the networker's lobbyId instead of
  // a result index.
  VXSTEAM_CNetworker::Get()->lobbyId = lobby;
  server_->join.level = 42;
  ASSERT_EQ(server_->StartJoinInvitedRoom(), 0);
  std::vector<uint8_t> request;
  uint8_t buf[2048];
  size_t n = 0;
  host::online::UserId from = 0;
  ASSERT_TRUE(WaitUntil([&] {
    Frame();
    server_->PollJoinInvitedRoom();
    if (bram_.Peers().Receive(buf, sizeof buf, &n, &from) && n == 3 + GAME_kJoinRequestSize)
      request.assign(buf + 3, buf + n);
    return !request.empty();
  }));
  // The level is sent on this path, where a join through the search sends 0, and a player seat is
  // requested although the test never sets wantsPlayerSeat.
  EXPECT_EQ(request[36], 42);
  EXPECT_EQ(request[38] | request[39] << 8, GAME_kSeatPlayer);

  std::vector<uint8_t> closed(GAME_kNoticeSize);
  GAME_WriteNotice(GAME_kMsgRoomClosed, closed.data());
  const uint32_t dropped = server_->DroppedMessages(), late = server_->LateNotices();
  BramSend(closed);  // before the join is accepted: the owner's close crossed the request
  ASSERT_TRUE(WaitUntil([&] {
    Frame();
    return server_->LateNotices() == late + 1;
  }));
  EXPECT_EQ(server_->DroppedMessages(), dropped) << "an owner's late notice is no refusal";
  // The notice must not reach the room before the join is complete. The join itself goes on, and
  // the accept sent next still finishes it.
  EXPECT_EQ(room_.closedLeaves, 0);
  BramSend(Accepted(GAME_kNetworkVersion));
  ASSERT_EQ(PollUntilDone([&] { return server_->PollJoinInvitedRoom(); }), 0);
  BramSend(closed);
  ASSERT_TRUE(WaitUntil([&] {
    Frame();
    return room_.closedLeaves == 1;
  }));
  EXPECT_EQ(server_->AbortAll(), 0);
  // The lobby is given up inside AbortAll, but the state is leaving until PollLeaveRoom is called
  // for the result.
  EXPECT_EQ(server_->GetJoinState(), GAMESTEAM_CNetworkServer::kLeaving);
  EXPECT_EQ(server_->EnteredLobby(), 0u);
  EXPECT_EQ(server_->PollLeaveRoom(), 0);
}

}  // namespace
