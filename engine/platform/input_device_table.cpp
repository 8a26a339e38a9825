#include "engine/platform/input_device_table.h"

#include "host/input/input_system.h"

VX_InputDeviceTable& VX_InputDeviceTable::GetInstance() {
  static VX_InputDeviceTable table;
  return table;
}

void VX_InputDeviceTable::PollAll() {
  for (uint32_t i = Count(); i-- > 0;) Get(i)->Poll();
}

VX_InputDevices& VX_InputDevices::Get() {
  static VX_InputDevices devices;
  return devices;
}

int VX_InputDevices::CreateDirectInput(void* instanceHandle, void* windowHandle) {
  instance = instanceHandle;
  window = windowHandle;
  if (!host::InitInput()) return 0;
  // Pads attached before start-up become known at once, so the start-up steps can hand
  // them to the players.
  host::UpdateInput();
  return 1;
}
