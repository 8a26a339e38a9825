// A fuzzed abyss block of the save data: the check must leave every value in range, a
// second check must find nothing more to mend, and a run loaded from it must come out in
// range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_save.h"
#include "game/modes/abyss_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t block[kAbyssSaveBlockBytes] = {};
  std::memcpy(block, data, size < sizeof block ? size : sizeof block);
  AbyssCheckSaveBlock(block, sizeof block);
  if (AbyssCheckSaveBlock(block, sizeof block) != 0) std::abort();

  CSaveDataManager::GetSaveData()->CopyIn(kSaveAbyssBlock, data, size < sizeof block ? uint32_t(size) : sizeof block);
  AbyssState* run = GetAbyssState();
  run->StartRun(0);
  run->LoadPersistent();
  run->LoadSuspendedRun();
  bool inRange = run->money <= kAbyssMoneyCap && run->dropMoney <= kAbyssMoneyCap && run->depth >= 1 &&
                 run->sides[0].fighter < uint32_t(kAbyssFighterCount) && run->sides[0].hpPercent >= 0 &&
                 run->sides[0].hpPercent <= 100;
  for (uint32_t best : run->bestDepths) inRange = inRange && best <= kAbyssDepthShownCap;
  for (int32_t count : run->itemCounts[0]) inRange = inRange && count >= 0 && count <= 50;
  for (const AbyssSkillSlot& slot : run->sides[0].skills) inRange = inRange && (slot.id == 0) == (slot.key == nullptr);
  if (!inRange) std::abort();
  return 0;
}
