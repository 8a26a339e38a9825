/*
 * Fills memory with repeated values and handles zero-terminated text byte by byte. Case folding
 * goes through a table built at compile time and covers ASCII letters alone.
 */
#include "engine/core/mem_string.h"

#include <array>
#include <cstring>

void* VX_MemFill16(void* dst, uint16_t value, size_t n) {
  auto* p = static_cast<uint8_t*>(dst);
  // Here n counts values, not bytes; copying each through memcpy lets dst be unaligned.
  for (size_t i = 0; i < n; ++i) std::memcpy(p + i * 2, &value, 2);
  return dst;
}

void* VX_MemFill32(void* dst, uint32_t value, size_t n) {
  auto* p = static_cast<uint8_t*>(dst);
  for (size_t i = 0; i < n; ++i) std::memcpy(p + i * 4, &value, 4);
  return dst;
}

void VX_MemZero(void* dst, size_t n) { std::memset(dst, 0, n); }

namespace {

// Every byte with ASCII capitals folded to lower case: one look-up a character where name
// searches compare many names.
constexpr std::array<unsigned char, 256> kFolded = [] {
  std::array<unsigned char, 256> folded{};
  for (int c = 0; c < 256; ++c) folded[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return folded;
}();

}  // namespace

int VX_StrICmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    // The difference is of the unfolded bytes: "a" against "B" gives 97 - 66 = 31.
    if (kFolded[ca] != kFolded[cb]) return int(ca) - int(cb);
    if (!ca) return 0;
  }
}

size_t VX_StrJoin(char* out, size_t capacity, std::initializer_list<const char*> parts) {
  if (capacity == 0) return 0;
  size_t n = 0;
  for (const char* part : parts)
    for (; part && *part && n + 1 < capacity; ++part) out[n++] = *part;
  // The loop kept one byte back for this zero: "ab" and "cd" into capacity 4 give "abc" and answer
  // 3.
  out[n] = 0;
  return n;
}

int VX_CutExtension(char* s) {
  if (!s) return 0;
  for (char* p = s; *p; ++p)
    if (*p == '.') *p = 0;
  return 1;
}
