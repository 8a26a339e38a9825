/*
 * Steps and combines the animated values of a picture. AdvTransform keeps one moved and one shaken
 * tween per property; Step advances them all and Compose then adds each pair into the plain
 * fields, so a shake rides on a move without altering it. The start methods set a tween up, and
 * the steps that follow produce its values. Rotation and alpha use only the x component.
 */
#include "game/modes/story/adv_tween.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318530718f;

float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

VX_Vector4 Mix(const VX_Vector4& a, const VX_Vector4& b, float t) {
  return {a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t, a.z * (1.0f - t) + b.z * t,
          a.w * (1.0f - t) + b.w * t};
}

}  // namespace

void AdvTween::Reset(float x, float y, float z, float w) {
  current = {x, y, z, w};
  from = to = {};
  frame = 0;
  duration = 0;
  period = 1;
  ease = envelope = loop = 0;
}

// A 10-frame move gives fractions 0 to 0.9 on its first ten steps; the eleventh sets `to` exactly
// and stills the tween. A looping move shows `from` on that step instead and carries on.
void AdvTween::StepMove() {
  if (duration == 0) return;
  if (int64_t(frame) >= int64_t(duration)) {
    if (!loop) {
      current = to;
      duration = 0;
      return;
    }
    current = from;
    frame = 0;
  }
  const float d = float(duration), f = float(frame);
  if (ease == 0) {
    current = Mix(from, to, f / d);
  } else {
    // The curve flattens towards the end: at frame 5 of 10, k is 1 - 25/100 = 0.75.
    const float k = 1.0f - (f - d) * (f - d) / (d * d);
    current = {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k,
               from.w + (to.w - from.w) * k};
  }
  ++frame;
}

void AdvTween::StepShake() {
  if (duration == 0) return;
  // Periods below 1 never reach here through the commands; a stored one still must not divide by 0.
  const uint32_t p = period < 1 ? 1u : uint32_t(period);
  // A shake stops only where a cycle is complete and the sine is zero, so the value does not jump:
  // duration 25 with period 10 ends at frame 30.
  if (duration >= 1 && frame >= uint32_t(duration) && frame % p == 0) {
    Reset();
    return;
  }
  const float s = std::sin(kTwoPi * float(frame % p) / float(p));
  float e = 1.0f;
  if (duration >= 1) {
    if (envelope == 1) e = float(frame) / float(duration);
    if (envelope == 2) e = 1.0f - float(frame) / float(duration);
    // Frames between the duration and the end of the cycle would push the envelope outside 0..1.
    e = Clamp01(e);
  }
  current = {from.x * s * e, from.y * s * e, from.z * s * e, from.w * s * e};
  ++frame;
}

void AdvTween::StartMove(int32_t frames, uint32_t easeOut) {
  duration = frames;
  frame = 0;
  // With both ends equal, a component the caller leaves alone holds still.
  from = to = current;
  ease = easeOut;
}

void AdvTween::StartShake(const VX_Vector4& amplitude, int32_t periodFrames, int32_t frames, uint32_t curve) {
  if (frames != 0 && periodFrames < 1) return;
  if (frames == 0) {
    // The frames already done become the length, so StepShake stops at the next whole cycle, even
    // for an endless shake.
    if (duration != 0) duration = int32_t(frame);
    return;
  }
  Reset();
  from = amplitude;
  period = periodFrames;
  duration = frames;
  envelope = curve;
}

uint32_t AdvPackColour(float a, float r, float g, float b) {
  // Rounds to nearest: 0.5 gives 127.5 and so 128.
  auto byte = [](float v) { return uint32_t(std::lround(Clamp01(v) * 255.0f)); };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

void AdvTransform::Reset() {
  position = {};
  scale = {1.0f, 1.0f, 1.0f};
  rotation = 0.0f;
  colour = 0xFFFFFFFF;
  addColour = 0;
  // Moves rest at the neutral value and shakes at zero, because Compose adds the two.
  move[kPosition].Reset();
  move[kScale].Reset(1.0f, 1.0f, 1.0f, 1.0f);
  move[kRotation].Reset();
  move[kAlpha].Reset(1.0f, 1.0f, 1.0f, 1.0f);
  move[kColour].Reset(1.0f, 1.0f, 1.0f, 1.0f);
  move[kAddColour].Reset();
  for (AdvTween& t : shake) t.Reset();
}

void AdvTransform::Step() {
  for (AdvTween& t : move) t.StepMove();
  for (AdvTween& t : shake) t.StepShake();
}

void AdvTransform::Compose() {
  const VX_Vector4 p = AdvSum(move[kPosition], shake[kPosition]), s = AdvSum(move[kScale], shake[kScale]);
  position = {p.x, p.y, p.z};
  scale = {s.x, s.y, s.z};
  rotation = move[kRotation].current.x + shake[kRotation].current.x;
  const float alpha = move[kAlpha].current.x + shake[kAlpha].current.x;
  const VX_Vector4 c = AdvSum(move[kColour], shake[kColour]), a = AdvSum(move[kAddColour], shake[kAddColour]);
  colour = AdvPackColour(alpha, c.x, c.y, c.z);
  addColour = AdvPackColour(0.0f, a.x, a.y, a.z);
}

void AdvTransform::Update() {
  Step();
  Compose();
}
