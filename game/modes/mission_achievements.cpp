/*
 * Recounts the clear marks in the save and turns them into play counters and statistics. The two
 * reports share no running tally: each call scans the marks afresh, so a class or fighter that is
 * already complete is reported again. The lesson report also tells its caller whether the whole
 * tutorial is cleared.
 */
#include "game/modes/mission_achievements.h"

#include <cstdint>

#include "game/framework/game_env.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/challenge_mode.h"
#include "game/modes/training_mode_info.h"

namespace {

using mission::kLessonsPerClass;  // save bytes per class
constexpr uint32_t kFighters = 19;
constexpr uint8_t kLessonCleared = 0x2;
// These must add up to kAllLessons (4 + 7 + 3 = 14), because ReportTutorialAchievements compares
// its total with that constant for equality.
constexpr uint32_t kClassLessons[3] = {4, 7, 3};
constexpr uint32_t kAllLessons = 14;
constexpr uint32_t kClassPlayCounter = 6, kFighterPlayCounter = 7;
constexpr uint32_t kLessonsStatistic = 1, kFiftyStatistic = 8, kHundredStatistic = 9;

// A fighter's missions and how many of them are cleared.
void CountFighterMissions(uint32_t fighter, uint32_t* missions, uint32_t* cleared) {
  *missions = GetChallengeMissionCount(fighter);
  *cleared = 0;
  for (uint32_t m = 0; m < *missions; ++m)
    if (IsChallengeMissionCleared(fighter, m)) ++*cleared;
}

}  // namespace

bool ReportTutorialAchievements() {
  CSaveDataManager* manager = CSaveDataManager::GetInstance();
  const CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  uint32_t all = 0;
  for (uint32_t c = 0; c < 3; ++c) {
    uint32_t cleared = 0;
    // Each class's marks start kLessonsPerClass bytes after the last class's, but only the first
    // kClassLessons[c] of them are read.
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
    // A fighter without missions has 0 cleared of 0, which would pass for complete without the
    // first test.
    if (missions > 0 && cleared == missions) manager->CountPlay(kFighterPlayCounter, f);
    all += cleared;
  }
  if (all >= 50) manager->AddAchievementProgress(kFiftyStatistic, 1, 1);
  if (all >= 100) manager->AddAchievementProgress(kHundredStatistic, 1, 1);
}
