// Writes a sample fighter's battle voice packs: the common voices "<code>v000" to
// "<code>v074" as short WAVE tones of known length, set "a" in "vbtl_<code>_0.pac" (with
// set "c") and set "b" in "vbtl_<code>_1.pac", and the pair pack "vbtl_<code>_<other>.pac"
// whose few voices the fighter says only against that opponent.
#pragma once
#include <cstdint>
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

// The common voice name of an entry, as the sample fighters' scripts register it.
std::string SampleVoiceName(const std::string& code, int32_t entry);
// Sample frames of entry's tone at kSampleVoiceRate: 0.1 to 0.5 s, longer for higher
// entries' fifths, so lengths differ between neighbours.
uint32_t SampleVoiceSamples(int32_t entry);
inline constexpr uint32_t kSampleVoiceRate = 8000;
// The entries the pair pack holds.
inline constexpr int32_t kSamplePairVoices[] = {11, 12, 73, 74};

// How long the tones are: the sample fighters' full lengths, or a sixteenth of them for the
// roster fighters who only need their battles to find every voice.
enum class VoiceLength { Full, Brief };

// Voice pack `n` (0 or 1) of a fighter, and its pair pack against `other`.
Bytes WriteSampleVoicePack(const std::string& code, int n, VoiceLength length = VoiceLength::Full);
Bytes WriteSamplePairVoicePack(const std::string& code, const std::string& other,
                               VoiceLength length = VoiceLength::Full);
// Both packs and the pair pack against `other` into the voice folder `folder` (for
// example <data>/sound/voice/); false on failure.
bool WriteSampleVoicePacks(const std::string& folder, const std::string& code, const std::string& other,
                           VoiceLength length = VoiceLength::Full);

}  // namespace kit
