// What the legion map shows besides the nodes: the lines between neighbouring nodes (one
// per pair, coloured by the conquered flags) and the cursor's travel from node to node
// along a path of at most 15 queued hops, with the camera easing towards each hop.
#pragma once
#include <cstdint>

#include "game/modes/legion_tables.h"

constexpr int kLegionMaxLines = 64;
constexpr int kLegionPathDepth = 16;

struct LegionMapLine {
  int32_t used = 0;
  int32_t midX = 0, midY = 0;
  float angle = 0.0f;
  int32_t length = 0;
  int32_t state = 0;  // 0 neither end conquered, 1 both, 2 exactly one
};

struct LegionMapLines {
  LegionMapLine lines[kLegionMaxLines];
  int count = 0;

  // Rebuilds the lines of the map's present nodes from the conquered flags.
  void Build(const LegionEnemyNode* nodes, const int32_t* conquered);
};

struct LegionTravel {
  int32_t path[kLegionPathDepth] = {};
  int depth = 0;  // entries above the base (path[0] is the node the cursor stands on)
  float t = 1.0f;
  float cameraX = 640.0f, cameraY = 384.0f;

  void Reset(int node);
  bool Travelling() const { return depth > 0; }
  int Target() const { return path[depth]; }
  // A direction from the map (or during travel, from the current target): pushes the
  // neighbour in that direction when there is one, it is not already on top and the path
  // has room. Answers 1 when it was pushed.
  int Push(const LegionEnemyNode* nodes, int direction);
  // One frame of travel; answers the node reached when the path ran out, else -1.
  int Step(const LegionEnemyNode* nodes);
  void Centre(const LegionEnemyNode* nodes, int node);
};
