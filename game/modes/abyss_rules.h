// The fixed numbers of the abyss rules: courses, stages per depth, the enemy's item counts
// per depth bracket and the stat growth curves of every fighter.
#pragma once
#include <cstdint>

struct AbyssCourseRule {
  int32_t goal;  // -1: none
  uint32_t bossRecords;
  int32_t cpuMin;
  int32_t cpuMax;
};
// Courses 1..4; any other course number reads as course 4.
const AbyssCourseRule& AbyssCourseRuleOf(uint32_t course);
// The stage of a depth outside boss battles.
uint32_t AbyssStageOfDepth(uint32_t depth);
// The enemy's four item counts at a depth of a course outside boss battles.
int32_t AbyssEnemyCount(uint32_t course, uint32_t depth);
// The level a count of items gives a fighter's stat (0 ATK, 1 DEF, 2 HET, 3 SPD).
int32_t AbyssGrowthLevel(uint32_t fighter, int stat, int32_t count);
