/*
 * Owns heap buffers by slot number, each with a size in use, a capacity and a file name. Storing
 * reuses a large enough buffer or allocates a new one, and adopting swaps in a buffer made
 * elsewhere. Replacement goes through Free, which also empties the name.
 */
#include "engine/core/file_slot_table.h"

#include <cstdlib>
#include <cstring>

GAME_CFileSlotTable* GAME_GetFileSlotTable() {
  static GAME_CFileSlotTable table;
  return &table;
}

uint8_t* GAME_CFileSlotTable::AllocateBuffer(uint32_t size) {
  // Size 0 still asks for one byte, so null can only mean that the allocation failed.
  return static_cast<uint8_t*>(std::calloc(size ? size : 1, 1));
}

void GAME_CFileSlotTable::FreeBuffer(uint8_t* buffer) { std::free(buffer); }

void GAME_CFileSlotTable::Clear() {
  for (Slot& s : slots_) s = Slot();
  for (VX_String256& name : names_) name.Assign("");
}

int GAME_CFileSlotTable::Store(uint32_t n, uint32_t size) {
  if (n >= kSlotCount) return 0;
  Slot& slot = slots_[n];
  names_[n].Assign("");
  // A slot of capacity 100 stored with size 40 keeps its buffer and capacity and clears 40 bytes.
  if (slot.buffer && slot.capacity >= size) {
    std::memset(slot.buffer, 0, size);
    slot.size = size;
    return 1;
  }
  Free(n);
  uint8_t* buffer = AllocateBuffer(size);
  if (!buffer) return 0;
  slot = {buffer, size, size};
  return 1;
}

int GAME_CFileSlotTable::Adopt(uint32_t n, uint8_t* buffer, uint32_t size) {
  if (n >= kSlotCount || !buffer) return 0;
  // Free clears the name, so it is copied first. The buffer must not be the slot's own, which Free
  // releases.
  const VX_String256 name = names_[n];
  Free(n);
  slots_[n] = {buffer, size, size};
  names_[n] = name;
  return 1;
}

int GAME_CFileSlotTable::Resize(uint32_t n, uint32_t size) {
  if (n >= kSlotCount || !slots_[n].buffer || size > slots_[n].capacity) return 0;
  slots_[n].size = size;
  return 1;
}

int GAME_CFileSlotTable::Free(uint32_t n) {
  if (n >= kSlotCount) return 0;
  FreeBuffer(slots_[n].buffer);
  slots_[n] = Slot();
  names_[n].Assign("");
  return 1;
}

int GAME_CFileSlotTable::FreeSceneSlots() {
  for (uint32_t n = kFirstSceneSlot; n < kSlotCount; ++n) Free(n);
  return 1;
}

void GAME_CFileSlotTable::FreeAll() {
  for (uint32_t n = 0; n < kSlotCount; ++n) Free(n);
}

uint32_t GAME_CFileSlotTable::FindByBuffer(const void* buffer) const {
  if (!buffer) return kNoSlot;
  for (uint32_t n = 0; n < kSlotCount; ++n)
    if (slots_[n].buffer == buffer) return n;
  return kNoSlot;
}

void GAME_CFileSlotTable::SetName(uint32_t n, const char* path) {
  if (n < kSlotCount) names_[n].Assign(path);
}

const char* GAME_CFileSlotTable::NameOf(const void* data) const {
  const uintptr_t at = reinterpret_cast<uintptr_t>(data);
  if (!data) return "";
  for (uint32_t n = 0; n < kSlotCount; ++n) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(slots_[n].buffer);
    // Subtracting after the lower-bound test avoids computing an end address that could overflow.
    // Capacity 0 counts as one byte, so a zero-size slot is still found by its start.
    if (start && at >= start && at - start < (slots_[n].capacity ? slots_[n].capacity : 1)) return names_[n].c_str();
  }
  return "";
}
