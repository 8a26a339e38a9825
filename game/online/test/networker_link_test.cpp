/*
 * Runs the game's networker against a bare client through a hub started inside the test, so
 * datagrams cross a live connection. One test sends from the game's packet queue and reads at the
 * client. The other sends hand-built bytes from the client and reads what the networker lets into
 * the queue. The queue is shared by the whole process, so the fixture sets it up once both peers
 * are linked and frees it after each test. Delivery takes time, which is why results are polled
 * with a limit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/net_packet_queue.h"
#include "engine/core/refusal_log.h"
#include "game/online/networker_steam.h"
#include "host/online/platform.h"
#include "host/online/test/hub_test_util.h"

namespace {

using namespace hubtest;

// The length goes in bytes 0 and 1 and the type in bytes 2 and 3, low byte first, so size must be
// at least 4. Message(0x1D, 8) is 08 00 1D 00 and four filler bytes.
std::vector<uint8_t> Message(uint16_t type, uint16_t size) {
  std::vector<uint8_t> m(size, 0x5A);
  m[0] = uint8_t(size), m[1] = uint8_t(size >> 8), m[2] = uint8_t(type), m[3] = uint8_t(type >> 8);
  return m;
}

// What a peer puts on the wire: the channel byte, the length prefix, the message.
std::vector<uint8_t> Wire(const std::vector<uint8_t>& message, uint16_t prefix) {
  // The prefix is passed apart from the message so that a test can make the two disagree.
  std::vector<uint8_t> d{0, uint8_t(prefix), uint8_t(prefix >> 8)};
  d.insert(d.end(), message.begin(), message.end());
  return d;
}

// The game signed in as "alba" and hosting a lobby that "bram", a bare client, joined.
class NetworkerLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartHubAndSignIn(&hub_, "alba"));
    std::string error;
    Client* alba = host::online::LanClient();
    EventWaiter aw(alba);
    ClientEvent e;
    ASSERT_TRUE(aw.Wait(ClientEvent::LobbyCreated, &e, alba->CreateLobby(2, 6)));
    ASSERT_TRUE(bram_.Connect(TestClientOptions(hub_.Port(), "bram", "keys-bram"), &error)) << error;
    EventWaiter bw(&bram_);
    ASSERT_TRUE(bw.Wait(ClientEvent::LobbyEntered, &e, bram_.JoinLobby(e.lobby)));
    albaId_ = alba->Id();
    // Either side may learn of the other first, so both links are waited for before a test sends.
    WaitUntil([&] { return bram_.Peers().HasPeer(albaId_) && alba->Peers().HasPeer(bram_.Id()); });
    ASSERT_TRUE(bram_.Peers().HasPeer(albaId_));
    VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
    ASSERT_EQ(queue->Init(0x40000, 0x40000, 0), 1);
    ASSERT_EQ(queue->InitResend(7, 1024), 1);
  }
  void TearDown() override {
    VX_NetPacketQueue::Free();
    bram_.Disconnect();
    host::online::ShutdownPlatform();
  }

  // Runs the receive task until the receive buffer holds n records or time runs out.
  std::vector<uint32_t> ReceiveTypes(size_t n) {
    std::vector<uint32_t> types;
    VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
    for (int i = 0; i < 3000 && types.size() < n; ++i) {
      VXSTEAM_CNetworker::Get()->Receive();
      const uint8_t* m;
      VX_NetAddress from;
      // The queue is drained fully, so more than n records can come back and a surplus one shows
      // as a mismatch in the caller.
      while (queue->PopReceived(&m, &from)) {
        EXPECT_EQ(from.Id(), bram_.Id());
        EXPECT_EQ(from.port, VX_NetAddress::kPeerPort);
        types.push_back(VX_NetMessageType(m));
      }
      queue->ResetReceived();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return types;
  }

  // Declared before bram_, so it is destroyed after it.
  hub::Hub hub_;
  Client bram_;
  UserId albaId_ = 0;
};

TEST_F(NetworkerLinkTest, ARepeatedRequestReachesThePeerFramedByItsLength) {
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  ASSERT_EQ(queue->SetResend(6, 10, Message(0x1D, 8).data(), VX_NetAddress::FromId(bram_.Id())), 1);
  for (int frame = 0; frame < 21; ++frame) {  // frames 0, 10 and 20 send
    queue->ResendTick();
    VXSTEAM_CNetworker::Get()->Send();
    queue->FlushSent();
  }
  std::vector<std::vector<uint8_t>> got;
  uint8_t buf[2048];
  size_t n = 0;
  UserId from = 0;
  for (int i = 0; i < 3000 && got.size() < 3; ++i) {
    if (bram_.Peers().Receive(buf, sizeof buf, &n, &from)) got.emplace_back(buf, buf + n);
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(got.size(), 3u);
  // Eleven bytes each: 00 for the channel, 08 00 for the prefix, then the eight of the message.
  for (const auto& d : got) EXPECT_EQ(d, Wire(Message(0x1D, 8), 8));
  EXPECT_EQ(from, albaId_);
}

TEST_F(NetworkerLinkTest, OnlySoundDatagramsAreQueuedAndTheRestCountedAndLoggedOnce) {
  VX_ForgetRefusals();
  // The networker's count may carry over from earlier use, so its growth is checked, while the
  // refusal log is emptied and compared directly.
  const uint32_t refusedBefore = VXSTEAM_CNetworker::Get()->RefusedDatagrams();
  const std::vector<std::vector<uint8_t>> sent = {
      Wire(Message(0x01, 8), 8),       // keep-alive
      Wire(Message(0x01, 8), 9),       // prefix disagrees
      Wire(Message(0x02, 399), 399),   // a snapshot one byte short
      Wire(Message(0x24, 4), 4),       // a type nobody sends
      Wire(Message(0x38, 64), 64),     // join request
      {0, 4, 0, 4},                    // shorter than a head
      Wire(Message(0x29, 14), 14),     // two inputs of one side
  };
  for (const auto& d : sent) ASSERT_TRUE(bram_.Peers().Send(albaId_, d.data(), d.size()));
  EXPECT_EQ(ReceiveTypes(3), (std::vector<uint32_t>{0x01, 0x38, 0x29}));
  // ReceiveTypes can stop at the third good record before the last refusal is counted, so
  // receiving goes on for a while.
  for (int i = 0; i < 500 && VXSTEAM_CNetworker::Get()->RefusedDatagrams() < refusedBefore + 4; ++i) {
    VXSTEAM_CNetworker::Get()->Receive();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(VXSTEAM_CNetworker::Get()->RefusedDatagrams(), refusedBefore + 4);
  EXPECT_EQ(VX_RefusalCount("peer datagrams"), 4u);
}

}  // namespace
