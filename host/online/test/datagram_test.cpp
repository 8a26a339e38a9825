/*
 * Tests peer datagrams from the replay window and the sealing up to two links talking over
 * loopback, and the shim that injects network faults. The link tests share a fixture that gives
 * both ends the same key; forgeries come from a raw socket that goes around the sending link.
 * Because dropped datagrams give no answer, the tests wait a bounded time and then read the
 * receiver's counters, which tell for what reason each one was refused.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>

#include <thread>

#include "host/online/datagram.h"
#include "host/online/fault_shim.h"
#include "host/online/peer_link.h"
#include "host/online/sockets.h"

namespace {

using namespace host::online;

// Once 100 is marked, the window reaches from 37 to 100, which is 64 counters: 37 is 63 behind and
// still accepted once, while 36 is refused although it was never seen. Late arrivals inside the
// window, such as 2 after 3, count as fresh.
TEST(DatagramTest, ReplayWindowKeepsSixtyFourCounters) {
  ReplayWindow w;
  struct Step {
    uint64_t counter;
    bool fresh;
  } steps[] = {
      {1, true}, {1, false}, {3, true}, {2, true}, {2, false}, {100, true}, {36, false},  // 64 behind
      {37, true}, {37, false}, {99, true}, {100, false}, {101, true},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(w.IsFresh(s.counter), s.fresh) << s.counter;
    // Asking and marking are separate steps, so a counter can be tested without being used up;
    // only Mark makes the next question about it answer false.
    if (s.fresh) w.Mark(s.counter);
  }
}

TEST(DatagramTest, SealedDatagramsOpenOnlyWhole) {
  ASSERT_GE(sodium_init(), 0);
  uint8_t key[32], other[32];
  randombytes_buf(key, 32);
  randombytes_buf(other, 32);
  uint8_t payload[1056];
  for (size_t i = 0; i < sizeof payload; ++i) payload[i] = uint8_t(i);
  uint8_t sealed[kMaxDatagram], out[kMaxDatagram];
  const size_t n = SealDatagram(key, MakeUserId(5), 42, payload, sizeof payload, sealed);
  // Sealing adds exactly the header and the tag; the payload itself does not grow.
  ASSERT_EQ(n, sizeof payload + kDatagramHeader + kDatagramTag);
  size_t got = 0;
  ASSERT_TRUE(OpenDatagram(key, sealed, n, out, &got));
  EXPECT_EQ(got, sizeof payload);
  EXPECT_EQ(std::memcmp(out, payload, got), 0);
  EXPECT_FALSE(OpenDatagram(other, sealed, n, out, &got));
  EXPECT_FALSE(OpenDatagram(key, sealed, n - 1, out, &got));
  // The numbers are bit positions: 80 flips the lowest bit of byte 10, and (n - 1) * 8 that of the
  // last byte. One changed bit anywhere, header included, must make opening fail.
  for (size_t bit : {0ul, 8ul, 80ul, 9 * 8ul, 200 * 8ul, (n - 1) * 8}) {  // version, sender, counter, body, tag
    uint8_t flipped[kMaxDatagram];
    std::memcpy(flipped, sealed, n);
    flipped[bit / 8] ^= uint8_t(1 << (bit % 8));
    EXPECT_FALSE(OpenDatagram(key, flipped, n, out, &got)) << bit;
  }
  UserId sender = 0;
  uint64_t counter = 0;
  // The bytes are genuine and only the stated size is wrong, one less than an empty payload would
  // need, so the refusal comes from the length.
  EXPECT_FALSE(ReadDatagramHeader(sealed, kDatagramHeader + kDatagramTag - 1, &sender, &counter));
}

TEST(FaultShimTest, ParsesItsSettingAndCountsWhatItDid) {
  FaultConfig c;
  std::string error;
  ASSERT_TRUE(ParseFaultConfig("loss=10,dup=5,reorder=5,burst=30:8,oneway=20@77,partition=2000:500,block=9,seed=7",
                               &c, &error))
      << error;
  EXPECT_EQ(c.seed, 7u);
  EXPECT_EQ(c.burstLength, 8u);
  EXPECT_EQ(c.oneWayPeer, 77u);
  EXPECT_EQ(c.partitionMs, 500u);
  EXPECT_EQ(c.blockedPeer, 9u);
  // A block without "@" starts at once, which is the 0 here; "block=9@1500" below sets the delay.
  EXPECT_EQ(c.blockAfterMs, 0u);
  ASSERT_TRUE(ParseFaultConfig("block=9@1500", &c, &error)) << error;
  EXPECT_EQ(c.blockedPeer, 9u);
  EXPECT_EQ(c.blockAfterMs, 1500u);
  // These cover a missing value, a value that is no number, an unknown name, a missing second
  // part, a wrong separator, exponent notation and a negative length.
  for (const char* bad : {"loss", "loss=x", "wind=3", "burst=30", "oneway=5", "block=9@x", "block=9:1500", "block=9@1e12",
                          "partition=1e12:500", "burst=30:-1"})
    EXPECT_FALSE(ParseFaultConfig(bad, &c, &error)) << bad;

  // Each run has a shim of its own, so the random sequence starts again from the seed and two runs
  // with equal settings can be compared.
  auto run = [](const FaultConfig& config, UserId to, uint64_t* emitted) {
    FaultShim shim;
    shim.Configure(config);
    *emitted = 0;
    const uint8_t d[4] = {1, 2, 3, 4};
    for (int i = 0; i < 10000; ++i) shim.Process(to, d, 4, [&](UserId, const uint8_t*, size_t) { ++*emitted; });
    // The final true lets out what is still held back for reordering; without it the sum of
    // emitted datagrams below would not balance.
    shim.Tick([&](UserId, const uint8_t*, size_t) { ++*emitted; }, true);
    return shim.Counts();
  };
  FaultConfig mixed;
  mixed.seed = 3;
  mixed.loss = 10;
  mixed.duplicate = 5;
  mixed.reorder = 5;
  mixed.burstStart = 1;
  mixed.burstLength = 5;
  mixed.oneWayLoss = 50;
  mixed.oneWayPeer = 2;
  uint64_t emitted = 0, again = 0;
  const FaultCounts a = run(mixed, 2, &emitted);
  // Everything sent is either dropped or emitted, and a duplicate adds one: with 6,000 dropped and
  // 200 duplicated, 4,200 would come out. Reordering must not change the total.
  EXPECT_EQ(emitted, 10000 - a.Dropped() + a.duplicated);
  // The ordinary loss of 10 could not take half of the 10,000 datagrams, so passing 5,000 needs
  // the one-way loss too.
  EXPECT_GT(a.lost, 5000u);  // one-way loss toward peer 2 as well
  EXPECT_GT(a.reordered, 0u);
  const FaultCounts b = run(mixed, 3, &again);  // the other direction: no one-way loss
  EXPECT_LT(b.lost, a.lost);
  const FaultCounts c2 = run(mixed, 2, &again);
  EXPECT_EQ(c2.lost, a.lost) << "the same seed gives the same faults";
  FaultConfig blocked;
  // The delay stays 0, so the block holds from the first datagram and all 10,000 are counted as
  // blocked.
  blocked.blockedPeer = 2;
  EXPECT_EQ(run(blocked, 2, &emitted).blocked, 10000u);
  EXPECT_EQ(emitted, 0u);
  blocked.blockAfterMs = 60 * 60 * 1000;  // not within this test
  EXPECT_EQ(run(blocked, 2, &emitted).blocked, 0u);
  EXPECT_EQ(emitted, 10000u) << "a block that has not begun passes everything";
}

// Two links on 127.0.0.1, users 1 and 2, each given the other's key (one key, made here).
class PeerLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(sodium_init(), 0);
    std::string error;
    // Both links must be open before the peer records are filled in, since their ports are known
    // only then.
    ASSERT_TRUE(a.Open("127.0.0.1", &error)) << error;
    ASSERT_TRUE(b.Open("127.0.0.1", &error)) << error;
    a.SetSelf(ida);
    b.SetSelf(idb);
    toB = {idb, htonl(INADDR_LOOPBACK), b.Port(), {}};
    PeerKeyInfo toA{ida, htonl(INADDR_LOOPBACK), a.Port(), {}};
    randombytes_buf(toB.key, 32);
    // Both directions use one key, so the copy must follow the random fill and come before
    // AddPeer.
    std::memcpy(toA.key, toB.key, 32);
    a.AddPeer(toB);
    b.AddPeer(toA);
  }
  PeerLink a, b;
  const UserId ida = MakeUserId(1), idb = MakeUserId(2);
  PeerKeyInfo toB{};
};

// A raw socket sends the forgeries.
TEST_F(PeerLinkTest, ForgedReplayedCutAndFlippedDatagramsAreDroppedAndCounted) {
  const uint8_t hello[3] = {7, 8, 9};
  ASSERT_TRUE(a.Send(idb, hello, 3));
  EXPECT_FALSE(a.Send(MakeUserId(3), hello, 3)) << "no key, no datagram";

  uint8_t buf[kMaxDatagram];
  size_t n = 0;
  UserId from = 0;
  // Tries up to 200 times with a millisecond between, since loopback delivery is not instant.
  // False therefore means that nothing acceptable came in about 200 ms.
  auto receive = [&] {
    for (int i = 0; i < 200; ++i) {
      if (b.Receive(buf, sizeof buf, &n, &from)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  };
  ASSERT_TRUE(receive());
  EXPECT_EQ(from, ida);
  EXPECT_EQ(n, 3u);

  const int raw = OpenUdp("127.0.0.1", nullptr);
  sockaddr_in dest{};
  dest.sin_family = AF_INET;
  dest.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  dest.sin_port = htons(b.Port());
  auto sendRaw = [&](const uint8_t* d, size_t size) {
    sendto(raw, d, size, 0, reinterpret_cast<sockaddr*>(&dest), sizeof dest);
  };
  uint8_t sealed[kMaxDatagram];
  uint8_t body[100] = {};
  // Sealed with the real key in user 1's name, so b takes it as coming from a. Counter 50 lies
  // ahead of the single datagram a has sent and is fresh.
  const size_t len = SealDatagram(toB.key, ida, 50, body, sizeof body, sealed);
  sendRaw(sealed, len);  // a genuine datagram, counter 50
  ASSERT_TRUE(receive());
  sendRaw(sealed, len);  // replayed
  uint8_t later[kMaxDatagram];
  // Still longer than header and tag together, thanks to the 100-byte body, so it passes the
  // length check. Counter 60 has not been used, which leaves the tag as the reason for the drop.
  sendRaw(later, SealDatagram(toB.key, ida, 60, body, sizeof body, later) - 5);  // cut: the tag fails
  sendRaw(sealed, 20);       // cut below the header and tag
  uint8_t flipped[kMaxDatagram];
  std::memcpy(flipped, sealed, len);
  flipped[len - 20] ^= 4;
  flipped[10] ^= 1;  // counter 51 claimed: fresh, so only the tag can catch it
  sendRaw(flipped, len);
  uint8_t stranger[32];
  randombytes_buf(stranger, 32);
  // Reuses the buffer, which is possible only now that the genuine datagram has been replayed and
  // copied for flipping.
  const size_t slen = SealDatagram(stranger, MakeUserId(9), 1, hello, 3, sealed);
  sendRaw(sealed, slen);  // from a user who is no member
  // Besides showing that none of the five forgeries is delivered, this wait lets b read and count
  // them before the counters are checked.
  EXPECT_FALSE(receive());
  CloseSocket(raw);
  const PeerCounts c = b.Counts();
  // The two delivered are the hello and counter 50. The two bad tags below are the cut and the
  // flipped datagram; the 20-byte piece is the one bad length.
  EXPECT_EQ(c.delivered, 2u);
  EXPECT_EQ(c.droppedRepeat, 1u);
  EXPECT_EQ(c.droppedBadLength, 1u);
  EXPECT_EQ(c.droppedBadTag, 2u);
  EXPECT_EQ(c.droppedNonMember, 1u);
}

// The hub's word that a peer left can come before the game reads the peer's last datagrams
// (its leave notices): those are still delivered, and only what comes after is dropped.
TEST_F(PeerLinkTest, DatagramsSentBeforeAPeerIsRemovedAreStillDelivered) {
  // The three sizes differ, so the size alone tells which datagram arrived.
  const uint8_t first[2] = {1, 1}, second[3] = {2, 2, 2}, late[1] = {3};
  ASSERT_TRUE(a.Send(idb, first, sizeof first));
  ASSERT_TRUE(a.Send(idb, second, sizeof second));
  // b has not called Receive yet, so the first two are still unread at this point; a keeps b as
  // its peer and can send the third.
  b.RemovePeer(ida);
  ASSERT_TRUE(a.Send(idb, late, sizeof late));

  uint8_t buf[kMaxDatagram];
  size_t n = 0;
  UserId from = 0;
  std::vector<size_t> sizes;
  // Runs all 100 passes even after both have arrived, so a late datagram delivered by mistake
  // would show up as a third size.
  for (int i = 0; i < 100; ++i) {
    while (b.Receive(buf, sizeof buf, &n, &from)) {
      EXPECT_EQ(from, ida);
      sizes.push_back(n);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{2, 3})) << "in the order sent";
  EXPECT_EQ(b.Counts().droppedNonMember, 1u) << "the datagram sent after the removal";
}

}  // namespace
