#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/pac_unpack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint32_t kSlot = 150;
  GAME_CFileSlotTable* table = GAME_GetFileSlotTable();
  // A fresh slot, then one that held something larger and keeps its buffer (the pack
  // unpacks in place there).
  for (uint32_t room : {0u, static_cast<uint32_t>(size) * 4 + 64}) {
    table->Free(kSlot);
    if ((room && !table->Store(kSlot, room)) || !table->Store(kSlot, static_cast<uint32_t>(size))) return 0;
    if (size) std::memcpy(table->GetBuffer(kSlot), data, size);
    if (GAME_UnpackFileSlot(kSlot)) VX_PacArchive(table->GetBuffer(kSlot), table->GetSize(kSlot)).GetCount();
  }
  table->Free(kSlot);

  // In place, in a buffer with some room to spare.
  std::vector<uint8_t> buffer(data, data + size);
  buffer.resize(size * 4 + 64);
  if (GAME_UnpackPacked(buffer.data(), static_cast<uint32_t>(buffer.size())))
    VX_PacArchive(buffer.data(), buffer.size()).GetCount();
  return 0;
}
