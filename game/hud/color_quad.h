// The quad record of UI objects: one extra drawing part after the parts of an object's
// layout (an image rectangle, an image with four free corners, a filled rectangle or a
// line). An object keeps twelve of them and a count; code that fills one resets it first.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

struct KS_ColorQuad {
  static constexpr uint32_t kImageRect = 0;
  static constexpr uint32_t kFreeQuad = 1;
  static constexpr uint32_t kFilledRect = 2;
  static constexpr uint32_t kLine = 3;

  void Reset() { *this = KS_ColorQuad(); }

  uint32_t kind = kImageRect;
  uint32_t imageSlot = 0;
  VX_Vector2 points[4];
  VX_Vector2 uvPoints[4];
  VX_Vector2 pointVelocity[4];
  VX_Vector2 uvVelocity[4];
  uint32_t colourMode = 1;  // 1 multiplies the object's colour, 0 replaces its RGB
  uint32_t colour = 0xFFFFFFFF;
  uint32_t addColour = 0;
  uint32_t subdivision = 1;
  float priority = 0.0f;
  int32_t blend = -1;               // -1: the object's
  int32_t layerCountOverride = -1;  // -1: the object's extra layers
};
