// The sample ending: "etc/ending.pac" (every fighter's "Ending_XX", the additional scenes
// "Ending_175Add_A/B/C", the score mode's "Ending_00" and the three staff rolls), the
// common images "edimg_00.pac" and "edimg_02.pac", each fighter's image pack and ending
// text "arceveXX05.pac", the staff-roll text packs, the ending's voices, effects and music,
// and the interlude's music "41_horror.pac".
#pragma once
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

// How long the sample's ending parts last, in frames.
constexpr int32_t kSampleEndingFrames = 240;
constexpr int32_t kSampleStaffRollFrames = 360;

Bytes WriteSampleEndingPack();
bool WriteSampleEnding(const std::string& dataRoot);
// Seeds of the ending-text target: text packs as the ending and the staff rolls hold.
bool WriteEndingFuzzSeeds(const std::string& root);

}  // namespace kit
