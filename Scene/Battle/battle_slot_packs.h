// The packed archives the file slots hold and the packs stored inside them, for the
// battle's loaders. A slot or entry that holds nothing gives an empty archive, so a
// loader sees no entries instead of a refused file.
#pragma once
#include <cstdint>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"

inline VX_PacArchive BATTLE_SlotPack(uint32_t slot) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  return slots->GetBuffer(slot) ? VX_PacArchive(slots->GetBuffer(slot), slots->GetSize(slot)) : VX_PacArchive();
}

inline VX_PacArchive BATTLE_InnerPack(const VX_PacArchive& pack, uint32_t entry) {
  return pack.GetData(entry) ? VX_PacArchive(pack.GetData(entry), pack.GetSize(entry)) : VX_PacArchive();
}
