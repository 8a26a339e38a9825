// Helpers of the common commands: the fixed-point divisor, the tween rule and the index
// checks that turn a malformed script's command into a no-op with a warning.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"
#include "game/ui/etc_object_base.h"

namespace etc {

// The scale of a script's fixed-point values.
constexpr float kThousandth = 1000.0f;

// 1000 when the fixed flag is set, else 1.
inline float Divisor(int32_t fixed) { return fixed ? 1000.0f : 1.0f; }

// A tween of no frames lands at once: it starts at its end and does not move.
inline int32_t TweenStart(int32_t from, int32_t to, int32_t frames) { return frames > 0 ? from : to; }
inline float TweenVelocity(int32_t from, int32_t to, int32_t frames, float d) {
  return frames > 0 ? float(int64_t(to) - int64_t(from)) / float(frames) / d : 0.0f;
}

// value = from / d; velocity = (to - from) / frames / d.
inline void Tween(float* value, float* velocity, int32_t from, int32_t to, int32_t frames, float d) {
  *value = float(TweenStart(from, to, frames)) / d;
  *velocity = TweenVelocity(from, to, frames, d);
}

inline void Tween2(VX_Vector2* value, VX_Vector2* velocity, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                   int32_t frames, float d) {
  Tween(&value->x, &velocity->x, x0, x1, frames, d);
  Tween(&value->y, &velocity->y, y0, y1, frames, d);
}

// 1 when 0 <= i < n; otherwise warns and answers 0.
inline int InRange(int32_t i, uint32_t n, const char* what) {
  if (i >= 0 && uint32_t(i) < n) return 1;
  ETC_Warning("%s %d is out of range", what, i);
  return 0;
}

inline void SetFlag(GAME_CETCObjParam* o, uint32_t flag, int32_t on) {
  if (on)
    o->flags |= flag;
  else
    o->flags &= ~flag;
}

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

// An alpha of 0..1 as a byte. A value from a damaged file may be anything: it is kept inside
// the byte, and a NaN is 0, before it is truncated.
inline int32_t AlphaToByte(float alpha) {
  const float a = alpha * 255.0f;
  return a > 0.0f ? int32_t(a < 255.0f ? a : 255.0f) : 0;
}

}  // namespace etc
