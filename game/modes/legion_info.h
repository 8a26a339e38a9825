// Legion mode's campaign: one global record (GAME_CLegionInfo) that outlives the legion
// scene, which ends before every battle and is built again after it. It holds the phase
// the scene resumes in, the chosen map and node, the roster of recruited fighters with
// their carried health, the battle order, the enemy team of the node being attacked, the
// node levels, conquered flags, statistics and play time, and the rules that change them.
// The battle reads the node's CPU level and time limit, applies the carried health at the
// round call and stores the outcome at the round end; the pause menu stores a retreat.
// The map rules read the chosen map's tables (legion_tables.h). Main thread only.
#pragma once
#include <cstdint>

#include "game/framework/play_record.h"
#include "game/modes/legion_tables.h"

constexpr int kLegionRoster = 20;
constexpr int kLegionOrder = 5;
constexpr int32_t kLegionStatCap = 99;
constexpr int32_t kLegionPlayTimeCap = 21599999;

// The campaign's phases (the scene runs them; 1 and 9 are never entered).
enum LegionPhase : int32_t {
  kLegionTitle = 0,
  kLegionMapIntro = 2,
  kLegionNewCampaign = 3,
  kLegionMap = 4,
  kLegionSaving = 5,
  kLegionBattleOrder = 6,
  kLegionVersus = 7,
  kLegionBattle = 8,
  kLegionMapConquered = 10,
  kLegionMapConqueredShow = 11,
  kLegionResults = 12,
  kLegionGameOver = 13,
  kLegionNodeConquered = 14,
  kLegionRetreat = 15,
};

struct LegionRosterEntry {
  int32_t fighter = 0;  // fighter index + 1, 0 for a free slot
  int32_t zero = 0;
  int32_t health = -1;     // -1 full
  int32_t maxHealth = -1;  // -1 not yet known
  int32_t kind = 0;
};

struct LegionEnemyEntry {
  int32_t health = -1;  // -1 not yet fought
  int32_t maxHealth = -1;
};

// The four statistics tables.
enum : int { kLegionWins = 0, kLegionWinsUnlimited = 1, kLegionLosses = 2, kLegionLossesUnlimited = 3 };

class GAME_CLegionInfo {
 public:
  static GAME_CLegionInfo* GetInstance();

  // Called by the battle in a legion battle (game mode 12).
  int32_t GetBattleTime() const { return battleTime; }
  int32_t GetCPULevel() const { return nodeLevel * 20; }
  void ApplyToBattle();
  void StoreBattleResult(int32_t timeLeft);
  // Called by the battle pause menu.
  void SetPlayerFighterState(int32_t health, int32_t maxHealth);
  void SetPauseMenuChoice(int32_t value) { retreatRequest = value; }

  // Called by the legion scene.
  void ResetCampaign();
  // A fresh entry into the mode: roster, levels, conquered flags and order cleared.
  void BeginFresh();
  // Back from character select with the chosen fighter: roster slot 0 and the map's levels.
  void StartNewCampaign(int32_t fighter);
  void LoadFromSave();
  void WriteToSave() const;
  bool IsNodeOpen(int node) const;
  int GetOrderLimit() const;
  bool IsOrderFinished() const;
  bool CanJoinOrder(int slot) const;
  int CountRoster() const;
  bool IsRosterEmpty() const { return CountRoster() == 0; }
  bool IsMapConquered() const;
  void RaiseLevelsOnTurn();
  void RecoverRoster();
  void Retreat();
  void CountResult(int which);
  // 1 when the member joined the roster, 0 when the roster is full. `key` (at least 24
  // bytes) gets the message key.
  int Recruit(int member, char* key = nullptr, int keySize = 0);
  // Applies the node's conquest bonus; answers its message key, null for none.
  const char* ApplyBonus(int bonus);
  void RestoreFighters();
  void ResetRoster();
  void ResetBattleOrder();
  void ResetEnemyTeam();
  void SetEnemyFighterState(int32_t health, int32_t maxHealth);
  void ReleaseRosterSlot(int slot);
  // The chosen map's node table, null when the map was refused.
  const LegionEnemyNode* Map() const;
  const LegionEnemyNode* CurrentNode() const;
  const LegionMember* CurrentMember() const;
  // The roster entry at the current order position, null when the order holds none there.
  LegionRosterEntry* OrderFighter();
  const LegionRosterEntry* OrderFighter() const;
  // Resolves a battle that came back to the scene; answers the next phase (kLegionBattle:
  // the next battle is set up at once). `conquered` is set when a node fell (the map lines
  // change).
  int32_t ResolveBattle(bool* conquered = nullptr);
  void AddPlayTime(int32_t frames);

  int32_t phase = kLegionTitle;
  int32_t node = 0;
  int32_t member = 0;
  int32_t memberCount = 0;
  int32_t map = 0;
  int32_t turn = 0;
  int32_t retreatRequest = 0;
  int32_t nodeLevel = 0;
  int32_t rosterPage = 0;
  int32_t conquered[kLegionNodes] = {};
  int32_t levels[kLegionNodes] = {};
  LegionRosterEntry roster[kLegionRoster];
  int32_t order[kLegionOrder] = {-1, -1, -1, -1, -1};
  int32_t orderCount = 0;
  int32_t orderPosition = 0;
  int32_t fallen[kLegionOrder] = {};
  int32_t fallenCount = 0;
  LegionEnemyEntry enemies[kLegionMembers];
  int32_t stats[4][kRosterSize] = {};
  int32_t playTime = 0;
  int32_t battleTime = 0;
  int32_t workValue = 0;  // the game-work value kept with the campaign (the menu side)
  // A return to the legion top is pending; leaving the character select by its question
  // clears it.
  uint32_t pendingFlag = 0;
};

// Hands the current order fighter and node member to a battle: both battle slots, stage,
// music, node level and time limit, then the VS screen.
void SetupLegionBattle();
// The music id of a member's music code; `current` when the code is above 38.
int32_t LegionMusicId(int32_t code, int32_t current);
