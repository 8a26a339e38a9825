// Integer angles for battle code: thousandths of a degree for angle arithmetic (a turn
// is 360,000) and tenths of a degree for the sine table (a turn is 3,600). Results are
// integers and identical on every machine.
#pragma once
#include <cstdint>

extern const int32_t VX_SinTable[900];

// Sine in thousandths of an angle in tenths of a degree (any integer).
int32_t VX_Sin(int32_t tenths);
int32_t VX_Cos(int32_t tenths);
// Brings an angle in thousandths into [0, 360000).
int32_t VX_AngleNormalize(int32_t a);
// The shortest signed turn from a to b, in (-180000, 180000].
int32_t VX_AngleDiff(int32_t a, int32_t b);
// The direction of (x, y) in thousandths of a degree, in [0, 360000).
int32_t VX_AngleFromRadians(int32_t x, int32_t y);
