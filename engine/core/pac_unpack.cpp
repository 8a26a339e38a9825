#include "engine/core/pac_unpack.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "engine/core/byte_view.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"

namespace {

// Deflate never shrinks data by more than about this factor; a larger claim is damage.
constexpr uint64_t kMaxInflateRatio = 1032;

struct PackedSizes {
  uint32_t unpacked;
  uint32_t packed;
};

int Refuse(const char* reason) {
  VX_LogError("Compressed pack refused: %s\n", reason);
  VX_FileRequestQueue::Get()->ErrorCode = VX_FileRequest::kBrokenError;
  return 0;
}

// Checks the header of a compressed pack of `size` bytes.
int ReadSizes(const uint8_t* data, uint32_t size, PackedSizes* sizes) {
  VX_ByteView view(data, size);
  if (!view.Has(0, kPackedHeaderSize)) return Refuse("header past the end");
  sizes->unpacked = view.U32(8);
  sizes->packed = view.U32(12);
  if (!view.Has(kPackedHeaderSize, sizes->packed)) return Refuse("packed size past the end");
  if (sizes->unpacked == 0 || sizes->unpacked > uint64_t(sizes->packed) * kMaxInflateRatio)
    return Refuse("implausible unpacked size");
  return 1;
}

int Inflate(uint8_t* target, const uint8_t* stream, const PackedSizes& sizes) {
  uLongf length = sizes.unpacked;
  if (uncompress(target, &length, stream, sizes.packed) != Z_OK || length != sizes.unpacked)
    return Refuse("damaged zlib stream");
  return 1;
}

// Inflates a compressed pack into its own buffer: the packed bytes move aside into one
// scratch buffer (grown to the largest pack met) and come back when the stream turns out
// damaged.
int InflateInPlace(uint8_t* bytes, const PackedSizes& sizes) {
  static std::vector<uint8_t> scratch;
  const uint32_t whole = kPackedHeaderSize + sizes.packed;
  if (scratch.size() < whole) scratch.resize(whole);
  std::memcpy(scratch.data(), bytes, whole);
  if (!Inflate(bytes, scratch.data() + kPackedHeaderSize, sizes)) {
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
  if (!target) return Refuse("no memory for the unpacked archive");
  if (!Inflate(target, packed + kPackedHeaderSize, sizes)) {
    GAME_CFileSlotTable::FreeBuffer(target);
    return 0;
  }
  return table->Adopt(n, target, sizes.unpacked);
}

int GAME_UnpackPacked(void* buffer, uint32_t capacity) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  PackedSizes sizes;
  if (!GAME_IsPacked(bytes, capacity) || !ReadSizes(bytes, capacity, &sizes)) return 0;
  if (sizes.unpacked > capacity) return Refuse("unpacked archive larger than its buffer");
  return InflateInPlace(bytes, sizes);
}
