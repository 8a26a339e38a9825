// The round-sequence words the HUD's commands read and write, under the sequence's own
// field names. A stand-in until the battle core's round sequence exists: then
// Cockpit_GetSequence answers that sequence and this record goes.
#pragma once
#include <cstdint>

struct Cockpit_SequenceStandIn {
  // flags: between rounds the HUD root keeps its entry.
  static constexpr uint32_t kHoldHudEntry = 0x4000;

  int32_t roundWinner = -1;  // side that won the round just ended, -1 none
  uint32_t roundNumber = 0;
  uint32_t roundCallCue = 0;  // set by the HUD when its round call reaches its cue
  uint32_t flags = 0;
};

Cockpit_SequenceStandIn* Cockpit_GetSequence();
