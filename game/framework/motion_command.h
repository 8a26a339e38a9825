// The motion-command table: 44 stick motions, each a list of steps stored most recent
// first. A step is a direction class with a flag (loose, hold, or neither = strict) and a
// window in frames; class 0x200 ends the list.
#pragma once
#include <cstdint>

constexpr uint32_t kMotionCommandCount = 44;
constexpr uint32_t kMotionLoose = 0x10000;
constexpr uint32_t kMotionHold = 0x20000;
constexpr uint32_t kMotionEnd = 0x200;

struct GAME_CMotionStep {
  uint32_t classAndFlags;
  int32_t window;
};

// The steps of a command (0 to 43), ending with the end marker; null past the table.
const GAME_CMotionStep* GAME_GetMotionCommand(uint32_t command);
