// The tutorial's progress from the save's lesson bytes (30 a class from byte 928,496; bit
// 0x2 cleared, 0x1 started), with cases taken from the menus' description: the class clear
// tests, the completion percent over 33 lessons and class D's extra lessons.
#include <gtest/gtest.h>

#include "game/framework/game_env.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/training_mode_info.h"

namespace {

class TutorialProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint32_t i = 0; i < 4 * 30; ++i) Save()->SetU8(kSaveLessonMarks + i, 0);
    saved_ = GAME_GetCurrentSystemSettings()->Tutorial_Class[3];
  }
  void TearDown() override {
    for (uint32_t i = 0; i < 4 * 30; ++i) Save()->SetU8(kSaveLessonMarks + i, 0);
    GAME_GetCurrentSystemSettings()->Tutorial_Class[3] = saved_;
  }
  static CSaveDataBlock* Save() { return CSaveDataManager::GetSaveData(); }
  static void Mark(uint32_t lessonClass, uint32_t lesson, uint8_t bits) {
    Save()->SetU8(928496 + lessonClass * 30 + lesson, bits);
  }

  GAME_CSystemSettings::TutorialClass saved_{};
};

TEST_F(TutorialProgressTest, TheRecordStartsAtZeroButItsFirstEntryFlag) {
  const GAME_CTutorialProgress fresh;
  EXPECT_EQ(fresh.firstEntry, 1u);
  EXPECT_EQ(fresh.tutorialClass + fresh.lesson + fresh.missionStart + fresh.playerFighter + fresh.coachFighter +
                fresh.music + fresh.frameCount + fresh.leaveCount + fresh.startRequest + fresh.autoSaveChecked,
            0u);
}

TEST_F(TutorialProgressTest, AClassIsClearedWhenEachOfItsLessonsIs) {
  EXPECT_FALSE(IsTutorialClassCleared(4));
  EXPECT_FALSE(IsTutorialClassCleared(0));
  for (uint32_t lesson = 0; lesson < 3; ++lesson) Mark(0, lesson, 0x2);
  Mark(0, 3, 0x1);  // started is not cleared
  EXPECT_FALSE(IsTutorialClassCleared(0));
  EXPECT_TRUE(IsTutorialLessonCleared(0, 2));
  EXPECT_FALSE(IsTutorialLessonCleared(0, 3));
  Mark(0, 3, 0x3);
  EXPECT_TRUE(IsTutorialClassCleared(0));
  EXPECT_FALSE(IsTutorialClassCleared(1)) << "class B's seven lessons are its own";
  for (uint32_t lesson = 0; lesson < 19; ++lesson) Mark(3, lesson, 0x2);
  EXPECT_TRUE(IsTutorialClassCleared(3));
  Mark(3, 18, 0x1);
  EXPECT_FALSE(IsTutorialClassCleared(3));
}

TEST_F(TutorialProgressTest, TheCompletionPercentCountsThirtyThreeLessons) {
  EXPECT_EQ(GetTutorialCompletionPercent(), 0);
  // Eleven cleared lessons spread over the classes: 33 %.
  for (uint32_t lesson = 0; lesson < 4; ++lesson) Mark(0, lesson, 0x2);
  for (uint32_t lesson = 0; lesson < 3; ++lesson) Mark(2, lesson, 0x2);
  for (uint32_t lesson = 0; lesson < 4; ++lesson) Mark(3, lesson, 0x2);
  EXPECT_EQ(GetTutorialCompletionPercent(), 33);
  // Lessons past a class's count do not count: class A's fifth, class D's twentieth.
  Mark(0, 4, 0x2);
  Mark(3, 19, 0x2);
  EXPECT_EQ(GetTutorialCompletionPercent(), 33);
}

TEST_F(TutorialProgressTest, ExtraLessonsCountOnlyWhenTheSettingsListTwentyOrMore) {
  GAME_CSystemSettings::TutorialClass& d = GAME_GetCurrentSystemSettings()->Tutorial_Class[3];
  Mark(3, 19, 0x2);
  Mark(3, 20, 0x1);
  Mark(3, 21, 0x2);
  d.count = 19;
  EXPECT_EQ(GetTutorialExtraClearCount(), 0);
  d.count = 21;
  EXPECT_EQ(GetTutorialExtraClearCount(), 1) << "lessons 19 and 20; 21 is past the count";
  d.count = 22;
  EXPECT_EQ(GetTutorialExtraClearCount(), 2);
  d.count = 200;
  Mark(3, 29, 0x2);
  EXPECT_EQ(GetTutorialExtraClearCount(), 3) << "the save holds 30 lessons a class";
}

}  // namespace
