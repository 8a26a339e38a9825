// The battle's 3-D effect registration over arbitrary pack bytes. An input is a packed
// archive whose entries 0 to 5 are put in slots 101 to 103 (effect packs) and 59 to 61
// (their image packs); an input that is no archive fills slot 101 alone. The files are
// registered with the real readers, then the tables, names and slots are emptied.
#include <cstddef>
#include <cstdint>

#include "Scene/Battle/battle_effect_files.h"
#include "Scene/Battle/fuzz/slot_fill.h"
#include "engine/asset/texture_list.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "game/stage/test/stage_harness.h"

namespace {

constexpr uint32_t kSlots[] = {101, 102, 103, 59, 60, 61};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartEffectRegistration();
  CreateStageTables();
  VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
  const VX_PacArchive pack(data, size);
  for (uint32_t i = 0; i < sizeof kSlots / sizeof kSlots[0]; ++i) {
    if (pack.GetCount())
      FillSlot(kSlots[i], pack.GetData(i), pack.GetSize(i));
    else
      FillSlot(kSlots[i], i == 0 ? data : nullptr, i == 0 ? size : 0);
  }
  BATTLE_RegisterEffectFiles();
  GAME_GetHandleListManager()->ClearNames();
  VX_TextureListTable::Get()->Clear();
  ClearStageTables();
  for (uint32_t slot : kSlots) GAME_GetFileSlotTable()->Free(slot);
  return 0;
}
