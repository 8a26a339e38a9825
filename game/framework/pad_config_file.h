// Pad-configuration files: "<32 hex digits>.cfg" in the configuration folder, named by a
// pad's 128-bit product identifier, map the pad's buttons, hat and axes to the game's pad
// layout. The configuration set reads every such file once, at start-up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One file's record: the identifier from its name (four words in name order) and the pad
// map: source bits for up, left, right and down, for pad buttons 0 to 11, then the axis
// selectors of the first stick's y and x and the second stick's y and x (-1 none).
struct GAME_PadConfig {
  uint32_t guid[4] = {};
  int8_t map[20] = {};
};

// Reads the identifier from the file name's first 32 hexadecimal digits; false when
// there are fewer.
bool GAME_ParsePadConfigName(const char* fileName, uint32_t guid[4]);
// Applies the file's text to the record's pad map.
void GAME_ParsePadConfig(const uint8_t* text, size_t size, GAME_PadConfig* record);
// Fills the record from the named file of the configuration folder; false when the name
// gives no identifier or the file cannot be opened.
bool GAME_ReadPadConfig(const char* fileName, GAME_PadConfig* record);

class GAME_ConfigSet {
 public:
  static constexpr size_t kReservedRecords = 16;

  static GAME_ConfigSet* Get();
  // Replaces the current records by those of every pad-configuration file; answers 1.
  int Build();
  const std::vector<GAME_PadConfig>& Records() const { return *records_; }
  // The preload task waits while this is non-zero.
  uint32_t busy = 0;

 private:
  GAME_ConfigSet();
  std::unique_ptr<std::vector<GAME_PadConfig>> records_;
};
