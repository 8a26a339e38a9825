// The round-sequence words the HUD's commands read and write, under the sequence's own
// field names. A stand-in until the battle core's round sequence exists: then
// Cockpit_GetSequence answers that sequence and this record goes.
#pragma once
#include <cstdint>

struct Cockpit_SequenceStandIn {
  // flags: between rounds the HUD root keeps its entry; a super flash is running; the
  // round is decided.
  static constexpr uint32_t kHoldHudEntry = 0x4000;
  static constexpr uint32_t kSuperFlash = 0x10000;
  static constexpr uint32_t kDecided = 0x1000000;

  int32_t roundWinner = -1;  // side that won the round just ended, -1 none
  uint32_t roundNumber = 0;
  uint32_t roundCallCue = 0;  // set by the HUD when its round call reaches its cue
  uint32_t flags = 0;
  int32_t framesLeft = 0;  // of the round's time
};

Cockpit_SequenceStandIn* Cockpit_GetSequence();
