/*
 * Hands out slot numbers in rotation, each slot carrying a table index. Alloc only finds a slot;
 * it stays free until MarkUsed.
 */
#include "engine/core/handle_pool.h"

int GAME_CHandlePool::Init(uint32_t n) {
  if (n == 0) return 0;
  slots_.assign(n, Slot());
  cursor_ = 0;
  return 1;
}

int32_t GAME_CHandlePool::Alloc() {
  uint32_t n = Capacity();
  for (uint32_t k = 0; k < n; ++k) {
    // With 4 slots, the cursor at 3 and slot 3 used, this answers 0 and leaves the cursor at 1.
    uint32_t i = (cursor_ + k) % n;
    if (slots_[i].used) continue;
    cursor_ = (i + 1) % n;
    return static_cast<int32_t>(i);
  }
  return -1;
}

int GAME_CHandlePool::Set(uint32_t n, const uint32_t* tableIndex) {
  if (n >= Capacity() || !tableIndex) return 0;
  slots_[n].tableIndex = *tableIndex;
  return 1;
}

uint32_t* GAME_CHandlePool::Get(uint32_t n) {
  if (slots_.empty()) return nullptr;
  // A number out of range gets slot 0's index, so null only means an empty pool.
  return &slots_[n < Capacity() ? n : 0].tableIndex;
}

int GAME_CHandlePool::MarkUsed(uint32_t n) {
  if (n >= Capacity()) return 0;
  slots_[n].used = 1;
  return 1;
}

int GAME_CHandlePool::Release(uint32_t n) {
  if (n >= Capacity()) return 0;
  slots_[n].used = 0;
  // The hook runs after the slot is marked free, and the index stays stored.
  if (hook_) hook_(slots_[n].tableIndex);
  return 1;
}

void GAME_HandleListManager::ClearNames() {
  modelNames_.DeleteAll();
  effectNames_.DeleteAll();
}

GAME_HandleListManager* GAME_GetHandleListManager() {
  static GAME_HandleListManager manager;
  return &manager;
}
