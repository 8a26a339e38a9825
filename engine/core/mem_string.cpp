#include "engine/core/mem_string.h"

#include <cstring>

void* VX_MemFill16(void* dst, uint16_t value, size_t n) {
  auto* p = static_cast<uint8_t*>(dst);
  for (size_t i = 0; i < n; ++i) std::memcpy(p + i * 2, &value, 2);
  return dst;
}

void* VX_MemFill32(void* dst, uint32_t value, size_t n) {
  auto* p = static_cast<uint8_t*>(dst);
  for (size_t i = 0; i < n; ++i) std::memcpy(p + i * 4, &value, 4);
  return dst;
}

void VX_MemZero(void* dst, size_t n) { std::memset(dst, 0, n); }

int VX_StrICmp(const char* a, const char* b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (lower(ca) != lower(cb)) return int(ca) - int(cb);
    if (!ca) return 0;
  }
}

int VX_CutExtension(char* s) {
  if (!s) return 0;
  for (char* p = s; *p; ++p)
    if (*p == '.') *p = 0;
  return 1;
}
