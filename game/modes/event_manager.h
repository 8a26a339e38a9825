// The event-script services the framework and the battle call: the arcade-event and lesson
// engines with their started events, stopping every running event script, the
// event-control task that runs the front-end frame and then them each frame (after the
// scenes), and counting the checkpoints of a
// compiled story script. A stand-in until the event-script engine exists: an engine finds
// only the event names a test gave it (AddKnownEvent) and never runs them, stopping does
// nothing and a script has no checkpoints; the battle attaches an event
// battle's script and text to it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/task_list.h"

class GAME_CEventScriptBase {
 public:
  static constexpr int32_t kEvents = 32;
  static constexpr int32_t kKnownNames = 8;
  struct Event {
    uint32_t finished = 0;
    uint32_t running = 0;
  };

  static void StopAll();
  // Keeps the compiled script the engine will run (read in place: it must outlive it).
  void AttachScript(const void* data, size_t size) { script = data, scriptSize = size; }

  const void* script = nullptr;
  size_t scriptSize = 0;

  // Starts the named event; its index, -1 when the engine has no such event or every
  // event slot is taken.
  int32_t StartEvent(const char* name, int32_t mode);
  // The record of a started event; null outside 0 to 31.
  Event* GetEvent(int32_t index);

  // Stand-in: a name StartEvent will find; 0 when the list is full.
  int AddKnownEvent(const char* name);
  void Clear();

 private:
  Event events_[kEvents] = {};
  char known_[kKnownNames][32] = {};
  int32_t knownCount_ = 0;
};

class GAME_CEventManager {
 public:
  static GAME_CEventManager* GetInstance();
  void StopAll() { GAME_CEventScriptBase::StopAll(); }

  GAME_CEventScriptBase lessonEngine;  // tutorial lessons and challenge missions
  GAME_CEventScriptBase arcadeEngine;  // arcade events
  uint32_t eventText = 0;              // the scene text table of the event's texts
};

class GAME_CEventControlTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x10000001;
  uint32_t Update() override;
};

using GAME_CEventControlTaskFactory = VX_TaskNodeFactoryOf<GAME_CEventControlTask>;

class GAME_CStoryScript {
 public:
  static uint32_t CountCheckpoints(const void* script, size_t size);
};
