// Floating-point maths that gives the same bits on every machine and compiler, for the
// values a battle simulates: sine, cosine, tangent, arc cosine and atan2 built only from
// +, -, x, / and sqrt (which IEEE rounds exactly), the power, and the one float-to-int conversion
// battle code uses. The libm functions differ between C libraries; never call them on a
// simulated path (a build check lists the battle libraries' undefined symbols).
#pragma once
#include <cfloat>
#include <cstdint>

static_assert(FLT_EVAL_METHOD == 0, "floats must be evaluated in their own type");

// Radians in, single precision out; computed in double and rounded once.
float VX_DetSin(float radians);
float VX_DetCos(float radians);
float VX_DetTan(float radians);
// NaN outside [-1, 1].
float VX_DetAcos(float x);
// The angle of (x, y) in (-pi, pi], with the usual signed zeros.
double VX_DetAtan2(double y, double x);

// x to the power y, for x >= 0 (NaN for a negative x unless y is a whole number).
float VX_Pow(float x, float y);

// Truncates toward zero, saturating at the int32 range; NaN gives 0. A plain cast of an
// out-of-range value is undefined and differs between x86 and ARM. Floats convert exactly.
int32_t VX_FloatToInt(double v);
