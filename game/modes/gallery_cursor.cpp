/*
 * Glides the highlight to its grid cell, drags a fading trail behind it and pulses it. A move only
 * records the target and sets flags; the next update plays the sound, shifts the trail and eases
 * the position. A jump writes position and trail directly and clears the glide. Drawing only reads
 * what the last update left.
 */
#include "game/modes/gallery_cursor.h"

#include <cmath>
#include <numbers>

#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "game/modes/gallery_images.h"

namespace {

constexpr float kCursorHidden = 0.01f;
constexpr float kTrailStep = 16.0f, kScrollReach = 48.0f;
constexpr uint32_t kCursorLayer = 51;


// The cursor's picture round a cell: the trail added, the head blended.
void CursorFrame(float x, float y, float alpha, uint32_t blend) {
  // The pulse lifts alpha as high as 1.5, which would overflow the 8-bit alpha field if it were
  // not clamped.
  const float a = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
  DrawGalleryImage("2.hip", x, y, uint32_t(a * 255.0f + 0.5f) << 24 | 0xFFFFFFu, blend, kCursorLayer, true);
}

}  // namespace

int Cursor::Init() {
  shown = 1;
  return 1;
}

float Cursor::CellX(int32_t visible) const { return 203.0f + 135.0f * float(visible % columns); }
float Cursor::CellY(int32_t visible) const { return 318.0f + 79.0f * float(visible / columns); }

void Cursor::MoveTo(int32_t target, int32_t scroll) {
  index = target;
  moving = 1;
  moveSound = 1;
  if (scroll) scrollDirection = scroll;
}

void Cursor::Jump(int32_t target) {
  previous = index = target;
  moving = 0;
  scrollDirection = 0;
  x = CellX(target);
  y = CellY(target);
  for (int32_t k = 0; k < kTrail; ++k) {
    trailX[k] = x;
    trailY[k] = y;
  }
}

void Cursor::Update() {
  if (moveSound) {
    if (shown) PlayMenuSE_02();
    moveSound = 0;
    pulse = 0;
  }
  if (shown) {
    pulse = (pulse + 2) % kPulseFrames;
    // Swings between 0.5 and 1.5: 1.0 at pulse 0, 0.5 at 30, 1.5 at 90. At 2 a frame a cycle takes
    // 60 updates.
    alpha = 1.0f - 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * float(pulse) / float(kPulseFrames));
  } else {
    alpha *= 0.7f;
    if (alpha < kCursorHidden) alpha = 0.0f;
  }
  for (int32_t k = kTrail - 1; k > 0; --k) {
    trailX[k] = trailX[k - 1];
    trailY[k] = trailY[k - 1];
    trailAlpha[k] = trailAlpha[k - 1];
  }
  // Taken before the glide below, so the newest trail place lags the head by one step.
  trailX[0] = x;
  trailY[0] = y;
  trailAlpha[0] = alpha;
  if (!moving) return;
  if (scrollDirection) {
    // For +1 the trail runs from 48 below the target cell (k = 0) to 64 above it (k = 7).
    const float from = CellY(index) + kScrollReach * float(scrollDirection);
    for (int32_t k = 0; k < kTrail; ++k) trailY[k] = from - kTrailStep * float(k) * float(scrollDirection);
    scrollDirection = 0;
  }
  const float toX = CellX(index), toY = CellY(index);
  x += (toX - x) / 3.0f;
  y += (toY - y) / 3.0f;
  if (std::fabs(toX - x) < 1.0f && std::fabs(toY - y) < 1.0f) {
    x = toX;
    y = toY;
    moving = 0;
    previous = index;
  }
}

void Cursor::Draw() {
  // Oldest first, so newer places draw over it; weights rise from 1/16 to 8/16.
  for (int32_t k = kTrail - 1; k >= 0; --k)
    if (trailAlpha[k] > 0.0f)
      CursorFrame(trailX[k], trailY[k], float(kTrail - k) * 0.0625f * trailAlpha[k], kBlendAdditive);
  if (alpha > 0.0f) CursorFrame(x, y, alpha, kBlendNormal);
}
