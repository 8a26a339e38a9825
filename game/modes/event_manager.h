// The event-script services the framework calls: stopping every running event script,
// the event-control task that runs them each frame, and counting the checkpoints of a
// compiled story script. A stand-in until the event-script engine exists: no scripts ever
// run, so stopping does nothing and a script has no checkpoints.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/task_list.h"

class GAME_CEventScriptBase {
 public:
  static void StopAll();
};

class GAME_CEventManager {
 public:
  static GAME_CEventManager* GetInstance();
  void StopAll() { GAME_CEventScriptBase::StopAll(); }

  // The event scripts' message table: its index in the scene text table, -1 while the
  // battle has none.
  int32_t messageTextId = -1;
};

class GAME_CEventControlTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x10000001;
  uint32_t Update() override { return 0; }
};

using GAME_CEventControlTaskFactory = VX_TaskNodeFactoryOf<GAME_CEventControlTask>;

class GAME_CStoryScript {
 public:
  static uint32_t CountCheckpoints(const void* script, size_t size);
};
