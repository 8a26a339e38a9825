// The 256-byte name buffer's search and replacement.
#include "Scene/Battle/Object/obj_String256.h"

#include <cstring>

// Searches and edits the fixed buffer byte by byte. FindLast starts at the last place where the
// searched text still fits, so a text longer than the buffer's own skips the loop and gives
// notFound. Replace builds the edited text aside and copies it back whole.
int32_t String256::FindLast(const char* sub) const {
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  const int32_t n = static_cast<int32_t>(std::strlen(sub));
  for (int32_t i = length - n; i >= 0; --i)
    if (std::memcmp(text + i, sub, static_cast<size_t>(n)) == 0) return i;
  return n == 0 ? length : notFound;
}

void String256::Replace(int32_t pos, int32_t count, const char* replacement, int32_t maxLen) {
  constexpr int32_t kMax = sizeof text - 1;
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  if (pos < 0 || pos > length) return;
  if (count < 0) count = 0;
  if (count > length - pos) count = length - pos;
  int32_t m = static_cast<int32_t>(std::strlen(replacement));
  if (maxLen >= 0 && m > maxLen) m = maxLen;
  // At pos 250 a ten-character replacement is cut to 5, and the tail to 0.
  if (m > kMax - pos) m = kMax - pos;
  // Zero-filled, so no old characters stay behind a shortened text.
  char result[sizeof text] = {};
  std::memcpy(result, text, static_cast<size_t>(pos));
  std::memcpy(result + pos, replacement, static_cast<size_t>(m));
  int32_t tail = length - pos - count;
  if (tail > kMax - pos - m) tail = kMax - pos - m;
  std::memcpy(result + pos + m, text + pos + count, static_cast<size_t>(tail));
  std::memcpy(text, result, sizeof text);
}
