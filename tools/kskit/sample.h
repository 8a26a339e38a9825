// The sample data set: every file the game needs to boot, written by the kit's writers.
#pragma once
#include <string>

namespace kit {

// Writes the sample tree under root (root/data/...); answers false on failure.
bool WriteSampleData(const std::string& root);

}  // namespace kit
