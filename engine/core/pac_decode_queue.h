// The decode thread: buffers of scrambled archives, handed over by the file reader right
// after reading, are unscrambled in place one at a time, oldest first. A buffer counts as
// queued (Contains) until its decoding has ended, so a request is only finished after it.
// Safe from any thread; the decoding itself touches only the buffer being decoded.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

class VX_PacDecodeQueue {
 public:
  VX_PacDecodeQueue() = default;
  ~VX_PacDecodeQueue() { Stop(); }
  VX_PacDecodeQueue(const VX_PacDecodeQueue&) = delete;
  VX_PacDecodeQueue& operator=(const VX_PacDecodeQueue&) = delete;

  static VX_PacDecodeQueue* Get();

  // Starts the decode thread (again after Stop); answers 1.
  int Start();
  // Ends the decode thread after the buffer it is decoding; queued buffers stay queued.
  void Stop();
  // Forgets the queued buffers (their owners are about to free them); while stopped.
  void Discard();

  // Queues the buffer when it is a scrambled archive: size at least 4, a scrambled name,
  // and neither of the first two words "FPAC". Answers 1 when queued.
  int Submit(void* buffer, uint32_t size, const char* name);
  int IsEmpty() const;
  int Contains(const void* buffer) const;
  // Waits until the queue is empty or the time has passed; answers 1 when empty.
  int WaitDrained(uint32_t milliseconds) const;

 private:
  struct Entry {
    void* buffer;
    uint32_t size;
    uint32_t seed;
  };
  void ThreadMain();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<Entry> entries_;
  bool quit_ = false;
  std::thread thread_;
};
