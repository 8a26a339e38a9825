/*
 * Turns the display words into text and back, and keeps the file on disk in step with them.
 * Loading hands the file's lines to the parser, which fills only the words it finds a number for;
 * when the file cannot be read, the words as they stand are formatted and written instead. The
 * enum value ties the parts together, as it indexes the caller's array and the key names and
 * identifies each row of the layout. Callers must fill every word before loading, since any of
 * them may be left untouched.
 */
#include "game/framework/display_settings_file.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/fatal_error.h"
#include "engine/core/refusal_log.h"
#include "game/framework/config_file.h"
#include "host/fs/file.h"
#include "host/fs/safe_write.h"

namespace {

// The resolution the game work starts with, for both the window and full screen.
constexpr int32_t kDefaultWidth = 1280;
constexpr int32_t kDefaultHeight = 768;

// Indexed by GAME_DisplaySetting, so the order must follow the enum. A new setting needs a name
// here and also a row in kLayout, without which it would be read but not written.
constexpr const char* kDisplayKeyNames[kDisplaySettingCount] = {
    "DisplayFPS",
    "LightBloom",
    "AntiAliasing",
    "FullScreen",
    "WindowResolutionWidth",
    "FullscreenResolutionWidth",
    "WindowResolutionHeight",
    "FullscreenResolutionHeight",
    "AspectRatioFixed",
};

// The file's layout: each key with the comment that follows it, in the order written.
struct Item {
  GAME_DisplaySetting word;
  const char* comment;
};
constexpr Item kLayout[] = {
    {kWindowResolutionWidth, nullptr},
    {kWindowResolutionHeight, nullptr},
    {kFullscreenResolutionWidth, nullptr},
    {kFullscreenResolutionHeight, nullptr},
    {kDisplayFPS, "# 1 = show , 0 = hide"},
    {kLightBloom, "# 0 = on , 1 = off"},
    {kAntiAliasing, "# 0 = x4 , 1 = x2 , 2 = off"},
    {kFullScreen, "# 0 = fullscreen , 1 = window"},
    {kAspectRatioFixed, "# 0 = full, 1 = aspect ratio fixed"},
};

// A decimal number at the start of the line (after blanks, with an optional sign), as the
// C library's %d reads it; values beyond 32 bits are clamped.
bool ReadNumber(std::string_view line, int32_t* value) {
  size_t at = line.find_first_not_of(" \t\v\f");
  if (at == std::string_view::npos) return false;
  bool negative = line[at] == '-';
  if (line[at] == '-' || line[at] == '+') ++at;
  int64_t v = 0;
  size_t digits = 0;
  // Once v passes the limit, further digits are consumed but not added, which keeps it far inside
  // 64 bits: "99999999999" stops growing at 9999999999 and is then clamped to 2147483647.
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at, ++digits)
    if (v <= 0x80000000ll) v = v * 10 + (line[at] - '0');
  if (!digits) return false;
  v = negative ? -v : v;
  *value = static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
  return true;
}

}  // namespace

void GAME_ParseDisplaySettings(const uint8_t* text, size_t size, int32_t* words) {
  int pending = -1;
  GAME_ForEachConfigLine(text, size, [&](std::string_view line) {
    // A comment line leaves the pending key alone, because the formatter puts comments between a
    // key and its number.
    if (line[0] == '#') return;
    if (line[0] == ':') {
      for (int k = 0; k < int(kDisplaySettingCount); ++k)
        if (line.substr(1) == kDisplayKeyNames[k]) pending = k;
      return;
    }
    if (pending < 0) return;
    int32_t value;
    if (ReadNumber(line, &value)) words[pending] = value;
    // A value line uses up its key even when it holds no number; the word then keeps its old
    // value, and a later stray number is not taken for it.
    pending = -1;
  });
}

bool GAME_ReadDisplaySettings(const char* path, int32_t* words) {
  std::vector<uint8_t> text;
  if (!host::fs::ReadWholeFile(path, &text)) return false;
  GAME_ParseDisplaySettings(text.data(), text.size(), words);
  return true;
}

std::string GAME_FormatDisplaySettings(const int32_t* words) {
  std::string text;
  for (const Item& item : kLayout) {
    text += std::string(":") + kDisplayKeyNames[item.word] + "\n";
    if (item.comment) text += std::string(item.comment) + "\n";
    text += std::to_string(words[item.word]) + "\n";
  }
  return text;
}

int GAME_WriteDisplaySettings(const int32_t* words) {
  if (!GAME_MakeConfigFolder()) return 1;
  std::string text = GAME_FormatDisplaySettings(words);
  const std::string path = GAME_ConfigPath(kDisplaySettingsFileName);
  // Every save job writes the settings first, on the main thread, and a safe write waits
  // for the disk: a file that already holds this very text is left as it is.
  std::vector<uint8_t> held;
  if (host::fs::ReadWholeFile(path, &held) &&
      std::string_view(reinterpret_cast<const char*>(held.data()), held.size()) == text)
    return 1;
  if (host::fs::WriteFileSafely(path, text.data(), text.size(), host::fs::WriteMode::Replace) !=
      host::fs::WriteResult::Written)
    VX_LogRefusal(path.c_str(), "cannot be written (%s); the settings are not kept", std::strerror(errno));
  return 1;
}

int GAME_RepairResolutions(int32_t* words, uint32_t largestWidth, uint32_t largestHeight) {
  struct Pair {
    const char* name;
    GAME_DisplaySetting width, height;
  };
  static constexpr Pair kPairs[] = {{"window", kWindowResolutionWidth, kWindowResolutionHeight},
                                    {"full-screen", kFullscreenResolutionWidth, kFullscreenResolutionHeight}};
  std::string refused;
  for (const Pair& pair : kPairs) {
    const int32_t width = words[pair.width], height = words[pair.height];
    // The sign tests guard the casts, as a negative side would turn into a huge unsigned one. One
    // bad side replaces the whole pair, so 1920 x 0 becomes 1280 x 768 and not 1920 x 768.
    if (width > 0 && height > 0 && uint32_t(width) <= largestWidth && uint32_t(height) <= largestHeight) continue;
    words[pair.width] = kDefaultWidth;
    words[pair.height] = kDefaultHeight;
    refused += (refused.empty() ? "the " : " and the ") + std::string(pair.name) + " resolution " +
               std::to_string(width) + " x " + std::to_string(height);
  }
  if (refused.empty()) return 0;
  VX_LogRefusal(GAME_ConfigPath(kDisplaySettingsFileName).c_str(), "%s cannot be shown; %d x %d is used",
                refused.c_str(), kDefaultWidth, kDefaultHeight);
  return 1;
}

// The words go to a scratch array and are dropped, so asking does not disturb the settings in use.
bool GAME_DisplaySettingsExist() {
  int32_t scratch[kDisplaySettingCount] = {};
  return GAME_ReadDisplaySettings(GAME_ConfigPath(kDisplaySettingsFileName).c_str(), scratch);
}

int GAME_LoadDisplaySettings(int32_t* words) {
  if (!GAME_ReadDisplaySettings(GAME_ConfigPath(kDisplaySettingsFileName).c_str(), words))
    GAME_WriteDisplaySettings(words);
  return 1;
}
