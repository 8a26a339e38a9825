/*
 * Scrambles and unscrambles data by XORing each 32-bit word with a keystream word and the previous
 * plain word. VX_PacNameSeed derives the keystream's seed from the file name, and both directions
 * share Transform, differing only in which side feeds the chain. Data comes back only with the
 * seed it was scrambled with.
 */
#include "engine/core/pac_scramble.h"

#include <cctype>
#include <cstring>

#include "engine/core/random.h"

namespace {

// Takes the lowest byte first whatever the host's byte order: bytes 01 02 with n = 2 give 0x0201.
uint32_t LoadWord(const uint8_t* p, uint32_t n) {
  uint32_t w = 0;
  for (uint32_t i = 0; i < n; ++i) w |= uint32_t(p[i]) << (8 * i);
  return w;
}

void StoreWord(uint8_t* p, uint32_t n, uint32_t w) {
  for (uint32_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(w >> (8 * i));
}

// Walks the words of the data: a partial last word is read with zero bytes and only its
// present bytes are written. `plainOut` says which side of the transform is plain.
void Transform(void* target, const void* source, uint32_t size, uint32_t seed, bool plainOut) {
  VX_MTRandom keystream;
  keystream.Seed(seed);
  const auto* in = static_cast<const uint8_t*>(source);
  auto* out = static_cast<uint8_t*>(target);
  uint32_t previousPlain = kPacChainStart;
  for (uint32_t at = 0; at < size; at += 4) {
    uint32_t n = size - at < 4 ? size - at : 4;
    uint32_t word = LoadWord(in + at, n);
    uint32_t mixed = previousPlain ^ keystream.Next32() ^ word;
    // The chain needs the plain word, which is the result when unscrambling and the input when
    // scrambling. The input was loaded before the store, so target may equal source.
    previousPlain = plainOut ? mixed : word;
    StoreWord(out + at, n, mixed);
  }
}

}  // namespace

int VX_PacIsScrambledName(const char* name) {
  if (!name) return 0;
  size_t length = std::strlen(name);
  // A bare "pac" is refused, while "xpac" passes without a dot.
  if (length < 4) return 0;
  const char* tail = name + length - 3;
  for (int i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(tail[i])) != "PAC"[i]) return 0;
  return 1;
}

uint32_t VX_PacNameSeed(const char* name) {
  if (!name) return 0;
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/') base = p + 1;
  uint32_t hash = 0;
  for (const char* p = base; *p; ++p) {
    // The int8_t cast sign-extends high bytes, so 0x80 adds 0xFFFFFF80; without it such names
    // would get other seeds.
    auto upper = static_cast<int8_t>(std::toupper(static_cast<unsigned char>(*p)));
    hash = hash * kPacSeedMultiplier + static_cast<uint32_t>(static_cast<int32_t>(upper));
  }
  return hash;
}

int VX_PacUnscramble(void* target, const void* source, uint32_t size, uint32_t seed) {
  Transform(target, source, size, seed, true);
  return 1;
}

int VX_PacUnscrambleInPlace(void* buffer, uint32_t size, uint32_t seed) {
  return VX_PacUnscramble(buffer, buffer, size, seed);
}

int VX_PacScramble(void* target, const void* source, uint32_t size, uint32_t seed) {
  Transform(target, source, size, seed, false);
  return 1;
}
