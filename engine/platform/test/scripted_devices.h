// The devices the input start-up makes, for tests: the scripted host input started, and in
// the input device table the keyboard (index 0) and controller pads of the users 0 to
// pads - 1 (indices 1 on). Shut the input down and clear the table when done.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/platform/input_device_table.h"
#include "engine/platform/input_keyboard.h"
#include "engine/platform/input_xinput_pad.h"
#include "host/input/input_system.h"
#include "host/input/scripted_input.h"

inline void PutScriptedDevices(uint32_t pads) {
  host::SelectInputBackend(host::InputBackend::Scripted);
  ASSERT_EQ(host::InitInput(), 1);
  host::script::Reset();
  VX_InputDeviceTable& table = VX_InputDeviceTable::GetInstance();
  table.Create(kInputDeviceCapacity);
  VXDX_CInputKeyBoardFactory keyboards;
  VXDX_CInputXInputPadFactory xpads;
  uint32_t index = 0;
  ASSERT_EQ(table.Add(&keyboards, &index), 1);
  static_cast<VXDX_CInputKeyBoard*>(table.Get(index))->Open();
  for (uint32_t user = 0; user < pads; ++user) {
    ASSERT_EQ(table.Add(&xpads, &index), 1);
    static_cast<VXDX_CInputXInputPad*>(table.Get(index))->Init(user);
  }
}
