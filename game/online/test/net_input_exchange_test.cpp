// The exchange's messages between machines of a room: the bytes of 0x29 to 0x2C, the
// readers' refusals, who may send a side's words, the requests for a missing frame and
// their answers, the host's relay and watchers' batches, the delay's edge cases, and a
// broken direct link handed over to the host's relay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/net_packet_queue.h"
#include "game/online/net_input_messages.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"

// Named, so its helpers stay apart from the other test files built in one unit with it.
namespace input_exchange_test {
namespace {

using State = GAME_CMemberState;

const VX_NetAddress kHostAddress = VX_NetAddress::FromId(0x2200000001ull);
const VX_NetAddress kMemberAddress = VX_NetAddress::FromId(0x2200000002ull);
const VX_NetAddress kWatcherAddress = VX_NetAddress::FromId(0x2200000003ull);
const VX_NetAddress kStranger = VX_NetAddress::FromId(0x2200000009ull);

using Bytes = std::vector<uint8_t>;

// A message written out field by field as the layouts list them.
Bytes Inputs(uint16_t count, uint8_t round, uint8_t side, const std::vector<uint16_t>& newestFirst) {
  Bytes m(10 + 2 * newestFirst.size());
  const uint16_t size = uint16_t(m.size());
  m = {uint8_t(size), uint8_t(size >> 8), 0x29, 0, uint8_t(count), uint8_t(count >> 8), round, side,
       uint8_t(newestFirst.size()), 0};
  for (uint16_t w : newestFirst) m.insert(m.end(), {uint8_t(w), uint8_t(w >> 8)});
  return m;
}

struct Sent {
  VX_NetAddress to;
  Bytes bytes;
  uint16_t Type() const { return uint16_t(bytes[2] | bytes[3] << 8); }
  uint16_t At(uint32_t offset) const { return uint16_t(bytes[offset] | bytes[offset + 1] << 8); }
};

class NetInputExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    queue = VX_NetPacketQueue::Get();
    ASSERT_TRUE(queue->Init(0x10000, 0x10000, 0));
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    net = GAME_GetNetSequence();
    net->Reset();
  }
  void TearDown() override {
    net->Reset();
    session->Reinitialise();
    VX_NetPacketQueue::Free();
  }
  GAME_CMemberRecord& Join(int i, uint16_t flags, const VX_NetAddress& address) {
    GAME_CMemberRecord& m = session->room.members[i];
    m.presence = GAME_CMemberRecord::kPresent;
    m.st.flags = flags;
    m.address = address;
    if (flags & State::kHost) session->room.host = int8_t(i);
    if (flags & State::kFighter) session->room.fighter[flags & State::kSide] = int8_t(i);
    return m;
  }
  // The host fights on side 0 (so the fighters link directly), the member on side 1, a
  // watcher looks on; this machine is record `self`.
  void FightingHostRoom(int self) {
    Join(0, State::kHost | State::kFighter, kHostAddress);
    Join(1, State::kMember | State::kFighter | State::kSide, kMemberAddress);
    Join(2, State::kMember | State::kWatcher, kWatcherAddress).st.state = kMemberWatchWait;
    session->room.flagByte = GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
    session->room.self = int8_t(self);
  }
  // A host that does not fight, relaying between two members.
  void RelayRoom(int self) {
    Join(0, State::kHost, kHostAddress);
    Join(1, State::kMember | State::kFighter, kMemberAddress);
    Join(2, State::kMember | State::kFighter | State::kSide, kWatcherAddress);
    session->room.self = int8_t(self);
  }
  std::vector<Sent> TakeSent() {
    std::vector<Sent> sent;
    const uint8_t* m;
    VX_NetAddress to;
    while (queue->PopSend(&m, &to)) sent.push_back({to, Bytes(m, m + VX_NetMessageSize(m))});
    queue->FlushSent();
    return sent;
  }
  void Give(const Bytes& m, const VX_NetAddress& from) {
    const uint16_t type = uint16_t(m[2] | m[3] << 8);
    if (type == kNetInputs) net->OnInputs(m.data(), uint32_t(m.size()), from);
    if (type == kNetSpectatorInputs) net->OnSpectatorInputs(m.data(), uint32_t(m.size()), from);
    if (type == kNetInputRequest) net->OnInputRequest(m.data(), uint32_t(m.size()), from);
    if (type == kNetSpectatorRequest) net->OnSpectatorInputRequest(m.data(), uint32_t(m.size()), from);
  }
  uint16_t Count(int side) const { return net->Exchange().receivedCount[net->Exchange().slot][side]; }

  VX_NetPacketQueue* queue = nullptr;
  GAME_CNetworkSession* session = nullptr;
  GAME_CNetSequence* net = nullptr;
};

TEST(NetInputMessages, ReadersRefuseWhatDoesNotFitTheLayout) {
  struct Case {
    const char* what;
    Bytes message;
    bool sound;
  };
  Bytes twentyOne = Inputs(30, 0, 0, std::vector<uint16_t>(21, 5));
  Bytes sizeOff = Inputs(5, 0, 0, {1, 2});
  sizeOff[8] = 3;
  Bytes pastRound = Inputs(9001, 0, 1, {1});
  Bytes spectator(10 + 4 * 41);
  spectator[0] = uint8_t(spectator.size()), spectator[2] = 0x2A, spectator[4] = 60, spectator[8] = 41;
  Bytes spectatorOk(10 + 4 * 2);
  spectatorOk[0] = uint8_t(spectatorOk.size()), spectatorOk[2] = 0x2A, spectatorOk[4] = 2, spectatorOk[8] = 2;
  const std::vector<Case> cases = {
      {"two words up to frame 4", Inputs(5, 3, 1, {7, 6}), true},
      {"twenty words", Inputs(20, 0, 0, std::vector<uint16_t>(20, 5)), true},
      {"no words", Inputs(0, 0, 0, {}), true},
      {"twenty-one words", twentyOne, false},
      {"n disagrees with the size", sizeOff, false},
      {"side 2", Inputs(5, 0, 2, {1}), false},
      {"more words than frames", Inputs(1, 0, 0, {1, 2}), false},
      {"past frame 8,999", pastRound, false},
      {"forty-one pairs", spectator, false},
      {"two pairs", spectatorOk, true},
  };
  for (const Case& c : cases) {
    GAME_CNetInputRun run;
    const uint16_t type = uint16_t(c.message[2]);
    const char* bad = type == 0x29 ? GAME_ReadInputs(c.message.data(), uint32_t(c.message.size()), &run)
                                   : GAME_ReadSpectatorInputs(c.message.data(), uint32_t(c.message.size()), &run);
    EXPECT_EQ(bad == nullptr, c.sound) << c.what << (bad ? bad : "");
  }
  GAME_CNetInputAsk ask;
  const Bytes sideTwo = {10, 0, 0x2B, 0, 4, 0, 2, 0, 0, 0};
  EXPECT_NE(GAME_ReadInputRequest(sideTwo.data(), 10, &ask), nullptr);
  const Bytes sideOne = {10, 0, 0x2B, 0, 4, 0, 1, 0, 7, 0};
  ASSERT_EQ(GAME_ReadInputRequest(sideOne.data(), 10, &ask), nullptr);
  EXPECT_EQ(ask.frame, 4);
  EXPECT_EQ(ask.roundId, 7);
  EXPECT_NE(GAME_ReadInputRequest(sideOne.data(), 9, &ask), nullptr) << "a size that is not its own";
}

// The member fighter on side 1 sends its words to the host (the other fighter, linked
// directly), newest first, and plays its first d frames with word 0.
TEST_F(NetInputExchange, AFighterSendsItsWordsNewestFirstAheadByTheDelay) {
  FightingHostRoom(1);
  net->StartRoundSync(0, 3);
  EXPECT_EQ(net->LocalSide(), 1) << "the role follows the own record";
  EXPECT_EQ(net->PushLocalInput(1, 0x11), 0) << "the new round's frame is pending until the next dispatch";
  net->framePending = 0;
  ASSERT_EQ(net->PushLocalInput(1, 0x11), 1);
  ASSERT_EQ(net->PushLocalInput(1, 0x12), 1);
  EXPECT_EQ(net->PushLocalInput(0, 0x12), 0) << "not this machine's side";
  const std::vector<Sent> sent = TakeSent();
  ASSERT_EQ(sent.size(), 2u) << "to the host only: it is also the other fighter";
  const Sent& last = sent[1];
  EXPECT_TRUE(last.to.SamePeer(kHostAddress));
  EXPECT_EQ(last.bytes, Inputs(5, 0, 1, {0x12, 0x11, 0, 0, 0}));
  for (int side = 0; side < 2; ++side) EXPECT_EQ(net->GetRemoteInput(side), 0) << "frame 0 of side " << side;
}

TEST_F(NetInputExchange, AFighterTakesTheOtherSidesWordsOnlyFromItsFighterOrHost) {
  FightingHostRoom(1);
  net->StartRoundSync(0, 2);
  GAME_CNetExchange& e = net->Exchange();
  e.currentFrame = 2;
  Give(Inputs(2, 0, 0, {0x25, 0x24}), kHostAddress);
  EXPECT_EQ(Count(0), 2) << "a count equal to the current frame is taken";
  EXPECT_EQ(e.inputs[e.slot][0][1], 0x25);
  const std::vector<uint16_t> twenty(20, 9);
  Give(Inputs(23, 0, 0, twenty), kHostAddress);
  EXPECT_EQ(Count(0), 2) << "21 past the received count: ignored";
  Give(Inputs(22, 0, 0, twenty), kHostAddress);
  EXPECT_EQ(Count(0), 22) << "20 past: taken";
  Give(Inputs(1, 0, 0, {3}), kHostAddress);
  EXPECT_EQ(Count(0), 22) << "older than the current frame";
  Give(Inputs(24, 1, 0, {3}), kHostAddress);
  EXPECT_EQ(Count(0), 22) << "another round";
  const uint32_t refusedBefore = net->refusedInputs;
  Give(Inputs(24, 0, 0, {3}), kWatcherAddress);
  Give(Inputs(24, 0, 0, {3}), kStranger);
  Give(Inputs(24, 0, 1, {3}), kHostAddress);
  EXPECT_EQ(Count(0), 22);
  EXPECT_EQ(Count(1), 2) << "never words for the own side";
  EXPECT_EQ(net->refusedInputs, refusedBefore + 3);
}

// A missing word holds the frame and asks the other fighter once per delay frames.
TEST_F(NetInputExchange, AMissingWordIsAskedForOncePerDelay) {
  FightingHostRoom(1);
  net->StartRoundSync(4, 3);
  net->Exchange().currentFrame = 3;
  std::vector<uint32_t> asked;
  for (uint32_t frame = 0; frame < 9; ++frame) {
    net->framePending = 0;
    net->CheckRemoteInput(1);
    EXPECT_EQ(net->holdFlag, 1u);
    for (const Sent& s : TakeSent()) {
      ASSERT_EQ(s.Type(), kNetInputRequest);
      EXPECT_TRUE(s.to.SamePeer(kHostAddress));
      EXPECT_EQ(s.bytes, (Bytes{10, 0, 0x2B, 0, 3, 0, 0, 0, 4, 0}));
      asked.push_back(frame);
    }
  }
  EXPECT_EQ(asked, (std::vector<uint32_t>{0, 4, 8}));
  EXPECT_EQ(net->Exchange().consecutiveRequests, 3u);
  Give(Inputs(4, 4, 0, {1}), kHostAddress);
  EXPECT_EQ(net->Exchange().consecutiveRequests, 0u);
  net->framePending = 0;
  net->CheckRemoteInput(1);
  EXPECT_EQ(net->holdFlag, 0u);
}

// Answers: the words up to the received count when it is less than 21 ahead of the asked
// frame, else the 20 frames from the asked one.
TEST_F(NetInputExchange, ARequestIsAnsweredFromTheAskedFrame) {
  FightingHostRoom(0);
  net->StartRoundSync(0, 1);
  net->framePending = 0;
  for (uint16_t w = 1; w <= 40; ++w) net->PushLocalInput(0, w);
  TakeSent();
  const uint16_t have = Count(0);
  ASSERT_EQ(have, 41);
  Give({10, 0, 0x2B, 0, 30, 0, 0, 0, 0, 0}, kMemberAddress);
  Give({10, 0, 0x2B, 0, 5, 0, 0, 0, 0, 0}, kMemberAddress);
  Give({10, 0, 0x2B, 0, 41, 0, 0, 0, 0, 0}, kMemberAddress);
  Give({10, 0, 0x2B, 0, 5, 0, 0, 0, 0, 0}, kStranger);
  const std::vector<Sent> sent = TakeSent();
  ASSERT_EQ(sent.size(), 2u) << "nothing past the count, nothing to a stranger";
  EXPECT_EQ(sent[0].At(4), 41);
  EXPECT_EQ(sent[0].bytes[8], 20);
  EXPECT_EQ(sent[0].At(10), 40) << "frame 40's word first";
  EXPECT_EQ(sent[1].At(4), 25) << "frames 24 down to 5";
  EXPECT_EQ(sent[1].At(10 + 2 * 19), 5) << "frame 5 holds the fifth word pushed";
  EXPECT_TRUE(sent[1].to.SamePeer(kMemberAddress));
}

TEST_F(NetInputExchange, TheHostAnswersAWatcherAndMarksItWatching) {
  FightingHostRoom(0);
  net->StartRoundSync(0, 1);
  GAME_CNetExchange& e = net->Exchange();
  e.receivedCount[e.slot][0] = 100;
  e.receivedCount[e.slot][1] = 60;
  e.inputs[e.slot][0][59] = 0x31;
  e.inputs[e.slot][1][59] = 0x32;
  Give({8, 0, 0x2C, 0, 30, 0, 0, 0}, kWatcherAddress);
  Give({8, 0, 0x2C, 0, 10, 0, 0, 0}, kWatcherAddress);
  Give({8, 0, 0x2C, 0, 10, 0, 5, 0}, kWatcherAddress);
  const std::vector<Sent> sent = TakeSent();
  ASSERT_EQ(sent.size(), 2u) << "an unknown round is not answered";
  EXPECT_EQ(sent[0].At(4), 60);
  EXPECT_EQ(sent[0].bytes[7], 1) << "reaches the newest known frame";
  EXPECT_EQ(sent[0].bytes[8], 40);
  EXPECT_EQ(sent[0].At(10), 0x31);
  EXPECT_EQ(sent[0].At(12), 0x32);
  EXPECT_EQ(sent[1].At(4), 50);
  EXPECT_EQ(sent[1].bytes[7], 2) << "stops short of it";
  EXPECT_EQ(session->room.members[2].st.state, kMemberInBattle);
}

TEST_F(NetInputExchange, AWatcherTakesBatchesOnlyFromTheHostAndEasesItsCatchUp) {
  FightingHostRoom(2);
  net->TakeRoundStart(0, {});
  EXPECT_EQ(net->catchUpRequest, 2u);
  // Pairs of frames count - 1 down to count - n, the newest (0x44, 0x55).
  const auto batch = [](uint16_t count, uint8_t mark, uint8_t n) {
    Bytes m(10 + 4 * n);
    m[0] = uint8_t(m.size()), m[2] = 0x2A, m[4] = uint8_t(count), m[5] = uint8_t(count >> 8), m[7] = mark, m[8] = n;
    m[10] = 0x44, m[12] = 0x55;
    return m;
  };
  Give(batch(30, 1, 29), kMemberAddress);
  EXPECT_EQ(Count(0), 1) << "not from a fighter";
  Give(batch(30, 1, 29), kHostAddress);
  EXPECT_EQ(Count(0), 30);
  EXPECT_EQ(Count(1), 30);
  EXPECT_EQ(net->catchUpRequest, 1u);
  net->Exchange().currentFrame = 29;
  EXPECT_EQ(net->GetRemoteInput(0), 0x44);
  EXPECT_EQ(net->GetRemoteInput(1), 0x55);
  Give(batch(71, 0, 40), kHostAddress);
  EXPECT_EQ(Count(0), 30) << "41 past: ignored";
  Give(batch(70, 0, 40), kHostAddress);
  EXPECT_EQ(Count(0), 70);
  EXPECT_EQ(net->catchUpRequest, 0u);
  // Missing again: asked of the host every frame (a watcher's delay is 0).
  net->Exchange().currentFrame = 70;
  uint32_t asked = 0;
  for (int n = 0; n < 3; ++n) {
    net->CheckRemoteInput(1);
    for (const Sent& s : TakeSent()) asked += s.Type() == kNetSpectatorRequest && s.to.SamePeer(kHostAddress);
  }
  EXPECT_EQ(asked, 3u);
}

// A host that does not fight passes each side's words to the other fighter every frame
// and sends watchers' batches on every tenth frame.
TEST_F(NetInputExchange, ARelayingHostForwardsEachSideToTheOther) {
  RelayRoom(0);
  Join(3, State::kMember | State::kWatcher, kStranger);
  net->StartRoundSync(0, 1);
  EXPECT_EQ(net->LocalSide(), -1);
  Give(Inputs(3, 0, 0, {0x10, 0x0F, 0x0E}), kMemberAddress);
  Give(Inputs(2, 0, 1, {0x20, 0x1F}), kWatcherAddress);
  net->Exchange().currentFrame = 1;
  net->SendInputs(0);
  std::vector<Sent> sent = TakeSent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(sent[0].to.SamePeer(kWatcherAddress)) << "side 0's words to side 1's fighter";
  EXPECT_EQ(sent[0].bytes, Inputs(3, 0, 0, {0x10, 0x0F, 0x0E}));
  EXPECT_TRUE(sent[1].to.SamePeer(kMemberAddress));
  EXPECT_EQ(sent[1].bytes, Inputs(2, 0, 1, {0x20, 0x1F}));
  net->Exchange().currentFrame = 10;
  net->SendInputs(0);
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_TRUE(sent[2].to.SamePeer(kStranger));
  EXPECT_EQ(sent[2].Type(), kNetSpectatorInputs);
  EXPECT_EQ(sent[2].At(4), 2) << "up to the smaller count";
  // A request for a frame the host does not hold goes on to that side's fighter.
  Give({10, 0, 0x2B, 0, 7, 0, 1, 0, 0, 0}, kMemberAddress);
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].to.SamePeer(kWatcherAddress));
  EXPECT_EQ(sent[0].bytes, (Bytes{10, 0, 0x2B, 0, 7, 0, 1, 0, 0, 0}));
}

TEST_F(NetInputExchange, TheDelayHalvesAtANewRoundAndStopsAtTwenty) {
  FightingHostRoom(0);
  net->StartRoundSync(0, 7);
  net->StartRoundSync(1, -1);
  EXPECT_EQ(net->Exchange().inputDelay, 4u);
  GAME_CNetExchange& e = net->Exchange();
  e.inputDelay = 20;
  e.raiseMark = 1;
  e.receivedCount[e.slot][1] = 100;
  e.currentFrame = 20;
  net->framePending = 0;
  net->CheckRemoteInput(1);
  EXPECT_EQ(e.inputDelay, 20u);
  EXPECT_EQ(e.raiseMark, 0u);
  EXPECT_EQ(net->holdFlag, 0u);
}

// A run covers frames count - n to count - 1: one that would move a side's received count
// over frames below them (n < count - received) is refused and counted, for a fighter's
// 0x29 and a watcher's 0x2A alike; one that covers the gap, or repeats older frames, is taken.
TEST_F(NetInputExchange, ARunMayNotMoveTheCountOverFramesItDoesNotCarry) {
  struct Case {
    const char* what;
    uint16_t received, count;
    uint8_t n;
    bool taken, refused;
  };
  const Case cases[] = {
      {"one new frame", 5, 6, 1, true, false},
      {"two new frames, one word", 5, 7, 1, false, true},
      {"ten new frames, ten words", 5, 15, 10, true, false},
      {"ten new frames, nine words", 5, 15, 9, false, true},
      {"an older run", 5, 4, 1, true, false},
      {"twenty new frames, one word", 5, 25, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FightingHostRoom(1);
    net->StartRoundSync(0, 1);
    net->Exchange().receivedCount[net->Exchange().slot][0] = c.received;
    const uint32_t refusedBefore = net->refusedInputs;
    Give(Inputs(c.count, 0, 0, std::vector<uint16_t>(c.n, 7)), kHostAddress);
    EXPECT_EQ(Count(0), c.taken ? c.count : c.received);
    EXPECT_EQ(net->refusedInputs, refusedBefore + (c.refused ? 1 : 0));
    net->Reset();
    session->Reinitialise();

    FightingHostRoom(2);
    net->StartRoundSync(0, 1);
    GAME_CNetExchange& e = net->Exchange();
    e.receivedCount[e.slot][0] = e.receivedCount[e.slot][1] = c.received;
    Bytes batch(10 + 4 * c.n);
    batch[0] = uint8_t(batch.size()), batch[2] = 0x2A, batch[4] = uint8_t(c.count), batch[8] = c.n;
    Give(batch, kHostAddress);
    EXPECT_EQ(Count(0), c.taken ? c.count : c.received) << "a watcher's batch";
    EXPECT_EQ(Count(1), c.taken ? c.count : c.received) << "a watcher's batch";
    EXPECT_EQ(net->refusedInputs, refusedBefore + (c.refused ? 2 : 0));
    net->Reset();
    session->Reinitialise();
  }
}

// The side-0 fighter judges each 40-frame window at its first frame: more than five held
// frames raise the delay at once; otherwise a window with any held frame counts as
// stalled, and the sixth window raises it when three or more were stalled. The raise
// takes effect 20 frames after the judging frame (frame mod 40 = 20), holding that frame.
TEST_F(NetInputExchange, TheSideZeroFighterRaisesTheDelayByItsWindows) {
  struct Case {
    const char* what;
    std::vector<uint32_t> held;  // frames held once before they are played
    uint8_t delay;
    std::vector<uint32_t> raised;  // frames whose check raised the delay
  };
  const Case cases[] = {
      {"six held in a window", {10, 11, 12, 13, 14, 15}, 1, {60}},
      {"five held in a window", {10, 11, 12, 13, 14}, 1, {}},
      {"six held over two windows", {37, 38, 39, 41, 42, 43}, 1, {}},
      {"three stalled windows of six", {10, 50, 90}, 1, {220}},
      {"two stalled windows of six", {10, 50}, 1, {}},
      {"the sixth window's own stall counts too late", {90, 130, 170}, 1, {}},
      {"at a delay of 20", {10, 11, 12, 13, 14, 15}, 20, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FightingHostRoom(0);
    net->StartRoundSync(0, c.delay);
    GAME_CNetExchange& e = net->Exchange();
    std::vector<uint32_t> raised;
    for (uint32_t frame = 0; frame < 300; ++frame) {
      e.currentFrame = uint16_t(frame);
      if (std::find(c.held.begin(), c.held.end(), frame) != c.held.end()) {
        e.receivedCount[e.slot][1] = uint16_t(frame);
        net->framePending = 0;
        net->CheckRemoteInput(1);
        ASSERT_EQ(net->holdFlag, 1u) << frame;
      }
      e.receivedCount[e.slot][1] = uint16_t(frame + 1);
      const uint8_t before = e.inputDelay;
      net->framePending = 0;
      net->CheckRemoteInput(1);
      if (e.inputDelay != before) {
        raised.push_back(frame);
        EXPECT_EQ(net->holdFlag, 1u) << "the raising frame is held";
        EXPECT_EQ(e.inputDelay, before + 1);
      }
    }
    EXPECT_EQ(raised, c.raised);
    TakeSent();
    net->Reset();
    session->Reinitialise();
  }
}

// While its raise is pending the side-0 fighter marks the words it records with bit 15;
// the side-1 fighter that reads such a word in the first half of a window raises its own
// delay at that window's frame 20, the same frame as side 0. A marked word read in the
// second half raises nothing.
TEST_F(NetInputExchange, TheSideOneFighterLearnsTheRaiseThroughBit15) {
  FightingHostRoom(0);
  net->StartRoundSync(0, 1);
  GAME_CNetExchange& e = net->Exchange();
  e.raiseMark = 1;
  net->framePending = 0;
  ASSERT_EQ(net->PushLocalInput(0, 0x26), 1);
  const std::vector<Sent> sent = TakeSent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().At(10), 0x8026) << "the newest word carries the mark";
  net->Reset();
  session->Reinitialise();

  struct Case {
    uint32_t markedFrom;
    std::vector<uint32_t> raised;
  };
  const Case cases[] = {{41, {60}}, {45, {60}}, {59, {60}}, {60, {}}, {61, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markedFrom);
    FightingHostRoom(1);
    net->StartRoundSync(0, 1);
    GAME_CNetExchange& x = net->Exchange();
    std::vector<uint32_t> raised;
    for (uint32_t frame = 0; frame < 100; ++frame) {
      x.currentFrame = uint16_t(frame);
      x.receivedCount[x.slot][0] = uint16_t(frame + 1);
      x.inputs[x.slot][0][frame] = uint16_t(frame >= c.markedFrom && frame < c.markedFrom + 5 ? 0x8026 : 0x26);
      const uint8_t before = x.inputDelay;
      net->framePending = 0;
      net->CheckRemoteInput(1);
      if (x.inputDelay != before) raised.push_back(frame);
      EXPECT_EQ(net->GetRemoteInput(0), 0x26) << "bit 15 never reaches the battle";
    }
    EXPECT_EQ(raised, c.raised);
    net->Reset();
    session->Reinitialise();
  }
}

// A host that does not fight asks each fighter whose words it misses, every frame (its
// delay is 0), counts every request, holds the frame, and asks nothing of a side it holds
// or whose fighter is gone; more than 360 requests in a row in the battle end its watch.
TEST_F(NetInputExchange, ARelayingHostAsksTheFighterOfEachMissingSide) {
  RelayRoom(0);
  net->StartRoundSync(2, 1);
  GAME_CNetExchange& e = net->Exchange();
  EXPECT_EQ(e.inputDelay, 0u);
  e.currentFrame = 1;
  for (int n = 0; n < 3; ++n) {
    net->CheckRemoteInput(1);
    EXPECT_EQ(net->holdFlag, 1u);
    const std::vector<Sent> sent = TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].to.SamePeer(kMemberAddress));
    EXPECT_EQ(sent[0].bytes, (Bytes{10, 0, 0x2B, 0, 1, 0, 0, 0, 2, 0})) << "side 0 of its fighter";
    EXPECT_TRUE(sent[1].to.SamePeer(kWatcherAddress));
    EXPECT_EQ(sent[1].bytes, (Bytes{10, 0, 0x2B, 0, 1, 0, 1, 0, 2, 0})) << "side 1 of its fighter";
  }
  EXPECT_EQ(e.consecutiveRequests, 6u);
  Give(Inputs(2, 2, 0, {0x31}), kMemberAddress);
  EXPECT_EQ(e.consecutiveRequests, 0u);
  net->CheckRemoteInput(1);
  std::vector<Sent> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u) << "side 0 is held";
  EXPECT_EQ(sent[0].At(6), 1);
  Give(Inputs(2, 2, 1, {0x32}), kWatcherAddress);
  net->CheckRemoteInput(1);
  EXPECT_EQ(net->holdFlag, 0u);
  EXPECT_TRUE(TakeSent().empty());
  e.currentFrame = 2;
  session->room.fighter[1] = -1;
  net->CheckRemoteInput(1);
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u) << "no request for a side without its fighter";
  EXPECT_EQ(sent[0].At(6), 0);

  // In the battle, the 361st request in a row raises the starved bit at the keep-alive.
  session->Self()->st.state = kMemberInBattle;
  GAME_GetNetworkServer()->noticesEnabled = 1;
  e.consecutiveRequests = 360;
  net->DispatchMessages();
  EXPECT_FALSE(net->Status(kNetInputStarved));
  e.consecutiveRequests = 361;
  net->DispatchMessages();
  EXPECT_TRUE(net->Status(kNetInputStarved));
}

// Bit 14 sets the ease mark; bit 15 of a side-0 word sets the side-1 fighter's raise mark in
// the first half of a 40-frame window only. Neither reaches the word the battle reads.
TEST_F(NetInputExchange, FlagBitsAreRemovedAndSetTheMarks) {
  struct Case {
    uint16_t frame;
    uint16_t word;
    uint8_t ease;
    uint8_t raise;
  };
  const Case cases[] = {{1, 0x4026, 1, 0}, {5, 0x8026, 0, 1}, {19, 0xC026, 1, 1}, {25, 0x8026, 0, 0}, {2, 0x26, 0, 0}};
  for (const Case& c : cases) {
    FightingHostRoom(1);
    net->StartRoundSync(3, 1);
    GAME_CNetExchange& e = net->Exchange();
    e.receivedCount[e.slot][0] = c.frame;
    Give(Inputs(uint16_t(c.frame + 1), 3, 0, {c.word}), kHostAddress);
    ASSERT_EQ(Count(0), c.frame + 1);
    e.currentFrame = c.frame;
    EXPECT_EQ(net->GetRemoteInput(0), 0x26) << c.frame;
    EXPECT_EQ(e.easeMark, c.ease) << c.frame;
    EXPECT_EQ(e.raiseMark, c.raise) << c.frame;
    net->Reset();
    session->Reinitialise();
  }
}

// A watcher joins the round the host described; the extra undrawn catch-up steps hold like
// any other but never ask.
TEST_F(NetInputExchange, AJoiningWatcherAsksOnlyOnDrawnSteps) {
  FightingHostRoom(2);
  net->TakeRoundStart(1, {{1, 0}, {2, 3}, {1, 1}, 0x8});
  net->TakeRoundStart(4, {});
  EXPECT_EQ(net->catchUpRequest, 2u);
  EXPECT_EQ(net->RoundState().marksLeft[1], 3) << "the first round start holds";
  EXPECT_EQ(net->Exchange().roundId[net->Exchange().slot], 1);
  net->Exchange().currentFrame = 1;  // past the one frame a new slot holds
  net->CheckRemoteInput(0);
  EXPECT_EQ(net->holdFlag, 1u);
  EXPECT_TRUE(TakeSent().empty());
  net->CheckRemoteInput(1);
  const std::vector<Sent> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].to.SamePeer(kHostAddress));
  EXPECT_EQ(sent[0].bytes, (Bytes{8, 0, 0x2C, 0, 1, 0, 1, 0}));
}

// After a round start a watcher holds one frame of both sides (word 0) and a delay of 0:
// it asks first in the first frame whose words are missing, then in every frame they stay
// missing, never during the frame it has.
TEST_F(NetInputExchange, AWatcherAsksFromItsFirstMissingFrameAndEveryFrameAfter) {
  FightingHostRoom(2);
  net->StartRoundSync(3, 1);
  EXPECT_EQ(net->Exchange().inputDelay, 0);
  EXPECT_EQ(Count(0), 1);
  std::vector<uint32_t> asked;
  for (uint32_t frame = 0; frame < 4; ++frame) {
    net->framePending = 0;
    net->CheckRemoteInput(1);
    EXPECT_EQ(net->holdFlag, frame == 0 ? 0u : 1u) << frame;
    if (!net->holdFlag) net->AdvanceFrame();
    for (const Sent& sent : TakeSent()) {
      EXPECT_EQ(sent.bytes, (Bytes{8, 0, 0x2C, 0, 1, 0, 3, 0})) << "frame 1 of round 3";
      asked.push_back(frame);
    }
  }
  EXPECT_EQ(asked, (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(NetInputExchange, ANewRoundSwitchesTheSlotAndClearsIt) {
  FightingHostRoom(0);
  net->StartRoundSync(0, 4);
  const uint8_t first = net->Exchange().slot;
  net->framePending = 0;
  net->PushLocalInput(0, 9);
  net->StartRoundSync(0, 4);
  EXPECT_EQ(net->Exchange().slot, first) << "same round id: nothing happens";
  EXPECT_EQ(Count(0), 5);
  net->StartRoundSync(1, -1);
  EXPECT_NE(net->Exchange().slot, first);
  EXPECT_EQ(net->Exchange().inputDelay, 3u);  // half of 4, plus one
  EXPECT_EQ(net->Exchange().currentFrame, 0u);
  EXPECT_EQ(Count(0), 3);
  EXPECT_EQ(net->framePending, 1u);
  EXPECT_EQ(net->PushLocalInput(0, 9), 0) << "pending until the next dispatch";
}

// A direct link that breaks after it was made: the fighter held 120 frames in a row stops
// reporting the link (a played frame starts the count again), and the host, on the
// keep-alive without it, clears that side's link bit and relays from then on.
TEST_F(NetInputExchange, ALinkHeldTooLongIsDroppedAndTheHostRelays) {
  RelayRoom(1);
  session->room.flagByte = GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
  GAME_CMemberRecord& self = *session->Self();
  self.directLink = 1;
  net->StartRoundSync(0, 1);
  net->Exchange().currentFrame = 1;
  const auto hold = [&](uint32_t frames) {
    for (uint32_t n = 0; n < frames; ++n) {
      net->framePending = 0;
      net->CheckRemoteInput(1);
      ASSERT_EQ(net->holdFlag, 1u);
    }
  };
  hold(100);
  Give(Inputs(2, 0, 1, {0x15, 0}), kWatcherAddress);
  net->framePending = 0;
  net->CheckRemoteInput(1);
  ASSERT_EQ(net->holdFlag, 0u);
  net->AdvanceFrame();
  hold(GAME_CNetSequence::kLinkHeldLimit - 1);
  EXPECT_EQ(self.directLink, 1) << "119 in a row";
  hold(1);
  EXPECT_EQ(self.directLink, 0);
  TakeSent();
  for (int n = 0; n <= 61; ++n) net->DispatchMessages();
  std::vector<Sent> keepAlives;
  for (const Sent& s : TakeSent())
    if (s.Type() == kNetKeepAlive) keepAlives.push_back(s);
  ASSERT_EQ(keepAlives.size(), 1u);
  EXPECT_EQ(keepAlives[0].bytes[4] & 0x0C, 0) << "no link reported";

  // The host: a fighter's keep-alive with its link keeps the bit, one without clears it.
  net->Reset();
  session->Reinitialise();
  RelayRoom(0);
  const uint8_t both = GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
  session->room.flagByte = both;
  net->StartRoundSync(0, 1);
  const auto keepAlive = [&](uint8_t bits, const VX_NetAddress& from) {
    const Bytes m = {8, 0, kNetKeepAlive, 0, bits, 0, 0xFF, 0xFF};
    queue->PushReceived(m.data(), from);
    net->DispatchMessages();
  };
  keepAlive(0x04, kMemberAddress);
  EXPECT_EQ(session->room.flagByte & both, both);
  keepAlive(0x00, kMemberAddress);
  EXPECT_EQ(session->room.flagByte & both, GAME_CRoomBlock::kDirectLink1) << "side 0 is relayed";
  EXPECT_TRUE(net->Status(kNetRoomChanged));
  Give(Inputs(2, 0, 1, {0x15, 0}), kWatcherAddress);
  TakeSent();
  net->SendInputs(0);
  uint32_t relayed = 0;
  for (const Sent& s : TakeSent()) relayed += s.Type() == kNetInputs && s.to.SamePeer(kMemberAddress);
  EXPECT_EQ(relayed, 1u) << "side 1's words go on to side 0's fighter";
}

TEST_F(NetInputExchange, AFightingHostKeepsBothLinkBits) {
  FightingHostRoom(0);
  const uint8_t both = GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
  const Bytes m = {8, 0, kNetKeepAlive, 0, 0, 0, 0xFF, 0xFF};
  queue->PushReceived(m.data(), kMemberAddress);
  net->DispatchMessages();
  EXPECT_EQ(session->room.flagByte & both, both);
}

}  // namespace
}  // namespace input_exchange_test
