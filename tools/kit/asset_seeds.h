// Fuzz seeds of the battle-asset readers: a collision file, an event timeline, the sample
// model and motion, and a particle set joined the way the particle fuzz target splits it.
#pragma once
#include <string>

namespace kit {

bool WriteAssetFuzzSeeds(const std::string& root);

}  // namespace kit
