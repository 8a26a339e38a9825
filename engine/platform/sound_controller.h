// The sound controller task: once per frame it updates every player of every list in
// list order, then ticks the main player. Added by the sound start-up.
#pragma once
#include "engine/core/task_list.h"

class VX_CSoundController : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x40000002;

  uint32_t Update() override;
};

using VX_CSoundCtrlFactory = VX_TaskNodeFactoryOf<VX_CSoundController>;
