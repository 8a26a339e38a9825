/*
 * Computes the map's connecting lines and moves the camera along queued hops. Build turns the
 * neighbour lists into lines. For travel, Reset sets the node the first hop leaves from, Push puts
 * targets on the path and restarts the progress, and Step eases the camera towards the newest one
 * and, once there, shrinks the path until one node is left.
 */
#include "game/modes/legion_map_view.h"

#include <cmath>

void LegionMapLines::Build(const LegionEnemyNode* nodes, const int32_t* conquered) {
  *this = LegionMapLines();
  if (!nodes) return;
  for (int a = 0; a < kLegionNodes; ++a) {
    if (!nodes[a].present) continue;
    for (int32_t next : nodes[a].neighbour) {
      if (next < 1 || next > kLegionNodes || count >= kLegionMaxLines) continue;
      const LegionEnemyNode& from = nodes[a];
      const LegionEnemyNode& to = nodes[next - 1];
      const int32_t midX = (from.x + to.x) / 2, midY = (from.y + to.y) / 2;
      bool known = false;
      // When two nodes name each other, both passes give the same midpoint, and that is how the
      // second is skipped.
      for (int i = 0; i < count; ++i) known |= lines[i].midX == midX && lines[i].midY == midY;
      if (known) continue;
      LegionMapLine& line = lines[count++];
      const int ends = (conquered[a] != 0) + (conquered[next - 1] != 0);
      const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
      const double angle = std::atan2(dy, dx);
      // A line pointing straight left has angle pi and is turned to 0, since it looks the same as
      // one pointing right.
      line = {1, midX, midY, angle >= 3.14159 ? 0.0f : float(angle), int32_t(std::sqrt(dx * dx + dy * dy)),
              ends == 2 ? 1 : ends == 1 ? 2 : 0};
    }
  }
}

void LegionTravel::Reset(int node) {
  *this = LegionTravel{.path = {}, .depth = 0, .t = 1.0f, .cameraX = cameraX, .cameraY = cameraY};
  path[0] = node;
}

int LegionTravel::Push(const LegionEnemyNode* nodes, int direction) {
  if (!nodes || direction < 0 || direction > 3) return 0;
  const int from = path[depth];
  const int32_t next = nodes[from].neighbour[direction];
  if (next < 1 || next > kLegionNodes || next - 1 == from || depth >= kLegionPathDepth - 1) return 0;
  path[++depth] = next - 1;
  t = 0.0f;
  return 1;
}

int LegionTravel::Step(const LegionEnemyNode* nodes) {
  if (!nodes || depth == 0) return -1;
  t = t + 0.15f > 1.0f ? 1.0f : t + 0.15f;
  const LegionEnemyNode& from = nodes[path[depth - 1]];
  const LegionEnemyNode& to = nodes[path[depth]];
  // Fast start, slow end: t 0.3 gives 0.51.
  const float ease = 1.0f - (1.0f - t) * (1.0f - t);
  cameraX = float(from.x) + float(to.x - from.x) * ease;
  cameraY = float(from.y) + float(to.y - from.y) * ease;
  if (t < 1.0f) return -1;
  // The target is reached: the path shrinks by one a frame, the camera staying on the
  // target (only a new hop restarts the progress; the hops below were jumped over).
  const int reached = path[depth];
  // With path A, B, C the camera goes from B to C; the path then becomes B, C and next frame C,
  // and only then is C returned.
  for (int i = 0; i < depth; ++i) path[i] = path[i + 1];
  --depth;
  return depth == 0 ? reached : -1;
}

void LegionTravel::Centre(const LegionEnemyNode* nodes, int node) {
  if (!nodes || node < 0 || node >= kLegionNodes) return;
  cameraX = float(nodes[node].x);
  cameraY = float(nodes[node].y);
}
