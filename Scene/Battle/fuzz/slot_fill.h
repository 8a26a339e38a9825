// Fuzz targets of the battle's file registration put an input's entries in file slots as
// the loader would: FillSlot replaces a slot's file with the given bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/file_slot_table.h"

// Frees the slot, then stores a copy of the bytes in it; null data leaves it empty.
inline void FillSlot(uint32_t slot, const uint8_t* data, size_t size) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  slots->Free(slot);
  if (!data || !slots->Store(slot, uint32_t(size))) return;
  if (size) std::memcpy(slots->GetBuffer(slot), data, size);
}
