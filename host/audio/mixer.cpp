#include "host/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "host/audio/sound_buffer.h"
#include "host/audio/sound_types.h"

namespace host {

int16_t ToSample(float v) {
  // Rounds half to even, as nearbyint does in the default mode: adding and taking away
  // 1.5 x 2^23 leaves the nearest integer of any float of magnitude below 2^22, and the
  // clamp keeps v there (clamping first or last gives the same sample).
  constexpr float kRound = 12582912.0f;
  const float c = std::min(std::max(v, -32768.0f), 32767.0f);  // std::clamp, in vector form
  return static_cast<int16_t>((c + kRound) - kRound);
}

float LevelToGain(int32_t level) {
  if (level <= kSoundVolumeMin) return 0.0f;
  if (level >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, level / 2000.0));
}

Mixer::Mixer() : accum_(kMixChunkFrames * 2) {}

void Mixer::Add(SoundBuffer* buffer) {
  std::lock_guard<std::mutex> hold(mutex_);
  buffers_.push_back(buffer);
}

void Mixer::Remove(SoundBuffer* buffer) {
  std::lock_guard<std::mutex> hold(mutex_);
  buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), buffer), buffers_.end());
}

void Mixer::SetMasterVolume(int32_t volume) {
  std::lock_guard<std::mutex> hold(mutex_);
  master_ = volume;
  masterGain_ = LevelToGain(volume);
}

int32_t Mixer::MasterVolume() {
  std::lock_guard<std::mutex> hold(mutex_);
  return master_;
}

void Mixer::Mix(int16_t* out, uint32_t frames) {
  std::lock_guard<std::mutex> hold(mutex_);
  while (frames) {
    uint32_t n = std::min(frames, kMixChunkFrames);
    std::fill(accum_.begin(), accum_.begin() + n * 2, 0.0f);
    for (SoundBuffer* buffer : buffers_) buffer->MixInto(accum_.data(), n, masterGain_);
    if (out) {
      // Eight at a time, so the conversion stays in vector registers.
      const size_t samples = size_t(n) * 2;
      size_t i = 0;
      for (; i + 8 <= samples; i += 8)
        for (size_t k = 0; k < 8; ++k) out[i + k] = ToSample(accum_[i + k]);
      for (; i < samples; ++i) out[i] = ToSample(accum_[i]);
      out += samples;
    }
    frames -= n;
  }
}

}  // namespace host
