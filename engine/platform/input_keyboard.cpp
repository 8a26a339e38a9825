/*
 * Refreshes the key array at each poll, clearing it when the keyboard is unopened or unreadable.
 */
#include "engine/platform/input_keyboard.h"

#include <cstring>

#include "host/input/input_system.h"
#include "host/input/keyboard.h"

int VXDX_CInputKeyBoard::Open() {
  opened_ = host::InputReady();
  return opened_;
}

int VXDX_CInputKeyBoard::Poll() {
  if (!opened_ || !host::ReadKeyboard(keys_)) std::memset(keys_, 0, sizeof(keys_));
  return 1;
}
