// The round sequence as the object manager and the battle objects see it so far: its flag
// word and its phase (3 is the fight). A stand-in until the round sequence exists; the
// words keep the sequence record's order.
#pragma once
#include <cstdint>

class BATTLE_CSequence {
 public:
  static constexpr int32_t kPhaseFight = 3;
  // Bits of flags.
  static constexpr uint32_t kFlagSuperFlash = 0x10000;  // cleared at the start of every update

  uint32_t flags = 0;
  uint32_t flags2 = 0;
  int32_t roundsToWin = 1;
  int32_t roundNumber = 1;
  int32_t roundWins[2] = {};
  int32_t roundTime = 60;
  int32_t timer = 0;
  int32_t secondsShown = 0;
  int32_t demoFrames = 0;
  int32_t phase = 0;
};
