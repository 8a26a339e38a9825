// The match screens' 3-D effect set over arbitrary pack bytes: an input that is a packed
// archive gives entry 0 to the set's slot and entry 1 to its image slot; any other input
// fills the set's slot alone. The set is registered with the real readers as the stage
// information and profile screens register it, then the tables, names and slots are emptied.
#include <cstddef>
#include <cstdint>

#include "Scene/Battle/battle_effect_files.h"
#include "Scene/Battle/fuzz/slot_fill.h"
#include "engine/asset/texture_list.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "game/stage/test/stage_harness.h"

namespace {

constexpr uint32_t kSetSlot = 183, kImageSlot = 184;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartEffectRegistration();
  CreateStageTables();
  VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
  const VX_PacArchive pack(data, size);
  if (pack.GetCount() >= 2) {
    FillSlot(kSetSlot, pack.GetData(0), pack.GetSize(0));
    FillSlot(kImageSlot, pack.GetData(1), pack.GetSize(1));
  } else {
    FillSlot(kSetSlot, data, size);
    FillSlot(kImageSlot, nullptr, 0);
  }
  BATTLE_RegisterEffectSet(kSetSlot, kImageSlot);
  GAME_GetHandleListManager()->ClearNames();
  VX_TextureListTable::Get()->Clear();
  ClearStageTables();
  GAME_GetFileSlotTable()->Free(kSetSlot);
  GAME_GetFileSlotTable()->Free(kImageSlot);
  return 0;
}
