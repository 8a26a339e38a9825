/*
 * Runs one worker thread that unscrambles submitted buffers in place. Submit filters and queues,
 * ThreadMain decodes the front entry and pops it only afterwards, and the query methods read the
 * same deque under mutex_. Waiters on changed_ are woken whenever the deque changes or the worker
 * has to quit.
 */
#include "engine/core/pac_decode_queue.h"

#include <chrono>
#include <cstring>

#include "engine/core/pac_scramble.h"

VX_PacDecodeQueue* VX_PacDecodeQueue::Get() {
  static VX_PacDecodeQueue queue;
  return &queue;
}

int VX_PacDecodeQueue::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (thread_.joinable()) return 1;
  quit_ = false;
  thread_ = std::thread(&VX_PacDecodeQueue::ThreadMain, this);
  return 1;
}

void VX_PacDecodeQueue::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  // Joined without holding the mutex, because the worker must lock it again to pop its entry
  // before it can see quit_.
  if (thread_.joinable()) thread_.join();
}

void VX_PacDecodeQueue::Discard() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
  }
  changed_.notify_all();
}

int VX_PacDecodeQueue::Submit(void* buffer, uint32_t size, const char* name) {
  if (!buffer || size < 4 || !VX_PacIsScrambledName(name)) return 0;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  // A leading "FPAC" is already plain, and "FPAC" as the second word marks a compressed pack;
  // transforming either would destroy it.
  if (std::memcmp(bytes, "FPAC", 4) == 0 || (size >= 8 && std::memcmp(bytes + 4, "FPAC", 4) == 0)) return 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({buffer, size, VX_PacNameSeed(name)});
  }
  changed_.notify_all();
  return 1;
}

int VX_PacDecodeQueue::IsEmpty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.empty() ? 1 : 0;
}

int VX_PacDecodeQueue::Contains(const void* buffer) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Entry& e : entries_)
    if (e.buffer == buffer) return 1;
  return 0;
}

int VX_PacDecodeQueue::WaitDrained(uint32_t milliseconds) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return entries_.empty(); }) ? 1 : 0;
}

void VX_PacDecodeQueue::ThreadMain() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return quit_ || !entries_.empty(); });
    if (quit_) return;
    Entry entry = entries_.front();
    // Decoding runs unlocked so other threads can queue and query meanwhile. The entry stays at
    // the front for pop_front below, which is why Discard needs the thread stopped.
    lock.unlock();
    VX_PacUnscrambleInPlace(entry.buffer, entry.size, entry.seed);
    lock.lock();
    entries_.pop_front();
    changed_.notify_all();
  }
}
