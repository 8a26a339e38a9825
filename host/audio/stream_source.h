// A source that plays queued buffers of 16-bit mono PCM one after another, the way a chat
// voice plays: the mixer resamples it to the mix rate, and on its own thread tells the
// listener each time a buffer has been played, so the owner can free it. The caller keeps
// a submitted buffer alive until then. Submit, Queued and Stop are safe from any thread.
#pragma once
#include <cstdint>
#include <memory>

#include "host/audio/sound_types.h"

namespace host {

class Mixer;

class StreamSourceListener {
 public:
  virtual ~StreamSourceListener() = default;
  // On the mixer's thread, under its lock: free and signal, nothing more.
  virtual void OnBufferEnd(void* context) = 0;
};

class StreamSource {
 public:
  // Buffers waiting at once; a Submit beyond them is refused.
  static constexpr uint32_t kMaxQueued = 64;

  StreamSource(std::shared_ptr<Mixer> mixer, uint32_t rate, StreamSourceListener* listener);
  // Buffers still queued end at once, on the destroying thread.
  ~StreamSource();
  StreamSource(const StreamSource&) = delete;
  StreamSource& operator=(const StreamSource&) = delete;

  int Start();
  int Stop();
  // Queues `bytes` of samples (whole samples, at least one); 0 when refused.
  int Submit(const int16_t* samples, uint32_t bytes, void* context);
  uint32_t Queued() const;
  uint32_t Rate() const { return rate_; }

  // Adds the next `frames` output frames into the stereo accumulator; ends the buffers
  // played through. Called by the mixer with its lock held.
  void MixInto(float* accum, uint32_t frames, float master);

 private:
  struct Entry {
    const int16_t* samples = nullptr;
    uint32_t count = 0;
    void* context = nullptr;
  };
  // Ends the front buffer; mixer lock held.
  void EndFront();

  std::shared_ptr<Mixer> mixer_;
  uint32_t rate_;
  StreamSourceListener* listener_;
  uint64_t step_;  // source samples per output frame, 32.32

  // Guarded by the mixer's lock.
  Entry queue_[kMaxQueued];
  uint32_t head_ = 0, count_ = 0;
  uint32_t position_ = 0;  // sample of the front buffer
  uint32_t fraction_ = 0;
  bool playing_ = false;
};

}  // namespace host
