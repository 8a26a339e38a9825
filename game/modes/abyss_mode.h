// What the framework needs of abyss mode: clearing its block of the save data and the run
// state that the selection and opponent set-up read. A stand-in until abyss mode exists:
// its picks and tables are fields a test sets.
#pragma once
#include <cstdint>

// One entry of a fixed enemy table: the fighter and whether it comes in its boss form.
struct AbyssEnemy {
  int32_t fighter;
  uint32_t bossFlag;
};

class AbyssState {
 public:
  int IsItemActive(int item) const { return item >= 0 && item < 64 ? items[item] != 0 : 0; }
  void StoreFighter(int fighter) { this->fighter = fighter; }
  // The three entries of the enemy table in force for the coming battle, or null.
  const AbyssEnemy* FixedEnemies() const { return hasFixedEnemies ? fixedEnemies : nullptr; }
  // A fighter fit for the current floor.
  int32_t PickOpponent() const { return floorOpponent; }
  // The enemy's set-up and both sides' stat levels for the coming battle.
  void SetupEnemy() { ++enemySetups; }
  void SetupStatLevels() { ++statSetups; }
  int32_t GetStageId() const { return stageId; }
  // 1 when a boss intrusion was armed now (a challenger's start in abyss mode).
  int CheckBossIntrusion() { return intrusionReady; }
  // The computer player's level for the current depth and course.
  int32_t GetCPULevel() const { return cpuLevel; }

  uint8_t items[64] = {};
  int32_t fighter = -1;
  uint32_t hasFixedEnemies = 0;
  AbyssEnemy fixedEnemies[3] = {};
  int32_t floorOpponent = 0;
  int32_t stageId = 0;
  uint32_t enemySetups = 0;
  uint32_t statSetups = 0;
  // Puts the persistent layer's indicators under the abyss overlay; the battle sequence
  // clears it before it acknowledges a break-in.
  uint32_t abyssLayerFlag = 0;
  int intrusionReady = 0;
  int32_t cpuLevel = 0;
};

AbyssState* GetAbyssState();
// Zeroes the abyss block of the live save block and gives four items their initial state.
int ClearAbyssSaveData();
