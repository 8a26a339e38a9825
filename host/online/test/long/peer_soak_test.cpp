// Ten minutes (KS_SOAK_SECONDS to change it) of two lobby members trading a frame's
// datagram each way every 16 ms through the fault shim at about 30 % loss in bursts, with
// a two-second partition every twenty seconds, while the host keeps changing lobby data:
// nothing repeats, nothing forged gets through, the counts add up and the hub still serves.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "host/online/test/hub_test_util.h"

namespace {

using namespace hubtest;

TEST(PeerSoakTest, BurstLossAndPartitionsForTenMinutes) {
  const char* env = std::getenv("KS_SOAK_SECONDS");
  const int seconds = env ? std::atoi(env) : 600;
  hub::Hub hub;
  std::string error;
  ASSERT_TRUE(hub.Start(TestHubOptions("hub"), &error)) << error;
  Client a, b;
  ASSERT_TRUE(a.Connect(TestClientOptions(hub.Port(), "alba"), &error)) << error;
  ASSERT_TRUE(b.Connect(TestClientOptions(hub.Port(), "bram"), &error)) << error;
  EventWaiter wa(&a), wb(&b);
  ClientEvent e;
  ASSERT_TRUE(wa.Wait(ClientEvent::LobbyCreated, &e, a.CreateLobby(2, 2)));
  const LobbyId lobby = e.lobby;
  ASSERT_TRUE(wb.Wait(ClientEvent::LobbyEntered, &e, b.JoinLobby(lobby)));
  for (int i = 0; i < 2000 && !(a.Peers().HasPeer(b.Id()) && b.Peers().HasPeer(a.Id())); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  FaultConfig faults;
  faults.burstStart = 5;
  faults.burstLength = 8;
  faults.partitionEveryMs = 20000;
  faults.partitionMs = 2000;
  faults.seed = 30;
  a.Peers().ConfigureFaults(faults);
  faults.seed = 31;
  b.Peers().ConfigureFaults(faults);

  struct Side {
    Client* self;
    UserId peer;
    uint64_t sent = 0, received = 0, repeats = 0, last = 0;
    std::vector<uint8_t> seen;
  } sides[2] = {{&a, b.Id(), 0, 0, 0, 0, {}}, {&b, a.Id(), 0, 0, 0, 0, {}}};
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int frame = 0;
  while (std::chrono::steady_clock::now() < end) {
    for (Side& s : sides) {
      uint8_t payload[200] = {};
      const uint64_t n = s.sent++;
      std::memcpy(payload, &n, 8);
      s.self->Peers().Send(s.peer, payload, sizeof payload);
      uint8_t buf[kMaxDatagram];
      size_t got = 0;
      UserId from = 0;
      while (s.self->Peers().Receive(buf, sizeof buf, &got, &from)) {
        uint64_t i = 0;
        std::memcpy(&i, buf, 8);
        if (i >= s.seen.size()) s.seen.resize(i + 1024, 0);
        if (s.seen[i]++) ++s.repeats;
        ++s.received;
      }
    }
    if (++frame % 60 == 0) a.SetLobbyData(lobby, "BTL_SPECTATOR_NOW", std::to_string(frame / 60 % 7));
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  // The shim's counts, then the shim off (which also sends what it held back).
  const FaultCounts fa = a.Peers().Faults(), fb = b.Peers().Faults();
  for (Side& s : sides) s.self->Peers().ConfigureFaults(FaultConfig());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (Side& s : sides) {
    uint8_t buf[kMaxDatagram];
    size_t got = 0;
    UserId from = 0;
    while (s.self->Peers().Receive(buf, sizeof buf, &got, &from)) ++s.received;
  }
  EXPECT_EQ(sides[0].repeats + sides[1].repeats, 0u);
  EXPECT_EQ(sides[1].received, sides[0].sent - fa.Dropped());
  EXPECT_EQ(sides[0].received, sides[1].sent - fb.Dropped());
  EXPECT_EQ(a.Peers().Counts().droppedBadTag + b.Peers().Counts().droppedBadTag, 0u);
  if (seconds >= 60) {
    EXPECT_GT(fa.partitioned, 0u);
    EXPECT_GT(double(fa.Dropped()) / double(sides[0].sent), 0.2);
  }
  // The hub still serves both.
  ASSERT_TRUE(a.Connected() && b.Connected());
  uint32_t t = 0;
  EXPECT_TRUE(b.ServerTime(&t));
  LobbySnapshot s;
  ASSERT_TRUE(b.GetLobby(lobby, &s));
  EXPECT_EQ(s.members.size(), 2u);
}

}  // namespace
