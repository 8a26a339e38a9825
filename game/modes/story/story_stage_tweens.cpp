/*
 * Turns a command's integer arguments into changes of a tween. RunTween counts the named axes,
 * reads that many scaled values and, by shape, sets the current value, starts a move through
 * ChangeTo or starts a shake. Since values are read for the named axes alone, their count also
 * fixes where the frames, ease and loop arguments lie.
 */
#include "game/modes/story/story_stage_tweens.h"

namespace story_cmd {
namespace {

float* Component(VX_Vector4& v, int i) { return i == 0 ? &v.x : i == 1 ? &v.y : i == 2 ? &v.z : &v.w; }

// The named components of v from the values, in x, y, z order.
void Assign(VX_Vector4& v, uint32_t axes, const float* values) {
  // Values are packed, not indexed by axis: with axes 5, values[0] goes to x and values[1] to z.
  uint32_t k = 0;
  for (int i = 0; i < 3; ++i)
    if (axes & (1u << i)) *Component(v, i) = values[k++];
}

uint32_t Count(uint32_t axes) { return (axes & 1) + (axes >> 1 & 1) + (axes >> 2 & 1); }

void Read(const GAME_EventLine& l, uint32_t first, uint32_t n, float unit, float* out) {
  for (uint32_t k = 0; k < n; ++k) out[k] = float(l.Int(first + k)) * unit;
}

void Set(AdvTween& t, uint32_t axes, const float* values) {
  Assign(t.current, axes, values);
  t.duration = 0;
}

}  // namespace

void ChangeTo(AdvTween& t, int32_t frames, uint32_t axes, const float* values, uint32_t ease) {
  // StartMove comes first, so nothing it writes to the tween can replace the targets assigned
  // next.
  t.StartMove(frames, ease);
  Assign(t.to, axes, values);
}

void RunTween(AdvTween& move, AdvTween& shake, const GAME_EventLine& l, uint32_t first, const TweenCommand& c) {
  const uint32_t n = Count(c.axes);
  float values[3] = {};
  switch (c.shape) {
    case Shape::kSet:
      Read(l, first, n, c.unit, values);
      Set(move, c.axes, values);
      return;
    case Shape::kChange:
      Read(l, first + 1, n, c.unit, values);
      ChangeTo(move, l.Int(first), c.axes, values, l.Word(first + 1 + n));
      if (c.loop) move.loop = l.Word(first + 2 + n);
      return;
    case Shape::kValue: {
      Read(l, first, n, c.unit, values);
      const int32_t frames = l.Int(first + n);
      // With no frames to run, the value is set at once and the ease and loop arguments aren't
      // read.
      if (frames <= 0) {
        Set(move, c.axes, values);
        return;
      }
      ChangeTo(move, frames, c.axes, values, l.Word(first + n + 1));
      if (c.loop) move.loop = l.Word(first + n + 2);
      return;
    }
    case Shape::kShake: {
      Read(l, first, n, c.unit, values);
      VX_Vector4 amplitude{};
      Assign(amplitude, c.axes, values);
      shake.StartShake(amplitude, l.Int(first + n), l.Int(first + n + 1), l.Word(first + n + 2));
      return;
    }
  }
}

}  // namespace story_cmd
