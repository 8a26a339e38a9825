// Challenge mode: the challenge state that carries the fighter and the mission choice
// between the character select and the mission menu, the figures of the character
// select's panel, and the catalogue's missions and the save's clear marks as the menus
// and the battle read them. The character select calls SelectChallengeFighter on a
// confirmed fighter, then watches `decided` and `cancelled`; each frame it runs
// UpdateChallengeSelectPanel and DrawChallengeSelectPanel. Main thread only.
#pragma once
#include <cstdint>

class CMenuItemManager;

struct GAME_CChallengeState {
  uint32_t fighter = 0;            // whose missions are listed
  uint32_t decided = 0;            // a mission was chosen; the character select clears it
  uint32_t cancelled = 0;          // the mission menu was cancelled; cleared the same way
  int32_t previousFighter = -1;    // shown before the last change, -1 none
  uint32_t framesSinceChange = 0;  // up to 10,001
  uint32_t updateFade = 0;         // 0 to 8, the "Version Update" tag's fade
  uint32_t clearedCount = 0, missionCount = 0;
  uint32_t previousCleared = 0, previousCount = 0;
  uint32_t hasUpdate = 0;
};

inline constexpr uint32_t kChallengeFighters = 19;
inline constexpr uint32_t kChallengeMissionsPerFighter = 20;  // save bytes and menu rows a fighter has

GAME_CChallengeState* GetChallengeState();
// A fresh run: fighter 0, nothing chosen or cancelled, no fighter shown before.
void ResetChallengeState(GAME_CChallengeState* state);
// The fighter whose missions the mission menu then lists; opens the menu.
void SelectChallengeFighter(GAME_CChallengeState* state, int32_t fighter);
// Per character-select frame: the one-time notices, then the shown fighter's figures.
void UpdateChallengeSelectPanel(GAME_CChallengeState* state, int32_t fighter);
// The panel's captions and percentages sliding in (closing 0, by frame) or out.
void DrawChallengeSelectPanel(const GAME_CChallengeState* state, uint32_t closing, uint32_t frame);
// Cleared missions x 100 / the missions of all 19 fighters, truncated; 0 when there are none.
int32_t GetChallengeCompletionPercent();
// The mission menu's cursor: the mission the battle loads.
uint16_t GetSelectedChallengeMission();
// 1 in game mode 14 while the mission menu is open or any name holds the focus stack.
int IsChallengeMenuActive();
CMenuItemManager* GetChallengeMissionEndMenu();

// The catalogue's mission count of a fighter, at most 20 (the save keeps 20 marks a
// fighter); 0 for a number outside the roster.
uint32_t GetChallengeMissionCount(uint32_t fighter);
// The cleared bit of a mission's save byte; false outside the fighter's 20 bytes.
bool IsChallengeMissionCleared(uint32_t fighter, uint32_t mission);
// Sets the cleared bit; nothing outside the fighter's 20 bytes.
void MarkChallengeMissionCleared(uint32_t fighter, uint32_t mission);
// The mission's update value equals the running settings index, when that is 1 or more.
bool IsChallengeMissionNew(uint32_t fighter, uint32_t mission);
