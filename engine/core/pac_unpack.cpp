#include "engine/core/pac_unpack.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "engine/core/byte_view.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/refusal_log.h"
#include "host/app/page_memory.h"

namespace {

// Deflate never shrinks data by more than about this factor; a larger claim is damage.
constexpr uint64_t kMaxInflateRatio = 1032;

struct PackedSizes {
  uint32_t unpacked;
  uint32_t packed;
};

// Refuses the compressed pack whose bytes begin at `data`, naming its file.
int Refuse(const void* data, const char* reason) {
  VX_LogDataRefusal(data, "not a compressed pack: %s", reason);
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  VX_FileRequestQueue::Get()->RaiseError(VX_FileRequest::kBrokenError, VX_IsMainThread() ? slots->NameOf(data) : "");
  return 0;
}

// Checks the header of a compressed pack of `size` bytes.
int ReadSizes(const uint8_t* data, uint32_t size, PackedSizes* sizes) {
  VX_ByteView view(data, size);
  if (!view.Has(0, kPackedHeaderSize)) return Refuse(data, "its header runs past the end");
  sizes->unpacked = view.U32(8);
  sizes->packed = view.U32(12);
  if (!view.Has(kPackedHeaderSize, sizes->packed)) return Refuse(data, "its packed size runs past the end");
  if (sizes->unpacked == 0 || sizes->unpacked > uint64_t(sizes->packed) * kMaxInflateRatio)
    return Refuse(data, "its unpacked size is implausible");
  return 1;
}

// `file` is where the pack lies, for the refusal.
int Inflate(uint8_t* target, const uint8_t* stream, const PackedSizes& sizes, const void* file) {
  uLongf length = sizes.unpacked;
  if (uncompress(target, &length, stream, sizes.packed) != Z_OK || length != sizes.unpacked)
    return Refuse(file, "its zlib stream is damaged");
  return 1;
}

// Inflates a compressed pack into its own buffer: the packed bytes move aside into one
// scratch buffer (grown to the largest pack met) and come back when the stream turns out
// damaged.
int InflateInPlace(uint8_t* bytes, const PackedSizes& sizes) {
  static std::vector<uint8_t> scratch;
  const uint32_t whole = kPackedHeaderSize + sizes.packed;
  if (scratch.size() < whole) {
    scratch.reserve(whole);
    host::PopulatePages(scratch.data(), whole);
    scratch.resize(whole);
  }
  std::memcpy(scratch.data(), bytes, whole);
  if (!Inflate(bytes, scratch.data() + kPackedHeaderSize, sizes, bytes)) {
    std::memcpy(bytes, scratch.data(), whole);
    return 0;
  }
  return 1;
}

}  // namespace

int GAME_IsPacked(const void* data, uint32_t size) {
  return data && size >= 8 && std::memcmp(data, "DFASFPAC", 8) == 0 ? 1 : 0;
}

int GAME_UnpackFileSlot(uint32_t n) {
  GAME_CFileSlotTable* table = GAME_GetFileSlotTable();
  const uint8_t* packed = table->GetBuffer(n);
  uint32_t size = table->GetSize(n);
  PackedSizes sizes;
  if (!GAME_IsPacked(packed, size) || !ReadSizes(packed, size, &sizes)) return 0;
  // A slot that already held an archive this large inflates into its own buffer.
  if (table->GetCapacity(n) >= sizes.unpacked)
    return InflateInPlace(table->GetBuffer(n), sizes) ? table->Resize(n, sizes.unpacked) : 0;
  uint8_t* target = GAME_CFileSlotTable::AllocateBuffer(sizes.unpacked);
  if (!target) return Refuse(packed, "there is no memory for its unpacked archive");
  host::PopulatePages(target, sizes.unpacked);
  if (!Inflate(target, packed + kPackedHeaderSize, sizes, packed)) {
    GAME_CFileSlotTable::FreeBuffer(target);
    return 0;
  }
  return table->Adopt(n, target, sizes.unpacked);
}

int GAME_UnpackPacked(void* buffer, uint32_t capacity) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  PackedSizes sizes;
  if (!GAME_IsPacked(bytes, capacity) || !ReadSizes(bytes, capacity, &sizes)) return 0;
  if (sizes.unpacked > capacity) return Refuse(bytes, "its unpacked archive is larger than its buffer");
  return InflateInPlace(bytes, sizes);
}
