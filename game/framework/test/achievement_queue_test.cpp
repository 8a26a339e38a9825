/*
 * Checks the limits of the two achievement lists, then the path from a save's progress through the
 * shared queue to the unlocker, which takes numbers only once statsReady is set.
 */
#include <gtest/gtest.h>

#include "game/framework/achievement_queue.h"
#include "game/framework/save_data_manager.h"
#include "game/online/achievement_unlocker.h"

TEST(AchievementQueueTest, FiftyWaitAndLaterOnesAreDropped) {
  AchievementManager queue;
  // Pushes 1 to 51; the list is full at 50, so 51 is dropped and the earlier numbers keep their
  // order.
  for (uint32_t n = 0; n < 51; ++n) queue.Push(n + 1);
  uint32_t* numbers = nullptr;
  uint32_t count = 0;
  queue.GetPending(&numbers, &count);
  ASSERT_EQ(count, 50u);
  for (uint32_t n = 0; n < 50; ++n) EXPECT_EQ(numbers[n], n + 1);
  // Either output may be null.
  queue.GetPending(nullptr, nullptr);
  queue.Clear();
  queue.GetPending(nullptr, &count);
  EXPECT_EQ(count, 0u);
}

TEST(AchievementQueueTest, ScriptUnlocksAreDistinctAndBounded) {
  AchievementManager queue;
  queue.AddScriptUnlock(3);
  queue.AddScriptUnlock(3);
  // The repeated 3 takes one place, so 10 to 13 fill the other four and 14 is not among them.
  for (uint32_t n = 10; n < 15; ++n) queue.AddScriptUnlock(n);
  const uint32_t expected[5] = {3, 10, 11, 12, 13};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(queue.GetScriptUnlocks()[i], expected[i]);
}

TEST(AchievementQueueTest, NumbersWaitUntilTheStatisticsArrive) {
  ASSERT_EQ(AchievementUnlocker::Create(), 1);
  AchievementUnlocker* unlocker = AchievementUnlocker::Get();
  unlocker->statsReady = 0;
  CSaveDataManager::GetInstance()->AddAchievementProgress(18, 100000, 100000);
  AchievementManager::PushFromSave(18);
  unlocker->Deliver();
  uint32_t count = 0;
  GetAchievementManager()->GetPending(nullptr, &count);
  EXPECT_EQ(count, 2u);
  unlocker->statsReady = 1;
  unlocker->Deliver();
  GetAchievementManager()->GetPending(nullptr, &count);
  EXPECT_EQ(count, 0u);
  // Two entries were waiting, yet only one unlock is set.
  EXPECT_EQ(unlocker->setCount, 1u);
  EXPECT_EQ(unlocker->unlocked[18], 1);
  EXPECT_EQ(unlocker->storeStats, 1);
  AchievementUnlocker::Delete();
}
