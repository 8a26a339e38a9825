// One copy of the game's online layer in a process of its own: the platform signed in to a
// hub, the packet queue, session, sequencer and network server, and the frames the network
// tasks run (callbacks, receive, dispatch, resend, send) at a fixed rate. netpeer drives it
// with a script of room actions.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class PeerCopy {
 public:
  // Nodes of the session's receive and state logs: enough for a few minutes of room.
  static constexpr uint32_t kReceiveLogNodes = 1u << 17, kStateLogNodes = 4096;
  // Signs the platform in to the hub at `hub` (host:port) as `user`, keeping its files in
  // `dataDir`; false when the platform or the queue cannot start.
  bool Start(const std::string& hub, const std::string& user, const std::string& dataDir, int framesPerSecond);
  void Stop();
  // One frame of the network tasks, released at the next tick of the fixed rate; the
  // frame's status word.
  uint64_t Frame();
  uint64_t FrameNumber() const { return frame_; }
  // Runs after each frame's network tasks, inside the frame's time (netpeer's window draws
  // there); none by default.
  void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
  // Writes the own profile card of these points to user storage, publishes its handle and
  // fetches it back as the own profile, as the network mode's entry does. False after
  // `frameLimit` frames.
  bool SignIn(uint64_t points, int frameLimit);

 private:
  std::chrono::steady_clock::time_point next_{};
  std::chrono::microseconds period_{4167};
  uint64_t frame_ = 0;
  std::function<void()> afterFrame_;
};
