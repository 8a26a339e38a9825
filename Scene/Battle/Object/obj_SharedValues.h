// Script values shared by every battle object: the nine global work values (values 43 and
// 63 to 70), which nothing but scripts changes and which outlive rounds and battles, and
// the two event arguments (values 44 and 45) that the event-call command sets around the
// event it raises.
#pragma once
#include <cstdint>

struct OBJ_SharedValues {
  int32_t globalWork[9] = {};
  int32_t eventArgs[2] = {};
};

OBJ_SharedValues& OBJ_GetSharedValues();
// The shared values as a battle's creation leaves them, before the round reset runs any
// script: the event arguments belong to no battle before it, and the global work values
// start from 0 when `fromZero` (a recorded, replayed or networked battle, which cannot
// depend on the battles before it) and carry over otherwise.
inline void OBJ_StartBattleSharedValues(bool fromZero) {
  OBJ_SharedValues& shared = OBJ_GetSharedValues();
  for (int32_t& value : shared.eventArgs) value = 0;
  if (fromZero)
    for (int32_t& value : shared.globalWork) value = 0;
}
