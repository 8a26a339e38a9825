/*
 * Divides the weaker axis by the stronger, so the divisor is never 0 beyond the dead zone, and
 * adds the neighbouring direction once that ratio passes the tangent of 22.5 degrees.
 */
#include "engine/platform/stick_direction.h"

uint32_t VX_StickToDirection(float x, float y, uint32_t up, uint32_t left, uint32_t right, uint32_t down) {
  const float xx = x * x;
  const float yy = y * y;
  if (!(xx + yy > 0.36f)) return 0;
  constexpr float kTan22_5 = 0.3826f;
  const bool horizontal = xx > yy;
  const float t = horizontal ? y / x : x / y;
  const float lead = horizontal ? x : y;
  if (t > kTan22_5) return lead > 0 ? right | down : up | left;
  if (t < -kTan22_5) {
    if (horizontal) return lead > 0 ? up | right : left | down;
    return lead > 0 ? left | down : up | right;
  }
  if (horizontal) return x > 0 ? right : left;
  return y > 0 ? down : up;
}
