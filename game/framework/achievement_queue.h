// The achievement queue: game code reports reached achievements by number without knowing
// the online platform; once per frame the online layer's unlocker takes the whole queue.
// Up to 50 numbers wait; later ones are dropped. Main thread only.
#pragma once
#include <cstdint>

class AchievementManager {
 public:
  static constexpr uint32_t kCapacity = 50;
  static constexpr int kScriptUnlocks = 5;

  virtual ~AchievementManager() = default;

  void Push(uint32_t number);
  static void PushFromSave(uint32_t number);
  // Writes the queue's address and count into whichever out argument is not null.
  void GetPending(uint32_t** numbers, uint32_t* count);
  void Clear() { count_ = 0; }
  // As built: no number waits and no script unlock is recorded (a run's end).
  void Reset();
  void AddScriptUnlock(uint32_t number);
  const uint32_t* GetScriptUnlocks() const { return scriptUnlocks_; }

 private:
  uint32_t pending_[kCapacity] = {};
  uint32_t count_ = 0;
  uint32_t scriptUnlocks_[kScriptUnlocks] = {};
};

AchievementManager* GetAchievementManager();
