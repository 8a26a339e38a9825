// The battle object manager as the framework, the battle objects and the battle scene see
// it so far: clearing the objects of a finished scene, the counters objects read (action
// serials, the fight frame of reports), removal requests, the two fighters, the event
// queue, the round words the sequence writes, the burst marks and the embedded round
// sequence. A header-only stand-in until the manager with its pool exists: its event
// queue only remembers the requests and its passes do nothing.
#pragma once
#include <cstdint>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_sequence.h"

class BATTLE_CObjectManager {
 public:
  static constexpr int kEventQueue = 8;
  static constexpr uint32_t kFlagControl = 0x1;
  static constexpr uint32_t kFlagNoCloseUp = 0x10;

  static BATTLE_CObjectManager* GetInstance() {
    static BATTLE_CObjectManager manager;
    return &manager;
  }
  void Clear() {}

  // created non-zero: state 2 (created, not yet active); else removal requested (state 3)
  // unless the slot is free.
  void SetObjectState(OBJ_CBase* object, uint32_t created) {
    if (created)
      object->poolState = 2;
    else if (object->poolState != 0)
      object->poolState = 3;
  }

  OBJ_CCharBase* GetPlayer(int n) const { return n == 0 || n == 1 ? fighter[n] : nullptr; }
  // Queues an event for the next ProcessEvents; a full queue drops it.
  void RequestEvent(int32_t id) {
    if (eventCount < kEventQueue) eventQueue[eventCount++] = id;
  }
  void ProcessEvents() { eventCount = 0; }
  void Update() {}
  void Draw() {}
  // Every fighter is out of health or has taken its final pose.
  bool AreFightersSettled() const {
    for (OBJ_CCharBase* f : fighter)
      if (f && f->GetHealth() > 0 && !(f->fighterFlags & (1u << 24)) && !(f->fighterFlags2 & (1u << 28)))
        return false;
    return true;
  }
  bool IsAnyFighterBusy() const {
    for (OBJ_CCharBase* f : fighter)
      if (f && ((f->fighterFlags & (3u << 26)) || f->scriptCountdown > 0)) return true;
    return false;
  }

  uint32_t actionCounter = 0;  // the next action serial
  uint32_t fightFrame = 0;
  OBJ_CCharBase* fighter[2] = {};
  uint32_t flags = 0;  // battle flags
  int32_t eventQueue[kEventQueue] = {};
  int32_t eventCount = 0;
  int32_t slowMotionFrames = 0;
  int32_t koSlowCounter = 0;
  int32_t finishMoveKind = 1;
  int32_t burstMarks[2][4] = {{1, 0, 0, 0}, {1, 0, 0, 0}};
  BATTLE_CSequence sequence;
  // Which loaded script and sprite set the objects of player slots 0, 1 and 2 use (set by
  // the battle load task; slot 2 is the common effects').
  int32_t scriptSetIndex[3] = {0, 1, 2};
};

inline int32_t OBJ_CCharBase::AddBurstMark(int32_t n) {
  int32_t added = 0;
  for (int32_t& mark : BATTLE_CObjectManager::GetInstance()->burstMarks[player & 1])
    if (added < n && mark == 0) mark = 1, ++added;
  return added;
}

inline int32_t OBJ_CCharBase::GetBurstMarkCount() const {
  int32_t count = 0;
  for (int32_t mark : BATTLE_CObjectManager::GetInstance()->burstMarks[player & 1]) count += mark != 0;
  return count;
}
