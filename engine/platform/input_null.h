// The null device: stands where nothing is attached; always polls, never holds a button.
#pragma once
#include "engine/platform/input_device.h"

class VX_CInput_NULL : public VX_CInput {
 public:
  int Poll() override { return 1; }
  int GetButtonState(uint32_t) override { return 0; }
  int IsConnected() override { return 0; }
};

class VX_CInputFactory_NULL : public VX_CInputFactory {
 public:
  VX_CInput* Create() override { return new VX_CInput_NULL; }
};
