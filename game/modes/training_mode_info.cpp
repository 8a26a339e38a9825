#include "game/modes/training_mode_info.h"

#include <cstring>

#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"

GAME_CTrainingModeInfo* GAME_CTrainingModeInfo::GetInstance() {
  static GAME_CTrainingModeInfo instance;
  return &instance;
}

void GAME_CTrainingModeInfo::ApplyDefaults() {
  CSaveDataBlock& save = *CSaveDataManager::GetSaveData();
  for (uint32_t i = 0; i < 90; ++i) save.SetU32(kSaveTrainingSettings + 4 * i, 0);
  for (uint32_t i = 0; i < 4; ++i) save.SetU32(kSaveTrainingKeptApart + 4 * i, 0);
  for (uint32_t at = 932488; at <= 932500; at += 4) save.SetU32(at, 0xFFFFFFFFu);
  for (uint32_t at = 932520; at <= 932532; at += 4) save.SetU32(at, 0xFFFFFFFFu);
  save.Fill(kSaveDummyRecordings, 0, kSaveDummyRecordingsSize);
}

int GAME_CTrainingModeInfo::IsDummyActive(int pad) const {
  if (GAME_GetGameWork().GameMode != kModeTraining) return 0;
  if (dummyMode == 1 || dummyMode == 2) return 1;
  return dummyMode == 3 && pad != GAME_GetGameWork().GetCurrentSidePad();
}

int32_t GetTrainingSettingByName(const char* name) {
  return std::strcmp(name, "TRI_CPULevel") == 0 ? GAME_CTrainingModeInfo::GetInstance()->cpuLevelSetting : 0;
}

GAME_CMissionModeInfo* GAME_CMissionModeInfo::GetInstance() {
  static GAME_CMissionModeInfo instance;
  return &instance;
}

GAME_CTutorialProgress* GAME_CTutorialProgress::GetInstance() {
  static GAME_CTutorialProgress instance;
  return &instance;
}

int IsTutorialClassDOrLater() { return GAME_CTutorialProgress::GetInstance()->step >= 3 ? 1 : 0; }

CCommandListManager* GetCommandListManager() {
  static CCommandListManager instance;
  return &instance;
}

CBattlePauseMenuState* CBattlePauseMenuState::GetInstance() {
  static CBattlePauseMenuState instance;
  return &instance;
}

bool IsTrainingMode() { return GAME_GetGameWork().GameMode == kModeTraining; }
bool IsTutorialModeGame() { return GAME_GetGameWork().GameMode == kModeTutorial; }
bool IsChallengeMode() { return GAME_GetGameWork().GameMode == kModeChallenge; }

GAME_CChallengeState* GetChallengeState() {
  static GAME_CChallengeState instance;
  return &instance;
}

uint16_t GetSelectedChallengeMission() { return GetChallengeState()->selectedMission; }

int IsChallengeMenuActive() { return IsChallengeMode() && GetChallengeState()->menuFocused ? 1 : 0; }
