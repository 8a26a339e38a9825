#include "host/audio/mixer.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/audio/sound_buffer.h"
#include "host/audio/sound_types.h"
#include "host/audio/stream_source.h"

namespace host {

int16_t ToSample(float v) {
  // Rounds half to even, as nearbyint does in the default mode: adding and taking away
  // 1.5 x 2^23 leaves the nearest integer of any float of magnitude below 2^22, and the
  // clamp keeps v there (clamping first or last gives the same sample).
  constexpr float kRound = 12582912.0f;
  const float c = std::clamp(v, -32768.0f, 32767.0f);
  return static_cast<int16_t>((c + kRound) - kRound);
}

void ToSamples(const float* v, size_t count, int16_t* out) {
  size_t i = 0;
#if defined(__SSE2__)
  // Eight at a time in vector registers: the same clamp, rounding and conversion.
  const __m128 low = _mm_set1_ps(-32768.0f), high = _mm_set1_ps(32767.0f), round = _mm_set1_ps(12582912.0f);
  for (; i + 8 <= count; i += 8) {
    __m128 a = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(v + i), low), high);
    __m128 b = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(v + i + 4), low), high);
    a = _mm_sub_ps(_mm_add_ps(a, round), round);
    b = _mm_sub_ps(_mm_add_ps(b, round), round);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(_mm_cvttps_epi32(a), _mm_cvttps_epi32(b)));
  }
#endif
  for (; i < count; ++i) out[i] = ToSample(v[i]);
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

void Mixer::AddSource(StreamSource* source) {
  std::lock_guard<std::mutex> hold(mutex_);
  sources_.push_back(source);
}

void Mixer::RemoveSource(StreamSource* source) {
  std::lock_guard<std::mutex> hold(mutex_);
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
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
    for (StreamSource* source : sources_) source->MixInto(accum_.data(), n, masterGain_);
    if (out) {
      const size_t samples = size_t(n) * 2;
      ToSamples(accum_.data(), samples, out);
      out += samples;
    }
    frames -= n;
  }
}

}  // namespace host
