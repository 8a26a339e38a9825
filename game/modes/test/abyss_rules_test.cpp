// The abyss run's fixed tables, written out from the rules: the four courses, the stage of
// every twenty depths (and the one depth of each thousand that has its own stage), and the
// enemy's item counts at both ends of every depth bracket of every course.
#include <gtest/gtest.h>

#include "game/modes/abyss_rules.h"

namespace {

TEST(AbyssRulesTest, TheFourCoursesAndAnyOtherNumberReadAsCourseFour) {
  const struct {
    uint32_t course;
    int32_t goal;
    uint32_t bossRecords;
    int32_t cpuMin, cpuMax;
  } cases[] = {{1, 100, 5, 0, 12},    {2, 500, 25, 5, 50},  {3, 999, 50, 20, 80},
               {4, -1, 100, 20, 100}, {0, -1, 100, 20, 100}, {5, -1, 100, 20, 100}};
  for (const auto& c : cases) {
    const AbyssCourseRule& rule = AbyssCourseRuleOf(c.course);
    EXPECT_EQ(rule.goal, c.goal) << c.course;
    EXPECT_EQ(rule.bossRecords, c.bossRecords) << c.course;
    EXPECT_EQ(rule.cpuMin, c.cpuMin) << c.course;
    EXPECT_EQ(rule.cpuMax, c.cpuMax) << c.course;
  }
}

TEST(AbyssRulesTest, EveryTwentyDepthsHaveTheirStageAndTheLastOfEachThousandItsOwn) {
  constexpr uint32_t kStages[50] = {1,  19, 1,  2,  5,  16, 4,  15, 30, 5,  27, 3,  8,  20, 5,  14, 3,
                                    10, 21, 5,  7,  23, 9,  25, 6,  33, 22, 22, 22, 26, 11, 11, 11, 11,
                                    26, 12, 12, 12, 12, 26, 24, 24, 24, 24, 26, 17, 17, 17, 17, 29};
  for (uint32_t thousand : {0u, 1000u, 5000u}) {
    for (uint32_t entry = 0; entry < 50; ++entry) {
      const uint32_t first = thousand + 20 * entry, last = first + 19;
      EXPECT_EQ(AbyssStageOfDepth(first), kStages[entry]) << first;
      EXPECT_EQ(AbyssStageOfDepth(last), last % 1000 == 999 ? 28u : kStages[entry]) << last;
    }
    EXPECT_EQ(AbyssStageOfDepth(thousand + 998), 29u);
  }
}

TEST(AbyssRulesTest, TheEnemysItemCountsFollowEachCoursesDepthBrackets) {
  const struct {
    uint32_t course;
    uint32_t from, to;  // the bracket's depths, both ends in it
    int32_t count;
  } brackets[] = {
      {1, 1, 100, 0},                                                                     //
      {2, 1, 259, 5},    {2, 260, 500, 10},                                               //
      {3, 1, 259, 10},   {3, 260, 499, 15},  {3, 500, 759, 20}, {3, 760, 999, 30},        //
      {4, 1, 259, 0},    {4, 260, 499, 10},  {4, 500, 759, 20}, {4, 760, 999, 30},        //
      {4, 1000, 99999, 40},
  };
  for (const auto& b : brackets) {
    EXPECT_EQ(AbyssEnemyCount(b.course, b.from), b.count) << b.course << " at " << b.from;
    EXPECT_EQ(AbyssEnemyCount(b.course, b.to), b.count) << b.course << " at " << b.to;
  }
  // Depths outside every bracket of their course.
  const struct {
    uint32_t course, depth;
  } outside[] = {{1, 0}, {1, 101}, {2, 0}, {2, 501}, {3, 0}, {3, 1000}, {4, 0}};
  for (const auto& o : outside) EXPECT_EQ(AbyssEnemyCount(o.course, o.depth), 0) << o.course << " at " << o.depth;
}

}  // namespace
