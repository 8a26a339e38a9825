/*
 * Feeds the same bytes to the display settings parser and the pad config parser, each with its own
 * output.
 */
#include <cstddef>
#include <cstdint>

#include "game/framework/display_settings_file.h"
#include "game/framework/pad_config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t words[kDisplaySettingCount] = {};
  GAME_ParseDisplaySettings(data, size, words);
  GAME_PadConfig record;
  GAME_ParsePadConfig(data, size, &record);
  return 0;
}
