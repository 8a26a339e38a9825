/*
 * Checks the conversions between point totals, levels and grades around the values where a result
 * changes, and rows of the point table, including arguments outside their ranges.
 */
#include "game/online/player_levels.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerLevels, LevelOfATotal) {
  const struct {
    uint64_t total;
    int level;
  } cases[] = {{0, 1},        {249, 1},       {250, 2},           {599, 2},   {600, 3},
               {410450, 50},  {11242449, 99}, {11242450, 100},    {GAME_kPointCap, 100},
               {~0ull, 100},  {0x100000000ull, 100}};
  // Cut to 32 bits, 0x100000000 would be 0 and give level 1, so the whole 64-bit total has to
  // count.
  for (const auto& c : cases) EXPECT_EQ(GetLevelFromPoints(c.total), c.level) << c.total;
}

TEST(PlayerLevels, PointsForLevelAndGrade) {
  EXPECT_EQ(GetPointsForLevel(0), 0u);
  EXPECT_EQ(GetPointsForLevel(1), 0u);
  EXPECT_EQ(GetPointsForLevel(2), 250u);
  EXPECT_EQ(GetPointsForLevel(63), 1142700u);
  EXPECT_EQ(GetPointsForLevel(100), 11242450u);
  EXPECT_EQ(GetPointsForLevel(101), 11242450u);
  const int grades[][2] = {{-3, 0}, {4, 0}, {5, 1}, {50, 10}, {59, 10}, {60, 11}, {94, 14}, {95, 15}, {100, 16}};
  for (const auto& g : grades) EXPECT_EQ(GetGradeFromLevel(g[0]), g[1]) << g[0];
}

TEST(PlayerLevels, PointTableRows) {
  EXPECT_EQ(GetPointTableEntry(1, 1), 300u);
  EXPECT_EQ(GetPointTableEntry(1, 2), 100u);
  EXPECT_EQ(GetPointTableEntry(2, 0), 300u);
  EXPECT_EQ(GetPointTableEntry(2, 2), 900u);
  EXPECT_EQ(GetPointTableEntry(2, 1), 2700u);
  // Rows 20 and 98 scale with the square of level + 1: 5 x 100 x 21 x 21 = 220500 for level 20.
  // Row 99 leaves that pattern.
  EXPECT_EQ(GetPointTableEntry(20, 1), 5u * 100 * 21 * 21);
  EXPECT_EQ(GetPointTableEntry(98, 1), 600u * 100 * 99 * 99);
  EXPECT_EQ(GetPointTableEntry(99, 1), 2000000000u);
  EXPECT_EQ(GetPointTableEntry(100, 2), 1500000u);
  EXPECT_EQ(GetPointTableEntry(100, 0), 7812997300u);
  // Level 101 and column 3 are outside the table and read as 0.
  EXPECT_EQ(GetPointTableEntry(101, 0), 0u);
  EXPECT_EQ(GetPointTableEntry(5, 3), 0u);
}

}  // namespace
