// The room on a scripted transport: the host's handlers fed hand-made messages from its
// members' addresses, its member records, orders and seats, and both sides' silence limits
// counted on the dispatch's frame clock. Expected values come from the protocol's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/net_packet_queue.h"
#include "game/online/datagram_check.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/room_membership.h"
#include "game/online/session_room_view.h"
#include "game/online/test/scripted_room_fixture.h"

namespace {

using State = GAME_CMemberState;

VX_NetAddress Peer(int n) { return VX_NetAddress::FromId(0x2200000000ull + uint64_t(n)); }
const VX_NetAddress kUnknownPeer = VX_NetAddress::FromId(0x2200000099ull);

using scriptedroom::Msg;
using scriptedroom::Sent;

class RoomTest : public ::testing::Test, protected scriptedroom::ScriptedRoom {
 protected:
  void SetUp() override { OpenRoomTransport(7); }
  void TearDown() override { CloseRoomTransport(); }
  // This machine hosts (side 0 by its option) with rotation flags; then members join.
  void Host(uint16_t flags = 0) {
    session->playerId = 0x2200000000ull;
    std::strcpy(session->name, "Host");
    session->sideOption = 1;
    server->roomSettings.flags = flags;
    server->roomSettings.ownSteamId = session->playerId;
    GAME_BuildHostRoom();
  }
  int Join(int n, uint16_t seat = GAME_CServerRoomView::kFlagPlayerSeat, uint16_t side = 0) {
    GAME_JoinRequest r;
    r.playerId = r.steamId = Peer(n).Id();
    std::snprintf(r.name, sizeof r.name, "M%d", n);
    r.side = side;
    return GAME_GetSessionRoomView()->AddMember(r, seat, Peer(n));
  }
  GAME_CMemberRecord& Rec(int i) { return session->room.members[i]; }
};

TEST_F(RoomTest, TheHostsRoomAndItsJoinersRecords) {
  Host();
  EXPECT_EQ(session->room.state, GAME_CRoomBlock::kInRoom);
  EXPECT_TRUE(Rec(0).Has(State::kHost | State::kFighter));
  EXPECT_EQ(Rec(0).FighterSide(), 0);
  EXPECT_TRUE(session->IsPlayerMatchRoom()) << "a room that is not ranked is a player-match room";
  EXPECT_EQ(Join(1, GAME_CServerRoomView::kFlagPlayerSeat, 2), 1);
  EXPECT_TRUE(Rec(1).IsFighter()) << "seat 1 fights";
  EXPECT_EQ(Rec(1).FighterSide(), 1);
  EXPECT_EQ(Join(2, GAME_CServerRoomView::kFlagSpectatorSeat), 2);
  EXPECT_FALSE(Rec(2).IsFighter());
  EXPECT_EQ(Rec(2).seat, GAME_CMemberRecord::kNoSeat) << "spectator seats get no position";
  for (int n = 3; n <= 5; ++n) EXPECT_EQ(Join(n), n);
  EXPECT_EQ(Join(6), -1) << "a seventh joiner gets no record";
  EXPECT_EQ(session->room.memberCount, 6);
  EXPECT_EQ(session->room.playerSeats, 4);
  EXPECT_EQ(session->room.spectatorSeats, 1);
  // Leaving keeps the other records' indices; the next joiner takes the freed one.
  GAME_GetSessionRoomView()->RemoveMember(3);
  EXPECT_FALSE(Rec(3).IsPresent());
  EXPECT_EQ(Rec(4).index, 4);
  EXPECT_EQ(Join(7), 3);
}

TEST_F(RoomTest, BothSidesReadyInOneFrameLockTheMatchOnceAndOrderEachMemberOnce) {
  Host();
  Join(1), Join(2);
  ASSERT_TRUE(Rec(1).IsFighter());
  ASSERT_FALSE(Rec(2).IsFighter());
  Drain();
  EXPECT_EQ(GAME_SendReadyRequest(0), 1) << "the host handles its own request";
  Receive(Msg(kNetReady, {1, 0}), Peer(1));
  Receive(Msg(kNetReady, {1, 0}), Peer(1));  // repeated in the same frame
  net->DispatchMessages();
  EXPECT_TRUE(session->room.flagByte & GAME_CRoomBlock::kLocked);
  EXPECT_TRUE(net->Status(kNetRoomChanged));
  const std::vector<Sent> sent = Drain();
  EXPECT_EQ(CountSent(sent, kNetOrderSelect), 2) << "one 0x11 per member";
  for (const Sent& s : sent)
    if (s.type == kNetOrderSelect) {
      EXPECT_TRUE(s.to.SamePeer(Peer(1)) || s.to.SamePeer(Peer(2)));
    }
  // Locked: another ready changes nothing; the order repeats until acknowledged.
  Receive(Msg(kNetStateAck, {2, 0}), Peer(1));
  net->DispatchMessages();
  EXPECT_EQ(Rec(1).st.state, kMemberCharacterSelect);
  EXPECT_FALSE(queue->IsResending(1));
  EXPECT_TRUE(queue->IsResending(2));
  EXPECT_EQ(session->SetOwnState(kMemberCharacterSelect), 0) << "member 2 has not acknowledged";
  Receive(Msg(kNetStateAck, {2, 0}), Peer(2));
  net->DispatchMessages();
  EXPECT_EQ(session->SetOwnState(kMemberCharacterSelect), 1);
}

TEST_F(RoomTest, ReadyIsRefusedFromAStrangerAndFromTheWrongSide) {
  Host();
  Join(1), Join(2);
  Receive(Msg(kNetReady, {1, 0}), kUnknownPeer);
  Receive(Msg(kNetReady, {0, 0}), Peer(1));  // member 1 fights on side 1
  Receive(Msg(kNetReady, {1, 0}), Peer(2));  // member 2 does not fight
  net->DispatchMessages();
  EXPECT_EQ(session->room.flagByte & (GAME_CRoomBlock::kSide0Ready | GAME_CRoomBlock::kSide1Ready), 0);
}

TEST_F(RoomTest, AClashOfCharacterAndColourEndsInDifferentColours) {
  struct Case {
    uint8_t colour, expected;
  };
  for (const Case c : {Case{3, 4}, Case{11, 0}}) {
    SetUp();
    Host();
    Join(1);
    Rec(0).st.state = Rec(1).st.state = kMemberCharacterSelect;
    Drain();
    GAME_SendSelection(0, 5, c.colour, 0, 0, 0, 0);
    Receive(Msg(kNetCharChoice, {1, 5, c.colour, 0, 0, 0}), Peer(1));
    net->DispatchMessages();
    const GAME_CCharChoice& choice = session->match.choice;
    EXPECT_EQ(choice.side[0].colour, c.colour);
    EXPECT_EQ(choice.side[1].colour, c.expected) << "the later choice moves on";
    EXPECT_NE(choice.side[0].sideAssign, choice.side[1].sideAssign);
    const std::vector<Sent> sent = Drain();
    EXPECT_EQ(CountSent(sent, kNetCharChoiceAnswer), 1) << "the member's choice is answered";
    EXPECT_EQ(CountSent(sent, kNetOrderStage), 1) << "both fixed: the stage order";
    TearDown();
  }
  SetUp();
}

// Once both sides are fixed, the special characters take side byte 2: 13 against 0 or 16,
// 13 with an option byte, 11 with an option byte. Written from the rules, side by side.
TEST_F(RoomTest, SpecialCharactersTakeSideByteTwoOnceBothSidesAreFixed) {
  struct Case {
    uint8_t character[2], option[2];
    bool special[2];
  };
  const Case cases[] = {
      {{13, 0}, {0, 0}, {true, false}},   {{0, 13}, {0, 0}, {false, true}},  {{13, 16}, {0, 0}, {true, false}},
      {{13, 5}, {1, 0}, {true, false}},   {{11, 5}, {2, 0}, {true, false}},  {{5, 11}, {0, 3}, {false, true}},
      {{11, 5}, {0, 0}, {false, false}},  {{13, 5}, {0, 0}, {false, false}}, {{16, 0}, {4, 4}, {false, false}},
  };
  for (const Case& c : cases) {
    SetUp();
    Host();
    Join(1);
    Rec(0).st.state = Rec(1).st.state = kMemberCharacterSelect;
    GAME_SendSelection(0, c.character[0], 1, c.option[0], 0, 0, 0);
    EXPECT_LT(session->match.choice.side[0].sideAssign, 2) << "one side fixed: drawn only";
    Receive(Msg(kNetCharChoice, {1, c.character[1], 2, c.option[1], 0, 0}), Peer(1));
    net->DispatchMessages();
    for (int side = 0; side < 2; ++side) {
      const uint8_t byte = session->match.choice.side[side].sideAssign;
      if (c.special[side])
        EXPECT_EQ(byte, 2) << int(c.character[0]) << " / " << int(c.character[1]) << " side " << side;
      else
        EXPECT_LT(byte, 2) << int(c.character[0]) << " / " << int(c.character[1]) << " side " << side;
    }
    TearDown();
  }
  SetUp();
}

// Winner side 1 (member 1) in a three-member room, by rotation type; and a two-member room.
TEST_F(RoomTest, SeatsRotateAfterAMatchByTheRoomsRotationType) {
  struct Case {
    uint16_t flags;
    int winner;
    int fighters[2];  // the member indices that fight next, -1 for "either of host and 1"
  };
  for (const Case c : {Case{0x2000, 1, {1, 2}}, Case{0x1000, 1, {0, 2}}, Case{0x2000, -1, {2, -1}},
                       Case{0x1000, -1, {2, -1}}}) {
    SetUp();
    Host(c.flags);
    Join(1), Join(2);
    ASSERT_EQ(session->room.fighter[0], 0);
    ASSERT_EQ(session->room.fighter[1], 1);
    GAME_RotateSeats(c.winner);
    if (c.winner == 1) {
      EXPECT_EQ(Rec(1).st.wins, 1);
      EXPECT_EQ(Rec(0).st.nonWins, 1);
    } else {
      EXPECT_EQ(Rec(0).st.nonWins, 1);
      EXPECT_EQ(Rec(1).st.nonWins, 1);
    }
    for (int f : c.fighters)
      if (f >= 0) {
        EXPECT_TRUE(Rec(f).IsFighter()) << "flags " << c.flags << " member " << f;
      }
    EXPECT_TRUE(Rec(2).IsFighter()) << "the waiting member comes in";
    if (c.flags == 0x2000 && c.winner == 1) {
      EXPECT_EQ(Rec(1).FighterSide(), 0) << "the winner who stays takes side 0";
    }
    EXPECT_TRUE(session->Fighter(0) && session->Fighter(1));
    TearDown();
  }
  SetUp();
  Host(0x2000);
  Join(1);
  GAME_RotateSeats(0);
  EXPECT_EQ(Rec(0).st.wins, 1);
  EXPECT_EQ(session->room.fighter[0], 0);
  EXPECT_EQ(session->room.fighter[1], 1) << "two members: only the counts change";
  // Rotation type 2 (and no type): everybody draws a seat, and seats 0 and 1 fight.
  for (uint16_t flags : {0x3000, 0x0000}) {
    TearDown();
    SetUp();
    Host(flags);
    Join(1), Join(2), Join(3);
    GAME_RotateSeats(0);
    EXPECT_EQ(Rec(0).st.wins, 1);
    std::vector<int> seats;
    for (int i = 0; i < 4; ++i) seats.push_back(Rec(i).seat);
    std::sort(seats.begin(), seats.end());
    EXPECT_EQ(seats, (std::vector<int>{0, 1, 2, 3})) << "flags " << flags;
    ASSERT_TRUE(session->Fighter(0) && session->Fighter(1));
    EXPECT_EQ(session->Fighter(0)->seat + session->Fighter(1)->seat, 1) << "flags " << flags;
  }
}

TEST_F(RoomTest, AKickTellsTheMemberAndRemovesItUnlessTheMatchIsLocked) {
  Host();
  Join(1), Join(2);
  Drain();
  session->room.flagByte |= GAME_CRoomBlock::kLocked;
  EXPECT_EQ(GAME_KickMember(2), 0);
  session->room.flagByte = 0;
  EXPECT_EQ(GAME_KickMember(0), 0) << "not the host itself";
  EXPECT_EQ(GAME_KickMember(2), 1);
  const std::vector<Sent> sent = Drain();
  ASSERT_EQ(CountSent(sent, kNetRemoved), 1);
  EXPECT_TRUE(sent[0].to.SamePeer(Peer(2)));
  EXPECT_FALSE(Rec(2).IsPresent());
  EXPECT_EQ(session->room.memberCount, 2);
  net->DispatchMessages();
  EXPECT_TRUE(net->Status(kNetMemberLeft));
}

TEST_F(RoomTest, AMemberLeavesOnItsHostsRemovalNoticeOnly) {
  Host();
  Join(1);
  // Seen from member 1: its host is record 0.
  session->room.self = 1;
  session->playerId = Peer(1).Id();
  Rec(0).address = Peer(0);
  Receive(Msg(kNetRemoved), kUnknownPeer);
  net->DispatchMessages();
  EXPECT_FALSE(net->Status(kNetRemovedByHost));
  Receive(Msg(kNetRemoved), Peer(0));
  net->DispatchMessages();
  EXPECT_TRUE(net->Status(kNetRemovedByHost));
  EXPECT_EQ(net->busyWord, 1u);
}

TEST_F(RoomTest, SilenceLimitsCountOnTheFrameClock) {
  // The host removes a member silent for 301 frames; from the 123rd silent frame on it
  // asks the member for news every 10 frames (a room state with its probe byte set).
  Host();
  Join(1);
  Drain();
  std::vector<int> hostProbes;
  for (int frame = 1; frame <= 300; ++frame) {
    net->DispatchMessages();
    for (const Sent& s : Drain())
      if (s.to.SamePeer(Peer(1)) && s.bytes[12]) hostProbes.push_back(frame);
  }
  EXPECT_TRUE(Rec(1).IsPresent());
  const std::vector<int> probeFrames = {123, 133, 143, 153, 163, 173, 183, 193, 203,
                                        213, 223, 233, 243, 253, 263, 273, 283, 293};
  EXPECT_EQ(hostProbes, probeFrames);
  net->DispatchMessages();
  EXPECT_TRUE(net->Status(kNetMemberTimedOut));
  EXPECT_FALSE(Rec(1).IsPresent());

  // A member whose host is silent for 301 frames gives up; it keeps the host told meanwhile,
  // every 61st frame and then, once two of the host's messages are missing, with a probe
  // every 10 frames.
  TearDown();
  SetUp();
  Host();
  Join(1);
  session->room.self = 1;
  session->playerId = Peer(1).Id();
  Rec(0).address = Peer(0);
  Rec(0).st.flags &= uint16_t(~State::kFighter);
  std::vector<int> keepAliveFrames, memberProbes;
  for (int frame = 1; frame <= 300; ++frame) {
    net->DispatchMessages();
    EXPECT_FALSE(net->Status(kNetHostTimedOut)) << frame;
    for (const Sent& s : Drain()) {
      if (s.type != kNetKeepAlive) continue;
      keepAliveFrames.push_back(frame);
      if (s.bytes[5]) memberProbes.push_back(frame);
    }
  }
  std::vector<int> keepAlives = {61, 122};
  keepAlives.insert(keepAlives.end(), probeFrames.begin(), probeFrames.end());
  EXPECT_EQ(keepAliveFrames, keepAlives);
  EXPECT_EQ(memberProbes, probeFrames);
  net->DispatchMessages();
  EXPECT_TRUE(net->Status(kNetHostTimedOut));
}

TEST_F(RoomTest, ARepeatedReadyIsTakenOnceEveryMemberIsBackInTheRoom) {
  Host();
  Join(1), Join(2);
  Rec(2).st.state = kMemberBackInRoom;
  Receive(Msg(kNetReady, {1, 0}), Peer(1));
  net->DispatchMessages();
  EXPECT_FALSE(session->room.flagByte & GAME_CRoomBlock::kSide1Ready) << "member 2 is not idle yet";
  Receive(Msg(kNetKeepAlive, {0x10, 0, 0xFF, 0xFF}), Peer(2));  // back from the result
  Receive(Msg(kNetReady, {1, 0}), Peer(1));                     // the repeat
  net->DispatchMessages();
  EXPECT_TRUE(session->room.flagByte & GAME_CRoomBlock::kSide1Ready);
  EXPECT_EQ(GAME_SendReadyRequest(0), 1) << "the host, side 0";
  EXPECT_TRUE(session->room.flagByte & GAME_CRoomBlock::kLocked);
  EXPECT_EQ(CountSent(Drain(), kNetOrderSelect), 2);
}

TEST_F(RoomTest, AMemberTakesASnapshotOnlyFromItsHostAndInTheStatesListedForItsType) {
  Host();
  Join(1);
  uint8_t snapshot[GAME_kMaxNetMessage];
  session->room.counter = 0;
  Rec(1).st.wins = 7;
  ASSERT_TRUE(GAME_WriteRoomSnapshot(*session, kNetRoomChoices, snapshot));
  uint8_t stage[GAME_kMaxNetMessage];
  ASSERT_TRUE(GAME_WriteRoomSnapshot(*session, kNetRoomStage, stage));
  Rec(1).st.wins = 0;
  session->room.self = 1;
  session->playerId = Peer(1).Id();
  Rec(0).address = Peer(0);
  Receive(stage, Peer(0));  // 0x04 is not taken in state 1
  Receive(snapshot, kUnknownPeer);
  net->DispatchMessages();
  EXPECT_EQ(Rec(1).st.wins, 0);
  Receive(snapshot, Peer(0));
  net->DispatchMessages();
  EXPECT_EQ(Rec(1).st.wins, 7);
  EXPECT_EQ(session->room.self, 1);
  EXPECT_EQ(session->room.host, 0);
  // A snapshot that makes this machine the host is refused.
  GAME_CMemberState* states = reinterpret_cast<GAME_CMemberState*>(snapshot + 304);
  states[1].flags |= State::kHost;
  states[1].wins = 9;
  const uint32_t refused = net->refusedMessages;
  Receive(snapshot, Peer(0));
  net->DispatchMessages();
  EXPECT_EQ(net->refusedMessages, refused + 1);
  EXPECT_EQ(Rec(1).st.wins, 7);
}

}  // namespace

namespace {

// A member (record 1) of the host at record 0, in the state given.
class MemberRoomTest : public RoomTest {
 protected:
  void AsMember(uint16_t state) {
    Host();
    Join(1);
    session->room.self = 1;
    session->playerId = Peer(1).Id();
    Rec(0).address = Peer(0);
    Rec(1).st.state = state;
    Drain();
  }
};

TEST_F(MemberRoomTest, APhaseOrderIsTakenAcknowledgedAndBecomesTheOwnState) {
  AsMember(kMemberIdle);
  uint8_t order[GAME_kMaxNetMessage];
  session->match.choice.side[0].character = 9;
  ASSERT_TRUE(GAME_WriteRoomSnapshot(*session, kNetOrderStage, order));
  session->match.choice.side[0].character = 0;
  Receive(order, Peer(0));
  net->DispatchMessages();
  EXPECT_EQ(session->match.choice.side[0].character, 9) << "0x12 carries the choices";
  EXPECT_EQ(Rec(1).requestedState, kMemberStageSelect);
  const std::vector<Sent> sent = Drain();
  ASSERT_EQ(CountSent(sent, kNetStateAck), 1);
  EXPECT_TRUE(sent[0].to.SamePeer(Peer(0)));
  EXPECT_EQ(sent[0].bytes[4], kMemberStageSelect);
  EXPECT_EQ(session->SetOwnState(kMemberBattleWait), 0);
  EXPECT_EQ(session->SetOwnState(kMemberStageSelect), 1);
  EXPECT_EQ(Rec(1).requestedState, 0);
  // A state request beyond the last state is refused.
  Receive(Msg(kNetStateRequest, {99, 0}), Peer(0));
  net->DispatchMessages();
  EXPECT_EQ(Rec(1).requestedState, 0);
}

TEST_F(MemberRoomTest, TheBattleStartAndEndMessagesMoveTheMembersOn) {
  AsMember(kMemberBattleWait);
  // A fighter waiting for the battle enters it when the battle snapshot or inputs arrive.
  uint8_t battle[GAME_kMaxNetMessage];
  ASSERT_TRUE(GAME_WriteRoomSnapshot(*session, kNetRoomBattle, battle));
  Receive(battle, Peer(0));
  net->DispatchMessages();
  EXPECT_EQ(Rec(1).requestedState, kMemberInBattle);
  // The host's start order does the same; from a stranger it does nothing.
  Rec(1).requestedState = 0;
  Receive(Msg(kNetStartToPlayers), kUnknownPeer);
  net->DispatchMessages();
  EXPECT_EQ(Rec(1).requestedState, 0);
  Receive(Msg(kNetStartToPlayers), Peer(0));
  net->DispatchMessages();
  EXPECT_EQ(Rec(1).requestedState, kMemberInBattle);
  // A watcher takes the round the host describes once.
  Rec(1).st.flags = uint16_t(State::kMember | State::kWatcher);
  Receive(Msg(kNetRoundState, {3, 0, 1, 0, 2, 1, 1, 1, 8, 0, 0, 0}), Peer(0));
  Receive(Msg(kNetRoundState, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), Peer(0));
  net->DispatchMessages();
  EXPECT_EQ(net->roundStateReceived, 1u);
  EXPECT_EQ(session->match.roundStart.roundId, 3);
  EXPECT_EQ(session->match.roundStart.wins[0], 1);
  EXPECT_EQ(session->match.roundStart.marksLeft[0], 2);
  EXPECT_EQ(session->match.roundStart.value, 8u);
  EXPECT_EQ(net->catchUpRequest, 2u);
}

TEST_F(RoomTest, TheHostAnswersResultAndWatcherMessagesOfItsMembersOnly) {
  Host();
  Join(1), Join(2);
  Drain();
  Receive(Msg(kNetResultDone), kUnknownPeer);
  Receive(Msg(kNetResultDone), Peer(1));
  Receive(Msg(kNetWatcherReady), Peer(2));
  Receive(Msg(kNetBackToRoom), Peer(2));
  Receive(Msg(kNetBattleStart, {42, 0}), Peer(1));
  net->DispatchMessages();
  const std::vector<Sent> sent = Drain();
  EXPECT_EQ(CountSent(sent, kNetResultAnswer), 1);
  EXPECT_EQ(CountSent(sent, kNetRoundState), 1);
  EXPECT_EQ(Rec(1).st.state, kMemberInBattle) << "the battle start follows the result in arrival order";
  EXPECT_EQ(Rec(1).st.battleWord, 42);
  EXPECT_EQ(Rec(2).st.state, kMemberBackInRoom) << "and the report back follows the watcher's start";
}

}  // namespace

namespace {

TEST_F(RoomTest, AJoinerTakesOverTheHostsRoomOnlyWhenItIsListedInIt) {
  Host();
  Join(1, GAME_CServerRoomView::kFlagPlayerSeat, 2);
  session->match.settings.stage1 = 17;
  GAME_WriteJoinAcceptedHead(server->join.reply);
  GAME_GetSessionRoomView()->WriteJoinReply(server->join.reply);
  server->join.host = Peer(0);
  struct Case {
    uint64_t playerId;
    int taken;
  };
  for (const Case c : {Case{Peer(1).Id(), 1}, Case{Peer(9).Id(), 0}}) {
    session->Reinitialise();
    session->playerId = c.playerId;
    EXPECT_EQ(GAME_TakeOverJoinedRoom(), c.taken);
    if (!c.taken) {
      EXPECT_FALSE(session->Self());
      continue;
    }
    EXPECT_EQ(session->room.state, GAME_CRoomBlock::kInRoom);
    EXPECT_EQ(session->room.self, 1);
    EXPECT_EQ(session->room.host, 0);
    EXPECT_TRUE(session->Host()->address.SamePeer(Peer(0)));
    EXPECT_EQ(session->room.memberCount, 2);
    EXPECT_EQ(session->match.settings.stage1, 17);
    EXPECT_EQ(GAME_GetLocalBattleSide(), 2);
    EXPECT_EQ(session->FightersPresent(), 1);
  }
}

TEST_F(RoomTest, FightersArePresentOnlyWithTheOtherFighterWhileNoticesAreOn) {
  Host();
  EXPECT_EQ(session->FightersPresent(), 0) << "the host fights alone";
  server->noticesEnabled = 0;
  EXPECT_EQ(session->FightersPresent(), 1);
  server->noticesEnabled = 1;
  Join(1);
  EXPECT_EQ(session->FightersPresent(), 1);
}

}  // namespace

namespace {

// The battle start as the battle scene drives it: report once, wait for the room, go in.
TEST_F(MemberRoomTest, AFighterReportsItsBattleStartOnceAndEntersOnTheHostsOrder) {
  AsMember(kMemberBattleWait);
  EXPECT_EQ(net->IsSyncStepReached(kMemberInBattle), 0) << "nothing ordered yet";
  EXPECT_EQ(net->SendBattleStart(3), 1);
  EXPECT_EQ(Rec(1).requestedState, kMemberBattleStart);
  EXPECT_EQ(net->SendBattleStart(3), 0) << "one report per battle";
  std::vector<Sent> sent = Drain();
  ASSERT_EQ(CountSent(sent, kNetBattleStart), 1);
  EXPECT_TRUE(sent[0].to.SamePeer(Peer(0)));
  EXPECT_EQ(sent[0].bytes[0], 6);
  EXPECT_EQ(sent[0].bytes[4], 3) << "the battle word";
  // Repeated every 10 frames until the host's order comes.
  int repeats = 0;
  for (int frame = 0; frame < 10; ++frame) repeats += CountSent(Drain(), kNetBattleStart);
  EXPECT_EQ(repeats, 1);
  Receive(Msg(kNetStartToPlayers), kUnknownPeer);
  net->DispatchMessages();
  EXPECT_EQ(net->IsSyncStepReached(kMemberInBattle), 0) << "only the host orders the start";
  Receive(Msg(kNetStartToPlayers), Peer(0));
  net->DispatchMessages();
  EXPECT_FALSE(queue->IsResending(GAME_CNetSequence::kRequestSlot));
  EXPECT_EQ(net->IsSyncStepReached(kMemberInBattle), 1);
  EXPECT_EQ(Rec(1).st.state, kMemberInBattle);
}

TEST_F(MemberRoomTest, AWatcherAsksForTheRunningRoundAndEntersWithIt) {
  AsMember(kMemberWatchWait);
  Rec(1).st.flags = uint16_t(State::kMember | State::kWatcher);
  EXPECT_EQ(GAME_CNetSequence::IsLocalSpectator(), 1);
  EXPECT_EQ(net->SendSpectatorReady(), 1);
  EXPECT_EQ(net->SendSpectatorReady(), 0);
  EXPECT_EQ(CountSent(Drain(), kNetWatcherReady), 1);
  EXPECT_EQ(net->IsSyncStepReached(kMemberInBattle), 0);
  Receive(Msg(kNetRoundState, {2, 0, 1, 1, 0, 0, 0, 0, 4, 0, 0, 0}), Peer(0));
  net->DispatchMessages();
  EXPECT_FALSE(queue->IsResending(GAME_CNetSequence::kRequestSlot));
  EXPECT_EQ(net->IsSyncStepReached(kMemberInBattle), 1);
  EXPECT_EQ(session->match.roundStart.roundId, 2);
}

// A watcher's battle start moves its record on the host into the battle, as a fighter's
// does: the host's room states then keep the watcher in the battle, so a watcher whose
// inputs stop coming gives up after 360 requests instead of waiting for ever.
TEST_F(RoomTest, AWatchersBattleStartKeepsItInTheBattleOnEveryCopyUntilItStarves) {
  Host();
  Join(1), Join(2);
  Rec(2).st.flags |= State::kWatcher;
  Rec(2).st.state = kMemberWatchWait;
  Rec(0).st.state = Rec(1).st.state = kMemberInBattle;
  Drain();
  Receive(Msg(kNetWatcherReady), Peer(2));
  net->Raise(kNetRoomChanged);
  net->DispatchMessages();
  EXPECT_EQ(Rec(2).st.state, kMemberInBattle);
  std::vector<uint8_t> battleState;
  for (const Sent& s : Drain())
    if (s.type == kNetRoomBattle && s.to.SamePeer(Peer(2))) battleState.assign(s.bytes.begin(), s.bytes.begin() + 504);
  ASSERT_EQ(battleState.size(), 504u);
  EXPECT_EQ(battleState[304 + 16 * 2], kMemberInBattle) << "the watcher's state part";

  // Now seen from the watcher, in the battle after the round state came.
  session->room.self = 2;
  session->playerId = Peer(2).Id();
  Rec(0).address = Peer(0);
  Receive(battleState, Peer(0));
  net->DispatchMessages();
  EXPECT_EQ(Rec(2).st.state, kMemberInBattle);
  EXPECT_FALSE(net->Status(kNetInputStarved));
  net->Exchange().consecutiveRequests = GAME_kStarvedRequests + 1;
  net->DispatchMessages();
  EXPECT_TRUE(net->Status(kNetInputStarved));
}

// Host fighter 0, member 1 fighting, member 2 watching, member 3 a player that never reports.
TEST_F(RoomTest, TheHostWaits900FramesForItsPlayersThenDropsTheMissingAndOrdersTheRestIn) {
  Host();
  Join(1), Join(2), Join(3);
  Rec(2).st.flags |= State::kWatcher;
  for (int i = 0; i < 4; ++i) Rec(i).st.state = i == 2 ? kMemberWatchWait : kMemberBattleWait;
  Drain();
  net->startWait = 77;
  EXPECT_EQ(net->SendBattleStart(4), 1);
  EXPECT_EQ(Rec(0).st.battleWord, 4) << "the host keeps its own word";
  EXPECT_EQ(net->startWait, 0u);
  EXPECT_EQ(net->SendBattleStart(4), 0);
  EXPECT_TRUE(Drain().empty());
  Receive(Msg(kNetBattleStart, {5, 0}), Peer(1));
  net->DispatchMessages();
  EXPECT_EQ(Rec(1).st.state, kMemberInBattle);
  EXPECT_EQ(Rec(1).st.battleWord, 5);
  for (uint32_t frame = 0; frame < GAME_CNetSequence::kStartWaitLimit; ++frame) {
    net->WatchSync();
    ASSERT_EQ(net->IsSyncStepReached(kMemberInBattle), 0) << frame;
  }
  EXPECT_TRUE(Rec(3).IsPresent());
  net->WatchSync();
  EXPECT_FALSE(Rec(3).IsPresent()) << "frame 901 drops the missing player";
  EXPECT_TRUE(Rec(2).IsPresent()) << "a watcher is not waited for";
  EXPECT_EQ(net->IsSyncStepReached(kMemberInBattle), 1);
  EXPECT_EQ(Rec(0).st.state, kMemberInBattle);
  net->SendStartToPlayers();
  const std::vector<Sent> sent = Drain();
  ASSERT_EQ(CountSent(sent, kNetStartToPlayers), 1) << "players only, not the watcher";
  EXPECT_TRUE(sent[0].to.SamePeer(Peer(1)));
}

TEST_F(MemberRoomTest, AfterTheResultAMemberReportsBackUnlessItsHostRemovesIt) {
  AsMember(kMemberInBattle);
  EXPECT_EQ(net->SendReady(), 1);
  EXPECT_EQ(Rec(1).requestedState, kMemberBackInRoom);
  EXPECT_EQ(CountSent(Drain(), kNetResultDone), 1);
  Receive(Msg(kNetResultAnswer), Peer(0));
  net->DispatchMessages();
  EXPECT_FALSE(queue->IsResending(GAME_CNetSequence::kRequestSlot)) << "the answer ends the repeats";
  Rec(1).requestedState = 0;
  net->busyWord = 1;
  net->SendReady();
  EXPECT_EQ(CountSent(Drain(), kNetResultDone), 0) << "a removed member leaves instead";
  EXPECT_EQ(Rec(1).requestedState, 0);
}

// Each side answers the other's probe at once, and only its own host or member.
TEST_F(MemberRoomTest, AProbeIsAnsweredAtOnceByTheHostAndByAMember) {
  // The member: a room state from its host with the probe byte (+12) gets a keep-alive.
  AsMember(kMemberIdle);
  uint8_t probe[GAME_kMaxNetMessage];
  ASSERT_EQ(GAME_WriteRoomSnapshot(*session, kNetRoomState, probe), 400u);
  probe[12] = 1;
  Receive(probe, kUnknownPeer);
  net->DispatchMessages();
  EXPECT_EQ(CountSent(Drain(), kNetKeepAlive), 0) << "a stranger's probe";
  Receive(probe, Peer(0));
  net->DispatchMessages();
  std::vector<Sent> sent = Drain();
  ASSERT_EQ(CountSent(sent, kNetKeepAlive), 1);
  EXPECT_TRUE(sent[0].to.SamePeer(Peer(0)));
  EXPECT_EQ(sent[0].bytes[5], 0) << "an answer asks for none";
  EXPECT_EQ(Rec(1).silence, 1) << "the own timer restarts at the answer";

  // The host: a keep-alive with its probe byte (+5) gets the room state, without probe.
  TearDown();
  SetUp();
  Host();
  Join(1), Join(2);
  net->DispatchMessages();  // the new members' room state
  Drain();
  Receive(Msg(kNetKeepAlive, {0, 1, 0xFF, 0xFF}), Peer(2));
  Receive(Msg(kNetKeepAlive, {0, 1, 0xFF, 0xFF}), kUnknownPeer);
  Receive(Msg(kNetKeepAlive, {0, 0, 0xFF, 0xFF}), Peer(1));
  net->DispatchMessages();
  sent = Drain();
  ASSERT_EQ(CountSent(sent, kNetRoomState), 1) << "only member 2 asked";
  EXPECT_TRUE(sent[0].to.SamePeer(Peer(2)));
  EXPECT_EQ(sent[0].bytes[12], 0);
}

// The host's room flag byte reaches its members in every snapshot it sends: the sides'
// marks and readiness come and go on the member's copy as on the host's, the lock comes
// with the order to select, and a host that leaves the reserved bytes unset changes nothing.
TEST_F(MemberRoomTest, AMemberTakesTheHostsRoomFlagByteFromItsSnapshots) {
  AsMember(kMemberIdle);
  using R = GAME_CRoomBlock;
  const uint8_t start = session->room.flagByte;
  auto Snapshot = [&](uint16_t type, uint8_t flags, uint8_t carried) {
    uint8_t m[GAME_kMaxNetMessage];
    EXPECT_TRUE(GAME_WriteRoomSnapshot(*session, type, m));
    m[13] = flags, m[14] = carried;  // the room flag byte, and the mark that it is there
    Receive(m, Peer(0));
    net->DispatchMessages();
  };
  const struct {
    uint16_t type;
    uint8_t flags, carried, expected;
  } steps[] = {
      {kNetRoomState, R::kSide1Option, 0, start},  // an older host: the copy stays
      {kNetRoomState, R::kSide1Option | R::kSide0Ready, 1, R::kSide1Option | R::kSide0Ready},
      {kNetRoomState, R::kSide1Option | R::kSide0Ready | R::kSide1Ready, 1,
       R::kSide1Option | R::kSide0Ready | R::kSide1Ready},
      {kNetRoomState, R::kSide1Option | R::kSide1Ready, 1, R::kSide1Option | R::kSide1Ready},  // withdrawn
      {kNetRoomState, R::kSide1Ready, 1, R::kSide1Ready},
      {kNetOrderSelect, R::kSide0Ready | R::kSide1Ready | R::kLocked, 1, R::kSide0Ready | R::kSide1Ready | R::kLocked},
  };
  for (const auto& step : steps) {
    Snapshot(step.type, step.flags, step.carried);
    EXPECT_EQ(session->room.flagByte, step.expected) << int(step.flags) << " in " << step.type;
  }
  EXPECT_EQ(session->IsMatchLocked(), 1);
  // From anyone but the host nothing is taken.
  uint8_t m[GAME_kMaxNetMessage];
  ASSERT_TRUE(GAME_WriteRoomSnapshot(*session, kNetRoomState, m));
  m[13] = 0, m[14] = 1;
  Receive(m, kUnknownPeer);
  net->DispatchMessages();
  EXPECT_EQ(session->room.flagByte, R::kSide0Ready | R::kSide1Ready | R::kLocked);
}

// A fighter's ready goes through the request slot: a lost one, or one the host ignored
// while a member was still coming back from a match, is sent again until the host's
// character-select order arrives.
TEST_F(MemberRoomTest, AFightersReadyRepeatsUntilTheHostOrdersCharacterSelect) {
  AsMember(kMemberIdle);
  ASSERT_TRUE(Rec(1).IsFighter());
  EXPECT_EQ(GAME_SendReadyRequest(0), 1);
  std::vector<Sent> sent = Drain();
  ASSERT_EQ(CountSent(sent, kNetReady), 1);
  EXPECT_EQ(sent[0].bytes[4], 1) << "side 1";
  EXPECT_EQ(sent[0].bytes[5], 0) << "ready, not cancel";
  int repeats = 0;
  for (int frame = 0; frame < 30; ++frame) repeats += CountSent(Drain(), kNetReady);
  EXPECT_EQ(repeats, 3) << "every 10 frames";
  uint8_t order[GAME_kMaxNetMessage];
  ASSERT_TRUE(GAME_WriteRoomSnapshot(*session, kNetOrderSelect, order));
  Receive(order, Peer(0));
  net->DispatchMessages();
  EXPECT_FALSE(queue->IsResending(GAME_CNetSequence::kRequestSlot));
  EXPECT_EQ(Rec(1).requestedState, kMemberCharacterSelect);
  // The order does not end another request that replaced the ready.
  GAME_SendSelection(1, 5, 0, 0, 0, 0, 0);
  Receive(order, Peer(0));
  net->DispatchMessages();
  EXPECT_TRUE(queue->IsResending(GAME_CNetSequence::kRequestSlot));
}

}  // namespace
