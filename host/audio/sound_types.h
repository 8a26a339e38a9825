// Shared vocabulary of the sound device: PCM formats, buffer capability flags and level
// ranges. Flag values keep the numbers the engine's buffer descriptions carry so that a
// description copied from stored settings means the same here.
#pragma once
#include <cstdint>

namespace host {

struct PcmFormat {
  uint16_t channels = 2;
  uint32_t rate = 44100;
  uint16_t bits = 16;

  uint32_t BlockAlign() const { return uint32_t(channels) * bits / 8; }
};

// Buffer capabilities.
constexpr uint32_t kSoundCapsPrimaryBuffer = 0x1;
constexpr uint32_t kSoundCapsLocSoftware = 0x8;
constexpr uint32_t kSoundCapsCtrlFrequency = 0x20;
constexpr uint32_t kSoundCapsCtrlPan = 0x40;
constexpr uint32_t kSoundCapsCtrlVolume = 0x80;
constexpr uint32_t kSoundCapsCtrlPositionNotify = 0x100;
constexpr uint32_t kSoundCapsGlobalFocus = 0x8000;
constexpr uint32_t kSoundCapsGetCurrentPosition2 = 0x10000;

// Play flag: wrap at the end of the buffer instead of stopping.
constexpr uint32_t kSoundPlayLooping = 0x1;

// Levels in 1/100 dB and pans in the same unit of attenuation of the far side.
constexpr int32_t kSoundVolumeMin = -10000;
constexpr int32_t kSoundVolumeMax = 0;
constexpr int32_t kSoundPanLeft = -10000;
constexpr int32_t kSoundPanRight = 10000;
constexpr uint32_t kSoundFrequencyMin = 100;
constexpr uint32_t kSoundFrequencyMax = 200000;

// The mix: 44,100 Hz, 16-bit, stereo.
constexpr uint32_t kMixRate = 44100;
// Output frames mixed per step; the write cursor leads the play cursor by this much.
constexpr uint32_t kMixChunkFrames = 512;

// The speaker configuration the device reports (two speakers).
constexpr uint32_t kSpeakerStereo = 4;

struct SoundBufferDesc {
  uint32_t flags = 0;
  uint32_t bytes = 0;
  PcmFormat format;
};

}  // namespace host
