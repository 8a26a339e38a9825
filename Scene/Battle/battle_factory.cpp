/*
 * Hashes and compares file names held as borrowed pointers, and appends text into fixed 32-byte
 * names. Hash and comparison both ignore letter case, so two spellings of one name meet in the
 * same hash chain.
 */
#include "Scene/Battle/battle_factory.h"

#include <cstring>

#include "engine/core/mem_string.h"

namespace {

constexpr size_t kName32 = 32;

int32_t HashByte(char c) {
  const int32_t v = static_cast<signed char>(c);
  return c >= 'a' && c <= 'z' ? v - 32 : v;
}

}  // namespace

int CHashKeyC8P::IsEqual(const CHashKey& other) const {
  const auto* named = dynamic_cast<const CHashKeyC8P*>(&other);
  if (!named || !name || !named->name) return named && name == named->name ? 1 : 0;
  return VX_StrICmp(name, named->name) == 0 ? 1 : 0;
}

uint32_t CHashKeyC8P::GetHash() const {
  const size_t n = name ? std::strlen(name) : 0;
  if (n == 0) return 0;
  // For "Ab" the middle index is 2 / 2 = 1, the last byte again: 65 + 66 + 66 = 197.
  return static_cast<uint32_t>(HashByte(name[0]) + HashByte(name[n - 1]) + HashByte(name[n / 2]));
}

char* AppendName32(char* name, const char* text) {
  size_t length = 0;
  while (length < kName32 && name[length]) ++length;
  if (length >= kName32) {
    name[kName32 - 1] = 0;
    return name;
  }
  if (text)
    while (length < kName32 && *text) name[length++] = *text++;
  if (length < kName32) std::memset(name + length, 0, kName32 - length);
  name[kName32 - 1] = 0;
  return name;
}
