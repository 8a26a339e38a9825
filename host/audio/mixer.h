// The mixer behind the sound device: sums every playing buffer and stream source into 44,100 Hz 16-bit
// stereo with the master volume. One lock guards the list of buffers and every buffer's
// play state and memory; the output (SDL's callback or the test's Advance) mixes under it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace host {

class SoundBuffer;
class StreamSource;

// 10^(level / 2000): the amplitude of a level in 1/100 dB; silence at the minimum.
float LevelToGain(int32_t level);
// An accumulated sample as 16-bit output: rounded half to even, clamped to the range.
int16_t ToSample(float v);
// ToSample of `count` samples.
void ToSamples(const float* v, size_t count, int16_t* out);

class Mixer {
 public:
  Mixer();

  std::mutex& Lock() { return mutex_; }
  void Add(SoundBuffer* buffer);
  void Remove(SoundBuffer* buffer);
  void AddSource(StreamSource* source);
  void RemoveSource(StreamSource* source);

  void SetMasterVolume(int32_t volume);
  int32_t MasterVolume();

  // Mixes `frames` stereo frames into out (may be null to only advance the buffers).
  void Mix(int16_t* out, uint32_t frames);

 private:
  std::mutex mutex_;
  std::vector<SoundBuffer*> buffers_;
  std::vector<StreamSource*> sources_;
  std::vector<float> accum_;
  int32_t master_ = 0;
  float masterGain_ = 1.0f;
};

}  // namespace host
