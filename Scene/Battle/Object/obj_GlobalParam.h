// The table of global parameter records, one per parameter id 0 to 590: current value,
// default, two words and a flags word. Only the ids the program reads carry a default other
// than 0 (14 "Color1P", 15 "Color2P", 62 "HitStopTime", 65 "GuardTime" and 66
// "GuardBreakTime" -1; 69 "StopDebug" 1, which also gives a freeze request one extra frame;
// 357 to 360 the DBM tension values 180, 100, 90, 50; 361, the low-health heat per frame in
// thousandths, 1100; every other 0, among them 30 "MugenJump" and 33 "Ukemi").
// ResetDefaults puts them back.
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
  static constexpr int kCount = 591;  // up to the menu font's glyph widths, 498 to 590
  static constexpr int kMugenJump = 30;  // unlimited air jumps and air dashes when non-zero
  static constexpr int kUkemi = 33;      // forced tech direction 0..5, labelled below
  static constexpr int kStopDebug = 69;
  static constexpr int kLowHealthHeat = 361;

  GAME_CGlobalParamTable() { ResetDefaults(); }
  void ResetDefaults() {
    for (GAME_CGlobalParam& p : params) p = GAME_CGlobalParam{};
    const struct {
      int id;
      int32_t value;
    } kDefaults[] = {{14, -1},   {15, -1},   {62, -1},  {65, -1},  {66, -1},   {69, 1},
                     {357, 180}, {358, 100}, {359, 90}, {360, 50}, {361, 1100}};
    for (const auto& d : kDefaults) params[d.id].value = params[d.id].defaultValue = d.value;
  }

  GAME_CGlobalParam params[kCount] = {};
};

// The labels of "Ukemi"'s values 0 to 5.
inline constexpr const char* kUkemiLabels[6] = {"OFF", "Forward", "Back", "Up", "Down", "Neutral"};

inline GAME_CGlobalParamTable& GetGlobalParamTable() {
  static GAME_CGlobalParamTable table;
  return table;
}
