/*
 * Answers one function-local static, built on first call, so callers share its state.
 */
#include "game/hud/cockpit_sequence.h"

Cockpit_SequenceStandIn* Cockpit_GetSequence() {
  static Cockpit_SequenceStandIn sequence;
  return &sequence;
}
