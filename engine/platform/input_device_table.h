// The input device table (32 devices, made once by the input start-up step) and the
// input service it runs on. Main thread only: pads found on another thread reach the
// table through VX_PreparedPadQueue.
#pragma once
#include <cstdint>

#include "engine/core/ptr_table.h"
#include "engine/platform/input_device.h"

constexpr uint32_t kInputDeviceCapacity = 32;

class VX_InputDeviceTable : public VX_PtrTable<VX_CInput> {
 public:
  static VX_InputDeviceTable& GetInstance();
  // Polls every device from the last to the first.
  void PollAll();
};

class VX_InputDevices {
 public:
  static VX_InputDevices& Get();
  // Starts the input service for the game window; answers 1 or 0.
  int CreateDirectInput(void* instance, void* window);

  void* instance = nullptr;
  void* window = nullptr;
};
