// "DisplaySetting.cfg": the window and full-screen resolutions and the picture options,
// nine words kept in the game work area in the order of the enum below. Reading leaves a
// word as it was unless its key is followed by a number; writing puts out every key in
// the program's fixed layout.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum GAME_DisplaySetting : uint32_t {
  kDisplayFPS,
  kLightBloom,
  kAntiAliasing,
  kFullScreen,
  kWindowResolutionWidth,
  kFullscreenResolutionWidth,
  kWindowResolutionHeight,
  kFullscreenResolutionHeight,
  kAspectRatioFixed,
  kDisplaySettingCount,
};

constexpr const char* kDisplaySettingsFileName = "DisplaySetting.cfg";

// Applies the file's text to the nine words.
void GAME_ParseDisplaySettings(const uint8_t* text, size_t size, int32_t* words);
// Reads the file at the path into the words; false when it cannot be opened.
bool GAME_ReadDisplaySettings(const char* path, int32_t* words);
// The file's text for the words.
std::string GAME_FormatDisplaySettings(const int32_t* words);
// Writes "DisplaySetting.cfg" in the configuration folder (a file already holding that text
// is left alone); answers 1 (failures are not reported, the program goes on with the values
// it has).
int GAME_WriteDisplaySettings(const int32_t* words);
// Reads "DisplaySetting.cfg" into the words, or writes it from them when it cannot be read.
int GAME_LoadDisplaySettings(int32_t* words);
// Whether "DisplaySetting.cfg" can be read (it cannot on the program's first run).
bool GAME_DisplaySettingsExist();
// Puts back the default 1280 x 768 for the window and the full-screen resolution when one
// is not a size the device can make (a side of 0 or less, or past the largest it takes),
// saying so in the log; answers 1 when a pair was replaced.
int GAME_RepairResolutions(int32_t* words, uint32_t largestWidth, uint32_t largestHeight);
