// Seed layout packs for the UI-object fuzz target: scripts that use every family of the
// common commands over a layout with parts, anchors and images.
#pragma once
#include <string>

namespace kit {

bool WriteUiFuzzSeeds(const std::string& root);

}  // namespace kit
