// The achievements a cleared lesson or mission reports, from the clear marks of the save:
// the tutorial's 14 lessons of classes A to C (4, 7 and 3) with a play counter per whole
// class, and the challenge's 50 and 100 cleared missions with a play counter per fighter
// whose missions are all cleared.
#include <gtest/gtest.h>

#include "game/framework/game_env.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/mission_achievements.h"

namespace {

constexpr uint32_t kClassLessons[3] = {4, 7, 3};
constexpr uint32_t kLessonsStatistic = 1, kFiftyStatistic = 8, kHundredStatistic = 9;
constexpr uint32_t kClassCounter = 6, kFighterCounter = 7;
constexpr uint32_t kFighters = 19;

class MissionAchievementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Save();
    savedSettings_ = *GAME_GetCurrentSystemSettings();
    Save().Fill(kSaveLessonMarks, 0, 4 * 30);
    Save().Fill(kSaveChallengeMarks, 0, kFighters * 20);
    for (uint32_t id : {kLessonsStatistic, kFiftyStatistic, kHundredStatistic}) Manager()->SetAchievementStat(id, 0);
    for (uint32_t kind : {kClassCounter, kFighterCounter}) {
      Save().SetU16(kSavePlayCounters + 2 * kind, 0);
      Save().SetU32(kSavePlayOnceFlags + 4 * kind, 0);
    }
    for (auto& c : GAME_GetCurrentSystemSettings()->Challenges) c = {};
  }
  void TearDown() override {
    Save() = saved_;
    *GAME_GetCurrentSystemSettings() = savedSettings_;
  }
  static CSaveDataManager* Manager() { return CSaveDataManager::GetInstance(); }
  static CSaveDataBlock& Save() { return *CSaveDataManager::GetSaveData(); }
  static void MarkLesson(uint32_t c, uint32_t lesson, uint8_t bits = 0x2) {
    Save().SetU8(kSaveLessonMarks + 30 * c + lesson, bits);
  }
  static uint32_t Counted(uint32_t kind) { return Save().GetU16(kSavePlayCounters + 2 * kind); }
  static uint32_t CountedBits(uint32_t kind) { return Save().GetU32(kSavePlayOnceFlags + 4 * kind); }
  // Clears the first n missions in fighter order, each fighter having `missions` of them.
  static void ClearMissions(uint32_t n, uint32_t missions) {
    for (uint32_t i = 0; i < n; ++i) Save().SetU8(kSaveChallengeMarks + 20 * (i / missions) + i % missions, 0x1);
  }

  CSaveDataBlock saved_;
  GAME_CSystemSettings savedSettings_;
};

TEST_F(MissionAchievementsTest, TheTutorialAchievementNeedsAllFourteenLessonsOfClassesAToC) {
  // Every lesson of the three classes but class B's last; the started bit alone, class D's
  // lessons and lessons past a class's count do not stand in for it.
  for (uint32_t c = 0; c < 3; ++c)
    for (uint32_t lesson = 0; lesson < kClassLessons[c]; ++lesson)
      if (c != 1 || lesson != 6) MarkLesson(c, lesson);
  MarkLesson(1, 6, 0x1);
  MarkLesson(1, 7);
  MarkLesson(3, 0);
  EXPECT_FALSE(ReportTutorialAchievements());
  EXPECT_EQ(Manager()->GetAchievementStat(kLessonsStatistic), 0u);
  EXPECT_EQ(CountedBits(kClassCounter), 0b101u) << "classes A and C are whole";
  EXPECT_EQ(Counted(kClassCounter), 2u);

  MarkLesson(1, 6, 0x3);
  EXPECT_TRUE(ReportTutorialAchievements());
  EXPECT_EQ(Manager()->GetAchievementStat(kLessonsStatistic), 1u);
  EXPECT_EQ(CountedBits(kClassCounter), 0b111u);
  EXPECT_EQ(Counted(kClassCounter), 3u) << "each class is counted once";
}

TEST_F(MissionAchievementsTest, FiftyAndAHundredClearedMissionsAdvanceTheirStatistics) {
  for (uint32_t f = 0; f < kFighters; ++f) GAME_GetCurrentSystemSettings()->Challenges[f].count = 10;
  ClearMissions(49, 10);
  ReportChallengeAchievements();
  EXPECT_EQ(Manager()->GetAchievementStat(kFiftyStatistic), 0u);
  EXPECT_EQ(CountedBits(kFighterCounter), 0b1111u) << "fighters 0 to 3 have all ten cleared";

  ClearMissions(50, 10);
  ReportChallengeAchievements();
  EXPECT_EQ(Manager()->GetAchievementStat(kFiftyStatistic), 1u);
  EXPECT_EQ(Manager()->GetAchievementStat(kHundredStatistic), 0u);
  EXPECT_EQ(CountedBits(kFighterCounter), 0b11111u);

  ClearMissions(99, 10);
  ReportChallengeAchievements();
  EXPECT_EQ(Manager()->GetAchievementStat(kHundredStatistic), 0u);
  ClearMissions(100, 10);
  ReportChallengeAchievements();
  EXPECT_EQ(Manager()->GetAchievementStat(kHundredStatistic), 1u);
  EXPECT_EQ(Manager()->GetAchievementStat(kFiftyStatistic), 1u) << "the goal holds at 1";
  EXPECT_EQ(Counted(kFighterCounter), 10u) << "each whole fighter is counted once";
}

TEST_F(MissionAchievementsTest, AFighterWithoutMissionsIsNeverWhole) {
  GAME_GetCurrentSystemSettings()->Challenges[3].count = 2;
  Save().SetU8(kSaveChallengeMarks + 20 * 3, 0x1);
  ReportChallengeAchievements();
  EXPECT_EQ(CountedBits(kFighterCounter), 0u);
  Save().SetU8(kSaveChallengeMarks + 20 * 3 + 1, 0x1);
  ReportChallengeAchievements();
  EXPECT_EQ(CountedBits(kFighterCounter), 1u << 3);
}

}  // namespace
