// Reads the key-value texts of the environment catalogue and the title-storage block: one
// entry per line, split on white space into at most nine tokens, "//" lines are comments.
// Lines longer than kMaxLine characters or holding a token longer than kMaxToken are
// skipped whole, so a cut-off number can never be taken for another.
#pragma once
#include <cstddef>
#include <cstdint>

struct GAME_CKeyValueLine {
  static constexpr int kMaxTokens = 9;
  static constexpr size_t kMaxLine = 127;
  static constexpr size_t kMaxToken = 63;

  char tokens[kMaxTokens][kMaxToken + 1];
  int count;

  // The token as a decimal integer (0 when it is missing or not a number).
  int32_t Number(int i) const;
  bool Is(int i, const char* text) const;
};

// Calls visit(line) for every line with at least one token; stops at the end of the data
// or at a zero byte.
template <typename Visit>
void GAME_ForEachKeyValueLine(const uint8_t* data, size_t size, Visit visit);

// The fighter of a two-letter roster code; 0 for a code not in the roster.
int GAME_FighterFromCode(const char* code);
// The roster code of a fighter 0-18, null for any other index.
const char* GAME_FighterCode(int fighter);

namespace game_detail {
// Splits one line (not terminated) into line; false when it is too long.
bool SplitKeyValueLine(const uint8_t* text, size_t length, GAME_CKeyValueLine* line);
}

template <typename Visit>
void GAME_ForEachKeyValueLine(const uint8_t* data, size_t size, Visit visit) {
  size_t at = 0;
  while (at < size && data[at] != 0) {
    size_t end = at;
    while (end < size && data[end] != 0 && data[end] != '\r' && data[end] != '\n') ++end;
    GAME_CKeyValueLine line;
    if (end > at && game_detail::SplitKeyValueLine(data + at, end - at, &line) && line.count > 0) visit(line);
    at = end;
    while (at < size && (data[at] == '\r' || data[at] == '\n')) ++at;
  }
}
