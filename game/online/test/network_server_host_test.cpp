// The host's side of the seat handshake, fed hand-made messages by a peer on loopback.
#include "game/online/test/server_lobby_fixture.h"

#include "engine/core/refusal_log.h"
#include "game/online/lobby_data_keys.h"
#include "game/online/network_session.h"
#include "game/online/room_membership.h"
#include "game/online/session_room_view.h"

namespace {

using namespace serverlobby;

// Takes the reason out of a refusal's bytes. GAME_ReadJoinRefused returns null for a well-formed
// refusal; a failed check is recorded but does not stop the test, so the caller still gets a
// value, 0 unless the reader wrote one.
uint16_t Reason(const std::vector<uint8_t>& refusal) {
  uint16_t reason = 0;
  EXPECT_EQ(GAME_ReadJoinRefused(refusal.data(), uint32_t(refusal.size()), &reason), nullptr);
  return reason;
}

// The host's own session room on side 0, its room view the server's, as the program
// installs them.
GAME_CNetworkSession* HostSessionRoom(GAMESTEAM_CNetworkServer* server, uint64_t ownId) {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  // The session is one shared object, so it is cleared first; whatever an earlier test left in it
  // would otherwise end up in this room.
  session->Reinitialise();
  session->playerId = ownId;
  std::strcpy(session->name, "alba");
  session->sideOption = 1;
  GAME_BuildHostRoom();
  server->SetRoomView(GAME_GetSessionRoomView());
  return session;
}

// Fills the room settings, lets the host create a lobby and reads it back through bram, a second
// client, so the values checked are the ones another player gets. The settings must be complete
// before HostRoomWithBram, whose 6, 2 and 2 come back as MEMBER_MAX, PRIVATE_MAX and
// BTL_SPECTATOR_MAX.
TEST_F(ServerLobbyTest, ACreatedRoomPublishesItsSettingsAsLobbyData) {
  GAME_CNetworkServer::RoomSettings& s = server_->roomSettings;
  std::strcpy(s.name, "Evening room");
  s.playerId = 77;
  s.flags = GAME_CNetworkServer::kUnlimitedChars | GAME_CNetworkServer::kVoicePolicy2 | 0x2000;
  s.gameVersion = 4096, s.rounds = 3, s.roundTime = 99, s.psr = -5, s.catalogVersion = 12;
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(6, 2, 2));
  EXPECT_EQ(server_->StartCreateRoom(), GAME_kServerBusy);
  EXPECT_EQ(s.ownSteamId, AlbaId());
  LobbySnapshot snap;
  // Bram's copy fills up some time after the lobby exists, so finding the lobby is not enough: the
  // wait runs until at least 26 keys are there, which covers the 18 compared below.
  ASSERT_TRUE(WaitUntil([&] { return bram_.GetLobby(server_->CreatedLobby(), &snap) && snap.data.size() >= 26; }));
  auto value = [&](const char* key) {
    for (const auto& [k, v] : snap.data)
      if (k == key) return v;
    return std::string("(none)");
  };
  // Written by hand from the key table.
  const std::pair<const char*, const char*> expected[] = {
      {"name", "Evening room"},   {"BTL_ENABLE_UNLIMCHAR", "1"}, {"BTL_POLICY_LEVEL", "0"},
      {"BTL_POLICY_VOICECHAT", "2"}, {"BTL_ROUNDS", "3"},         {"BTL_ROUNDTIME", "99"},
      {"BTL_ROTATIONTYPE", "1"},  {"GAME_VERSION", "4096"},      {"PLAYER_ID", "77"},
      {"PLAYER_PSR", "-5"},       {"BTL_CATALOG_VERSION", "12"}, {"MATCH_TYPE", "1"},
      {"MEMBER_MAX", "6"},        {"PRIVATE_MAX", "2"},          {"BTL_SPECTATOR_MAX", "2"},
      {"PRIVATE_NOW", "0"},       {"HOST_NAME", "alba"},         {"BTL_STARTED", "0"},
  };
  for (const auto& [key, v] : expected) EXPECT_EQ(value(key), v) << key;
  EXPECT_EQ(snap.members.front().user, AlbaId());
}

// Each case sets the fake room's counts by hand, sends one request and checks the answer. The room
// has 4 places, 2 for players and 1 for spectators, which leaves 4 - 2 - 1 = 1 general seat. With
// t = 3 and p = 2 that seat is taken and a player is refused; with t = 2 and p = 2 it is free and
// the player gets it.
TEST_F(ServerLobbyTest, RefusalsFollowTheSeatRulesAndVersions) {
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(4, 2, 1));
  struct Case {
    const char* what;
    uint32_t t, p, s;
    // The host's own version words are 3 and 5. The first must be equal, so 4 is refused; the
    // second must not be lower, so 4 is refused and 9 is admitted.
    uint16_t seat, v0, v1;
    uint16_t refusal;  // 0: admitted
    uint16_t seatFlags;
  };
  const Case cases[] = {
      {"first version differs", 1, 0, 0, GAME_kSeatPlayer, 4, 5, GAME_kRefusedVersionMismatch, 0},
      {"second version lower", 1, 0, 0, GAME_kSeatPlayer, 3, 4, GAME_kRefusedVersionMismatch, 0},
      {"second version higher", 1, 0, 0, GAME_kSeatPlayer, 3, 9, 0, GAME_CServerRoomView::kFlagPlayerSeat},
      {"player seats and general seat taken", 3, 2, 0, GAME_kSeatPlayer, 3, 5, GAME_kRefusedNoPlayerSeat, 0},
      {"player seats taken, a general seat free", 2, 2, 0, GAME_kSeatPlayer, 3, 5, 0, 0},
      {"no seat kind, general seat taken", 3, 2, 0, 0, 3, 5, GAME_kRefusedRoomFull, 0},
      {"spectator seat free", 3, 2, 0, GAME_kSeatSpectator, 3, 5, 0, GAME_CServerRoomView::kFlagSpectatorSeat},
      {"spectator seat taken", 2, 0, 1, GAME_kSeatSpectator, 3, 5, GAME_kRefusedNoSpectatorSeat, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh room for every case: a record left by an admitted case would make bram a member
    // asking again, who is accepted whatever the case wanted to show.
    room_ = FakeRoom();
    room_.records[0].present = true;  // the host's own record
    room_.t = c.t, room_.p = c.p, room_.s = c.s;
    BramSend(JoinRequest(bram_.Id(), c.seat, c.v0, c.v1));
    const std::vector<uint8_t> reply = BramAwait(c.refusal ? GAME_kMsgJoinRefused : GAME_kMsgJoinAccepted);
    ASSERT_FALSE(reply.empty());
    if (c.refusal) {
      EXPECT_EQ(Reason(reply), c.refusal);
      EXPECT_FALSE(room_.records[1].present);
    } else {
      ASSERT_TRUE(room_.records[1].present);
      EXPECT_EQ(room_.records[1].flags, GAME_CServerRoomView::kFlagMember | c.seatFlags);
      EXPECT_EQ(room_.records[1].address.Id(), bram_.Id());
    }
  }
}

// The seat rules against the session's own room view, as the program installs it: a room
// of five with one player seat and two spectator seats (two general seats). Each joiner
// asks in turn; the session counts the seats its members took, a spectator-seat member
// never fights, and a seat a leaver frees is given again.
TEST_F(ServerLobbyTest, TheSessionsRoomGivesPlayerSpectatorAndGeneralSeatsUntilEachKindIsFull) {
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(5, 1, 2));
  // The host sits on one of the two general seats itself: after the first joiner the room counts
  // two members but one player seat. That leaves a single general seat for the joiners, and 0x502
  // gets it.
  GAME_CNetworkSession* session = HostSessionRoom(server_.get(), AlbaId());
  // The reason of the refusal sent to `id`, 0 when it was admitted.
  const auto ask = [&](uint64_t id, uint16_t seat) {
    const std::vector<uint8_t> m = JoinRequest(id, seat);
    // The request is handed straight to the server with a made-up sender address, so the nine
    // joiners need no clients of their own.
    server_->ReceiveServerMessage(m.data(), uint32_t(m.size()), VX_NetAddress::FromId(id));
    const uint8_t* sent;
    VX_NetAddress to;
    // 0xFFFF means that no answer went to this id, which keeps silence apart from an admission (0)
    // and from a refusal.
    uint16_t reason = 0xFFFF;
    while (queue()->PopSend(&sent, &to))
      if (to.Id() == id) reason = VX_NetMessageType(sent) == GAME_kMsgJoinAccepted ? 0 : Reason(std::vector<uint8_t>(sent, sent + 6));
    queue()->FlushSent();
    return reason;
  };
  const auto flagsOf = [&](uint64_t id) {
    for (const GAME_CMemberRecord& m : session->room.members)
      if (m.IsPresent() && m.address.Id() == id) return m.st.flags;
    return uint16_t(0xFFFF);
  };
  using St = GAME_CMemberState;
  struct Case {
    const char* what;
    uint64_t id;
    uint16_t seat, reason, flags;
    // Counts expected after the request. The cases build on one another and must run in this
    // order: the fifth member fills the room, and from then on the refusals leave 5, 1 and 2 as
    // they are.
    uint8_t members, playerSeats, spectatorSeats;
  };
  const Case cases[] = {
      {"a player seat", 0x501, GAME_kSeatPlayer, 0, St::kMember | St::kPlayerSeat | St::kFighter | St::kSide, 2, 1, 0},
      {"a player on a general seat", 0x502, GAME_kSeatPlayer, 0, St::kMember, 3, 1, 0},
      {"a spectator seat", 0x503, GAME_kSeatSpectator, 0, St::kMember | St::kSpectatorSeat, 4, 1, 1},
      {"the second spectator seat", 0x504, GAME_kSeatSpectator, 0, St::kMember | St::kSpectatorSeat, 5, 1, 2},
      {"no spectator seat left", 0x505, GAME_kSeatSpectator, GAME_kRefusedNoSpectatorSeat, 0xFFFF, 5, 1, 2},
      {"no player seat, general seats full", 0x506, GAME_kSeatPlayer, GAME_kRefusedNoPlayerSeat, 0xFFFF, 5, 1, 2},
      {"no seat kind, general seats full", 0x507, 0, GAME_kRefusedRoomFull, 0xFFFF, 5, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ask(c.id, c.seat), c.reason);
    EXPECT_EQ(flagsOf(c.id), c.flags);
    EXPECT_EQ(session->room.memberCount, c.members);
    EXPECT_EQ(session->room.playerSeats, c.playerSeats);
    EXPECT_EQ(session->room.spectatorSeats, c.spectatorSeats);
  }
  EXPECT_EQ(session->room.fighter[0], session->room.self) << "the host keeps side 0";
  EXPECT_EQ(session->Fighter(1)->address.Id(), 0x501u);
  // A spectator leaves: its seat is free for the next spectator, and still nobody on a
  // spectator seat fights when a fighter leaves.
  const std::vector<uint8_t> leave = {4, 0, GAME_kMsgLeaveNotice, 0};
  // The notice holds only its size, 4, and its type; who is leaving is told by the sender's
  // address alone.
  server_->ReceiveServerMessage(leave.data(), 4, VX_NetAddress::FromId(0x503));
  EXPECT_EQ(session->room.spectatorSeats, 1);
  EXPECT_EQ(ask(0x508, GAME_kSeatSpectator), 0);
  EXPECT_EQ(flagsOf(0x508), St::kMember | St::kSpectatorSeat);
  server_->ReceiveServerMessage(leave.data(), 4, VX_NetAddress::FromId(0x501));
  EXPECT_EQ(session->room.playerSeats, 0);
  // With 0x501 gone, 0x502 moves up to side 1 and the spectators 0x504 and 0x508 are passed over.
  // The null check comes first because the next line reads through the pointer.
  ASSERT_NE(session->Fighter(1), nullptr);
  EXPECT_EQ(session->Fighter(1)->address.Id(), 0x502u) << "the general-seat member takes the seat";
  EXPECT_EQ(ask(0x509, GAME_kSeatPlayer), 0) << "the player seat is free again";
  // No fighter flag this time: 0x502 has already taken side 1, so the newcomer holds the player
  // seat without a side.
  EXPECT_EQ(flagsOf(0x509), St::kMember | St::kPlayerSeat);
}

// A joiner resends its request until an answer reaches it, so a host can get the same request
// after admitting the sender. It must answer again without making a second record or a second
// joined event.
TEST_F(ServerLobbyTest, AnAdmittedMemberAskingAgainIsAnsweredAgainAndKeptOnce) {
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(6, 2, 0));
  room_.own = 0, room_.records[0].present = true;
  BramSend(JoinRequest(bram_.Id(), GAME_kSeatPlayer));
  std::vector<uint8_t> reply = BramAwait(GAME_kMsgJoinAccepted);
  ASSERT_EQ(reply.size(), GAME_kJoinAcceptedSize);
  EXPECT_EQ(reply[26] | reply[27] << 8, GAME_kNetworkVersion);
  EXPECT_EQ(reply[551], 0xA5);
  EXPECT_EQ(room_.records[1].request.playerId, bram_.Id());
  EXPECT_EQ(server_->TakeMemberJoined(1), 0);
  EXPECT_EQ(server_->TakeMemberJoined(1), GAME_kServerIdle);
  BramSend(JoinRequest(bram_.Id(), GAME_kSeatPlayer));
  EXPECT_EQ(BramAwait(GAME_kMsgJoinAccepted).size(), GAME_kJoinAcceptedSize);
  EXPECT_EQ(room_.t, 2u);
  EXPECT_FALSE(room_.records[2].present);
  EXPECT_EQ(server_->TakeMemberJoined(1), GAME_kServerIdle);  // a joined member is not announced twice
}

// Six of eight places are counted as taken, so the seat counts alone would let bram in. Every
// record is in use, though, and a member needs one, so the answer is room full. The records carry
// address 0x55 rather than bram's, or he would pass for a member asking again.
TEST_F(ServerLobbyTest, ASeventhJoinerIsRefusedAsARoomFull) {
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(8, 0, 0));
  for (FakeRoom::Record& r : room_.records) r.present = true, r.address = VX_NetAddress::FromId(0x55);
  room_.t = 6;
  BramSend(JoinRequest(bram_.Id(), 0));
  EXPECT_EQ(Reason(BramAwait(GAME_kMsgJoinRefused)), GAME_kRefusedRoomFull);
}

TEST_F(ServerLobbyTest, AJoinRequestNamingAnotherPlayerIsDroppedAndNoRoomIsRefused) {
  // Not hosting yet: a sound request is refused, one naming another player is not answered.
  EventWaiter bw(&bram_);
  ClientEvent e;
  ASSERT_TRUE(bw.Wait(ClientEvent::LobbyCreated, &e, bram_.CreateLobby(2, 4)));
  ASSERT_EQ(host::online::JoinLobby(e.lobby) != 0, true);
  ASSERT_TRUE(WaitUntil(
      [&] { return bram_.Peers().HasPeer(AlbaId()) && host::online::LanClient()->Peers().HasPeer(bram_.Id()); }));
  VX_ForgetRefusals();
  // This request names a player one above its real sender and goes out first. By the time the
  // second one is answered the first has had its turn too, and it accounts for the single drop
  // counted below.
  BramSend(JoinRequest(bram_.Id() + 1, 0));
  BramSend(JoinRequest(bram_.Id(), 0));
  EXPECT_EQ(Reason(BramAwait(GAME_kMsgJoinRefused)), GAME_kRefusedNoRoom);
  EXPECT_EQ(server_->DroppedMessages(), 1u);
  EXPECT_EQ(VX_RefusalCount("server messages"), 1u);
}

TEST_F(ServerLobbyTest, ALeaveNoticeRemovesOnlyAMemberAndClosingTellsEveryMember) {
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(6, 2, 0));
  room_.records[0].present = true;  // the host's own record
  BramSend(JoinRequest(bram_.Id(), GAME_kSeatPlayer));
  ASSERT_FALSE(BramAwait(GAME_kMsgJoinAccepted).empty());
  ASSERT_EQ(server_->TakeMemberJoined(1), 0);

  ASSERT_EQ(server_->StartCloseRoom(), 0);
  EXPECT_EQ(server_->PollCloseRoom(), GAME_kServerPending) << "not before the notices went out";
  for (int n = 0; n < 3; ++n) EXPECT_EQ(BramAwait(GAME_kMsgRoomClosed).size(), GAME_kNoticeSize) << n;
  EXPECT_EQ(server_->PollCloseRoom(), 0);
  EXPECT_EQ(server_->PollCloseRoom(), GAME_kServerIdle);
  EXPECT_EQ(server_->GetCreateState(), GAMESTEAM_CNetworkServer::kCreateIdle);

  // Hosting again: a notice removes the member it comes from.
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(6, 2, 0));
  std::vector<uint8_t> notice(GAME_kNoticeSize);
  // The notice names nobody. The host finds the member by the sender's address, so bram can take
  // out only his own record.
  GAME_WriteNotice(GAME_kMsgLeaveNotice, notice.data());
  BramSend(notice);
  ASSERT_TRUE(WaitUntil([&] {
    Frame();
    return !room_.records[1].present;
  }));
  EXPECT_EQ(server_->TakeMemberLeft(1), 0);
  EXPECT_EQ(server_->TakeMemberLeft(1), GAME_kServerIdle);
  // The leave's other copies, or one that crosses the room's close, find no member: they
  // change nothing and are no refusal.
  const uint32_t dropped = server_->DroppedMessages(), late = server_->LateNotices();
  VX_ForgetRefusals();
  // Bram has no record any more, so both copies count as late: that count rises by exactly 2,
  // while the dropped count and the refusal log stay where they were.
  BramSend(notice);
  BramSend(notice);
  ASSERT_TRUE(WaitUntil([&] {
    Frame();
    return server_->LateNotices() == late + 2;
  }));
  EXPECT_EQ(server_->DroppedMessages(), dropped);
  EXPECT_EQ(VX_RefusalCount("server messages"), 0u);
  EXPECT_EQ(server_->TakeMemberLeft(1), GAME_kServerIdle);
}

// Changes the fake room's counts directly and waits for bram's view of the lobby to follow, first
// for the seats and then for the started mark. Nothing tells the server about the new counts; its
// frames pick them up from the room view.
TEST_F(ServerLobbyTest, TheLobbyFollowsThePlayerMatchSeatCountsAndTheStartedMark) {
  server_->roomSettings.flags = GAME_CNetworkServer::kRanked;
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(6, 2, 2));
  room_.roomFlags = 2, room_.p = 2, room_.s = 1;
  auto lobbyValue = [&](const char* key) {
    LobbySnapshot snap;
    bram_.GetLobby(server_->CreatedLobby(), &snap);
    for (const auto& [k, v] : snap.data)
      if (k == key) return v;
    return std::string();
  };
  ASSERT_TRUE(WaitUntil([&] {
    Frame();
    return lobbyValue("PRIVATE_NOW") == "2" && lobbyValue("BTL_SPECTATOR_NOW") == "1";
  }));
  EXPECT_EQ(server_->PollMarkBattleStarted(), GAME_kServerIdle);
  ASSERT_EQ(server_->StartMarkBattleStarted(), 0);
  // This poll keeps answering 0 once the mark is set, unlike the sign-in and close polls, which
  // give their 0 once and are idle afterwards.
  EXPECT_EQ(server_->PollMarkBattleStarted(), 0);
  EXPECT_EQ(server_->PollMarkBattleStarted(), 0);
  EXPECT_TRUE(WaitUntil([&] {
    Frame();
    return lobbyValue("BTL_STARTED") == "1";
  }));
}

}  // namespace

namespace {

using namespace serverlobby;

TEST_F(ServerLobbyTest, SignInFillsTheBlockOnce) {
  EXPECT_EQ(server_->PollSignIn(), GAME_kServerIdle);
  ASSERT_EQ(server_->StartSignIn(), 0);
  EXPECT_EQ(server_->PollSignIn(), 0);
  EXPECT_EQ(server_->signIn.steamId, AlbaId());
  EXPECT_STREQ(server_->signIn.name, "alba");
  EXPECT_EQ(server_->PollSignIn(), GAME_kServerIdle);
}

TEST_F(ServerLobbyTest, MembersProfileHandlesComeFromTheirLobbyData) {
  // Set before hosting so that the handle is there when the lobby is made. It is published as
  // decimal text: 0x1234567890 is 78187493520, the string awaited below.
  VXSTEAM_CNetworker::Get()->SetProfileHandle(0x1234567890);
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(6, 2, 0));
  bram_.SetMemberData(server_->CreatedLobby(), "hDCODE", "987654321");
  ASSERT_TRUE(WaitUntil([&] {
    Frame();
    // The second argument is the fallback. The handle can be resolved only after bram's member
    // data has arrived, hence the wait; the unknown id checked next gets the fallback 5 back.
    return server_->ResolveProfileHandle(bram_.Id(), 5) == 987654321u;
  }));
  EXPECT_EQ(server_->ResolveProfileHandle(bram_.Id() + 1, 5), 5u);
  // The own handle is published with the lobby, and again when it changes.
  auto published = [&] {
    LobbySnapshot snap;
    bram_.GetLobby(server_->CreatedLobby(), &snap);
    for (const LobbyMember& m : snap.members)
      if (m.user == AlbaId())
        for (const auto& [k, v] : m.data)
          if (k == "hDCODE") return v;
    return std::string();
  };
  EXPECT_TRUE(WaitUntil([&] { return published() == "78187493520"; }));
  VXSTEAM_CNetworker::Get()->SetProfileHandle(99);
  // A changed handle needs frames: one of them publishes it again and clears publishProfileAgain,
  // which is checked last.
  EXPECT_TRUE(WaitUntil([&] {
    Frame();
    return published() == "99";
  }));
  EXPECT_FALSE(VXSTEAM_CNetworker::Get()->publishProfileAgain);
}

// The host removes a member by index, then gives up the whole room. A removal takes effect inside
// the call and is reported through TakeMemberLeft, just like a leave of the member's own.
TEST_F(ServerLobbyTest, RemovingAMemberAndAbortingAHostedRoom) {
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(6, 2, 0));
  room_.records[0].present = true;
  BramSend(JoinRequest(bram_.Id(), GAME_kSeatPlayer));
  ASSERT_FALSE(BramAwait(GAME_kMsgJoinAccepted).empty());
  EXPECT_EQ(server_->StartRemoveMember(6), GAME_kServerFailed);
  EXPECT_EQ(server_->StartRemoveMember(1), 0);
  EXPECT_FALSE(room_.records[1].present);
  EXPECT_EQ(server_->TakeMemberLeft(1), 0);

  EXPECT_EQ(server_->AbortAll(), 0);
  // AbortAll forgets the lobby at once, yet the state is closing; PollCloseRoom takes the server
  // out of it before a new room is started.
  EXPECT_EQ(server_->GetCreateState(), GAMESTEAM_CNetworkServer::kClosing);
  EXPECT_EQ(server_->CreatedLobby(), 0u);
  EXPECT_EQ(server_->PollCloseRoom(), 0);
  EXPECT_EQ(server_->StartCreateRoom(), 0);  // free to host again
}


// Checks both messages at literal offsets instead of through the program's own structures, so a
// shifted field shows up even where reader and writer agree on it. The request goes through the
// real session room, and the reply is read back as a joiner gets it.
TEST_F(ServerLobbyTest, AHandBuiltJoinRequestBecomesTheHostsMemberRecordAndItsReplyCarriesTheRoom) {
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(4, 2, 1));
  GAME_CNetworkSession* session = HostSessionRoom(server_.get(), AlbaId());

  // 0x38 written byte by byte from its table (little-endian).
  std::vector<uint8_t> m(64, 0);
  auto put = [&](size_t at, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) m[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  put(0, 64, 2);
  put(2, 0x38, 2);
  put(4, 0xEEEEEEEE, 4);  // not set: whatever the sender left there
  put(8, bram_.Id(), 8);
  std::memcpy(&m[16], "bram", 4);
  put(36, 42, 2);      // level value
  put(38, 0x1000, 2);  // a player seat
  put(40, 2, 2);       // prefers side 1
  put(42, 3, 2);       // equals the host's first version word
  put(44, 6, 2);       // not below the host's second
  put(48, bram_.Id(), 8);
  put(56, 0x1122334455667788ull, 8);  // profile handle
  BramSend(m);
  const std::vector<uint8_t> reply = BramAwait(GAME_kMsgJoinAccepted);
  ASSERT_EQ(reply.size(), 552u);

  const GAME_CMemberRecord& bram = session->room.members[1];
  ASSERT_TRUE(bram.IsPresent());
  EXPECT_EQ(bram.profile.playerId, bram_.Id());
  EXPECT_STREQ(bram.profile.name, "bram");
  // The level arrives as a 16-bit word at offset 36 and goes out again as the single byte at reply
  // offset 132.
  EXPECT_EQ(bram.profile.joinByte, 42);
  EXPECT_EQ(bram.profile.preferredSide, 2);
  EXPECT_EQ(bram.st.flags, GAME_CMemberState::kMember | GAME_CMemberState::kPlayerSeat | GAME_CMemberState::kFighter |
                               GAME_CMemberState::kSide);
  EXPECT_EQ(bram.st.state, 1);
  EXPECT_EQ(bram.address.Id(), bram_.Id());
  EXPECT_EQ(session->room.memberCount, 2);
  EXPECT_EQ(session->room.playerSeats, 1);
  EXPECT_EQ(server_->TakeMemberJoined(1), 0);

  // 0x3A read at the offsets of its table.
  auto get = [&](size_t at, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | reply[at + size_t(i)];
    return v;
  };
  EXPECT_EQ(get(0, 2), 552u);
  EXPECT_EQ(get(2, 2), 0x3Au);
  EXPECT_EQ(get(26, 2), 4096u) << "the network version in the room settings";
  EXPECT_EQ(reply[42], 2) << "member count";
  EXPECT_EQ(reply[43], 1) << "player seats";
  EXPECT_EQ(reply[44], 0) << "spectator seats";
  // Member 1's profile part at 56 + 48, its state part at 344 + 16.
  EXPECT_EQ(get(104, 8), bram_.Id());
  // Profile parts take 48 bytes each and state parts 16. Six profiles from 56 end at 56 + 6 * 48 =
  // 344, where the states begin.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&reply[112]), 4), "bram");
  EXPECT_EQ(reply[132], 42);
  EXPECT_EQ(reply[133], 2);
  EXPECT_EQ(get(136, 8), bram_.Id());
  // The block covers bytes 136 to 151 and starts with the player's id. The handle's top byte,
  // 0x11, falls on 151, the one that goes out as 0, so only the seven lower bytes come back.
  EXPECT_EQ(get(144, 8), 0x0022334455667788ull) << "the 16-byte block goes out with its last byte 0";
  EXPECT_EQ(get(360, 2), 1u);
  // 29 = 16 + 8 + 4 + 1, the four flags already checked in bram's member record.
  EXPECT_EQ(get(362, 2), 29u);
  // The host's own parts at member 0.
  EXPECT_EQ(get(56, 8), AlbaId());
  EXPECT_EQ(get(344, 2), 1u);
  EXPECT_EQ(get(346, 2), 18u) << "host and fighter of side 0";

  // The server is cut off from the session's room view before the session is cleared, so it cannot
  // look at a room being reset. The session outlives this test and has to be left empty.
  server_->SetRoomView(nullptr);
  session->Reinitialise();
}
}  // namespace
