// A 256-byte name buffer with its not-found word, and the two edits cell names and UI
// names need: the last occurrence of a text and the replacement of a stretch. The text
// always keeps at most 255 characters, its terminating zero and zeros after it.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct String256 : VX_String256 {
  // The last position, from the text's length down to 0, where `sub` matches; the length
  // for an empty `sub`; notFound when it occurs nowhere.
  int32_t FindLast(const char* sub) const;
  // Replaces `count` characters at `pos` (cut at the text's end) by the first
  // min(length of text, maxLen) characters of `text`; characters past 255 are dropped.
  // A position past the text's end changes nothing.
  void Replace(int32_t pos, int32_t count, const char* text, int32_t maxLen);

  int32_t notFound = -1;
};
