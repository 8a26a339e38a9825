/*
 * Keeps reported achievement numbers in a fixed array until a reader takes them and clears the
 * count. Script unlocks sit in a separate small table.
 */
#include "game/framework/achievement_queue.h"

AchievementManager* GetAchievementManager() {
  static AchievementManager manager;
  return &manager;
}

void AchievementManager::Push(uint32_t number) {
  if (count_ < kCapacity) pending_[count_++] = number;
}

void AchievementManager::PushFromSave(uint32_t number) { GetAchievementManager()->Push(number); }

void AchievementManager::Reset() {
  count_ = 0;
  for (uint32_t& number : scriptUnlocks_) number = 0;
}

void AchievementManager::GetPending(uint32_t** numbers, uint32_t* count) {
  if (numbers) *numbers = pending_;
  if (count) *count = count_;
}

void AchievementManager::AddScriptUnlock(uint32_t number) {
  for (uint32_t& entry : scriptUnlocks_) {
    if (entry == number) return;
    // Zero marks a free entry. Entries fill from the front, so a duplicate is met before any free
    // one; a full table drops the number.
    if (entry == 0) {
      entry = number;
      return;
    }
  }
}
