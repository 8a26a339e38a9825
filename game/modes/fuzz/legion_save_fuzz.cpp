// A fuzzed legion section of the save data: the check must leave it in range, a second
// check must find nothing to mend, and a campaign continued from it must keep its node,
// map, roster (health within its maximum) and counters in range, recover its roster after a
// conquest without overflow, and write the same section back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/framework/save_data_manager.h"
#include "game/modes/legion_info.h"
#include "game/modes/legion_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t section[kLegionSaveBytes] = {};
  std::memcpy(section, data, size < sizeof section ? size : sizeof section);
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  save->CopyIn(kSaveLegionSection, section, kLegionSaveBytes);
  CheckLegionSaveSection(section, sizeof section);
  if (CheckLegionSaveSection(section, sizeof section) != 0) std::abort();

  GAME_CLegionInfo* legion = GAME_CLegionInfo::GetInstance();
  legion->ResetCampaign();
  legion->LoadFromSave();
  bool inRange = legion->node >= 0 && legion->node < kLegionNodes && legion->map >= 0 && legion->map < kLegionMaps &&
                 legion->playTime >= 0 && legion->playTime <= kLegionPlayTimeCap && legion->turn >= 0;
  for (const LegionRosterEntry& e : legion->roster)
    inRange = inRange && e.fighter >= 0 && e.fighter <= kRosterSize && e.kind >= 0 && e.kind <= 2 &&
              e.maxHealth >= -1 && e.health >= -1 && e.health <= (e.maxHealth >= 1 ? e.maxHealth : 0);
  for (int n = 0; n < kLegionNodes; ++n)
    inRange = inRange && legion->levels[n] >= 0 && legion->levels[n] <= 5 && (legion->conquered[n] & ~1) == 0;
  for (const auto& table : legion->stats)
    for (int32_t counter : table) inRange = inRange && counter >= 0 && counter <= kLegionStatCap;
  if (!inRange) std::abort();
  if (section[0] | section[1] | section[2] | section[3]) {
    legion->WriteToSave();
    uint8_t written[kLegionSaveBytes];
    save->CopyOut(kSaveLegionSection, written, kLegionSaveBytes);
    // The game-work word is the menu side, kept to 0 or 1.
    if (std::memcmp(written, section, kLegionSaveWorkValue) != 0) std::abort();
  }
  legion->RecoverRoster();
  for (const LegionRosterEntry& e : legion->roster)
    if (e.health < -1 || (e.maxHealth >= 1 && e.health > e.maxHealth)) std::abort();
  legion->ResetCampaign();
  return 0;
}
