// The fighter as the battle core sees it so far: the common-action logic that answers
// the fighter's events. A stand-in until the fighter class exists; it does nothing yet.
#pragma once
#include "Scene/Battle/Object/obj_Base.h"

class OBJ_CCharBase : public OBJ_CBase {
 public:
  // Drives the built-in common actions with an event raised on the fighter.
  void RunCommonAction(int) {}
};
