/*
 * Turns lists of tones into sound packs and writes three of them for one fighter. The common packs
 * and the pair pack take the same path: a name from SampleVoiceName, a length from Samples, a
 * pitch, then WriteSoundPack. No state is kept between calls.
 */
#include "tools/kit/voice_packs.h"

#include <cstdio>
#include <vector>

#include "tools/kit/sound_pack.h"

namespace kit {
namespace {

constexpr int32_t kEntries = 75;

uint32_t Samples(int32_t entry, VoiceLength length) {
  return length == VoiceLength::Full ? SampleVoiceSamples(entry) : SampleVoiceSamples(entry) / 16;
}

// Each letter of sets adds one tone per entry, so "ac" gives 150 tones and "b" gives 75. Letters
// of one entry share pitch and length; pitch rises from 220 Hz at entry 0 to 960 Hz at entry 74.
std::vector<ToneEntry> Tones(const std::string& code, const char* sets, const std::string& suffix,
                             VoiceLength length) {
  std::vector<ToneEntry> tones;
  for (int32_t entry = 0; entry < kEntries; ++entry)
    for (const char* set = sets; *set; ++set)
      tones.push_back({SampleVoiceName(code, entry) + *set + suffix, Samples(entry, length),
                       220.0f + 10.0f * float(entry)});
  return tones;
}

}  // namespace

std::string SampleVoiceName(const std::string& code, int32_t entry) {
  // Holds a code of up to 11 characters with the v, three digits and the terminator; snprintf cuts
  // off a longer name.
  char name[16];
  std::snprintf(name, sizeof name, "%sv%03d", code.c_str(), static_cast<int>(entry));
  return name;
}

// Entry 4 gives 4000 frames and entry 5 is back at 800.
uint32_t SampleVoiceSamples(int32_t entry) { return 800 + uint32_t(entry % 5) * 800; }

Bytes WriteSampleVoicePack(const std::string& code, int n, VoiceLength length) {
  return WriteSoundPack(Tones(code, n == 0 ? "ac" : "b", ".wav", length), SoundCodec::Wave, 1, kSampleVoiceRate);
}

Bytes WriteSamplePairVoicePack(const std::string& code, const std::string& other, VoiceLength length) {
  std::vector<ToneEntry> tones;
  for (int32_t entry : kSamplePairVoices)
    tones.push_back({SampleVoiceName(code, entry) + other + ".wav", Samples(entry, length) * 2, 330.0f});
  return WriteSoundPack(tones, SoundCodec::Wave, 1, kSampleVoiceRate);
}

bool WriteSampleVoicePacks(const std::string& folder, const std::string& code, const std::string& other,
                           VoiceLength length) {
  bool ok = WriteFile(folder + "vbtl_" + code + "_0.pac", WriteSampleVoicePack(code, 0, length));
  ok &= WriteFile(folder + "vbtl_" + code + "_1.pac", WriteSampleVoicePack(code, 1, length));
  ok &= WriteFile(folder + "vbtl_" + code + "_" + other + ".pac", WriteSamplePairVoicePack(code, other, length));
  return ok;
}

}  // namespace kit
