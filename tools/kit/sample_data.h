// The sample data set: every file the game needs to boot, written by the kit's writers.
#pragma once
#include <string>

namespace kit {

// Writes the sample tree under root (root/data/..., and root/Save/kssave.dat when there
// is no save yet); answers false on failure.
bool WriteSampleData(const std::string& root);

}  // namespace kit
