// The sound device: one per process, holding the output device and its primary format
// and level. Players make their buffers on it; a device that was never initialised (or
// failed to) makes every player creation fail instead.
#pragma once
#include <cstdint>
#include <memory>

#include "host/audio/sound_device.h"

// Creation flags of a channel configuration.
constexpr uint32_t kSoundConfigFrequency = 0x04;  // the buffer gets frequency control
constexpr uint32_t kSoundConfigNotify = 0x08;     // the buffer gets position notifications
constexpr uint32_t kSoundConfigStreamed = 0x10;   // the streaming service fills the player

// How a device or a player's buffer is made; the device uses the first three fields.
struct VX_SoundChannelConfig {
  uint16_t bitsPerSample = 16;
  uint16_t channels = 2;
  uint32_t samplesPerSecond = 44100;
  uint32_t flags = 0;
  uint32_t bufferBytes = 0;
  int32_t volumeUpper = 0;      // 1/100 dB
  int32_t volumeLower = -10000;  // 1/100 dB
  uint32_t volumeFactor = 1000;  // per mille
};

class VXDX_CSoundDevice {
 public:
  static VXDX_CSoundDevice& Get();
  virtual ~VXDX_CSoundDevice() = default;

  // Opens the output on the selected host back end and sets the primary format from the
  // configuration; answers whether the format was accepted, 0 at once when no output.
  virtual int Init(void* instance, void* window, const VX_SoundChannelConfig* config);

  // The output, null before a successful Init.
  host::SoundDevice* GetDevice() const { return device_.get(); }
  uint32_t GetSpeakerConfig() const { return speakerConfig_; }
  // Closes the output; buffers made on it fall silent but stay valid.
  void Release();

 private:
  std::unique_ptr<host::SoundDevice> device_;
  uint32_t speakerConfig_ = 0;
};
