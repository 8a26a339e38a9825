#include "tools/kit/config_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kit {

// The program's own layout of the file, comments included, so a file the program writes
// back unchanged is the same byte for byte.
std::string DisplaySettingsText(const DisplaySettings& s) {
  std::ostringstream text;
  text << ":WindowResolutionWidth\n" << s.width << "\n:WindowResolutionHeight\n" << s.height
       << "\n:FullscreenResolutionWidth\n" << s.width << "\n:FullscreenResolutionHeight\n" << s.height
       << "\n:DisplayFPS\n# 1 = show , 0 = hide\n0\n:LightBloom\n# 0 = on , 1 = off\n" << (s.lightBloom ? 0 : 1)
       << "\n:AntiAliasing\n# 0 = x4 , 1 = x2 , 2 = off\n" << (s.antiAliasing ? 0 : 2)
       << "\n:FullScreen\n# 0 = fullscreen , 1 = window\n" << (s.window ? 1 : 0)
       << "\n:AspectRatioFixed\n# 0 = full, 1 = aspect ratio fixed\n1\n";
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
