// Helpers for tests whose copies of the game form a room over a hub on 127.0.0.1, each copy
// a process of its own: a copy's frames at 240 Hz, the host's room, a guest's search and
// join, the members it holds, and datagram faults on a copy's sending side.
#pragma once
#include <cstdint>

#include "game/online/network_session.h"
#include "tools/netpeer/peer_copy.h"

namespace roomcopies {

constexpr int kFrameLimit = 240 * 30;
constexpr uint16_t kVersion = 4096;

// One copy of the game signed in to the hub at `port` as `user`, at 240 frames a second
// unless told otherwise.
class Copy {
 public:
  bool Start(uint16_t port, const char* user, const char* dataDir, int framesPerSecond = 240);
  // One frame of the network tasks; the frame's status word.
  uint64_t Frame();
  // Every status bit raised so far.
  uint64_t seen = 0;
  // Runs frames until the status bit is raised; false after the frame limit.
  bool Until(uint32_t bit);
  template <class Test>
  bool UntilTrue(Test test) {
    for (int n = 0; n < kFrameLimit; ++n) {
      Frame();
      if (test()) return true;
    }
    return false;
  }
  bool SignIn(uint64_t points) { return peer_.SignIn(points, kFrameLimit); }
  void Stop() { peer_.Stop(); }

 private:
  PeerCopy peer_;
};

int PresentCount();
// The present member of that name, or null.
const GAME_CMemberRecord* Named(const char* name);

// The host's room: six members, two private and two spectator seats, two rounds to win of
// 30 seconds; the host fights on side 0 and checks joiners' versions as the game does. The
// create call's result.
int StartHostRoom();

// The guest finds the host's room and joins it through the seat handshake with the game's
// version words, asking to fight on side 1 (or, with `watch`, for a spectator seat): 0, or
// the step it failed at.
int FindAndJoin(Copy& copy, bool watch = false);

// A tenth of this copy's datagrams lost, some doubled, some reordered, drawn from `seed`.
void SendWithFaults(uint64_t seed);
// Datagrams leave as they are again.
void SendWithoutFaults();

}  // namespace roomcopies
