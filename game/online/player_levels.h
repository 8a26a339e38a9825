// Player levels from accumulated online points: the cumulative level thresholds, the
// point table whose last row caps every point total, the level of a total and the grade
// of a level shown on the player card. Pure functions over fixed tables.
#pragma once
#include <cstdint>

// Every point total is held at or below this.
constexpr uint64_t GAME_kPointCap = 7812997300ull;

// The 64-bit value at (row 0-100, column 0-2) of the point table; 0 outside it.
uint64_t GetPointTableEntry(int row, int column);
// Points needed to reach a level (cumulative); above 100 the level-100 value, 0 below 1.
uint64_t GetPointsForLevel(int level);
// The highest level, 100 down to 1, whose threshold the total reaches; 1 when none.
int GetLevelFromPoints(uint64_t total);
// The grade 0 to 16 of a level: how many of 5, 10, ... 50, 60, ... 90, 95, 100 it reaches.
int GetGradeFromLevel(int level);
