// The battle load task as the battle scene sees it: added at priority 0x8000001, asked to
// read the stage set or the fighter set, waited for until state 3 and released at the
// scene's end. A stand-in until the load task exists: a load is done as soon as started.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"

class BATTLE_CLoadTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x8000001;
  enum : uint32_t { kIdle = 0, kStartRequested = 1, kLoading = 2, kDone = 3, kCancelling = 4, kFailed = 5 };
  enum : uint32_t { kStageSet = 0, kFighterSet = 1 };

  uint32_t StartLoad(uint32_t set) {
    mode = set;
    state = kDone;
    return set;
  }
  void RequestRelease() { Kill(); }
  uint32_t Update() override { return 1; }

  uint32_t state = kIdle;
  uint32_t mode = kStageSet;
};

class SCENE_CLoadTask_Factory : public VX_TaskNodeFactory {
 public:
  VX_TaskNode* Create() override { return new BATTLE_CLoadTask; }
};
