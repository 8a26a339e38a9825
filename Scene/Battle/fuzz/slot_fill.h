// Fuzz targets of the battle's file registration put an input's entries in file slots as
// the loader would: FillSlot replaces a slot's file with the given bytes. The effect targets
// first call StartEffectRegistration once per process.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/file_slot_table.h"
#include "engine/core/handle_pool.h"
#include "game/framework/class_generator_steam.h"

// Frees the slot, then stores a copy of the bytes in it; null data leaves it empty.
inline void FillSlot(uint32_t slot, const uint8_t* data, size_t size) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  slots->Free(slot);
  if (!data || !slots->Store(slot, uint32_t(size))) return;
  if (size) std::memcpy(slots->GetBuffer(slot), data, size);
}

// The class generator and the handle pool the effect readers create their objects with.
inline void StartEffectRegistration() {
  static bool started = false;
  if (started) return;
  started = true;
  static GAMESTEAM_CClassGenerator generator;
  GAME_SetClassGenerator(&generator);
  GAME_GetHandleListManager()->GetPool()->Init(2);
}
