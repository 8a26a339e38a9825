// Drawing of a text effect as it was last evaluated: every visible character becomes one
// textured quad moved by its own pivot, rotation, scale and offset, and the block is
// placed at the position by the effect's layout flags. One shader draw per layer and
// character class with visible characters; a layer's first character picks the shader,
// blend mode and depth offset for the layer (world space scaled by the battle camera's
// zoom, or screen space). Main thread only, after the effect's Evaluate for the frame.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

// Answers 0; an effect id not in use draws nothing, and a full stream ends the call.
int GAME_DrawTextEffect(const uint32_t* effectId, const VX_Vector3* position, float depth, uint32_t placement,
                        uint32_t layer);
