// A loaded model posed by a loaded motion in a slot of the 3-D handle pool, for an object
// that carries a model (a UI object, a battle object). The model and the motion file are
// found among the loaded ones by name, cut at the first '.'; every node of the slot's
// instance takes its skeleton's event file and the motion, and waits for its first pose.
// The holder gives the slot back with GAME_CHandlePool::Release. Main thread only.
#pragma once
#include <cstdint>

struct VX_PooledModel {
  uint32_t slot = 0;      // slot of the handle pool
  uint32_t model = 0;     // model table index
  uint32_t instance = 0;  // model-object table index
};

// 1 with the slot taken and marked used; 0 with nothing taken when no slot is free or
// either name is not loaded.
int VX_SetUpPooledModel(const char* modelName, const char* motionName, VX_PooledModel* out);
