/*
 * Checks, with a real hub and separate processes, that what the fault shim lets through arrives
 * once and that the receiver's counts match the shim's. The parent runs the hub and the receiving
 * client; a forked child runs the sender, learns the port and lobby over one pipe and returns the
 * shim's counts over the other. Single bytes on the first pipe order the steps: go once both sides
 * hold each other as peers, done once the receiver has finished. A third process then sends one
 * datagram as a stranger.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/online/sockets.h"
#include "host/online/test/hub_test_util.h"

namespace {

using namespace hubtest;

constexpr int kDatagrams = 10000;
// Cannot collide with a datagram number, which stays below kDatagrams.
constexpr uint64_t kEndMark = ~0ull;

// Crosses the pipe as raw bytes; both ends are the same forked program, so the layout agrees.
struct HubPlace {
  uint16_t port;
  LobbyId lobby;
};

// Loops because a pipe read may return only part of the object; end of file or an error answers
// false.
template <typename T>
bool ReadAll(int fd, T* out) {
  size_t got = 0;
  auto* p = reinterpret_cast<uint8_t*>(out);
  while (got < sizeof(T)) {
    const ssize_t n = read(fd, p + got, sizeof(T) - got);
    if (n <= 0) return false;
    got += size_t(n);
  }
  return true;
}

// The sending process: joins the lobby and, once the receiver has it as a peer, sends
// numbered datagrams through the shim.
int Sender(int setupFd, int countsFd) {
  HubPlace setup;
  if (!ReadAll(setupFd, &setup)) return 1;
  Client s;
  std::string error;
  if (!s.Connect(TestClientOptions(setup.port, "saul", "keys-saul"), &error)) return 2;
  EventWaiter w(&s);
  ClientEvent e;
  if (!w.Wait(ClientEvent::LobbyEntered, &e, s.JoinLobby(setup.lobby)) || e.result != 1) return 3;
  LobbySnapshot snap;
  if (!s.GetLobby(setup.lobby, &snap)) return 4;
  // The receiver created the lobby, so the owner is the one to send to.
  const UserId to = snap.owner;
  if (!WaitUntil([&] { return s.Peers().HasPeer(to); })) return 7;
  // The receiver knows this sender too: a datagram sent earlier would count as a stranger's.
  char go;
  if (read(setupFd, &go, 1) != 1) return 8;
  FaultConfig faults;
  faults.seed = 65;
  faults.loss = 10;
  faults.duplicate = 5;
  faults.reorder = 5;
  s.Peers().ConfigureFaults(faults);
  uint8_t payload[64] = {};
  for (uint64_t i = 0; i < kDatagrams; ++i) {
    std::memcpy(payload, &i, 8);
    s.Peers().Send(to, payload, sizeof payload);
    // A 1 ms pause after every 20 datagrams spreads the run over at least half a second; a
    // datagram lost to a full socket buffer would break the exact counts expected below.
    if (i % 20 == 19) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Read before the shim goes off, so the end marks stay out of the counts: the receiver expects
  // seen to be exactly kDatagrams.
  const FaultCounts counts = s.Peers().Faults();
  s.Peers().ConfigureFaults(FaultConfig());
  std::memcpy(payload, &kEndMark, 8);
  for (int i = 0; i < 3; ++i) s.Peers().Send(to, payload, sizeof payload);
  if (write(countsFd, &counts, sizeof counts) != sizeof counts) return 5;
  char done;
  return read(setupFd, &done, 1) == 1 ? 0 : 6;  // stay a member until the receiver has finished
}

TEST(PeerExchangeTest, TenThousandDatagramsBetweenTwoProcessesThroughTheShim) {
  int setupPipe[2], countsPipe[2];
  ASSERT_EQ(pipe(setupPipe), 0);
  ASSERT_EQ(pipe(countsPipe), 0);
  // The sender is forked before this process starts any thread.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit skips the exit handlers and buffered output the child inherited from the test program.
  if (child == 0) _exit(Sender(setupPipe[0], countsPipe[1]));

  hub::Hub hub;
  std::string error;
  ASSERT_TRUE(hub.Start(TestHubOptions("hub"), &error)) << error;
  Client r;
  ASSERT_TRUE(r.Connect(TestClientOptions(hub.Port(), "rhea"), &error)) << error;
  EventWaiter w(&r);
  ClientEvent e;
  ASSERT_TRUE(w.Wait(ClientEvent::LobbyCreated, &e, r.CreateLobby(2, 2)));
  const HubPlace setup{hub.Port(), e.lobby};
  ASSERT_EQ(write(setupPipe[1], &setup, sizeof setup), ssize_t(sizeof setup));
  ASSERT_TRUE(WaitUntil([&] {
    LobbySnapshot snap;
    if (!r.GetLobby(setup.lobby, &snap) || snap.members.size() != 2) return false;
    for (const LobbyMember& m : snap.members)
      if (m.user != snap.owner && !r.Peers().HasPeer(m.user)) return false;
    return true;
  }));
  const char go = 1;
  ASSERT_EQ(write(setupPipe[1], &go, 1), 1);

  std::vector<uint8_t> seen(kDatagrams, 0);
  uint64_t delivered = 0, repeats = 0;
  uint8_t buf[kMaxDatagram];
  size_t n = 0;
  UserId from = 0;
  bool ended = false;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ended && std::chrono::steady_clock::now() < limit) {
    if (!r.Peers().Receive(buf, sizeof buf, &n, &from)) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    uint64_t i = 0;
    std::memcpy(&i, buf, 8);
    // A number's first arrival finds its seen entry at 0 and falls through to delivered; a second
    // finds 1 and counts as a repeat.
    if (i == kEndMark) ended = true;
    else if (i < kDatagrams && seen[i]++) ++repeats;
    else ++delivered;
  }
  ASSERT_TRUE(ended);
  FaultCounts shim;
  ASSERT_TRUE(ReadAll(countsPipe[0], &shim));

  // A third process, which holds no key of this pair, sends a datagram too.
  const uint16_t port = r.Peers().Port();
  const pid_t third = fork();
  if (third == 0) {
    const int fd = OpenUdp("127.0.0.1", nullptr);
    // Sealed with a made-up key under an id that is not in the lobby: it must be counted as a
    // non-member's, not as a bad tag.
    uint8_t key[32] = {1, 2, 3}, d[kMaxDatagram], body[8] = {};
    const size_t len = SealDatagram(key, MakeUserId(4242), 1, body, sizeof body, d);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    _exit(sendto(fd, d, len, 0, reinterpret_cast<sockaddr*>(&a), sizeof a) == ssize_t(len) ? 0 : 1);
  }
  int status = 0;
  waitpid(third, &status, 0);
  EXPECT_EQ(status, 0);
  for (int i = 0; i < 100 && r.Peers().Counts().droppedNonMember == 0; ++i) {
    r.Peers().Receive(buf, sizeof buf, &n, &from);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const char done = 1;
  ASSERT_EQ(write(setupPipe[1], &done, 1), 1);
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);

  const PeerCounts counts = r.Peers().Counts();
  EXPECT_EQ(repeats, 0u) << "no repeat is delivered";
  EXPECT_EQ(shim.seen, uint64_t(kDatagrams));
  EXPECT_EQ(delivered, kDatagrams - shim.Dropped());
  EXPECT_EQ(kDatagrams - delivered, shim.lost);
  EXPECT_EQ(counts.droppedRepeat, shim.duplicated);
  // At 10 per cent about 1,000 of the 10,000 are lost, and at 5 per cent about 500 are doubled or
  // reordered; the bounds leave room for chance.
  EXPECT_GT(shim.lost, 800u);
  EXPECT_GT(shim.duplicated, 350u);
  EXPECT_GT(shim.reordered, 350u);
  EXPECT_EQ(counts.droppedNonMember, 1u);
  EXPECT_EQ(counts.droppedBadTag, 0u);
}

}  // namespace
