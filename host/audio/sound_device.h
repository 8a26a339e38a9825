// The sound device: opens the output, makes secondary buffers and holds the master
// volume. Two back ends: SDL audio (a real card, or SDL's `dummy` driver when headless or
// when no card can be opened), whose callback mixes in real time, and a manual mixer that plays only when the owner
// calls Advance, so tests see exact cursors and samples. Buffers may outlive the device;
// they then keep their state but are no longer heard.
#pragma once
#include <cstdint>
#include <memory>

#include "host/audio/sound_buffer.h"
#include "host/audio/sound_types.h"
#include "host/audio/stream_source.h"

namespace host {

class Mixer;

enum class AudioBackend { Sdl, Manual };

// Chooses the back end that later Open calls use (default Sdl).
void SelectAudioBackend(AudioBackend backend);
AudioBackend CurrentAudioBackend();

class SoundDevice {
 public:
  // The device on the given back end; null when the output cannot be opened.
  static std::unique_ptr<SoundDevice> Open(AudioBackend backend);
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  AudioBackend Backend() const { return backend_; }

  // The primary format: 16-bit, one or two channels. The mix itself always runs at
  // 44,100 Hz stereo; the format is checked and kept.
  int SetPrimaryFormat(const PcmFormat& format);
  const PcmFormat& PrimaryFormat() const { return primary_; }
  int SetPrimaryVolume(int32_t volume);
  int32_t GetPrimaryVolume() const;
  uint32_t GetSpeakerConfig() const { return kSpeakerStereo; }

  // A buffer of 16-bit PCM, one or two channels, whole frames; null when refused.
  std::unique_ptr<SoundBuffer> CreateBuffer(const SoundBufferDesc& desc);
  // A stream source of 16-bit mono samples at `rate` Hz; null for a rate out of range.
  std::unique_ptr<StreamSource> CreateStreamSource(uint32_t rate, StreamSourceListener* listener);

  // Manual back end: mixes `frames` output frames into out (may be null). Answers 0
  // on the SDL back end, whose callback mixes by itself.
  int Advance(uint32_t frames, int16_t* out = nullptr);

 private:
  explicit SoundDevice(AudioBackend backend);
  // Opens SDL's output for the mixer; the device id, 0 on failure.
  uint32_t OpenSdl();

  AudioBackend backend_;
  std::shared_ptr<Mixer> mixer_;
  PcmFormat primary_;
  uint32_t sdlDevice_ = 0;
};

}  // namespace host
