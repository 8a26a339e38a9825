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
  // An item in effect for a player (items 63 and up are the run's own player's, whatever
  // the index); with flag 0 only while the round is fought. Off until a test or the run
  // switches one on in playerItems.
  int IsItemActive(int player, int item, int flag) const;
  // Stat level (1 health, 2 heat, 3 speed, 4 air dashes, 5 air jumps) of a player; 0 off.
  int32_t GetStatLevel(int player, int stat) const {
    return player >= 0 && player < 2 && stat >= 0 && stat < 6 ? statLevels[player][stat] : 0;
  }
  // Percentage applied to a player's heat costs; 100 off.
  int32_t GetCostRate(int player) const { return player >= 0 && player < 2 ? costRate[player] : 100; }
  // The run's parameter table as the battle's hit code reads it.
  struct Params {
    int32_t drainDivisor = 10;
    int32_t luckyRate = 120;
    int32_t chipRate = 50;
    int32_t secondRate = 150;
    int32_t thirdRate = 150;
    int32_t healthThreshold = 30;
  };
  Params params;
  int RollItemChance(int player, int item) const {
    return item >= 25 && item <= 27 && IsItemActive(player, item, 1) && chanceWins;
  }
  void AddHitReward(int32_t damage, int32_t comboHits) { lastRewardDamage = damage, lastRewardCombo = comboHits; }
  int QueryFighterValue(int player) const { return player >= 0 && player < 2 ? fighterValue[player] : 0; }
  uint32_t chanceWins = 0;
  int32_t lastRewardDamage = -1, lastRewardCombo = -1;
  int32_t fighterValue[2] = {};
  uint8_t playerItems[2][96] = {};
  int32_t statLevels[2][6] = {};
  int32_t costRate[2] = {100, 100};
  int32_t playerIndex = 0;  // the run's own player
  int32_t healthPercent[2] = {100, 100};  // per player: health carried between battles
  uint32_t roundFought = 0;  // the battle's round is in its fight phase
  // The index of a side's player block: 1 for side 0, else 0.
  static int IsPlayerSide(int side) { return side == 0 ? 1 : 0; }
  int GetGaugeCost(int) const { return 5000; }
  int IsAuraOn(int) const { return 0; }
  void StoreFighter(int fighter) { this->fighter = fighter; }
  // The three entries of the enemy table in force for the coming battle, or null.
  const AbyssEnemy* FixedEnemies() const { return hasFixedEnemies ? fixedEnemies : nullptr; }
  // A fighter fit for the current floor.
  int32_t PickOpponent() const { return floorOpponent; }
  // The enemy's set-up and both sides' stat levels for the coming battle.
  void SetupEnemy() { ++enemySetups; }
  // The run's overlay on the VS screen, stepped once a frame.
  void StepVSOverlay() { ++vsOverlaySteps; }
  uint32_t vsOverlaySteps = 0;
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
  uint32_t screenCover = 0;  // the abyss screen covers the battle: nothing of it is drawn
  uint32_t enemyShade = 0;         // the enemy side is drawn shaded
  uint32_t itemAuraMark[2] = {};   // per side: an item aura was drawn (written by drawing only)

  // The run after a battle: 4 in runState is over; the course it started from.
  static constexpr uint32_t kRunOver = 4;
  void RecordBestDepth() { ++bestDepthRecords; }
  void UpdateDepthBracket() { ++bracketUpdates; }
  int IsCheckpointDepth() const { return checkpointDepth; }
  int CheckGoalReached() const { return goalReached; }
  uint32_t runState = 0;
  uint32_t bossBattle = 0;
  uint32_t challengers = 0;
  int32_t course = 0;
  int checkpointDepth = 0;
  int goalReached = 0;
  uint32_t bestDepthRecords = 0;
  uint32_t bracketUpdates = 0;
  int32_t cpuLevel = 0;
  // The run's floor depth and reward, shown by the HUD.
  int32_t depth = 0;
  int32_t reward = 0;

  // The battle's round flow: the abyss player's side, its round wins, the leave request
  // (ends the fight), the end word (the next round books nothing), the presentation word
  // (0: no stage presentation; set: a won round opens the item-get menu) and the per-frame
  // request word the round sequence clears. The operations count what they were asked.
  void ResetBattle() { ++battleResets; }
  void StartCountdown(int32_t frames) { countdown = frames; }
  // True once, on the frame the challenger countdown runs out.
  bool StepCountdown() { return countdown > 0 && --countdown == 0; }
  void CountPlayTime() { if (playFrames < kPlayTimeCap) ++playFrames; }
  void StepBattle() { ++battleSteps; }
  int IsAtGoal() const { return atGoal; }
  void ReportDepthAchievement() { ++depthReports; }
  void ComputeMoneyReward() { ++rewardsComputed; }
  void ComputeHeal() { ++healsComputed; }
  void CommitPendingHeal() { ++healsCommitted; }
  void CommitPendingMoney() { ++moneyCommitted; }
  static constexpr uint32_t kPlayTimeCap = 21599940;
  int32_t player = 0;
  uint16_t winCounter = 0;
  uint32_t leaveRequest = 0;
  uint32_t endWord = 0;
  uint32_t presentation = 1;
  uint32_t frameRequest = 0;
  int atGoal = 0;
  int32_t countdown = 0;
  uint32_t playFrames = 0;
  uint32_t battleResets = 0, battleSteps = 0, depthReports = 0, rewardsComputed = 0, healsComputed = 0;
  uint32_t healsCommitted = 0, moneyCommitted = 0;
};

AbyssState* GetAbyssState();
// The deepest floor reached with the fighter, drawn on the character select. A stand-in
// until the abyss screens exist: nothing is drawn.
inline void DrawAbyssMaxDepth(int32_t) {}

// The abyss screens' state: the message window and the page the abyss screen opens on.
struct AbyssUIState {
  void OpenMessage(int32_t message) { openMessage = message; if (message) messageState = 2; }
  void CloseMessage() { messageState = 0; }
  // Nothing open or closing: states 0, 1 and 4; negative states are busy.
  bool IsMessageIdle() const { return messageState == 0 || messageState == 1 || messageState == 4; }
  int32_t openMessage = -1;
  int32_t messageState = 0;
  uint32_t nextPage = 0;
  uint32_t pageFlag = 0;
  int32_t startedCourse = -1;  // the course StartAbyssMode last started
  uint32_t progressUpdates = 0;
  uint32_t returnWord = 0;  // 1: the abyss screen opens as a return from the character select
};

AbyssUIState* GetAbyssUIState();
// The abyss item-get menu's open flag, and the HUD's item boxes redrawn (counted).
struct AbyssGetMenu {
  uint32_t open = 0;
  uint32_t itemBoxDraws = 0;
};
AbyssGetMenu* GetAbyssGetMenu();
inline void DrawAbyssItemBoxes() { ++GetAbyssGetMenu()->itemBoxDraws; }
// The abyss progress display's frame, run by the front end in abyss mode (counted until
// the display exists).
inline void UpdateAbyssProgressDisplay() { ++GetAbyssUIState()->progressUpdates; }
// The abyss computer opponent of the coming battle: the other slot takes the run's pick.
void SetupCpuOpponent(int side);
// Starts the abyss mode (game mode 15) on a course; the mode creates its own screen. Until
// the mode exists it records the course and creates the abyss caption screen.
void StartAbyssMode(int32_t course);
// Zeroes the abyss block of the live save block and gives four items their initial state.
int ClearAbyssSaveData();
