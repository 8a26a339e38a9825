// The online layer's per-frame delivery of queued achievements. Numbers wait in the queue
// until the platform's statistics have arrived; each is set once per run. A stand-in until
// online play exists: it records the numbers it set instead of calling a platform.
#pragma once
#include <cstdint>

class AchievementUnlocker {
 public:
  static constexpr uint32_t kAchievements = 64;

  static AchievementUnlocker* Get();
  // Called each frame by the mode controller.
  void Deliver();

  int statsReady = 0;
  int storeStats = 0;
  uint8_t set[kAchievements] = {};
  uint32_t setOrder[kAchievements] = {};
  uint32_t setCount = 0;
};
