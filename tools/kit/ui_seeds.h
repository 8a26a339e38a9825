// Seeds of the UI fuzz targets: layout packs for the UI-object target (scripts that use
// every family of the common commands over a layout with parts, anchors and images), HUD
// scripts for the battle HUD's command set and texts for its fonts.
#pragma once
#include <string>

namespace kit {

bool WriteUiFuzzSeeds(const std::string& root);

}  // namespace kit
