// The challenge state, the catalogue's missions and the save's clear marks, the completion
// figure, and the character select's panel update.
#include "Scene/Consumer/cons_SystemMessages.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/challenge_menus.h"
#include "game/modes/challenge_mode.h"

namespace {

constexpr uint8_t kMissionClearedBit = 0x1;
constexpr uint32_t kChangeFramesLimit = 10000;
constexpr uint32_t kUpdateFadeFrames = 8;

// The marks lie fighter after fighter, 20 bytes each: fighter 2, mission 3 is byte 20 * 2 + 3 = 43
// of the marks.
uint32_t MarkOffset(uint32_t fighter, uint32_t mission) {
  return kSaveChallengeMarks + kChallengeMissionsPerFighter * fighter + mission;
}

// Must pass before MarkOffset is used: mission 20 of fighter 0 would otherwise land on mission 0
// of fighter 1.
bool HasMarkByte(uint32_t fighter, uint32_t mission) {
  return fighter < kChallengeFighters && mission < kChallengeMissionsPerFighter;
}

}  // namespace

GAME_CChallengeState* GetChallengeState() {
  static GAME_CChallengeState instance;
  return &instance;
}

void ResetChallengeState(GAME_CChallengeState* state) { *state = GAME_CChallengeState(); }

uint32_t GetChallengeMissionCount(uint32_t fighter) {
  const GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  if (!settings || fighter >= kChallengeFighters) return 0;
  // The clamp keeps callers' loops inside the 20 save bytes and the mission menu's 20 rows,
  // whatever the catalogue says.
  const uint32_t count = settings->Challenges[fighter].count;
  return count > kChallengeMissionsPerFighter ? kChallengeMissionsPerFighter : count;
}

bool IsChallengeMissionCleared(uint32_t fighter, uint32_t mission) {
  if (!HasMarkByte(fighter, mission)) return false;
  return (CSaveDataManager::GetSaveData()->GetU8(MarkOffset(fighter, mission)) & kMissionClearedBit) != 0;
}

void MarkChallengeMissionCleared(uint32_t fighter, uint32_t mission) {
  if (!HasMarkByte(fighter, mission)) return;
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  const uint32_t at = MarkOffset(fighter, mission);
  // Read, then written back with the bit added, so the other bits of the byte survive.
  save->SetU8(at, uint8_t(save->GetU8(at) | kMissionClearedBit));
}

bool IsChallengeMissionNew(uint32_t fighter, uint32_t mission) {
  const GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  if (!settings || !HasMarkByte(fighter, mission)) return false;
  const int index = GAME_GetGameEnv()->GetSettingsIndex();
  // Index 0 is ruled out first; otherwise missions whose value is 0 would count as new under it.
  return index >= 1 && settings->Challenges[fighter].values[mission] == index;
}

int32_t GetChallengeCompletionPercent() {
  uint32_t all = 0, cleared = 0;
  for (uint32_t f = 0; f < kChallengeFighters; ++f) {
    const uint32_t missions = GetChallengeMissionCount(f);
    all += missions;
    for (uint32_t m = 0; m < missions; ++m) cleared += IsChallengeMissionCleared(f, m) ? 1 : 0;
  }
  // Multiplied before dividing and truncated, so 100 appears only when all are cleared: 199 of 200
  // gives 19900 / 200 = 99.
  return all ? int32_t(cleared * 100 / all) : 0;
}

void SelectChallengeFighter(GAME_CChallengeState* state, int32_t fighter) {
  // Set before the menu opens, because its OnOpen reads the fighter to build the rows. It reads
  // the state from GetChallengeState, so `state` has to be that one.
  state->fighter = uint32_t(fighter);
  GetChallengeMainMenu()->SetActive(1);
}

int IsChallengeMenuActive() {
  if (GAME_GetGameWork().GameMode != kModeChallenge) return 0;
  return GetChallengeMainMenu()->active || GetUIExclusiveNameStack()->depth > 0 ? 1 : 0;
}

uint16_t GetSelectedChallengeMission() { return uint16_t(GetChallengeMainMenu()->cursor); }

void UpdateChallengeSelectPanel(GAME_CChallengeState* state, int32_t fighter) {
  UpdateSystemMessages(0);
  // The counts still belong to the old fighter at this point; they must be saved before the
  // recount below overwrites them, or the outgoing figure would show the new fighter's percentage.
  if (uint32_t(fighter) != state->fighter) {
    state->previousFighter = int32_t(state->fighter);
    state->previousCleared = state->clearedCount;
    state->previousCount = state->missionCount;
    state->fighter = uint32_t(fighter);
    state->framesSinceChange = 0;
  }
  // Runs in the frame of the change too, so the panel first sees 1, an eighth of its slide. The
  // test lets 10,000 step once more and then holds at 10,001, which avoids a wrap to 0 that would
  // replay the slide.
  if (state->framesSinceChange <= kChangeFramesLimit) ++state->framesSinceChange;
  state->missionCount = GetChallengeMissionCount(state->fighter);
  state->clearedCount = 0;
  state->hasUpdate = 0;
  for (uint32_t m = 0; m < state->missionCount; ++m) {
    if (IsChallengeMissionCleared(state->fighter, m)) ++state->clearedCount;
    if (IsChallengeMissionNew(state->fighter, m)) state->hasUpdate = 1;
  }
  // At most one of these two steps applies in a frame, so the tag fades from wherever it stands
  // when the fighter changes.
  if (state->hasUpdate && state->updateFade < kUpdateFadeFrames) ++state->updateFade;
  if (!state->hasUpdate && state->updateFade > 0) --state->updateFade;
}
