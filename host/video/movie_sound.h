// The sound track of a movie: a one-second ring in a buffer of the sound device, written
// sequentially by the decode thread a little ahead of the play cursor. Sound that finds
// no room is dropped (the video clock leads); a quarter second of silence always follows
// the written data, and the buffer stops once the last sound has played. Write, Service
// and Reset run on the decode thread; Start, Stop and SetLevels on the owner's.
#pragma once
#include <cstdint>
#include <memory>

#include "host/audio/sound_device.h"

namespace host {

class MovieSound {
 public:
  static constexpr uint32_t kRate = 44100;
  static constexpr uint32_t kBlock = 4;  // 16-bit stereo
  static constexpr uint32_t kRingBytes = kRate * kBlock;
  static constexpr uint32_t kTailBytes = kRingBytes / 4;

  explicit MovieSound(SoundDevice* device);
  int IsOpen() const { return buffer_ != nullptr; }

  void Write(const uint8_t* pcm, uint32_t bytes);
  // Follows the play cursor; once the track has ended and played out, stops the buffer.
  void Service(bool ended);
  // Silence from the start of the ring, stopped.
  void Reset();

  void Start();
  void Stop();
  void SetLevels(int32_t volume, int32_t balance);

 private:
  void Track();

  std::unique_ptr<SoundBuffer> buffer_;
  uint32_t offset_ = 0;
  uint32_t lastCursor_ = 0;
  uint64_t written_ = 0;
  uint64_t played_ = 0;
};

}  // namespace host
