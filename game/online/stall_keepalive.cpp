/*
 * Repeats the last published message from a worker thread when publishing stalls. Publish stores
 * the message, peers, frame count and time under the mutex, and Run checks them whenever its
 * deadline passes. Stop ends the thread and waits for it.
 */
#include "game/online/stall_keepalive.h"

#include <algorithm>
#include <cstring>

#include "engine/core/frame_timer.h"
#include "game/online/networker_steam.h"

GAME_CStallKeepAlive* GAME_CStallKeepAlive::Get() {
  static GAME_CStallKeepAlive keepAlive(VXSTEAM_SendGameMessage, [] { return VX_FrameTimer::Get().FramesCounted(); });
  return &keepAlive;
}

GAME_CStallKeepAlive::GAME_CStallKeepAlive(Send send, Frames frames, Timing timing)
    : send_(std::move(send)), frames_(std::move(frames)), timing_(timing) {}

GAME_CStallKeepAlive::~GAME_CStallKeepAlive() { Stop(); }

void GAME_CStallKeepAlive::Publish(const uint8_t* message, const uint64_t* peers, int count) {
  count = std::clamp(count, 0, kPeers);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::memcpy(message_, message, kMessageBytes);
    std::copy(peers, peers + count, peers_);
    count_ = count;
    frame_ = frames_();
    published_ = Clock::now();
  }
  // No thread runs at this point, so stopping_ can be reset without the lock.
  if (count > 0 && !thread_.joinable()) {
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
  }
}

void GAME_CStallKeepAlive::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so Run cannot miss the wake-up between testing the flag and going to
    // sleep.
    stopping_ = true;
    count_ = 0;
  }
  wake_.notify_all();
  // Joined with the mutex released, because Run must take it again to leave its wait.
  thread_.join();
}

uint64_t GAME_CStallKeepAlive::Sent() {
  std::lock_guard<std::mutex> lock(mutex_);
  return sent_;
}

void GAME_CStallKeepAlive::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  Clock::time_point due = published_ + timing_.stallAfter;
  while (!stopping_) {
    wake_.wait_until(lock, due, [&] { return stopping_; });
    if (stopping_) return;
    const Clock::time_point now = Clock::now();
    const Clock::time_point stalledFrom = published_ + timing_.stallAfter;
    // A frame counted after the publish's (or the one after it, which may stall before its
    // dispatch) means the main thread runs on without the room: nothing stands in then.
    const bool current = count_ > 0 && frames_() <= frame_ + 1;
    if (now < stalledFrom || !current || now - published_ > timing_.limit) {
      // Publish does not wake the thread, so the deadline is recomputed here: published at 0 and
      // 200 ms, it wakes at 250 and next at 500.
      due = std::max(stalledFrom, now + timing_.stallAfter);
      continue;
    }
    // The mutex stays held while sending, so send_ must not call back into Publish, Stop or Sent.
    for (int n = 0; n < count_; ++n) send_(peers_[n], message_);
    sent_ += uint64_t(count_);
    due = now + timing_.interval;
  }
}
