// Writes sound packs: packed archives whose entries are WAVE or Ogg Vorbis sounds, here
// made of test tones, and the sound packs of the sample data set.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

enum class SoundCodec { Wave, OggVorbis };

struct ToneEntry {
  std::string name;
  uint32_t frames;
  float hertz;
};

// One entry per tone, encoded with the codec at the given layout.
Bytes WriteSoundPack(const std::vector<ToneEntry>& tones, SoundCodec codec, uint16_t channels, uint32_t rate);

// The packs the sound start-up reads, under <dataRoot>/sound/: the common effects, every
// system-voice pack and the two start-up music packs.
bool WriteSampleSoundPacks(const std::string& dataRoot);

}  // namespace kit
