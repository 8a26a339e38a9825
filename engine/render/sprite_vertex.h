// The 48-byte sprite vertex of the sprite streams (position, four texture-coordinate
// pairs, ARGB colour) and the index pattern of a quad list: corners 0-1-2 and 1-2-3.
#pragma once
#include <cstdint>

struct VX_SpriteVertex {
  float x = 0, y = 0, z = 0;
  float uv[4][2] = {};
  uint32_t color = 0;
};
static_assert(sizeof(VX_SpriteVertex) == 48);

// Six indices per quad relative to the run's first vertex: 4q, 4q+1, 4q+2, 4q+1, 4q+2, 4q+3.
inline void VX_WriteQuadIndices(uint16_t* out, uint32_t quads) {
  for (uint32_t q = 0; q < quads; ++q) {
    uint16_t b = static_cast<uint16_t>(4 * q);
    uint16_t* o = out + 6 * q;
    o[0] = b, o[1] = b + 1, o[2] = b + 2, o[3] = b + 1, o[4] = b + 2, o[5] = b + 3;
  }
}
