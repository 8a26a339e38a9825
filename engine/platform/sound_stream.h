// The streaming service: 64 owner slots for streamed players (the last is never handed
// out) and the thread that walks them every 10 ms, refilling each ready player's next
// segment under the stream lock. Main-thread code that changes what a fill reads takes
// the same lock, so a player is never stopped or reloaded halfway through a fill.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host/sync/event.h"

class VX_CSoundPlayer;

class VX_SoundStream {
 public:
  static constexpr uint32_t kSlotCount = 64;
  static constexpr uint32_t kPassMillis = 10;

  static VX_SoundStream& Get();
  VX_SoundStream();
  ~VX_SoundStream();
  VX_SoundStream(const VX_SoundStream&) = delete;
  VX_SoundStream& operator=(const VX_SoundStream&) = delete;

  // Starts the thread; 0 when it is already running or cannot start.
  int StartThread();
  // Runs the service without a thread: passes happen only when the owner calls RunPass,
  // so tests see every fill at a known moment.
  int StartManual();
  // Ends the thread (or the manual run) and waits for it; 1 at once when none runs.
  int StopThread();
  int IsRunning() const { return running_; }

  // Gives the player the first free slot of 0..62: writes its index and answers the
  // slot's event; null when the service is not running or every slot is taken.
  host::AutoResetEvent* Attach(VX_CSoundPlayer* player, uint32_t* slot);
  void Detach(uint32_t slot);
  VX_CSoundPlayer* GetOwner(uint32_t slot) const { return slot < kSlotCount ? owners_[slot].load() : nullptr; }

  std::mutex& Lock() { return lock_; }

  // One walk over the owner slots.
  void RunPass();

 private:
  void ThreadMain();

  host::AutoResetEvent events_[kSlotCount];
  std::atomic<VX_CSoundPlayer*> owners_[kSlotCount];
  std::mutex lock_;
  std::thread thread_;
  host::AutoResetEvent wake_;
  std::atomic<uint32_t> running_{0};
  std::atomic<uint32_t> quit_{0};
};
