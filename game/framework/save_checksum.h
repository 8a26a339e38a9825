// The 16-bit ones'-complement checksum of save blocks and replay records: little-endian
// words summed with end-around carry. Writing clears the first four bytes, stamps the
// time at +4 and stores the complement at +0; a block verifies when its sum is 0xFFFF.
// Header-only so that the content kit writes the same checksums.
#pragma once
#include <cstdint>
#include <cstring>

// The words are added eight bytes at a time and folded once at the end: a 32-bit word is
// worth its two 16-bit halves modulo 0xFFFF, and a sum that is not 0 folds to 1..0xFFFF,
// as the end-around carry gives. A trailing odd byte is not summed.
inline uint32_t SaveDataSum(const uint8_t* bytes, uint32_t size) {
  uint64_t total = 0;
  uint32_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, bytes + i, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    eight = __builtin_bswap64(eight);
#endif
    total += (eight & 0xFFFFFFFFu) + (eight >> 32);
  }
  for (; i + 1 < size; i += 2) total += bytes[i] | (bytes[i + 1] << 8);
  return total == 0 ? 0 : uint32_t((total - 1) % 0xFFFF) + 1;
}

inline void SaveDataChecksum(void* data, uint32_t size, int64_t now) {
  auto* bytes = static_cast<uint8_t*>(data);
  if (!bytes || size < 8) return;
  std::memset(bytes, 0, 4);
  uint32_t stamp = static_cast<uint32_t>(now);
  std::memcpy(bytes + 4, &stamp, 4);
  uint16_t check = static_cast<uint16_t>(~SaveDataSum(bytes, size));
  bytes[0] = static_cast<uint8_t>(check);
  bytes[1] = static_cast<uint8_t>(check >> 8);
}

inline int SaveDataChecksumOK(const void* data, uint32_t size) {
  if (size < 2 || !data) return 0;
  return SaveDataSum(static_cast<const uint8_t*>(data), size) == 0xFFFF;
}
