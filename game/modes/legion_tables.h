// The legion data of "data/legion/legion_enemy.pac": per map a 24-node enemy table and a
// timer table of five level-rise turns, and two roster-page layouts. The pack is outside
// data, so LoadLegionTables decodes and checks every entry: a map whose enemy or timer entry
// is missing, short or out of range (neighbours, fighters, kinds, levels, bonuses, stages)
// is refused with its reason and cannot be chosen; the other maps play.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kLegionMaps = 3;
constexpr int kLegionNodes = 24;
constexpr int kLegionMembers = 5;
constexpr int kLegionRosterPages = 2;
constexpr int kLegionPageSlots = 10;
constexpr int kLegionTimerTurns = 5;
constexpr int kLegionMaxLevel = 5;
constexpr uint32_t kLegionEnemyBytes = 3072;
constexpr uint32_t kLegionNodeBytes = 128;
constexpr uint32_t kLegionPlayerInfoBytes = 280;
constexpr uint32_t kLegionTimerBytes = 20;
constexpr int kLegionCmnSlot = 283;
constexpr int kLegionEnemySlot = 284;

// Member kinds.
enum : int32_t { kLegionKindNormal = 0, kLegionKindEx = 1, kLegionKindUnlimited = 2 };
// Neighbour directions, in node-word order.
enum : int { kLegionUp = 0, kLegionDown = 1, kLegionLeft = 2, kLegionRight = 3 };

struct LegionMember {
  int32_t fighter = 0;  // fighter index + 1, 0 for an empty slot
  int32_t music = 0;    // music code 1..38
  int32_t kind = 0;
  int32_t timeLimit = 0;  // seconds, 0 for none
};

struct LegionEnemyNode {
  int32_t present = 0;
  int32_t x = 0, y = 0;
  int32_t orderSize = 0;
  int32_t level = 0;
  int32_t bonus = 0;
  int32_t stage = 0;
  int32_t neighbour[4] = {};  // node index + 1, 0 for none
  LegionMember members[kLegionMembers];

  int MemberCount() const;
  bool HasUnlimitedMember() const;
};

// One roster-page slot's screen positions.
struct LegionPlayerInfo {
  int32_t portraitX = 0, portraitY = 0;
  int32_t kindX = 0, kindY = 0;
  int32_t healthX = 0, healthY = 0;
};

struct LegionTables {
  LegionEnemyNode enemy[kLegionMaps][kLegionNodes];
  LegionPlayerInfo playerInfo[kLegionRosterPages][kLegionPageSlots];
  int32_t timer[kLegionMaps][kLegionTimerTurns] = {};
  // Null for a playable map, else why it was refused (a static text).
  const char* refused[kLegionMaps] = {};

  bool IsPlayable(int map) const { return map >= 0 && map < kLegionMaps && !refused[map]; }
};

// The tables the legion scene loaded last (one global record, main thread only).
LegionTables* GetLegionTables();
const char* LegionEnemyPackPath();
// Decodes the eight entries of the pack bytes into `out`. Answers the number of playable
// maps; each refused map keeps its reason in `out->refused` and is logged once.
int LoadLegionTables(LegionTables* out, const uint8_t* pac, size_t size);
// Why one enemy entry cannot be played, null when it can.
const char* CheckLegionEnemyEntry(const uint8_t* data, size_t size);
