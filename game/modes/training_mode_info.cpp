#include "game/modes/training_mode_info.h"

#include <cstring>
#include <iterator>

#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"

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
  if (IsDummyRecordingOrPlaying()) return 1;
  return GAME_GetGameWork().GameMode == kModeTraining && dummyMode == 3 &&
         pad != GAME_GetGameWork().GetCurrentSidePad();
}

int GAME_CTrainingModeInfo::IsDummyRecordingOrPlaying() const {
  return GAME_GetGameWork().GameMode == kModeTraining && (dummyMode == 1 || dummyMode == 2);
}

void GAME_CTrainingModeInfo::DrawRandomWords() {
  for (uint32_t& word : randomWords) word = VX_Random::Next(1);
}

int GAME_CTrainingModeInfo::IsDummySide(int side) const {
  return GAME_GetGameWork().GameMode == kModeTraining && side != GAME_GetGameWork().GetCurrentSide();
}

void GAME_CTrainingModeInfo::ResetMenuState() {
  recording = 0;
  dummyPlays = 0;
  dummyMask = 0;
  for (auto& side : stunTimers) side[0] = side[1] = 0;
}

GAME_CMissionModeInfo* GAME_CMissionModeInfo::GetInstance() {
  static GAME_CMissionModeInfo instance;
  return &instance;
}

GAME_CTutorialProgress* GAME_CTutorialProgress::GetInstance() {
  static GAME_CTutorialProgress instance;
  return &instance;
}

int AnyPlayerPressedStart() {
  constexpr uint32_t kStartKey = 0x1000000;
  VX_SystemManager* system = VX_GetSystemManager();
  for (int side = 0; side < 2; ++side) {
    const GAME_KeyControler* keys = system ? system->GetMenuKeyControlerOfSide(side) : nullptr;
    if (keys && keys->TestTrigger(kStartKey)) return 1;
  }
  return 0;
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

namespace {

struct TrainingSettingRow {
  char key[32];
  int32_t value;
};
// The rows start at the training menu's defaults; every other row reads 0.
TrainingSettingRow g_settingRows[16] = {{"TRI_HitPointMax1P", 100}, {"TRI_HitPointMax2P", 100},
                                        {"TRI_CPULevel", 50},       {"TRI_GuardPrimerMax", 10},
                                        {"TRI_TessiksNailMax", 12}, {"TRI_BarrierMax", 100}};

TrainingSettingRow* FindSettingRow(const char* key) {
  for (TrainingSettingRow& row : g_settingRows)
    if (row.key[0] && std::strncmp(row.key, key, sizeof(row.key) - 1) == 0) return &row;
  return nullptr;
}

}  // namespace

int32_t GetTrainingSettingByName(const char* key) {
  const TrainingSettingRow* row = key ? FindSettingRow(key) : nullptr;
  return row ? row->value : 0;
}

void SetTrainingSetting(const char* key, int32_t value) {
  if (!key || !key[0]) return;
  TrainingSettingRow* row = FindSettingRow(key);
  for (uint32_t i = 0; !row && i < std::size(g_settingRows); ++i) {
    if (g_settingRows[i].key[0]) continue;
    row = &g_settingRows[i];
    std::strncpy(row->key, key, sizeof(row->key) - 1);
  }
  if (row) row->value = value;
}

bool IsTrainingMode() { return GAME_GetGameWork().GameMode == kModeTraining; }
bool IsTutorialModeGame() { return GAME_GetGameWork().GameMode == kModeTutorial; }
bool IsChallengeMode() { return GAME_GetGameWork().GameMode == kModeChallenge; }
int GetControlledSide() { return GAME_GetGameWork().GetCurrentSide(); }

GAME_CChallengeState* GetChallengeState() {
  static GAME_CChallengeState instance;
  return &instance;
}

void ResetChallengeState(GAME_CChallengeState* state) { *state = GAME_CChallengeState(); }

uint16_t GetSelectedChallengeMission() { return GetChallengeState()->selectedMission; }

int IsChallengeMenuActive() { return IsChallengeMode() && GetChallengeState()->menuFocused ? 1 : 0; }

// No challenge mission answers a key until challenge missions exist.
int32_t GAME_CMissionModeInfo::GetTrainingSpecialSetting(const char*) const { return 0; }
