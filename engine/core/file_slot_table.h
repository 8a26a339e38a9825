// The table of preloaded files: 300 numbered slots, each one heap buffer and its size.
// Start-up loading keeps the common packs in the low slots for the whole run; scenes
// load into slots 122 to 299 and free them together when they leave. A slot keeps its
// buffer for a new file that fits (a pack loaded again does not allocate again) until it
// is freed. Stored buffers are zero-filled. Main thread only; a slot must not be freed
// while a request reads into it.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

class GAME_CFileSlotTable {
 public:
  static constexpr uint32_t kSlotCount = 300;
  static constexpr uint32_t kFirstSceneSlot = 122;
  // Stands for "no slot" where a slot number is answered.
  static constexpr uint32_t kNoSlot = 300;

  GAME_CFileSlotTable() = default;
  ~GAME_CFileSlotTable() { FreeAll(); }
  GAME_CFileSlotTable(const GAME_CFileSlotTable&) = delete;
  GAME_CFileSlotTable& operator=(const GAME_CFileSlotTable&) = delete;

  // Forgets every slot without freeing anything (once, before start-up).
  void Clear();
  // Gives slot n a zero-filled buffer of `size` bytes: its own when that is large enough,
  // else a new one in its place; answers 0 for n >= 300 or when the allocation fails
  // (the slot is then empty).
  int Store(uint32_t n, uint32_t size);
  // Puts a buffer from AllocateBuffer into slot n in place of the old one.
  int Adopt(uint32_t n, uint8_t* buffer, uint32_t size);
  // Bytes slot n's buffer can hold (at least its size).
  uint32_t GetCapacity(uint32_t n) const { return n < kSlotCount ? slots_[n].capacity : 0; }
  // Sets the size of slot n's data within its capacity; 0 when it does not fit.
  int Resize(uint32_t n, uint32_t size);
  int Free(uint32_t n);
  int FreeSceneSlots();
  void FreeAll();
  uint8_t* GetBuffer(uint32_t n) const { return n < kSlotCount ? slots_[n].buffer : nullptr; }
  uint32_t GetSize(uint32_t n) const { return n < kSlotCount ? slots_[n].size : 0; }
  // The first slot holding the buffer; kNoSlot for null or when none holds it.
  uint32_t FindByBuffer(const void* buffer) const;
  // The file a slot holds, as its loader named it: refusals of its bytes name the file.
  // Storing or freeing the slot forgets the name; adopting a buffer (an inflated pack)
  // keeps it.
  void SetName(uint32_t n, const char* path);
  // The name of the slot whose buffer holds the byte at `data`; "" when none does.
  const char* NameOf(const void* data) const;

  // A zero-filled buffer of the kind slots hold (never null for a successful call, also
  // for size 0), and its release.
  static uint8_t* AllocateBuffer(uint32_t size);
  static void FreeBuffer(uint8_t* buffer);

 private:
  struct Slot {
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
  };
  Slot slots_[kSlotCount];
  VX_String256 names_[kSlotCount];
};

GAME_CFileSlotTable* GAME_GetFileSlotTable();
