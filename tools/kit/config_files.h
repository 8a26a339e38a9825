// Writes the configuration files of the user's folder: the display settings
// ("DisplaySetting.cfg" under TORVANE/KSVRX/Config), as the game reads them.
#pragma once
#include <cstdint>
#include <string>

namespace kit {

struct DisplaySettings {
  uint32_t width = 1280, height = 768;  // of the window and of the full screen
  bool window = false;
  bool antiAliasing = true;  // at its highest level
  bool lightBloom = true;
};

std::string DisplaySettingsText(const DisplaySettings& settings);
// The file under `documents` (the user's documents folder), its folders made.
bool WriteDisplaySettings(const std::string& documents, const DisplaySettings& settings);

}  // namespace kit
