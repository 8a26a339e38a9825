// Which meshes of a stage model take no shadow map: meshes of always-marked nodes, meshes
// above the view, and meshes at depths the fighters' shadows cannot reach. Marked meshes
// (bit 0 of the mesh instance's state) draw without the model's shadow override.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

// The depth test. The shade vector points from the scene toward the light (y up, z into
// the screen), so a shadow cast from height h lands h x z / y deeper (toward -z for a light
// behind, +z for one in front) and h x x / y to the side. Fighters stand at depth 0 within
// +-halfWidth and reach up to viewHeight. A mesh spanning depths [zA, zB] (either order)
// gets shadows when:
// - z of the shade vector is 0: shadows stay at depth 0, so the mesh must span depth 0;
// - otherwise the mesh must reach the side shadows go to (depths on the light's opposite
//   side of 0, or span 0), and its nearest such depth d must be reachable: d x y is at most
//   viewHeight x |z| (when y > 0; with y <= 0 no height limits it), and d x |x| is at most
//   halfWidth x |z| (a shadow moving sideways faster than it moves in depth leaves the
//   view first).
// Only products are compared, so zero components need no division and give no NaN.
// True when the mesh is rejected (marked).
bool KS_IsBeyondShadowDepth(float zA, float zB, const VX_Vector3& shade, float halfWidth, float viewHeight);
