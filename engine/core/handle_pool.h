// Handles of pooled model-object instances: a fixed pool of slots, each naming an entry
// of the model-object table, handed out round-robin. Alloc only finds a free slot; the
// caller then stores the table index (Set) and marks it (MarkUsed). Releasing a slot
// hands its table index to the release hook, which the owner of the model objects sets
// to reset the instance for reuse. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/hash_table.h"

class GAME_CHandlePool {
 public:
  using ReleaseHook = void (*)(uint32_t tableIndex);

  // n free slots, cursor 0; answers 0 for n = 0.
  int Init(uint32_t n);
  // The first free slot from the cursor on, wrapping (the cursor moves past it); -1
  // when every slot is used.
  int32_t Alloc();
  int Set(uint32_t n, const uint32_t* tableIndex);
  // Slot n's table index; slot 0's for n out of range (null for an empty pool).
  uint32_t* Get(uint32_t n);
  int MarkUsed(uint32_t n);
  int Release(uint32_t n);
  void SetReleaseHook(ReleaseHook hook) { hook_ = hook; }
  uint32_t Capacity() const { return static_cast<uint32_t>(slots_.size()); }

 private:
  struct Slot {
    uint32_t used = 0;
    uint32_t tableIndex = 0;
  };
  std::vector<Slot> slots_;
  uint32_t cursor_ = 0;
  ReleaseHook hook_ = nullptr;
};

// The handle pool and the names of the 3-D model and effect files already loaded.
class GAME_HandleListManager {
 public:
  static constexpr uint32_t kNameBuckets = 63;

  GAME_CHandlePool* GetPool() { return &pool_; }
  VX_HashTable* GetModelNames() { return &modelNames_; }
  VX_HashTable* GetEffectNames() { return &effectNames_; }
  // Deletes every name of both tables (when a scene releases its resources).
  void ClearNames();

 private:
  GAME_CHandlePool pool_;
  VX_HashTable modelNames_{kNameBuckets};
  VX_HashTable effectNames_{kNameBuckets};
};

GAME_HandleListManager* GAME_GetHandleListManager();
