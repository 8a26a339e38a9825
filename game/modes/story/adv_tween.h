// Values the adventure scene animates: a tween is still, moving from a start to an end
// (linear or ease-out, optionally looping), or shaking along a sine with an amplitude
// envelope. A transform is the six moved and six shaken properties of a picture; it
// composes them into one position, scale, rotation and colour pair.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

struct AdvTween {
  VX_Vector4 current, from, to;
  uint32_t frame = 0;
  int32_t duration = 0;  // 0 still; a shake below 1 never ends
  int32_t period = 1;
  uint32_t ease = 0;      // 0 linear, other ease-out
  uint32_t envelope = 0;  // shakes: 0 constant, 1 rising, 2 falling
  uint32_t loop = 0;

  void Reset(float x = 0.0f, float y = 0.0f, float z = 0.0f, float w = 0.0f);
  void StepMove();
  void StepShake();
  // A move from the current value: the caller then sets the components of `to` it moves.
  void StartMove(int32_t frames, uint32_t easeOut);
  // A script shake: duration 0 lets a running shake end with its cycle; a period below 1
  // with any other duration does nothing.
  void StartShake(const VX_Vector4& amplitude, int32_t periodFrames, int32_t frames, uint32_t curve);
};

struct AdvTransform {
  enum Property { kPosition, kScale, kRotation, kAlpha, kColour, kAddColour, kProperties };

  VX_Vector3 position, scale{1.0f, 1.0f, 1.0f};
  float rotation = 0.0f;
  uint32_t colour = 0xFFFFFFFF, addColour = 0;
  AdvTween move[kProperties], shake[kProperties];

  AdvTransform() { Reset(); }
  void Reset();
  // Steps every tween once and composes the values.
  void Update();
  void Step();
  void Compose();
};

// Move plus shake of a property.
inline VX_Vector4 AdvSum(const AdvTween& move, const AdvTween& shake) {
  return {move.current.x + shake.current.x, move.current.y + shake.current.y, move.current.z + shake.current.z,
          move.current.w + shake.current.w};
}
// ARGB of unit channels, each clamped to 0..1.
uint32_t AdvPackColour(float a, float r, float g, float b);
