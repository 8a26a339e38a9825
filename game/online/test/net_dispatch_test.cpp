// The per-frame dispatch: routing by type in arrival order, the status word's life of one
// frame, silence timers, refusals of messages whose size does not fit their type, the
// answers that stop a member's repeated request, the host's single broadcast per frame,
// and the receive and state logs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/net_packet_queue.h"
#include "engine/core/refusal_log.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"

namespace {

using State = GAME_CMemberState;

const VX_NetAddress kHostAddress = VX_NetAddress::FromId(0x1100000001ull);
const VX_NetAddress kMemberAddress = VX_NetAddress::FromId(0x1100000002ull);
const VX_NetAddress kStranger = VX_NetAddress::FromId(0x1100000009ull);

std::vector<uint8_t> Message(uint16_t type, uint16_t size) {
  std::vector<uint8_t> m(size, 0);
  m[0] = uint8_t(size), m[1] = uint8_t(size >> 8);
  m[2] = uint8_t(type), m[3] = uint8_t(type >> 8);
  return m;
}

struct Seen {
  uint16_t type;
  uint8_t tag;
};
std::vector<Seen> g_seen;
void Record(const uint8_t* message, uint32_t size, const VX_NetAddress&) {
  g_seen.push_back({uint16_t(VX_NetMessageType(message)), size > 4 ? message[4] : uint8_t(0)});
}
void ChangeRoom(const uint8_t*, uint32_t, const VX_NetAddress&) { GAME_GetNetSequence()->Raise(kNetRoomChanged); }

class NetDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    queue = VX_NetPacketQueue::Get();
    ASSERT_TRUE(queue->Init(0x10000, 0x10000, 0));
    ASSERT_TRUE(queue->InitResend(7, 1024));
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    net = GAME_GetNetSequence();
    net->Reset();
    g_seen.clear();
  }
  void TearDown() override {
    for (uint16_t type : {0x0E, 0x0F, 0x0C}) net->SetHandler(type, nullptr);
    net->SetServerHandler(nullptr);
    net->Reset();
    session->Reinitialise();
    VX_NetPacketQueue::Free();
  }
  GAME_CMemberRecord& Join(int i, uint16_t flags, const VX_NetAddress& address, const char* name) {
    GAME_CMemberRecord& m = session->room.members[i];
    m.presence = GAME_CMemberRecord::kPresent;
    m.st.flags = flags;
    m.address = address;
    std::strncpy(m.profile.name, name, sizeof m.profile.name);
    if (flags & State::kHost) session->room.host = int8_t(i);
    return m;
  }
  // This machine a member (record 1) of the host at record 0.
  void AsMember(uint16_t state = kMemberIdle) {
    Join(0, State::kHost, kHostAddress, "Anvil");
    Join(1, State::kMember, kMemberAddress, "Brisk").st.state = state;
    session->room.self = 1;
  }
  void Receive(const std::vector<uint8_t>& m, const VX_NetAddress& from) { ASSERT_TRUE(queue->PushReceived(m.data(), from)); }
  uint32_t SentCount() {
    uint32_t n = 0;
    const uint8_t* m;
    VX_NetAddress to;
    while (queue->PopSend(&m, &to)) ++n;
    queue->FlushSent();
    return n;
  }

  VX_NetPacketQueue* queue = nullptr;
  GAME_CNetworkSession* session = nullptr;
  GAME_CNetSequence* net = nullptr;
};

TEST_F(NetDispatch, MessagesOfOneTypeAreAllHandledInArrivalOrder) {
  net->SetHandler(0x0E, Record);
  net->SetHandler(0x0F, Record);
  for (uint8_t tag : {3, 1, 2}) {
    std::vector<uint8_t> m = Message(0x0E, 6);
    m[4] = tag;
    Receive(m, kMemberAddress);
  }
  std::vector<uint8_t> other = Message(0x0F, 6);
  other[4] = 9;
  Receive(other, kMemberAddress);
  net->DispatchMessages();
  ASSERT_EQ(g_seen.size(), 4u);
  EXPECT_EQ(g_seen[0].tag, 3);
  EXPECT_EQ(g_seen[1].tag, 1);
  EXPECT_EQ(g_seen[2].tag, 2);
  EXPECT_EQ(g_seen[3].type, 0x0F);
  EXPECT_EQ(queue->ReceiveUsed(), 0u) << "the receive buffer is emptied";
  EXPECT_EQ(net->dispatchCount, 1u);
}

TEST_F(NetDispatch, TheStatusWordLastsOneFrame) {
  net->DispatchMessages();
  EXPECT_EQ(net->statusWord, 0u);
  net->SetHandler(0x0E, ChangeRoom);
  Receive(Message(0x0E, 6), kMemberAddress);
  net->DispatchMessages();
  EXPECT_TRUE(net->Status(kNetRoomChanged));
  net->DispatchMessages();
  EXPECT_EQ(net->statusWord, 0u);
}

// Types outside the game range, and the two unused ones, go to the server's slot.
TEST_F(NetDispatch, OtherTypesGoToTheServerAndVoiceFramesToTheVoiceChat) {
  net->SetServerHandler(Record);
  for (uint16_t type : {0x0A, 0x24, 0x38, 0xFF01, 0x3B, 0x77}) Receive(Message(type, 8), kMemberAddress);
  Receive(Message(0x23, 4), kMemberAddress);
  net->DispatchMessages();
  ASSERT_EQ(g_seen.size(), 5u);
  EXPECT_EQ(g_seen[0].type, 0x0A);
  EXPECT_EQ(g_seen[3].type, 0x3B) << "the voice frame went to the voice chat";
  EXPECT_EQ(g_seen[4].type, 0x77);
  EXPECT_EQ(net->unhandledMessages, 0u) << "every game type has its handler (0x23 from a stranger is dropped there)";
}

// Messages this machine sent itself skip the datagram gate, so the dispatcher checks sizes
// too: a short or long message is refused and reaches no handler.
TEST_F(NetDispatch, AMessageOfTheWrongSizeForItsTypeIsRefused) {
  net->SetHandler(0x0E, Record);
  net->SetHandler(0x0C, Record);
  Receive(Message(0x0E, 4), VX_NetAddress{});
  Receive(Message(0x0C, 1000), VX_NetAddress{});
  Receive(Message(0x0E, 6), VX_NetAddress{});
  net->DispatchMessages();
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(net->refusedMessages, 2u);
}

TEST_F(NetDispatch, SilenceTimersRestartForTheSenderOnly) {
  AsMember();
  session->room.members[0].silence = 40;
  session->room.members[1].silence = 40;
  Receive(Message(0x0E, 6), kHostAddress);
  net->DispatchMessages();
  // The member's keep-alive then counts the frame on both timers.
  EXPECT_EQ(session->room.members[0].silence, 1);
  EXPECT_EQ(session->room.members[1].silence, 41);
  // A local sender restarts nobody's timer, even a record with a zero address.
  session->room.members[1].address = VX_NetAddress{};
  Receive(Message(0x0E, 6), VX_NetAddress{});
  net->DispatchMessages();
  EXPECT_EQ(session->room.members[1].silence, 42);
}

// A member's request repeats through slot 6 until the host's answer arrives; an answer
// from any other address does not stop it.
TEST_F(NetDispatch, TheHostsAnswerStopsTheRepeatedRequest) {
  AsMember(kMemberLeavingBattle);
  const std::vector<uint8_t> request = Message(kNetResultDone, 4);
  ASSERT_TRUE(queue->SetResend(GAME_CNetSequence::kRequestSlot, GAME_CNetSequence::kResendInterval, request.data(), kHostAddress));
  Receive(Message(kNetResultAnswer, 4), kStranger);
  net->DispatchMessages();
  EXPECT_TRUE(queue->IsResending(GAME_CNetSequence::kRequestSlot));
  Receive(Message(kNetResultAnswer, 4), kHostAddress);
  net->DispatchMessages();
  EXPECT_FALSE(queue->IsResending(GAME_CNetSequence::kRequestSlot));
}

TEST_F(NetDispatch, AnswersCarryTheHostsRecordsToTheMember) {
  AsMember(kMemberCharacterSelect);
  // 0x1B: both sides' choices, at +4.
  std::vector<uint8_t> choice = Message(kNetCharChoiceAnswer, 20);
  choice[4 + 7 + 1] = 12;  // side 1's character
  const std::vector<uint8_t> pick = Message(kNetCharChoice, 10);
  ASSERT_TRUE(queue->SetResend(6, 10, pick.data(), kHostAddress));
  Receive(choice, kHostAddress);
  net->DispatchMessages();
  EXPECT_EQ(session->match.choice.side[1].character, 12);
  EXPECT_FALSE(queue->IsResending(6));
  // 0x1E: the match settings.
  std::vector<uint8_t> settings = Message(kNetStageChoiceAnswer, 92);
  settings[4] = 1, settings[6] = 7;
  Receive(settings, kHostAddress);
  net->DispatchMessages();
  EXPECT_EQ(session->match.settings.fixed, 1);
  EXPECT_EQ(session->match.settings.stage1, 7);
  // 0x20 in state 2 and 0x22 only in state 4; entries with an order position beyond the
  // five are refused.
  std::vector<uint8_t> entries = Message(kNetTeamEntryAnswer, 72);
  for (int i = 0; i < 6; ++i) entries[4 + 11 * i + 7] = uint8_t(i < 5 ? i + 1 : 255);
  std::vector<uint8_t> order = entries;
  order[2] = kNetTeamOrderAnswer, order[0] = 70;
  order.resize(70);
  order[4 + 7] = 5;
  Receive(order, kHostAddress);  // state 2: not taken
  Receive(entries, kHostAddress);
  net->DispatchMessages();
  EXPECT_EQ(session->match.entries[0].orderPosition, 1);
  EXPECT_EQ(session->match.entries[5].orderPosition, 255);
  session->room.members[1].st.state = kMemberTeamOrder;
  std::vector<uint8_t> bad = order;
  bad[4 + 11 * 2 + 7] = 6;
  Receive(bad, kHostAddress);
  net->DispatchMessages();
  EXPECT_EQ(session->match.entries[0].orderPosition, 1) << "a bad list changes nothing";
  Receive(order, kHostAddress);
  net->DispatchMessages();
  EXPECT_EQ(session->match.entries[0].orderPosition, 5);
}

// A host's answers whose fighter, colour, marks, stage or music lie outside their tables
// are refused whole before they reach the member's records: counted, logged once, and the
// member's request goes on. The table's edges are the roster's 19 fighters, the palette's
// 24 colours, the 41 stages and the 85 music tracks; a stage or music word may carry the
// random (0x100) and automatic (0x200) bits.
TEST_F(NetDispatch, HostileChoiceAndStageAnswersAreRefusedWhole) {
  struct Case {
    const char* what;
    uint16_t type;
    uint32_t at;  // byte of the message changed
    uint16_t value;
    bool refused;
  };
  constexpr uint32_t kSide1 = 4 + 7;  // side 1's seven bytes in 0x1B
  const Case cases[] = {
      {"fighter 18", kNetCharChoiceAnswer, kSide1 + 1, 18, false},
      {"fighter 19", kNetCharChoiceAnswer, kSide1 + 1, 19, true},
      {"fighter 200", kNetCharChoiceAnswer, kSide1 + 1, 200, true},
      {"colour 23", kNetCharChoiceAnswer, kSide1 + 2, 23, false},
      {"colour 24", kNetCharChoiceAnswer, kSide1 + 2, 24, true},
      {"option flags 3", kNetCharChoiceAnswer, kSide1 + 3, 3, false},
      {"option flags 4", kNetCharChoiceAnswer, kSide1 + 3, 4, true},
      {"alternate 2 (read as set)", kNetCharChoiceAnswer, kSide1 + 4, 2, false},
      {"voice byte 2", kNetCharChoiceAnswer, kSide1 + 5, 2, true},
      {"side byte 2", kNetCharChoiceAnswer, kSide1 + 6, 2, false},
      {"side byte 3", kNetCharChoiceAnswer, kSide1 + 6, 3, true},
      {"fixed mark 2", kNetCharChoiceAnswer, kSide1, 2, true},
      {"stage 40", kNetStageChoiceAnswer, 6, 40, false},
      {"stage 41", kNetStageChoiceAnswer, 6, 41, true},
      {"random stage 5", kNetStageChoiceAnswer, 6, 0x105, false},
      {"automatic stage 40", kNetStageChoiceAnswer, 6, 0x228, false},
      {"stage 0xFCFF", kNetStageChoiceAnswer, 6, 0xFCFF, true},
      {"stage 0x400", kNetStageChoiceAnswer, 6, 0x400, true},
      {"music 84", kNetStageChoiceAnswer, 8, 84, false},
      {"music 85", kNetStageChoiceAnswer, 8, 85, true},
      {"settings mark 2", kNetStageChoiceAnswer, 4, 2, true},
  };
  VX_ForgetRefusals();
  uint32_t refusals = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AsMember(kMemberCharacterSelect);
    session->match.Reset();
    const GAME_CMatchBlock before = session->match;
    const bool choice = c.type == kNetCharChoiceAnswer;
    std::vector<uint8_t> answer = Message(c.type, choice ? 20 : 92);
    if (choice) answer[kSide1 + 1] = 1;  // side 1's character as the match block starts
    answer[c.at] = uint8_t(c.value), answer[c.at + 1] = choice ? answer[c.at + 1] : uint8_t(c.value >> 8);
    const std::vector<uint8_t> pick = Message(choice ? kNetCharChoice : kNetStageChoice, choice ? 10 : 8);
    ASSERT_TRUE(queue->SetResend(6, 10, pick.data(), kHostAddress));
    Receive(answer, kHostAddress);
    net->DispatchMessages();
    refusals += c.refused;
    EXPECT_EQ(net->refusedMessages, refusals);
    EXPECT_EQ(VX_RefusalCount("peer messages"), refusals);
    EXPECT_EQ(queue->IsResending(6), c.refused) << "a refused answer leaves the request going";
    if (c.refused) {
      EXPECT_EQ(std::memcmp(&session->match.choice, &before.choice, sizeof before.choice), 0);
      EXPECT_EQ(std::memcmp(&session->match.settings, &before.settings, sizeof before.settings), 0);
    } else if (choice) {
      EXPECT_EQ(std::memcmp(&session->match.choice, answer.data() + 4, sizeof before.choice), 0);
    } else {
      EXPECT_EQ(std::memcmp(&session->match.settings, answer.data() + 4, sizeof before.settings), 0);
    }
    queue->StopResend(6, -1);
  }
}

// However many handlers change the room, the host broadcasts once, at the end of the
// dispatch, to every present member but itself.
TEST_F(NetDispatch, TheHostBroadcastsTheRoomOncePerFrame) {
  Join(0, State::kHost, VX_NetAddress{}, "Anvil").st.state = kMemberStageSelect;
  Join(2, State::kMember, kMemberAddress, "Brisk");
  Join(4, State::kMember, kStranger, "Corvid");
  session->room.self = 0;
  session->room.memberCount = 3;
  net->DispatchMessages();  // the names are new: the room changed
  EXPECT_EQ(SentCount(), 2u);
  net->DispatchMessages();
  EXPECT_EQ(SentCount(), 0u) << "nothing changed";
  net->SetHandler(0x0E, ChangeRoom);
  for (int i = 0; i < 3; ++i) Receive(Message(0x0E, 6), kMemberAddress);
  net->DispatchMessages();
  const uint8_t* m;
  VX_NetAddress to;
  ASSERT_TRUE(queue->PopSend(&m, &to));
  EXPECT_EQ(VX_NetMessageType(m), kNetRoomStage) << "the type of the host's phase";
  EXPECT_EQ(VX_NetMessageSize(m), 568u);
  queue->FlushSent();
  // A renamed member is a change too.
  std::strncpy(session->room.members[4].profile.name, "Dune", 20);
  net->DispatchMessages();
  EXPECT_TRUE(net->Status(kNetRoomChanged));
  EXPECT_EQ(SentCount(), 2u);
}

TEST_F(NetDispatch, TheHostClearsEverySignalByteEachFrame) {
  Join(0, State::kHost, VX_NetAddress{}, "Anvil");
  Join(3, State::kMember, kMemberAddress, "Brisk").st.signal = 4;
  session->room.self = 0;
  net->DispatchMessages();
  EXPECT_EQ(session->room.members[3].st.signal, -1);
  session->room.self = 3;  // a member leaves them alone
  session->room.members[3].st.signal = 4;
  net->DispatchMessages();
  EXPECT_EQ(session->room.members[3].st.signal, 4);
}

TEST_F(NetDispatch, LogsRecordWhileTheirNodesLast) {
  session->AllocateLogNodes(2, 2);
  AsMember();
  for (int i = 0; i < 3; ++i) Receive(Message(0x0E, 6), kHostAddress);
  net->DispatchMessages();
  ASSERT_EQ(session->receiveLog.size(), 2u);
  EXPECT_EQ(session->receiveLog[1].type, 0x0E);
  EXPECT_EQ(session->receiveLog[1].dispatch, 0u);
  EXPECT_TRUE(session->receiveLog[0].from.SamePeer(kHostAddress));
  ASSERT_EQ(session->stateLog.size(), 1u);
  EXPECT_EQ(session->stateLog[0], kMemberIdle);
  net->DispatchMessages();
  EXPECT_EQ(session->stateLog.size(), 1u) << "no change, no node";
  session->room.members[1].st.state = kMemberCharacterSelect;
  net->DispatchMessages();
  session->room.members[1].st.state = kMemberStageSelect;
  net->DispatchMessages();
  EXPECT_EQ(session->stateLog.size(), 2u) << "out of nodes";
  session->AllocateLogNodes(0, 0);
}

}  // namespace
