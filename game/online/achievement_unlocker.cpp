#include "game/online/achievement_unlocker.h"

#include "game/framework/achievement_queue.h"

AchievementUnlocker* AchievementUnlocker::Get() {
  static AchievementUnlocker unlocker;
  return &unlocker;
}

void AchievementUnlocker::Deliver() {
  // Numbers reached before the statistics arrived stay queued for a later frame.
  if (!statsReady) return;
  uint32_t* numbers = nullptr;
  uint32_t count = 0;
  AchievementManager* queue = GetAchievementManager();
  queue->GetPending(&numbers, &count);
  if (count == 0) return;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t n = numbers[i];
    if (n >= kAchievements || set[n]) continue;
    set[n] = 1;
    setOrder[setCount++] = n;
    storeStats = 1;
  }
  queue->Clear();
}
