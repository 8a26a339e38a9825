/*
 * Keeps a fixed table of boards addressed by row, each row carrying its own platform id and names.
 * SetDefinitions must fill it first, because Get answers null until then. Callers take a row from
 * Get and ask NameFor which name is due in the current period.
 */
#include "game/online/ranking_boards.h"

#include <cstdio>

#include "game/framework/roster.h"

namespace {

GAME_CRankingBoard boardRecords[GAME_CRankingBoard::kCount];
bool boardsDefined = false;

void DefineBoard(int32_t row, int32_t id, const char* prefix, const char* code, uint32_t kind) {
  GAME_CRankingBoard& b = boardRecords[row];
  b = GAME_CRankingBoard{};
  b.id = id;
  std::snprintf(b.name, sizeof b.name, "%s%s", prefix, code);
  b.kind = kind;
}

// The rows between the fixed boards leave room for 19 fighters (2 to 20, 24 to 42); a larger
// roster would run into the next board's row.
void DefineFighterBoards(int32_t firstRow, int32_t firstId, const char* prefix, uint32_t kind) {
  for (int32_t f = 0; f < kRosterSize; ++f) DefineBoard(firstRow + f, firstId + f, prefix, kRosterCodes[f], kind);
}

}  // namespace

void GAME_CRankingBoard::SetDefinitions() {
  constexpr uint32_t kAbs = GAME_CRankingBoard::kAbsolute;
  DefineBoard(0, 0, "none", "", 0);
  DefineBoard(1, 1, "WINALL", "", 0);
  DefineFighterBoards(2, 2, "WIN", 0);
  DefineBoard(21, 21, "MONTH0ALL", "", kMonthly);
  boardRecords[21].linkedId = 22;
  std::snprintf(boardRecords[21].linkedName, sizeof boardRecords[21].linkedName, "MONTH1ALL");
  // The monthly board used ids 21 and 22 in a single row, so ids run ahead of rows from here on.
  DefineBoard(22, 23, "WEEK0ALL", "", kWeekly);
  boardRecords[22].linkedId = 24;
  std::snprintf(boardRecords[22].linkedName, sizeof boardRecords[22].linkedName, "WEEK1ALL");
  DefineBoard(23, 25, "SCOREALL", "", kAbs);
  DefineFighterBoards(24, 26, "SCORE", kAbs);
  DefineBoard(43, 45, "POINT", "", kAbs);
  DefineBoard(44, 46, "PSRALL", "", kAbs);
  DefineFighterBoards(45, 47, "PSR", kAbs);
  DefineBoard(64, 67, "ZARNALL", "", kAbs);
  DefineFighterBoards(65, 68, "ZARN", kAbs);
  boardsDefined = true;
}

GAME_CRankingBoard* GAME_CRankingBoard::Get(int32_t number) {
  return boardsDefined && number >= 0 && number < kCount ? &boardRecords[number] : nullptr;
}

const char* GAME_CRankingBoard::NameFor(int32_t monthParity, int32_t weekParity) const {
  // A board without a period takes parity 1 and so keeps its own name.
  const int32_t parity = kind & kMonthly ? monthParity : kind & kWeekly ? weekParity : 1;
  if (parity == 1) return name;
  return parity == 2 ? linkedName : nullptr;
}
