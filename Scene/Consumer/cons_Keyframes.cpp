// Keyframe curves: the keys are walked in order and the segment holding x is interpolated.
#include "Scene/Consumer/cons_Keyframes.h"

float InterpolateKeyframes(float x, float v0, float f1, float v1, float f2, float v2, float f3, float v3, float f4,
                           float v4) {
  const float frames[5] = {0.0f, f1, f2, f3, f4};
  const float values[5] = {v0, v1, v2, v3, v4};
  int last = 4;
  while (last > 0 && frames[last] < 1.0f) --last;
  if (last == 0 || x <= 0.0f) return v0;
  if (x >= frames[last]) return values[last];
  for (int k = 1; k <= last; ++k) {
    if (x > frames[k]) continue;
    const float span = frames[k] - frames[k - 1];
    if (span <= 0.0f) return values[k];
    const float t = (x - frames[k - 1]) / span;
    return values[k - 1] + (values[k] - values[k - 1]) * t;
  }
  return values[last];
}
