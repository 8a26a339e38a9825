// The network task that top mode 5 creates. Offline there is no online play: the task
// sends the game back to the title on its first frame and ends.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"

class GAME_CNetworkTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x1020000;
  uint32_t Update() override;
};

using GAME_CNetworkTaskFactory = VX_TaskNodeFactoryOf<GAME_CNetworkTask>;
