#include "game/modes/mission_achievements.h"

#include <cstdint>

#include "game/framework/game_env.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/training_mode_info.h"

namespace {

using mission::kLessonsPerClass;  // save bytes per class
constexpr uint32_t kMissionsPerFighter = 20;  // save bytes per fighter
constexpr uint32_t kFighters = 19;
constexpr uint8_t kLessonCleared = 0x2, kMissionCleared = 0x1;
constexpr uint32_t kClassLessons[3] = {4, 7, 3};
constexpr uint32_t kAllLessons = 14;
constexpr uint32_t kClassPlayCounter = 6, kFighterPlayCounter = 7;
constexpr uint32_t kLessonsStatistic = 1, kFiftyStatistic = 8, kHundredStatistic = 9;

// A fighter's missions and how many of them are cleared. The count comes from the
// environment text: more than the save's 20 bytes is read as 20.
void CountFighterMissions(uint32_t fighter, uint32_t* missions, uint32_t* cleared) {
  const CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  *missions = GAME_GetCurrentSystemSettings()->Challenges[fighter].count;
  if (*missions > kMissionsPerFighter) *missions = kMissionsPerFighter;
  *cleared = 0;
  for (uint32_t m = 0; m < *missions; ++m)
    if (save->GetU8(kSaveChallengeMarks + kMissionsPerFighter * fighter + m) & kMissionCleared) ++*cleared;
}

}  // namespace

bool ReportTutorialAchievements() {
  CSaveDataManager* manager = CSaveDataManager::GetInstance();
  const CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  uint32_t all = 0;
  for (uint32_t c = 0; c < 3; ++c) {
    uint32_t cleared = 0;
    for (uint32_t lesson = 0; lesson < kClassLessons[c]; ++lesson)
      if (save->GetU8(kSaveLessonMarks + kLessonsPerClass * c + lesson) & kLessonCleared) ++cleared;
    if (cleared == kClassLessons[c]) manager->CountPlay(kClassPlayCounter, c);
    all += cleared;
  }
  if (all != kAllLessons) return false;
  manager->AddAchievementProgress(kLessonsStatistic, 1, 1);
  return true;
}

void ReportChallengeAchievements() {
  CSaveDataManager* manager = CSaveDataManager::GetInstance();
  uint32_t all = 0;
  for (uint32_t f = 0; f < kFighters; ++f) {
    uint32_t missions = 0, cleared = 0;
    CountFighterMissions(f, &missions, &cleared);
    if (missions > 0 && cleared == missions) manager->CountPlay(kFighterPlayCounter, f);
    all += cleared;
  }
  if (all >= 50) manager->AddAchievementProgress(kFiftyStatistic, 1, 1);
  if (all >= 100) manager->AddAchievementProgress(kHundredStatistic, 1, 1);
}

int32_t GetChallengeCompletionPercent() {
  uint32_t all = 0, cleared = 0;
  for (uint32_t f = 0; f < kFighters; ++f) {
    uint32_t missions = 0, done = 0;
    CountFighterMissions(f, &missions, &done);
    all += missions;
    cleared += done;
  }
  return all ? int32_t(cleared * 100 / all) : 0;
}
