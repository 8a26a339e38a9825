// The visual gallery's cursor: the visible index (0 to 27 on the 7 x 4 grid) it sits on,
// gliding a third of the way to its cell each frame with a trail of its last eight places,
// pulsing while shown and fading when hidden. A move sets the flags that make the next
// update glide and sound; a scroll draws the trail out along it.
#pragma once
#include <cstdint>

#include "game/modes/gallery_item_base.h"

class Cursor : public ItemBase {
 public:
  static constexpr int32_t kTrail = 8;
  static constexpr int32_t kPulseFrames = 120;

  Cursor(int32_t columns, int32_t rows) : columns(columns), rows(rows) {}
  int Init() override;
  void Update() override;
  void Draw() override;
  // A move to the visible index; scroll is -1 or +1 when the grid scrolled with it.
  void MoveTo(int32_t target, int32_t scroll);
  // Put on the visible index at once: position and trail.
  void Jump(int32_t target);
  float CellX(int32_t visible) const;
  float CellY(int32_t visible) const;

  int32_t previous = 0;
  int32_t index = 0;
  int32_t moving = 0;
  int32_t moveSound = 0;
  int32_t scrollDirection = 0;
  int32_t pulse = 0;
  float x = 0.0f, y = 0.0f, alpha = 0.0f;
  float trailX[kTrail] = {}, trailY[kTrail] = {}, trailAlpha[kTrail] = {};
  int32_t columns;
  int32_t rows;
};
