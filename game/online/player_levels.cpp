/*
 * Answers lookups on two fixed tables. One gives the points at which each level starts; the other
 * is built at compile time, its column 0 being the running sum of column 1 over the rows above. A
 * static assertion ties the last running sum to GAME_kPointCap, so a change to the rewards needs a
 * matching change to the cap.
 */
#include "game/online/player_levels.h"

#include <array>
#include <cstddef>

namespace {

constexpr uint64_t kLevelPoints[101] = {
    0,        0,        250,      600,       1050,      1600,      2250,      3000,      3850,      4800,
    5850,     7000,     8250,     9700,      11350,     13200,     15250,     17500,     19950,     22600,
    25450,    28500,    31850,    35500,     39450,     43700,     48250,     53200,     58550,     64300,
    70450,    77000,    84050,    91700,     100050,    109200,    119250,    130300,    142450,    155800,
    170450,   186500,   204050,   223200,    244050,    266700,    291250,    317800,    346450,    377300,
    410450,   446100,   484450,   525700,    570050,    617700,    668850,    723700,    782450,    845300,
    912450,   984200,   1060850,  1142700,   1230050,   1323200,   1422450,   1528100,   1640450,   1759800,
    1886450,  2020800,  2163250,  2314200,   2474050,   2643200,   2822050,   3011000,   3210450,   3420800,
    3642450,  3875900,  4121650,  4380200,   4652050,   4937700,   5237650,   5552400,   5882450,   6228300,
    6590450,  6969500,  7366050,  7780700,   8214050,   8666700,   9139250,   9632400,   10146850,  10683300,
    11242450,
};

// Column 1's multiple of column 2 for rows 2 to 98.
constexpr uint64_t RewardFactor(int row) {
  // Bands must stay in ascending order of last, which is inclusive: row 19 gets 3, row 20 gets 5.
  constexpr struct {
    int last;
    uint64_t factor;
  } kBands[] = {{19, 3},   {29, 5},   {39, 10},  {49, 20},  {59, 30},  {64, 40}, {69, 50},
                {74, 70},  {79, 90},  {84, 120}, {89, 150}, {94, 400}, {98, 600}};
  for (const auto& band : kBands)
    if (row <= band.last) return band.factor;
  return 0;
}

using PointTable = std::array<std::array<uint64_t, 3>, 101>;

constexpr PointTable BuildPointTable() {
  PointTable t{};
  t[1] = {0, 300, 100};
  for (int n = 2; n <= 98; ++n) {
    // Row 2 gets 100 x 3 x 3 = 900 here and 3 x 900 = 2700 in column 1.
    t[n][2] = 100 * uint64_t(n + 1) * uint64_t(n + 1);
    t[n][1] = RewardFactor(n) * t[n][2];
  }
  t[99][1] = 2000000000, t[99][2] = 1000000;
  t[100][1] = 3000000000, t[100][2] = 1500000;
  // Needs column 1 of the rows above filled first: row 3 starts at 300 + 2700 = 3000.
  for (int n = 1; n < 100; ++n) t[n + 1][0] = t[n][0] + t[n][1];
  return t;
}

constexpr PointTable kPointTable = BuildPointTable();
static_assert(kPointTable[100][0] == GAME_kPointCap);

}  // namespace

uint64_t GetPointTableEntry(int row, int column) {
  if (row < 0 || row > 100 || column < 0 || column > 2) return 0;
  return kPointTable[std::size_t(row)][std::size_t(column)];
}

uint64_t GetPointsForLevel(int level) {
  if (level > 100) return kLevelPoints[100];
  return level < 0 ? 0 : kLevelPoints[level];
}

int GetLevelFromPoints(uint64_t total) {
  // The thresholds never fall, so the first match from the top is the highest: 599 misses level 3
  // (600) and gives level 2 (250).
  for (int level = 100; level >= 1; --level)
    if (kLevelPoints[level] <= total) return level;
  return 1;
}

int GetGradeFromLevel(int level) {
  static constexpr int kThresholds[] = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 95, 100};
  int grade = 0;
  // Level 62 passes the ten thresholds up to 50 and then 60, so its grade is 11.
  for (int threshold : kThresholds) grade += level >= threshold;
  return grade;
}
