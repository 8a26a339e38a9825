// The battle object manager as the framework and the battle objects see it so far:
// clearing the objects of a finished scene, the counters objects read (action serials,
// the fight frame of reports) and removal requests. A header-only stand-in until the
// manager with its pool exists.
#pragma once
#include <cstdint>

#include "Scene/Battle/Object/obj_Base.h"

class BATTLE_CObjectManager {
 public:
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

  uint32_t actionCounter = 0;  // the next action serial
  uint32_t fightFrame = 0;
};
