// The sound gallery's packs in the sample set: a short tone under every music track the
// other screens have not written (so each listed track plays), and the sample fighters'
// sound-effect packs, one tone per effect the page offers.
#pragma once
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

// `count` tones "se_<code>_NN" rising in pitch.
Bytes WriteFighterEffectPack(const std::string& code, int count);
// Run after every other writer of "sound/bgm/": a track already written keeps its pack.
bool WriteSampleGallerySounds(const std::string& dataRoot);

}  // namespace kit
