// A key controller whose device is a mask the test holds: device button id n is bit n, and
// each button is bound to its own id, so holding a logical button's mask presses exactly it.
// Tests derive from it to step its history or to stand in for a pad.
#pragma once
#include <cstdint>

#include "game/framework/key_controler.h"

class MaskKeys : public GAME_KeyControler {
 public:
  MaskKeys() {
    const uint32_t none = 0;
    Setup(&none, 26);
  }
  int TestDeviceButton(uint32_t id) override { return id < 32 ? int((held >> id) & 1) : 0; }
  void BindDefaults() override {
    for (uint32_t i = 0; i < buttonCount; ++i) SetButtonId(i, i);
  }

  uint32_t held = 0;
};
