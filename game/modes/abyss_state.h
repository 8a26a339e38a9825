// The abyss run: one global record (GetAbyssState) holding the current descent (depth and
// its points, money, HP carried between battles, items and skills, the boss intrusion) and
// the progress that outlives runs (best depths, item slot states, the dropped purse).
// Main thread only. The battle reads it through the queries below; the persistent part is
// copied to and from the abyss block of the save data (abyss_save.cpp).
#pragma once
#include <cstdint>

#include "game/modes/abyss_items.h"

constexpr uint32_t kAbyssMoneyCap = 999999;
constexpr uint32_t kAbyssDepthShownCap = 99999;
constexpr uint32_t kAbyssPlayTimeCap = 21599940;
constexpr int kAbyssFighterCount = 19;
constexpr int kAbyssBossRecordMax = 100;

// Words of a 72-byte boss record.
struct AbyssBossRecord {
  enum : int {
    kFirstDepth = 0,
    kAltForm = 1,
    kCandidate = 2,  // three candidates, words 2..4
    kCpuLevel = 5,
    kMoneyBase = 6,
    kCounts = 7,  // ATK, DEF, HET, SPD counts, words 7..10
    kStage = 11,
    kTiers = 12,  // get rows 0..4, words 12..16
    kWords = 18,
  };
  int32_t words[kWords];
};

struct AbyssSkillSlot {
  const char* key;  // the skill's item key, null when empty
  uint32_t id;      // 0 when empty
};

struct AbyssSideBlock {
  uint32_t fighter;
  int32_t hpPercent;
  AbyssSkillSlot skills[3];
};

// The 13 fixed parameters of the rules.
enum AbyssParam : int {
  kAbyssAutoHeal = 0,
  kAbyssAutoHealInterval = 1,
  kAbyssDrainDivisor = 2,
  kAbyssWinHeal = 3,
  kAbyssCriticalRate = 4,
  kAbyssCriticalChance = 5,
  kAbyssCuttingValue = 6,
  kAbyssReversalRate = 7,
  kAbyssReversalThreshold = 8,
  kAbyssBerserkerRate = 9,
  kAbyssBerserkerHealth = 10,
  kAbyssBerserkerInterval = 11,
  kAbyssDepthBoost = 12,
};
extern const int32_t kAbyssParameters[13];

enum AbyssResult : uint32_t {
  kAbyssRunning = 0,
  kAbyssCleared = 1,
  kAbyssLost = 2,
  kAbyssQuit = 3,
  kAbyssSuspended = 4,
};

int32_t AbyssGoalForCourse(uint32_t course);
int32_t AbyssPointsPerDepth(uint32_t depth);

class AbyssState {
 public:
  void StartRun(int side);
  void ResetBattle();

  // Course rules.
  int32_t GetCourseGoal() const { return AbyssGoalForCourse(course); }
  uint32_t GetBossRecordCount() const;
  int IsAtGoal() const;
  int IsCheckpointDepth() const;
  static int OtherSide(int side) { return !side; }
  int GetCpuSide() const { return !playerSide; }
  int GetCurrentPad() const;
  // The index of a side's player block as the battle passes it: 1 for side 0.
  static int IsPlayerSide(int side) { return side == 0 ? 1 : 0; }
  int IsPlayer1() const { return playerSide == 0; }
  const AbyssBossRecord& CurrentBoss() const { return bossRecords[bossIndex % kAbyssBossRecordMax]; }

  // Items and skills in battle.
  int IsItemActive(int side, int id, int always) const;
  int32_t GetStatLevel(int side, int k) const;
  void ComputeStatLevels(int side, uint32_t fighter);
  int32_t GetCostRate(int side) const;
  int32_t GetGaugeCost(int side) const;
  int RollItemChance(int side, int skill) const;
  int QueryFighterValue(int side) const;
  int IsAuraOn(int side) const { return auraFlags[side & 1]; }

  // Opponents.
  void SetupEnemy();
  uint32_t PickOpponentFighter();
  uint32_t GetStageForDepth() const;
  int32_t GetCPULevel();
  void UpdateDepthBracket();
  uint32_t NextStopDepth() const;

  // Depth.
  void AddDepthPoints(int32_t damage, int32_t comboCount);
  void ProcessDepthPoints();
  void WarpDepth(int32_t delta);
  int CheckBossIntrusion();
  void HealOnIntrusion();
  void StepIntrusion();
  void DrawDepthBanner();
  int CheckGoalReached();
  void ReportDepthAchievement() const;

  // Money and heal after a won battle.
  void ComputeMoneyReward();
  void ComputeHeal();
  void CommitPendingMoney();
  int CountUpMoney();
  void CommitPendingHeal();
  int CountUpHeal();

  // Ends of a run.
  void ClearCourse();
  void RecordBestDepth();
  void QuitRun();
  void DropMoney();
  void CollectDropReward();
  int HasDropReward() const { return dropDepth != 0 && dropMoney != 0; }

  // Battle clock.
  void StartCountdown(int32_t n) {
    if (countdown == -1) countdown = n;
  }
  int StepCountdown();
  int TickFrameCounter();
  void CountPlayTime() {
    if (playTime < kAbyssPlayTimeCap) ++playTime;
  }
  // The per-frame step of the battle flow; its result is not used.
  int StepBattle() { return TickFrameCounter(); }
  void UpdateVsParamFade();
  int IsPastFirstStage() const { return !firstStage; }

  // Save block (abyss_save.cpp).
  void LoadPersistent();
  void SavePersistent() const;
  void SaveItemStates() const;
  void WriteSuspendedRun() const;
  void LoadSuspendedRun();
  void Suspend();

  // Item slot states.
  uint32_t GetItemSlotState(int slot) const;
  void MarkItemFound(int record);

  // Items taken (abyss_item_ops.cpp): applies an item of a category to a side and answers
  // the skill id it displaced from a full set of slots, or -1; RemoveItem undoes a sold-back
  // item.
  int32_t ApplyItem(int side, uint32_t category, int32_t value, const char* key, int slotHint);
  void RemoveItem(int side, uint32_t category, int32_t value, const char* key);
  // Reports the collector's achievement once no item slot is left unknown.
  void CheckAllItemsAchievement() const;

  uint32_t runFlag;
  int32_t cpuLevel;
  uint32_t depth;
  int32_t depthPoints;
  int32_t pointsPerDepth;
  uint32_t money;
  int32_t itemCounts[2][4];
  int32_t statLevels[2][6];
  AbyssSideBlock sides[2];
  uint32_t bossBattle;
  uint32_t bossIndex;
  const int32_t* parameters;
  uint32_t dropDepth;
  uint32_t dropMoney;
  uint32_t bestDepths[kAbyssFighterCount];
  uint32_t itemSlotStates[kAbyssSlotCount];
  uint32_t result;
  uint32_t usedOpponents;
  uint32_t bannerTimer;
  int32_t countdown;
  // The boss is about to break in (cleared when its countdown ends the round); the
  // break-in indicator meanwhile draws on its abyss render layer.
  uint32_t abyssLayerFlag;
  uint32_t getDone;
  uint32_t frameCounter;
  uint32_t frameTicked;
  int32_t intrusionTimer;
  uint32_t intrusionActive;
  uint32_t expense;
  uint16_t newRecord;
  uint16_t wins;
  uint32_t playTime;
  uint32_t vsFadeFrame;
  float vsFadeAlpha;
  uint32_t pendingMoney;
  int32_t pendingHeal;
  uint32_t course;
  uint32_t playerSide;
  uint8_t bossTableNeeded;
  uint8_t firstStage;
  uint8_t auraFlags[2];
  uint8_t dropCollected;
  AbyssBossRecord bossRecords[kAbyssBossRecordMax];

  // Written by drawing only, when a colour aura was drawn; logic never reads it.
  uint32_t itemAuraMark[2];

  // The player fighter's health in percent while a battle's fighter exists, else the run's.
  int32_t HpPercentOfFighter() const;

 private:
  int HoldsSkill(int side, int id) const;
  void UpdateBestDepth();
};

AbyssState* GetAbyssState();
// The pad of the human's side in the run.
int AbyssPlayerPad();
// Enters abyss mode for the human on `side`: resets the players, starts a run, loads the
// persistent part and opens the course select.
void StartAbyssMode(int side);
