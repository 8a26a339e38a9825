#include "tools/kit/config_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kit {

std::string DisplaySettingsText(const DisplaySettings& s) {
  std::ostringstream text;
  text << ":WindowResolutionWidth\n" << s.width << "\n:WindowResolutionHeight\n" << s.height
       << "\n:FullscreenResolutionWidth\n" << s.width << "\n:FullscreenResolutionHeight\n" << s.height
       << "\n:DisplayFPS\n0\n:LightBloom\n" << (s.lightBloom ? 0 : 1) << "\n:AntiAliasing\n" << (s.antiAliasing ? 0 : 2)
       << "\n:FullScreen\n" << (s.window ? 1 : 0) << "\n:AspectRatioFixed\n1\n";
  return text.str();
}

bool WriteDisplaySettings(const std::string& documents, const DisplaySettings& settings) {
  const std::filesystem::path folder = std::filesystem::path(documents) / "TORVANE" / "KSVRX" / "Config";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::ofstream out(folder / "DisplaySetting.cfg", std::ios::binary);
  out << DisplaySettingsText(settings);
  return bool(out);
}

}  // namespace kit
