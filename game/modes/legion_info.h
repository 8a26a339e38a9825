// What the battle needs of legion mode: the computer player's level and the time limit of
// the node being fought, the node's values applied to the fighters before a battle and the
// result stored after it. A stand-in until legion mode exists: a test sets the level and
// the time and reads what the battle handed over.
#pragma once
#include <cstdint>

class GAME_CLegionInfo {
 public:
  static GAME_CLegionInfo* GetInstance();
  int32_t GetCPULevel() const { return cpuLevel; }
  // The time limit of the battle being set up, in seconds; 0 is no limit.
  int32_t GetBattleTime() const { return battleTime; }
  void ApplyToBattle() { ++applied; }
  void StoreBattleResult(int32_t seconds) { storedSeconds = seconds, ++stored; }
  // The battle pause menu's way back to the legion: its choice and the player's fighter.
  void SetPauseMenuChoice(int32_t choice) { pauseMenuChoice = choice; }
  void SetPlayerFighterState(int32_t health, int32_t maxHealth) { playerHealth = health, playerMaxHealth = maxHealth; }

  int32_t cpuLevel = 0;
  int32_t battleTime = 0;
  uint32_t applied = 0;
  uint32_t stored = 0;
  int32_t storedSeconds = 0;
  int32_t pauseMenuChoice = 0;
  int32_t playerHealth = 0, playerMaxHealth = 0;
  // A return to the legion top is pending; leaving the character select by its question
  // clears it.
  uint32_t pendingFlag = 0;
};
