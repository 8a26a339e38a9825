// The keyboard as a 256-byte key state indexed by key code (key_codes.h), 0x80 = down.
// Reads what the last UpdateInput (or the window's event pump) saw. Main thread only.
#pragma once
#include <cstdint>

#include "host/input/key_codes.h"

namespace host {

// Fills all 256 bytes; answers 1, or 0 when the input service is not running.
int ReadKeyboard(uint8_t state[256]);

}  // namespace host
