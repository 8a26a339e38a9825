// The fighter as the battle core sees it so far: the common-action logic that answers
// the fighter's events and the constants the floor commands hand to the stage. A
// stand-in until the fighter class exists.
#pragma once
#include <cstdint>

#include "Scene/Battle/Object/obj_Base.h"

class OBJ_CCharBase : public OBJ_CBase {
 public:
  // Drives the built-in common actions with an event raised on the fighter.
  void RunCommonAction(int) {}

  int32_t soleType = 0;     // 0..4, the footstep column; 4 silent
  uint8_t weightClass = 2;  // 0..4, light to heavy
};
