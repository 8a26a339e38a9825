// Seed files for the sound readers' fuzz targets (WAVE and Ogg Vorbis).
#pragma once
#include <string>

namespace kit {

bool WriteSoundFuzzSeeds(const std::string& root);

}  // namespace kit
