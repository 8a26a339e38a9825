/*
 * Splits text lines into bounded, zero-terminated tokens, reads tokens as numbers, and maps roster
 * codes to fighter indices and back.
 */
#include "game/framework/key_value_text.h"

#include <cstring>

#include "game/framework/roster.h"

namespace {

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

}  // namespace

int32_t GAME_CKeyValueLine::Number(int i) const {
  if (i < 0 || i >= count) return 0;
  const char* p = tokens[i];
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    // Clamping after each digit keeps v from overflowing on long input; -99999999999 therefore
    // gives -2147483647.
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
  }
  return static_cast<int32_t>(negative ? -v : v);
}

bool GAME_CKeyValueLine::Is(int i, const char* text) const { return i < count && std::strcmp(tokens[i], text) == 0; }

bool game_detail::SplitKeyValueLine(const uint8_t* text, size_t length, GAME_CKeyValueLine* line) {
  line->count = 0;
  if (length > GAME_CKeyValueLine::kMaxLine) return false;
  // A comment succeeds with no tokens, so GAME_ForEachKeyValueLine does not visit it.
  if (length >= 2 && text[0] == '/' && text[1] == '/') return true;
  size_t at = 0;
  while (at < length && line->count < GAME_CKeyValueLine::kMaxTokens) {
    while (at < length && IsSpace(text[at])) ++at;
    size_t start = at;
    while (at < length && !IsSpace(text[at])) ++at;
    size_t n = at - start;
    if (n == 0) break;
    if (n > GAME_CKeyValueLine::kMaxToken) {
      // Drops the tokens already copied, so the line is rejected whole.
      line->count = 0;
      return false;
    }
    std::memcpy(line->tokens[line->count], text + start, n);
    line->tokens[line->count][n] = 0;
    ++line->count;
  }
  return true;
}

// An unknown code gives the same answer as fighter 0, so callers cannot tell them apart.
int GAME_FighterFromCode(const char* code) {
  for (int i = 0; i < 19; ++i)
    if (std::strcmp(code, kRosterCodes[i]) == 0) return i;
  return 0;
}

const char* GAME_FighterCode(int fighter) { return fighter >= 0 && fighter < 19 ? kRosterCodes[fighter] : nullptr; }
