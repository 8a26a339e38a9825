// The fold that guards a "KVRM" title-storage block: c = rotate-left-1(c XOR word) over
// its little-endian words, with the checksum word itself counted as zero. Header-only so
// that the content kit writes the same checksums.
#pragma once
#include <cstdint>

inline uint32_t GAME_EnvPacChecksum(const uint8_t* block, uint32_t words) {
  uint32_t c = 0;
  for (uint32_t i = 0; i < words; ++i) {
    const uint8_t* w = block + 4 * i;
    uint32_t word = i == 1 ? 0 : uint32_t(w[0]) | uint32_t(w[1]) << 8 | uint32_t(w[2]) << 16 | uint32_t(w[3]) << 24;
    uint32_t x = c ^ word;
    c = (x << 1) | (x >> 31);
  }
  return c;
}
