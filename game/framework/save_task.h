// The save task: once per frame it hands the save-data manager's request to the save
// worker, which runs the file work on a thread of its own, and collects the result when
// the job is done. Requests with no file work on this platform end at once with result 0,
// so no dialog waits for them. Main thread only.
#pragma once
#include "engine/core/task_list.h"

struct SaveUtilRequest;

class GAME_CSaveTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x1005000;

  uint32_t Update() override;
};

using GAME_CSaveTaskFactory = VX_TaskNodeFactoryOf<GAME_CSaveTask>;

// The worker job of the manager's current request.
SaveUtilRequest GAME_BuildSaveRequest();
