/*
 * Folds angles into one turn with integer arithmetic, and reads sines from a quarter-turn table.
 */
#include "engine/core/angle.h"

#include "engine/core/det_math.h"

int32_t VX_Sin(int32_t tenths) {
  int32_t n = tenths % 3600;
  if (n < 0) n += 3600;
  if (n < 900) return VX_SinTable[n];
  // The second quarter reads the table backwards: 900 takes entry 899, 1799 entry 0.
  if (n < 1800) return VX_SinTable[1799 - n];
  if (n < 2700) return -VX_SinTable[n - 1800];
  return -VX_SinTable[3599 - n];
}

int32_t VX_Cos(int32_t tenths) { return VX_Sin(tenths + 900); }

int32_t VX_AngleNormalize(int32_t a) {
  int32_t n = a % 360000;
  return n < 0 ? n + 360000 : n;
}

int32_t VX_AngleDiff(int32_t a, int32_t b) {
  // From 350000 to 10000 the difference is -340000, normalized to 20000.
  int32_t d = VX_AngleNormalize(VX_AngleNormalize(b) - VX_AngleNormalize(a));
  return d > 180000 ? d - 360000 : d;
}

int32_t VX_AngleFromRadians(int32_t x, int32_t y) {
  // The f suffix rounds pi to single precision; dropping it could change results.
  const double singlePi = 3.14159265358979323846f;
  const double turns = VX_DetAtan2(static_cast<double>(y), static_cast<double>(x)) / singlePi;
  return VX_AngleNormalize(VX_FloatToInt(turns * 180000.0));
}
