// The scripted input back end: tests plug in pads, hold keys and move sticks by hand, and
// the engine reads them through the ordinary calls of keyboard.h and pads.h. Active only
// after SelectInputBackend(InputBackend::Scripted); changes show after the next UpdateInput.
#pragma once
#include <cstdint>

#include "host/input/pads.h"

namespace host::script {

// Forgets every scripted pad and releases every key.
void Reset();
void SetKey(uint8_t code, int down);
// Plugs in a pad; answers its id.
int32_t AttachPad(const char* name, const PadGuid& product, int isGameController);
void DetachPad(int32_t id);
void SetJoyState(int32_t id, const JoyState& state);
void SetXPadState(int32_t id, const XPadState& state);

}  // namespace host::script
