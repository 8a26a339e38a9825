// The input task: once a frame, before any key controller, takes the new device states
// from the host, polls every device of the input device table (last to first) and notes
// which kind of device was used last.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"

constexpr uint32_t kInputTaskPriority = 0x1001000;

class GAME_InputTask : public VX_TaskNode {
 public:
  uint32_t Update() override;
};

using GAME_InputTaskFactory = VX_TaskNodeFactoryOf<GAME_InputTask>;
