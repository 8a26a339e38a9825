#include "game/modes/abyss_mode.h"

#include "engine/core/application.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/modes/mode_scenes.h"

AbyssState* GetAbyssState() {
  static AbyssState state;
  return &state;
}

AbyssUIState* GetAbyssUIState() {
  static AbyssUIState state;
  return &state;
}

AbyssGetMenu* GetAbyssGetMenu() {
  static AbyssGetMenu menu;
  return &menu;
}

void SetupCpuOpponent(int side) {
  GAME_CBattleSlot& other = GAME_GetGameWork().BattleSlot[(side & 1) ^ 1];
  other.Fighter = GetAbyssState()->PickOpponent();
  other.Committed = 0;
}

void StartAbyssMode(int32_t course) {
  GetAbyssUIState()->startedCourse = course;
  GAME_GetGameWork().GameMode = kModeAbyss;
  VXWin_CApplication* application = VX_GetSystemManager()->application;
  if (!application) return;
  SCENE_CAbyssUIFactory scene;
  application->TaskList().AddTask(&scene, SCENE_CBase::kPriority);
}

int ClearAbyssSaveData() {
  CSaveDataBlock& save = *CSaveDataManager::GetSaveData();
  save.Fill(kSaveAbyssBlock, 0, kSaveAbyssBlockSize);
  static constexpr uint32_t kInitialItems[4] = {0, 1, 2, 3};
  for (uint32_t item : kInitialItems) save.SetU32(kSaveAbyssBlock + 16 + 4 * item, 2);
  return 1;
}

int AbyssState::IsItemActive(int player, int item, int flag) const {
  if (flag == 0 && !roundFought) return 0;
  if (item >= 63) player = playerIndex;
  if (player < 0 || player > 1 || item < 0 || item >= 96) return 0;
  return playerItems[player][item] != 0;
}
