#include <cmath>

#include "engine/core/angle.h"

// Apart from the angle maths, whose object the battle's libm check covers: no battle
// value goes through a power.
float VX_Pow(float x, float y) { return std::pow(x, y); }
