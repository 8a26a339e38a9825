#include "game/modes/abyss_mode.h"

#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"

AbyssState* GetAbyssState() {
  static AbyssState state;
  return &state;
}

int ClearAbyssSaveData() {
  CSaveDataBlock& save = *CSaveDataManager::GetSaveData();
  save.Fill(kSaveAbyssBlock, 0, kSaveAbyssBlockSize);
  static constexpr uint32_t kInitialItems[4] = {0, 1, 2, 3};
  for (uint32_t item : kInitialItems) save.SetU32(kSaveAbyssBlock + 16 + 4 * item, 2);
  return 1;
}
