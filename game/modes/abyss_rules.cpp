/*
 * Answers the abyss rules' questions by table look-up alone and keeps no state. The course picks
 * the goal and the enemy's bracket table, the depth picks the stage and the bracket, and fighter
 * with stat picks a growth curve whose steps are summed. Arguments the tables do not cover get a
 * fallback, not an error.
 */
#include "game/modes/abyss_rules.h"

namespace {

constexpr AbyssCourseRule kCourses[4] = {{100, 5, 0, 12}, {500, 25, 5, 50}, {999, 50, 20, 80}, {-1, 100, 20, 100}};

constexpr uint8_t kStages[50] = {1,  19, 1,  2,  5,  16, 4,  15, 30, 5,  27, 3,  8,  20, 5,  14, 3,
                                 10, 21, 5,  7,  23, 9,  25, 6,  33, 22, 22, 22, 26, 11, 11, 11, 11,
                                 26, 12, 12, 12, 12, 26, 24, 24, 24, 24, 26, 17, 17, 17, 17, 29};

struct Bracket {
  uint32_t first, last;
  int32_t count;
};
constexpr Bracket kCourse1[] = {{1, 100, 0}};
constexpr Bracket kCourse2[] = {{1, 259, 5}, {260, 500, 10}};
constexpr Bracket kCourse3[] = {{1, 259, 10}, {260, 499, 15}, {500, 759, 20}, {760, 999, 30}};
constexpr Bracket kCourse4[] = {{1, 259, 0}, {260, 499, 10}, {500, 759, 20}, {760, 999, 30}, {1000, 0xFFFFFFFFu, 40}};

constexpr uint8_t kCurves[3][50] = {
    {3, 4, 3, 3, 4, 4, 3, 1, 3, 2, 2, 3, 2, 3, 1, 1, 3, 2, 2, 1, 4, 2, 3, 4, 3,
     2, 2, 1, 2, 2, 2, 2, 2, 1, 2, 1, 1, 1, 2, 1, 2, 0, 1, 0, 0, 3, 1, 1, 0, 2},
    {2, 2, 2, 1, 2, 3, 2, 3, 1, 2, 3, 3, 2, 1, 2, 3, 1, 2, 1, 2, 1, 1, 2, 2, 3,
     3, 1, 2, 3, 2, 3, 1, 3, 1, 2, 3, 3, 2, 1, 1, 2, 2, 3, 2, 2, 1, 2, 2, 2, 2},
    {1, 0, 2, 1, 1, 0, 0, 1, 2, 2, 2, 3, 1, 2, 2, 3, 2, 1, 2, 2, 1, 1, 3, 0, 2,
     1, 2, 2, 2, 1, 2, 4, 2, 1, 3, 3, 2, 2, 3, 3, 3, 4, 2, 4, 2, 4, 3, 4, 2, 2},
};

// Per fighter: the curve (0 A, 1 B, 2 C) of ATK, DEF, HET and SPD.
constexpr char kFighterCurves[19][5] = {"ACBB", "BBBB", "BBCA", "BBAC", "BCBA", "AACC", "BACB",
                                        "CAAC", "ABCB", "CBBA", "ABBC", "CCAA", "CACA", "ACAC",
                                        "BCAB", "ACCA", "BABC", "CBAB", "ACAC"};

// Both ends belong to a bracket. A depth outside the table counts as 0: course 2 gives 10 at depth
// 500 and 0 at 501.
template <int N>
int32_t CountIn(const Bracket (&table)[N], uint32_t depth) {
  for (const Bracket& b : table)
    if (depth >= b.first && depth <= b.last) return b.count;
  return 0;
}

}  // namespace

const AbyssCourseRule& AbyssCourseRuleOf(uint32_t course) {
  return course >= 1 && course <= 3 ? kCourses[course - 1] : kCourses[3];
}

// A stage entry covers 20 depths and the table repeats after 1,000: 259 / 20 = 12 picks stage 8,
// and so does depth 1259.
uint32_t AbyssStageOfDepth(uint32_t depth) {
  const uint32_t r = depth % 1000;
  return r == 999 ? 28 : kStages[r / 20];
}

int32_t AbyssEnemyCount(uint32_t course, uint32_t depth) {
  switch (course) {
    case 1: return CountIn(kCourse1, depth);
    case 2: return CountIn(kCourse2, depth);
    case 3: return CountIn(kCourse3, depth);
    default: return CountIn(kCourse4, depth);
  }
}

// Sums the first `count` steps of the curve: fighter 0's DEF uses curve C, so three items give 1 +
// 0 + 2 = 3. Counts above 50 add nothing more.
int32_t AbyssGrowthLevel(uint32_t fighter, int stat, int32_t count) {
  if (fighter >= 19 || stat < 0 || stat > 3) return 0;
  const uint8_t* curve = kCurves[kFighterCurves[fighter][stat] - 'A'];
  int32_t level = 0;
  for (int32_t i = 0; i < count && i < 50; ++i) level += curve[i];
  return level;
}
