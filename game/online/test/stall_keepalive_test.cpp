#include "game/online/stall_keepalive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A stand-in on short times whose frames and sends the test sees.
struct Stand {
  std::atomic<uint64_t> frames{0};
  std::mutex mutex;
  std::map<uint64_t, int> sent;  // by peer
  GAME_CStallKeepAlive keepAlive{[this](uint64_t peer, const uint8_t* m) {
                                   std::lock_guard<std::mutex> lock(mutex);
                                   if (m[2] == 0x01) ++sent[peer];
                                 },
                                 [this] { return frames.load(); },
                                 {100ms, 20ms, 500ms}};
  int SentTo(uint64_t peer) {
    std::lock_guard<std::mutex> lock(mutex);
    return sent[peer];
  }
};

const uint8_t kKeepAlive[GAME_CStallKeepAlive::kMessageBytes] = {8, 0, 0x01, 0, 0x04, 0, 0, 0};
const uint64_t kPeers[] = {0x0110000100000002ull, 0x0110000100000003ull};

TEST(StallKeepAlive, AStalledFrameSendsTheKeepAliveToEveryPeerUntilTheLimit) {
  Stand s;
  s.keepAlive.Publish(kKeepAlive, kPeers, 2);
  std::this_thread::sleep_for(300ms);
  EXPECT_GE(s.SentTo(kPeers[0]), 2) << "once the stall began, and on";
  EXPECT_EQ(s.SentTo(kPeers[0]), s.SentTo(kPeers[1]));
  // Past the limit a hung program is let go.
  std::this_thread::sleep_for(400ms);
  const int atLimit = s.SentTo(kPeers[0]);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(s.SentTo(kPeers[0]), atLimit);
  EXPECT_LE(atLimit, 21);
}

TEST(StallKeepAlive, FramesThatGoOnOrNoPeersSendNothing) {
  Stand s;
  // Frames published every few milliseconds: no stall.
  for (int n = 0; n < 40; ++n) {
    s.keepAlive.Publish(kKeepAlive, kPeers, 2);
    s.frames += 1;
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(s.SentTo(kPeers[0]), 0);
  // Frames counted without a publish: the main thread left the room and runs on.
  s.keepAlive.Publish(kKeepAlive, kPeers, 2);
  s.frames += 2;
  std::this_thread::sleep_for(250ms);
  EXPECT_EQ(s.SentTo(kPeers[0]), 0);
  // Out of a room: nobody to stand in for.
  s.keepAlive.Publish(kKeepAlive, kPeers, 0);
  std::this_thread::sleep_for(250ms);
  EXPECT_EQ(s.SentTo(kPeers[0]), 0);
  EXPECT_EQ(s.keepAlive.Sent(), 0u);
}

}  // namespace
