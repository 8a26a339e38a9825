// The table of global parameter records, one per parameter id: current value, default,
// two words and a flags word. A header-only stand-in until the fighters' parameter table
// exists; its size and contents belong to the fighters.
#pragma once
#include <cstdint>

struct GAME_CGlobalParam {
  int32_t value;
  int32_t defaultValue;
  int32_t minimum;
  int32_t maximum;
  uint32_t flags;  // 16: treated specially by the battle code
};

struct GAME_CGlobalParamTable {
  static constexpr int kCount = 64;
  GAME_CGlobalParam params[kCount] = {};
};

inline GAME_CGlobalParamTable& GetGlobalParamTable() {
  static GAME_CGlobalParamTable table;
  return table;
}
