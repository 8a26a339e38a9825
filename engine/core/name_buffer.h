// Fixed name buffers of 32, 64, 128 and 256 bytes. The text is always terminated and every
// byte after it is zero, so equal texts are equal blocks that can be hashed or copied
// whole. They never allocate and are passed by value.
#pragma once
#include <cstddef>
#include <cstring>

template <size_t N>
struct VX_StringN {
  char text[N] = {};

  static VX_StringN Of(const char* source) {
    VX_StringN name;
    name.Assign(source);
    return name;
  }

  // Copies at most N - 1 characters and zero-fills the rest.
  void Assign(const char* source) {
    size_t n = 0;
    if (source)
      while (n < N - 1 && source[n]) ++n;
    if (n) std::memcpy(text, source, n);
    std::memset(text + n, 0, N - n);
  }
  void Copy(const char* source) { Assign(source); }
  void AssignWords(const char* source) { Assign(source); }
  // Appends, cutting the whole text at N - 1 characters.
  void Append(const char* source) {
    size_t used = std::strlen(text);
    size_t n = 0;
    if (source)
      while (used + n < N - 1 && source[n]) ++n;
    if (n) std::memcpy(text + used, source, n);
    std::memset(text + used + n, 0, N - used - n);
  }
  const char* c_str() const { return text; }
  bool operator==(const VX_StringN& other) const { return std::strcmp(text, other.text) == 0; }
};

using VX_String32 = VX_StringN<32>;
using VX_String64 = VX_StringN<64>;
using VX_String128 = VX_StringN<128>;
using VX_String256 = VX_StringN<256>;

static_assert(sizeof(VX_String32) == 32 && sizeof(VX_String64) == 64 && sizeof(VX_String128) == 128 &&
              sizeof(VX_String256) == 256);

// 1 when the two zero-terminated strings are equal byte for byte.
inline int VX_StrEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0 ? 1 : 0; }
