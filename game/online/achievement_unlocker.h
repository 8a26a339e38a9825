// Mirrors the save data's achievements and statistics to the online platform: loads the
// user's values once, sets every queued achievement not yet unlocked, copies the six
// counters with a statistic and stores them. Made by the start-up's game-system step and
// deleted by the game's shut-down (AchieveCheck owns it); stepped once per frame
// (Deliver) by the mode controller; the save data calls SyncCounters after it changed a
// counter. Numbers queued before the platform's values arrived stay queued until they
// have. Main thread.
#pragma once
#include <cstdint>
#include <memory>

#include "host/online/platform.h"

class AchievementUnlocker : public host::online::PlatformListener {
 public:
  static constexpr uint32_t kAchievements = 50;
  static constexpr uint32_t kStats[6] = {5, 18, 21, 25, 26, 27};
  static constexpr int32_t kResultOk = 1;
  static constexpr int32_t kResultRestored = 8;

  // The one unlocker; null before Create and after Delete.
  static AchievementUnlocker* Get();
  // Makes the unlocker once; answers 1 when it exists.
  static int Create();
  static void Delete();
  ~AchievementUnlocker() override;
  static bool HasStat(uint32_t n);
  // "ACHIEVE_ID_07", "stat_07".
  static void AchievementName(uint32_t n, char out[16]);
  static void StatName(uint32_t n, char out[16]);

  // The per-frame step.
  void Deliver();
  // Takes over every save-data counter that grew beyond its mirrored value.
  void SyncCounters();
  void OnPlatformEvent(const host::online::ClientEvent& event) override;
  // Back to the state of a new run (tests; the game makes a new unlocker each run).
  void Reset();

  uint64_t gameId = 0;
  int statsRequested = 0;
  int statsReady = 0;
  int storeStats = 0;
  uint8_t unlocked[kAchievements + 1] = {};
  uint32_t values[kAchievements + 1] = {};
  uint32_t setCount = 0;  // achievements set in this run

 private:
  AchievementUnlocker();
  void ReadAll();
};

// The owner of the one unlocker: its destruction deletes the unlocker it holds.
class AchieveCheck {
 public:
  std::unique_ptr<AchievementUnlocker> unlocker;
};
