#include "game/stage/mesh_marks.h"

#include <algorithm>
#include <cmath>

bool KS_IsBeyondShadowDepth(float zA, float zB, const VX_Vector3& shade, float halfWidth, float viewHeight) {
  const float low = std::min(zA, zB), high = std::max(zA, zB);
  if (shade.z == 0.0f) return !(low <= 0.0f && high >= 0.0f);
  // The nearest depth of the mesh on the side shadows go to, as a distance from 0.
  float nearest = 0.0f;
  if (shade.z < 0.0f) {
    if (high < 0.0f) return true;
    nearest = std::max(low, 0.0f);
  } else {
    if (low > 0.0f) return true;
    nearest = std::max(-high, 0.0f);
  }
  const float across = std::fabs(shade.z);
  if (shade.y > 0.0f && nearest * shade.y > viewHeight * across) return true;
  return nearest * std::fabs(shade.x) > halfWidth * across;
}
