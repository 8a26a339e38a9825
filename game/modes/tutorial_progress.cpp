// The tutorial's progress as the save keeps it: a byte a lesson, 30 a class, with the
// started and cleared bits; the clear tests and completion figures the menus show.
#include <algorithm>

#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/training_mode_info.h"

namespace {

using Progress = GAME_CTutorialProgress;
constexpr uint32_t kFighterLessons = 3;

}  // namespace

uint8_t GetTutorialLessonMarks(uint32_t lessonClass, uint32_t lesson) {
  if (lessonClass >= Progress::kClasses || lesson >= mission::kLessonsPerClass) return 0;
  return CSaveDataManager::GetSaveData()->GetU8(kSaveLessonMarks + mission::kLessonsPerClass * lessonClass + lesson);
}

bool IsTutorialLessonCleared(uint32_t lessonClass, uint32_t lesson) {
  if (!(GetTutorialLessonMarks(lessonClass, lesson) & Progress::kCleared)) return false;
  return lessonClass != kFighterLessons || GAME_IsCharacterSelectable(int(lesson)) != 0;
}

bool IsTutorialClassCleared(uint32_t lessonClass) {
  if (lessonClass >= Progress::kClasses) return false;
  for (uint32_t lesson = 0; lesson < Progress::kLessonCounts[lessonClass]; ++lesson) {
    if (lessonClass == kFighterLessons && !GAME_IsCharacterSelectable(int(lesson))) return true;
    if (!IsTutorialLessonCleared(lessonClass, lesson)) return false;
  }
  return true;
}

int32_t GetTutorialCompletionPercent() {
  int32_t cleared = 0;
  for (uint32_t c = 0; c < Progress::kClasses; ++c)
    for (uint32_t lesson = 0; lesson < Progress::kLessonCounts[c]; ++lesson) cleared += IsTutorialLessonCleared(c, lesson);
  return cleared * 100 / int32_t(Progress::kAllLessons);
}

// Lessons the settings add to class D past the roster's have no fighter to be selectable,
// so their cleared bit alone counts; the save holds 30 a class.
int32_t GetTutorialExtraClearCount() {
  const GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  const uint32_t listed = std::min(settings->Tutorial_Class[kFighterLessons].count, mission::kLessonsPerClass);
  const uint32_t roster = Progress::kLessonCounts[kFighterLessons];
  if (listed <= roster) return 0;
  int32_t cleared = 0;
  for (uint32_t lesson = roster; lesson < listed; ++lesson)
    cleared += (GetTutorialLessonMarks(kFighterLessons, lesson) & Progress::kCleared) != 0;
  return cleared;
}
