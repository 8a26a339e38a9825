// The shatter mesh: the 1280 x 768 screen cut into convex polygon shards by repeatedly
// splitting each shard across its two longest edges, with each shard's motion state, and
// its drawing as textured polygons of a captured screen. Storage is fixed (it lives
// inside its fade task); a new Generate reuses it. Generation draws from random
// generator 0. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

struct VX_ShatterShard {
  VX_Vector2 centroid;
  int32_t delay = 0;  // frames before it moves
  VX_Vector3 translation, rotation, velocity, angularVelocity, acceleration, angularAcceleration, velocityFactor;
  uint32_t firstIndex = 0;
  uint32_t vertexCount = 0;

  // One frame: count the delay down, or accelerate, move, damp and turn.
  void Move();
};

class VX_ShatterMesh {
 public:
  static constexpr uint32_t kMaxShards = 1920;
  static constexpr uint32_t kMaxPoints = 3842;
  static constexpr uint32_t kIndexHalf = 7680;
  static constexpr float kSmallestEdge = 32.0f;

  // Cuts the screen: edges shorter than minEdge (at least 32) are not split again.
  void Generate(float minEdge);
  void MoveShards();
  // Shard s's corner k.
  const VX_Vector2& Corner(const VX_ShatterShard& s, uint32_t k) const { return points[indices[s.firstIndex + k]]; }

  uint32_t passes = 22;
  VX_ShatterShard shards[kMaxShards];
  VX_Vector2 points[kMaxPoints];
  uint16_t indices[2 * kIndexHalf] = {};
  uint32_t shardCount = 0;
  uint32_t pointCount = 0;
  uint32_t indexCount = 0;

 private:
  // Each pass rewrites every shard's list into the other half of the index array, at
  // `to`; both answer where the next list goes.
  uint32_t Copy(VX_ShatterShard* s, uint32_t to);
  // Splits across edges a < b into s and a new shard.
  uint32_t Split(VX_ShatterShard* s, uint32_t a, uint32_t b, uint32_t to);
};

// Draws every shard as a textured polygon of (list, texture index), seen from eyeDistance
// and scaled by viewScale, as one triangle strip (shader kind 14) in the render layer;
// 0 when the streams cannot take it.
int VX_DrawShatterMesh(const uint32_t* listId, uint32_t textureIndex, const VX_ShatterMesh* mesh, float eyeDistance,
                       float viewScale, uint32_t color, uint32_t blendMode, uint32_t layer, float depth);
