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
// Clears the global work values: a recorded, replayed or networked battle starts from 0.
inline void OBJ_ResetGlobalWork() {
  for (int32_t& value : OBJ_GetSharedValues().globalWork) value = 0;
}
