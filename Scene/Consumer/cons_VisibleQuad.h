// A UI sprite's axis-aligned quad cut to the part of its texture list's image whose texels
// can show (NarrowUIQuadToVisible). Screens draw the same pieces of the same images every
// frame, so each cut is worked out once per list image and image rectangle and kept while
// the list's visible cells stay the same; any position reuses it. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

// Corners top-left, top-right, bottom-left, bottom-right.
struct UIQuad {
  VX_Vector2 corners[4];
  VX_Vector2 uvs[4];
};

// An axis-aligned quad with image coordinates (v runs negative, as every sprite's does).
inline UIQuad MakeUIQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
  UIQuad q;
  q.corners[0] = {x0, y0}, q.corners[1] = {x1, y0}, q.corners[2] = {x0, y1}, q.corners[3] = {x1, y1};
  q.uvs[0] = {u0, -v0}, q.uvs[1] = {u1, -v0}, q.uvs[2] = {u0, -v1}, q.uvs[3] = {u1, -v1};
  return q;
}

// Shrinks an axis-aligned quad of the list to the part whose texels can show; false when
// no texel of it can. A list that knows no visible cells leaves the quad as it is.
bool NarrowUIQuadToVisible(uint32_t list, UIQuad* q);
