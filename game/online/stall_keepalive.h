// Stands in for a stalled main thread: while one frame takes long (a first draw on a
// software rasterizer, a disk, a swap), a thread of its own sends the room's keep-alive to
// the peers that watch this machine's silence, so they do not count a local stall as its
// absence. The dispatcher publishes the keep-alive and its peers every frame; the thread
// sends them only while no frame has been counted since, and stops standing in after
// kLimit (a hung program is let go). Publish and Stop: main thread only.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class GAME_CStallKeepAlive {
 public:
  using Clock = std::chrono::steady_clock;
  using Send = std::function<void(uint64_t peer, const uint8_t* message)>;
  using Frames = std::function<uint64_t()>;
  struct Timing {
    // A frame this long since the last publish is a stall; the keep-alive then goes out
    // at once and every `interval`, until the stall has lasted `limit`.
    Clock::duration stallAfter = std::chrono::milliseconds(250);
    Clock::duration interval = std::chrono::milliseconds(250);
    Clock::duration limit = std::chrono::seconds(20);
  };
  static constexpr int kPeers = 6;
  static constexpr uint32_t kMessageBytes = 8;

  // The process-wide one sends through the networker and reads the frame timer's count.
  static GAME_CStallKeepAlive* Get();
  GAME_CStallKeepAlive(Send send, Frames frames, Timing timing);
  GAME_CStallKeepAlive(Send send, Frames frames) : GAME_CStallKeepAlive(std::move(send), std::move(frames), Timing()) {}
  ~GAME_CStallKeepAlive();

  // The keep-alive (a message of kMessageBytes) for these peers, valid until a frame after
  // this one is counted; no peers: nothing to stand in for. Starts the thread when needed.
  void Publish(const uint8_t* message, const uint64_t* peers, int count);
  // Ends the thread (before the platform shuts down); a later publish starts it again.
  void Stop();
  // Keep-alives sent in place of the main thread so far.
  uint64_t Sent();

 private:
  void Run();

  Send send_;
  Frames frames_;
  Timing timing_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  bool stopping_ = false;
  uint8_t message_[kMessageBytes] = {};
  uint64_t peers_[kPeers] = {};
  int count_ = 0;
  uint64_t frame_ = 0;
  Clock::time_point published_{};
  uint64_t sent_ = 0;
};
