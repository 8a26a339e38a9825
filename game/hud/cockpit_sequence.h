// The round-sequence words the HUD's commands read and write, under the sequence's own
// field names. A stand-in until the battle core's round sequence exists: then
// Cockpit_GetSequence answers that sequence and this record goes.
#pragma once
#include <cstdint>

struct Cockpit_SequenceStandIn {
  // flags: the clock shows no digits; a special clock without win marks; between rounds
  // the HUD root keeps its entry; a super flash is running; the round is decided.
  static constexpr uint32_t kNoClockDigits = 0x1;
  static constexpr uint32_t kSpecialClock = 0x8000;
  static constexpr uint32_t kHoldHudEntry = 0x4000;
  static constexpr uint32_t kSuperFlash = 0x10000;
  static constexpr uint32_t kDecided = 0x1000000;

  int32_t roundWinner = -1;  // side that won the round just ended, -1 none
  uint32_t roundNumber = 0;
  uint32_t roundCallCue = 0;  // set by the HUD when its round call reaches its cue
  // flags2: the clock has three digits.
  static constexpr uint32_t kThreeDigitClock = 0x1;

  // phase: the fight runs.
  static constexpr int32_t kFight = 3;

  uint32_t flags = 0;
  uint32_t flags2 = 0;
  int32_t phase = kFight;
  uint32_t roundsToWin = 2;
  uint32_t roundsWon[2] = {};
  int32_t timeLimit = 99;    // seconds
  int32_t framesLeft = 0;    // of the round's time
  int32_t secondsShown = 0;  // framesLeft / 60 + 1 while the clock runs
};

Cockpit_SequenceStandIn* Cockpit_GetSequence();
