/*
 * Breaks a 1280 by 768 screen picture into convex shards, moves them and draws them as one
 * triangle strip. Generate starts from the whole rectangle and in each pass cuts every large
 * enough shard across its two longest edges. Shards hold runs in a shared index array, whose two
 * halves serve in turn as source and destination of a pass. MoveShards then advances each shard's
 * own motion, and VX_DrawShatterMesh turns shards about their centroids while their texture
 * coordinates stay those of the unbroken picture.
 */
#include "game/framework/shatter_mesh.h"

#include <cstring>

#include "engine/core/random.h"
#include "engine/render/draw_commands.h"
#include "engine/render/render_stream_node.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/sprite_vertex.h"
#include "engine/render/vertex_buffer.h"
#include "game/framework/effect_sprites.h"

namespace {

// 0.25 to 0.71875 along an edge.
float SplitFraction() { return float((VX_Random::Presentation().Next31() & 15) + 8) / 32.0f; }

float EdgeLength(const VX_Vector2& a, const VX_Vector2& b) { return VX_Vector2::Sub(b, a).Length(); }

}  // namespace

void VX_ShatterShard::Move() {
  // A shard with a delay of 3 stands still for three calls and first moves on the fourth.
  if (delay != 0) {
    --delay;
    return;
  }
  velocity.AddTo(acceleration);
  translation.AddTo(velocity);
  // The damping comes after the move, so it first shows in the next step. The angular velocity has
  // no such factor.
  velocity = {velocity.x * velocityFactor.x, velocity.y * velocityFactor.y, velocity.z * velocityFactor.z};
  angularVelocity.AddTo(angularAcceleration);
  rotation.AddTo(angularVelocity);
}

void VX_ShatterMesh::MoveShards() {
  for (uint32_t i = 0; i < shardCount; ++i) shards[i].Move();
}

// Carries an uncut shard into the half being written and answers the next free place. Source and
// destination lie in different halves, so memcpy never sees an overlap.
uint32_t VX_ShatterMesh::Copy(VX_ShatterShard* s, uint32_t to) {
  std::memcpy(&indices[to], &indices[s->firstIndex], s->vertexCount * sizeof(uint16_t));
  s->firstIndex = to;
  return to + s->vertexCount;
}

// Cuts a shard across edges a and b, where edge k runs from corner k to the next and a must be
// less than b. The starting rectangle 0, 1, 2, 3 is cut at edges 1 and 3: with new points 4 and 5,
// the shard keeps 0, 1, 4, 5 and the new one gets 4, 2, 3, 5. Both keep the winding order.
uint32_t VX_ShatterMesh::Split(VX_ShatterShard* s, uint32_t a, uint32_t b, uint32_t to) {
  const uint32_t n = s->vertexCount, from = s->firstIndex;
  const uint16_t p1 = uint16_t(pointCount++), p2 = uint16_t(pointCount++);
  const float f1 = SplitFraction(), f2 = SplitFraction();
  // Only b + 1 needs the wrap, since a is less than b and so is never the last edge.
  const VX_Vector2 &a0 = Corner(*s, a), &a1 = Corner(*s, a + 1), &b0 = Corner(*s, b), &b1 = Corner(*s, (b + 1) % n);
  points[p1] = {a0.x + (a1.x - a0.x) * f1, a0.y + (a1.y - a0.y) * f1};
  points[p2] = {b0.x + (b1.x - b0.x) * f2, b0.y + (b1.y - b0.y) * f2};

  const uint32_t kept = to;
  for (uint32_t k = 0; k <= a; ++k) indices[to++] = indices[from + k];
  indices[to++] = p1;
  indices[to++] = p2;
  for (uint32_t k = b + 1; k < n; ++k) indices[to++] = indices[from + k];
  s->firstIndex = kept;
  s->vertexCount = to - kept;

  VX_ShatterShard& other = shards[shardCount++];
  other = VX_ShatterShard();
  other.firstIndex = to;
  indices[to++] = p1;
  for (uint32_t k = a + 1; k <= b; ++k) indices[to++] = indices[from + k];
  indices[to++] = p2;
  other.vertexCount = to - other.firstIndex;
  // Each of the two new points is listed in both shards, which makes four more indices.
  indexCount += 4;
  return to;
}

void VX_ShatterMesh::Generate(float minEdge) {
  if (minEdge < kSmallestEdge) minEdge = kSmallestEdge;
  points[0] = {0, 0};
  points[1] = {0, 768};
  points[2] = {1280, 768};
  points[3] = {1280, 0};
  pointCount = 4;
  for (uint16_t k = 0; k < 4; ++k) indices[k] = k;
  indexCount = 4;
  shards[0] = VX_ShatterShard();
  shards[0].vertexCount = 4;
  shardCount = 1;

  bool full = false;
  uint32_t half = kIndexHalf;
  // The rectangle lies in the lower half, so the first pass writes to the upper one and later
  // passes alternate.
  for (uint32_t pass = 0; pass < passes && !full; ++pass, half = half ? 0 : kIndexHalf) {
    uint32_t to = half;
    // Shards split off during this pass already lie in the new half and wait for the next pass to
    // be cut.
    const uint32_t present = shardCount;
    for (uint32_t i = 0; i < present; ++i) {
      VX_ShatterShard* s = &shards[i];
      // A cut adds one shard, four indices and two points, so each limit is tested with that much
      // room to spare. Once full, the rest of the pass only copies, which still brings all shards
      // into the same half.
      full = full || shardCount > kMaxShards - 1 || indexCount > kIndexHalf - 4 || pointCount > kMaxPoints - 2;
      // The two longest edges; ties keep the earlier edge.
      uint32_t first = 0, second = 0;
      // Starting below zero lets even an edge of length 0 be chosen, so first and second end up as
      // different edges.
      float longest = -1.0f, next = -1.0f;
      for (uint32_t k = 0; k < s->vertexCount; ++k) {
        float length = EdgeLength(Corner(*s, k), Corner(*s, (k + 1) % s->vertexCount));
        if (length > longest) {
          second = first, next = longest;
          first = k, longest = length;
        } else if (length > next) {
          second = k, next = length;
        }
      }
      // Even a shard too small to cut has to be copied, because the next pass writes over the half
      // it lies in.
      if (full || longest < minEdge)
        to = Copy(s, to);
      else
        to = Split(s, first < second ? first : second, first < second ? second : first, to);
    }
  }

  // Done after the last pass, since every cut changes the corners. The centroid is the mean of the
  // corners, not the centre of area.
  for (uint32_t i = 0; i < shardCount; ++i) {
    VX_ShatterShard& s = shards[i];
    VX_Vector2 sum;
    for (uint32_t k = 0; k < s.vertexCount; ++k) sum.AddTo(Corner(s, k));
    s.centroid = sum.DivBy(float(s.vertexCount));
  }
}

int VX_DrawShatterMesh(const uint32_t* listId, uint32_t textureIndex, const VX_ShatterMesh* mesh, float eyeDistance,
                       float viewScale, uint32_t color, uint32_t blendMode, uint32_t layer, float depth) {
  // Also keeps shardCount - 1 below from wrapping.
  if (mesh->shardCount == 0) return 0;
  uint32_t corners = 0;
  for (uint32_t i = 0; i < mesh->shardCount; ++i) corners += mesh->shards[i].vertexCount;
  GAME_StreamReservation runs;
  // One vertex per corner, and two extra indices for each join between shards: two four-cornered
  // shards need 8 vertices and 10 indices.
  if (!GAME_ReserveStreams(kStreamSprite, corners, corners + 2 * (mesh->shardCount - 1), &runs)) return 0;

  // The negative y scale turns the picture's downward y into an upward one.
  const VX_Matrix view = VX_Matrix::Scaling(viewScale, -viewScale, 1.0f);
  uint8_t* vertex = runs.vertices;
  uint16_t* strip = runs.indices;
  uint16_t base = 0;
  for (uint32_t i = 0; i < mesh->shardCount; ++i) {
    const VX_ShatterShard& s = mesh->shards[i];
    const VX_Vector2& c = s.centroid;
    VX_Matrix m = VX_Matrix::YawPitchRoll(s.rotation.y, s.rotation.x, s.rotation.z);
    // Puts the centroid relative to the screen centre at 640, 384 and moves the shard away by
    // eyeDistance. With no motion and a viewScale of 1, the picture's corner 0, 0 lands at -640,
    // 384.
    m.MultiplyBy(VX_Matrix::Translation(s.translation.x + c.x - 640.0f, s.translation.y + c.y - 384.0f,
                                        s.translation.z + eyeDistance));
    m.MultiplyBy(view);
    for (uint32_t k = 0; k < s.vertexCount; ++k, vertex += sizeof(VX_SpriteVertex)) {
      const VX_Vector2& corner = mesh->Corner(s, k);
      VX_Vector3 p = VX_Vector3::TransformCoord({corner.x - c.x, corner.y - c.y, 0.0f}, m);
      VX_SetSpriteVertex(vertex, p.x, p.y, p.z, corner.x / 1280.0f, corner.y / 768.0f, color, 0, 0, 0, 0, 0, 0);
    }
    // Zig-zag over the convex polygon: first, last, second, second-to-last, ...
    if (i > 0) *strip++ = base;
    uint16_t last = base;
    for (int32_t lo = 0, hi = int32_t(s.vertexCount) - 1; lo <= hi; ++lo, --hi) {
      *strip++ = last = uint16_t(base + lo);
      if (hi != lo) *strip++ = last = uint16_t(base + hi);
    }
    // Repeating this shard's last index and the next one's first makes triangles of no area, which
    // join the shards invisibly. Two four-cornered shards give 0, 3, 1, 2, 2, 4, 4, 7, 5, 6.
    if (i + 1 < mesh->shardCount) *strip++ = last;
    base = uint16_t(base + s.vertexCount);
  }

  const uint32_t shader = 14, stageType = 1;
  return VX_Draw::Command1004Ex(&runs.vertexRun, &runs.indexRun, &shader, depth, blendMode,
                                kPlaceDepthAlways | kPlaceDepthWriteOff | kPlaceLast, 1, 1, listId, &textureIndex,
                                &stageType, layer, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr);
}
